#pragma once

#include "gui/menu/vncommanddefinition.h"

#include <QHash>
#include <QObject>

#include <functional>

class QMenu;
class QWidget;
class vnAction;
class vnToolBar;

// The command registry of the framework: it makes the actions of the
// command definition (vncommanddefinition.h) and fills menus, toolbars and
// ribbon pages with the entries that apply to the current program mode,
// edition and component switches. The program registers the fillers of the
// lists the definition names ("letters", "pages" ...).
class vnCommands : public QObject
{
    Q_OBJECT

public:
    using ListFiller = std::function<void(QMenu* menu)>;

    // The registry of the program's definition, made on first use.
    static vnCommands* getInstance();
    explicit vnCommands(const vnCommandDefinition& definition, QObject* parent = nullptr);

    const vnCommandDefinition& definition() const { return m_definition; }

    // The action of a command (null for a list): text, icon, key, tip and
    // check mark as defined, delivering to the common main widget.
    vnAction* createAction(const vnCommandDef& command, QObject* parent) const;
    // Adds the entries that apply now, with separators where they do not
    // stand first, last or doubled; a list entry becomes a submenu that its
    // filler fills each time it opens.
    void fillMenu(QMenu* menu, const QList<vnMenuItemDef>& items) const;
    // Adds the buttons of the toolbars of that name that apply now; answers
    // the feature bits of the buttons added (featureBitOf).
    unsigned long fillToolBar(vnToolBar* toolbar, const QString& name) const;
    // A page of a ribbon tab: its groups side by side, each with its
    // buttons under its title; large buttons with the text under the icon.
    QWidget* makeRibbonPage(const vnRibbonTabDef& tab, bool large, QWidget* parent = nullptr) const;

    // The program's fillers of the lists, registered by name (also by
    // static objects before main).
    static void setListFiller(const QString& name, const ListFiller& filler);
    static bool hasListFiller(const QString& name);

    // The toolbar feature bits: the buttons of the tax toolbar that the
    // program adjusts to the open case.
    enum ToolbarFeature : unsigned long {
        DeterminationButton = 0x80,
        GrossNetButton = 0x1000,
        ClientListButton = 0x10000,
        YearEndButtons = 0x80000,
        AccountsFormsButton = 0x8000000,
        CashBookButton = 0x40000000,
    };
    // The feature bits a button stands for (the forms of the accounts also
    // count as a year-end button); 0 for the rest.
    static unsigned long featureBitsOf(int commandId);
    // Sets the check marks of the actions below the widget from their
    // state options, and greys out the commands the main window refuses now
    // (vnCommonMainWindow::isCommandAllowed); an action greyed out by
    // others is left to them.
    static void refreshStates(QObject* container);

    // Actions for the commands of the keys that apply now (modes, editions,
    // switches); lists and unknown keys are left out.
    QList<vnAction*> applicableActions(const QStringList& keys, QObject* parent) const;

private:

    static QHash<QString, ListFiller>& listFillers();

    const vnCommandDefinition& m_definition;
};
