#include "mainapp/startpagehtml.h"

#include "core/macro/macrotext.h"
#include "core/project/project.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/links/vnhtmlview.h"

#include <QFile>
#include <QScrollBar>

namespace {

const char* const kFollowed = "startPageHtmlFollowed";

quint32 pageMode()
{
    const quint32 mode = KVO::Project::getCurrentModi();
    return mode == 0 || mode == PROGRAM_MODE::MODUS_AUS_DATEI ? quint32(PROGRAM_MODE::EST) : mode;
}

void build(vnCentralWidget* central)
{
    QFile page(QStringLiteral(":/pages/startseite.html"));
    if (!page.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(page.readAll()).arg(pageMode());
    vnHtmlView* view = central->startPage();
    const int scrolled = view->verticalScrollBar()->value();
    view->setHtml(vn_replaceMacroText(text));
    view->verticalScrollBar()->setValue(scrolled);
}

} // namespace

void StartPageHtml::show(vnCentralWidget* central)
{
    if (!central)
        return;
    if (!central->property(kFollowed).toBool()) {
        central->setProperty(kFollowed, true);
        QObject::connect(central, &vnCentralWidget::startPageRefreshRequested, central, [central] { build(central); });
    }
    build(central);
}
