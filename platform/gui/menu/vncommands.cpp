#include "gui/menu/vncommands.h"

#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vnmenu.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/style/vnicons.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kStateProperty = "stateOption";
// Set while the action is greyed out because the main window refuses it.
const char* const kRefusedProperty = "refusedByWindow";

// Drops separators at the ends and doubled ones.
void tidySeparators(QMenu* menu)
{
    QAction* previous = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            menu->removeAction(action);
        else
            previous = action;
    }
    const QList<QAction*> left = menu->actions();
    if (!left.isEmpty() && left.last()->isSeparator())
        menu->removeAction(left.last());
}

} // namespace

vnCommands* vnCommands::getInstance()
{
    static vnCommands* registry = new vnCommands(vnCommandDefinition::instance());
    return registry;
}

vnCommands::vnCommands(const vnCommandDefinition& definition, QObject* parent) : QObject(parent), m_definition(definition)
{
}

vnAction* vnCommands::createAction(const vnCommandDef& command, QObject* parent) const
{
    vnAction* action = nullptr;
    switch (command.kind) {
    case vnCommandDef::Command:
        action = new vnAction(command.text, command.id, nullptr, parent);
        break;
    case vnCommandDef::Slot:
        action = vnAction::forSlot(command.text, command.slot, command.argument, nullptr, parent);
        break;
    case vnCommandDef::Popup:
        action = vnAction::forPopup(command.text, command.id, parent);
        break;
    case vnCommandDef::List:
        return nullptr;
    }
    action->setObjectName(command.key);
    if (!command.icon.isEmpty())
        action->setIcon(vn_iconForKey(command.icon));
    if (!command.shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(command.shortcut));
        // The menu's entry owns the key; a button of the same command only
        // shows it. Two owners would make the key ambiguous, and it would do
        // nothing at all.
        if (!qobject_cast<QMenu*>(parent))
            action->setShortcutContext(Qt::WidgetShortcut);
    }
    action->setToolTip(command.tip.isEmpty() ? QString(command.text).remove(QLatin1Char('&')) : command.tip);
    action->setStatusTip(command.tip);
    if (command.checkable) {
        action->setCheckable(true);
        action->setUncheckedCommandId(command.offId);
        if (!command.stateOption.isEmpty()) {
            action->setProperty(kStateProperty, command.stateOption);
            action->setChecked(vnOptionsGlobal::getBoolOption(command.stateOption));
        }
    }
    return action;
}

void vnCommands::fillMenu(QMenu* menu, const QList<vnMenuItemDef>& items) const
{
    for (const vnMenuItemDef& item : items) {
        if (item.kind == vnMenuItemDef::Separator) {
            menu->addSeparator();
            continue;
        }
        if (item.kind == vnMenuItemDef::Submenu) {
            if (!vnCommandDefinition::applies(item.filter))
                continue;
            auto* submenu = new vnMenu(menu, item.title);
            fillMenu(submenu, item.items);
            if (submenu->actions().isEmpty())
                delete submenu;
            else
                menu->addMenu(submenu);
            continue;
        }
        const vnCommandDef* command = m_definition.command(item.key);
        if (!command || !vnCommandDefinition::applies(*command))
            continue;
        if (command->kind == vnCommandDef::List) {
            auto* list = new vnMenu(menu, command->text);
            list->setObjectName(command->key);
            if (!command->icon.isEmpty())
                list->setIcon(vn_iconForKey(command->icon));
            const ListFiller filler = listFillers().value(command->list);
            connect(list, &QMenu::aboutToShow, list, [list, filler] {
                list->clear();
                if (filler)
                    filler(list);
                if (list->actions().isEmpty())
                    list->addAction(QStringLiteral("(keine Einträge)"))->setEnabled(false);
            });
            // A menu that opens nowhere still shows as a submenu with its arrow.
            list->addAction(QStringLiteral("(keine Einträge)"))->setEnabled(false);
            menu->addMenu(list);
            continue;
        }
        menu->addAction(createAction(*command, menu));
    }
    tidySeparators(menu);
    connect(menu, &QMenu::aboutToShow, menu, [menu] { refreshStates(menu); }, Qt::UniqueConnection);
}

unsigned long vnCommands::fillToolBar(vnToolBar* toolbar, const QString& name) const
{
    unsigned long features = 0;
    for (const vnToolbarDef& bar : m_definition.toolbars()) {
        if (bar.name != name || !vnCommandDefinition::applies(bar.filter))
            continue;
        bool pendingSeparator = false;
        for (const vnMenuItemDef& item : bar.items) {
            if (item.kind == vnMenuItemDef::Separator) {
                pendingSeparator = !toolbar->actions().isEmpty();
                continue;
            }
            const vnCommandDef* command = m_definition.command(item.key);
            if (!command || !vnCommandDefinition::applies(*command) || command->kind == vnCommandDef::List)
                continue;
            if (pendingSeparator)
                toolbar->addSeparator();
            pendingSeparator = false;
            toolbar->addAction(createAction(*command, toolbar));
            features |= featureBitsOf(command->id);
        }
    }
    return features;
}

QWidget* vnCommands::makeRibbonPage(const vnRibbonTabDef& tab, bool large, QWidget* parent) const
{
    auto* page = new QWidget(parent);
    page->setObjectName(tab.title);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);
    for (const vnRibbonGroupDef& group : tab.groups) {
        if (!vnCommandDefinition::applies(group.filter))
            continue;
        const QList<vnAction*> actions = applicableActions(group.items, page);
        if (actions.isEmpty())
            continue;
        auto* box = new QGroupBox(large ? QString() : group.title);
        box->setObjectName(QStringLiteral("ribbonGroup"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(0);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        for (vnAction* action : actions) {
            auto* button = new QToolButton;
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
            button->setIconSize(large ? QSize(32, 32) : QSize(20, 20));
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
        if (large) {
            auto* title = new QLabel(group.title);
            title->setAlignment(Qt::AlignCenter);
            title->setObjectName(QStringLiteral("ribbonGroupTitle"));
            column->addWidget(title);
        }
        row->addWidget(box);
    }
    row->addStretch(1);
    return page;
}

QList<vnAction*> vnCommands::applicableActions(const QStringList& keys, QObject* parent) const
{
    QList<vnAction*> actions;
    for (const QString& key : keys) {
        const vnCommandDef* command = m_definition.command(key);
        if (!command || !vnCommandDefinition::applies(*command) || command->kind == vnCommandDef::List)
            continue;
        actions.append(createAction(*command, parent));
    }
    return actions;
}

QHash<QString, vnCommands::ListFiller>& vnCommands::listFillers()
{
    static QHash<QString, ListFiller> fillers;
    return fillers;
}

void vnCommands::setListFiller(const QString& name, const ListFiller& filler)
{
    listFillers().insert(name, filler);
}

bool vnCommands::hasListFiller(const QString& name)
{
    return listFillers().contains(name);
}

unsigned long vnCommands::featureBitsOf(int commandId)
{
    switch (commandId) {
    case CommandId::DeterminationParticipants:
        return DeterminationButton;
    case CommandId::GrossNetPopup:
        return GrossNetButton;
    case CommandId::ClientListPopup:
        return ClientListButton;
    case CommandId::YearEndClosing:
        return YearEndButtons;
    case CommandId::AccountsForms:
        return YearEndButtons | AccountsFormsButton;
    case CommandId::CashBookPopup:
        return CashBookButton;
    default:
        return 0;
    }
}

void vnCommands::refreshStates(QObject* container)
{
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    for (vnAction* action : container->findChildren<vnAction*>()) {
        const QString option = action->property(kStateProperty).toString();
        if (!option.isEmpty()) {
            const QSignalBlocker quiet(action);
            action->setChecked(vnOptionsGlobal::getBoolOption(option));
        }
        if (!window || action->commandId() == 0)
            continue;
        const bool refused = !window->isCommandAllowed(action->commandId());
        if (refused == action->property(kRefusedProperty).toBool())
            continue;
        action->setProperty(kRefusedProperty, refused);
        action->setEnabled(!refused);
    }
}
