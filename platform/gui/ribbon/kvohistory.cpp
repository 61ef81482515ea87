#include "gui/ribbon/kvohistory.h"

#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnavidefinition.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace KVO {

namespace {
QPointer<History>& theHistory()
{
    static QPointer<History> history;
    return history;
}

QString titleOf(const QString& dlgPath)
{
    const vnNaviBaseNode* node = vnNaviDefinition::instance().findNode(dlgPath);
    return node ? node->getTitle() : dlgPath;
}
} // namespace

History::History(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("History"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        connect(factory, &vnMainWidgetFactory::dialogOpened, this, &History::addVisited);
    refresh();
}

void History::addVisited(const QString& dlgPath)
{
    m_paths.removeAll(dlgPath);
    m_paths.append(dlgPath);
    while (m_paths.size() > kMaxEntries)
        m_paths.removeFirst();
    refresh();
}

void History::refresh()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* label = new QLabel(QStringLiteral("Zuletzt:"));
    m_layout->addWidget(label);
    for (const QString& path : m_paths) {
        auto* button = new QToolButton;
        button->setText(titleOf(path));
        button->setToolTip(path);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [path] {
            if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
                window->openDialog(path);
        });
        m_layout->addWidget(button);
    }
    m_layout->addStretch(1);
}

History* HistoryFactory::getHistory(QWidget* parent)
{
    if (!theHistory() && parent)
        theHistory() = new History(parent);
    return theHistory();
}

} // namespace KVO
