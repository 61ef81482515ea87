#include "gui/help/vnhelpbrowser.h"

#include "gui/application/vncommonapplication.h"
#include "gui/links/vnhtmlview.h"

#include <QUrl>
#include <QVBoxLayout>

vnHelpBrowser* vnHelpBrowser::instance()
{
    static QPointer<vnHelpBrowser> browser;
    if (!browser)
        browser = new vnHelpBrowser(vnCommonApplication::appMainWidget(false));
    return browser;
}

vnHelpBrowser::vnHelpBrowser(QWidget* parent) : QWidget(parent, Qt::Window), m_view(new vnHtmlView(LinkOrigin::Program, this))
{
    setObjectName(QStringLiteral("vnHelpBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(720, 640);
}

void vnHelpBrowser::showPage(const QString& helpFile, const QString& page)
{
    m_helpFile = helpFile;
    m_page = page;
    m_view->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    setWindowTitle(QStringLiteral("Hilfe - %1").arg(helpFile));
    show();
    raise();
    activateWindow();
}
