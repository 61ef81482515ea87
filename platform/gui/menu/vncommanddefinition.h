#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The program's commands with their texts, icons and keys, and where they
// show: the menus of the menu bar, the icon toolbars and the ribbon tabs.
// The program reads the definition from the resource
// ":/menus/commands.def" (resources/menus/).
//
// Format (UTF-8 text, one statement a line, "#" starts a comment outside
// quotes; tokens are separated by blanks, a text with blanks is written in
// double quotes, "" inside is one quote; attributes are name=value):
//
//   command <key> "<text>" <what> [icon=<icon key>] [shortcut=<keys>]
//           [tip="<text>"] [modes=<mask>] [editions=<pattern>,...]
//           [component=<switch>] [checkable [state=<option>] [off=<id>]]
//           [developer] [internal] [endscase | discardscase]
//     <what>: id=<command id>         posts the command to the main window
//             slot=<slot>             calls the main window's slot by name;
//             slot=<slot>:<argument>  with one argument, an int or a text
//                                     as the slot takes it (tolmcloudAction:
//                                     "backstage.tolmcloud.anmelden", ...);
//                                     the argument @selectedtopic is the
//                                     dialog path of the topic selected in
//                                     the navigation when the entry is used
//             list=<name>             entries the program fills: "recent"
//                                     (recent projects), "letters" (sample
//                                     letters), "pages" (form pages)
//             popup                   a toolbar button that only opens the
//                                     popup menu the program attaches to it
//     popup buttons write id=<n> popup: the id names the button.
//     A checkable command shows the bool option state= (default section) as
//     its check mark; checked it posts its id, unchecked the id off= (or
//     its id again when off= is not given).
//   menu "<title>" [filters]          a menu of the menu bar, in order
//     item <key> | separator
//     submenu "<title>" [filters] ... end
//   end
//   toolbar <name> [filters]          an icon toolbar ("tax": toolbar 1 of
//     item <key> | separator          the modes named; "form": the form
//   end                               viewer's)
//   tab "<title>" [filters]           a ribbon tab
//     group "<title>" [filters]
//       item <key>
//     end
//   end
//
// Filters (on commands, menus, submenus, toolbars, tabs and groups): modes=
// a mask of program modes, one of whose bits must be active ("0x10035";
// default: all); editions= edition patterns of which one must match
// (vnOptionsGlobal::isProg, "*" any text; default: all); component= a
// component switch that must be on; developer: only in a developer test
// mode; clientmanagement: also in client-management mode (the start
// parameter), whatever modes= says. internal marks a command that only the program posts: it has no
// place in menus, toolbars or tabs.
//
// endscase marks a command that ends or replaces the open case (close,
// new, open, reload, mode switch, quit ...): it passes the main window's one
// gate before the case is left, which asks the save question for unsaved
// changes; discardscase one whose name says it discards the case, which
// asks for a confirmation instead. The tests run every marked command in
// every mode that offers it.
//
// The reader checks that keys are unique and well-formed, every item names
// a defined command that is not internal, every command says what it does
// and blocks are closed; each error is reported as "<line>: <text>".
struct vnCommandDef
{
    enum Kind { Command, Slot, List, Popup };
    // The mode mask of an entry without "modes=": it shows in every mode.
    static constexpr unsigned long AllModes = 0xFFFFFFFFul;

    QString key;
    QString text;
    Kind kind = Command;
    unsigned short id = 0;
    QString slot;
    // The slot's argument as written; none (invalid) without one.
    QVariant argument;
    QString list;
    QString icon;
    QString shortcut;
    QString tip;
    // Checkable: the option shown as the check mark, the id posted when
    // unchecked (0: the id).
    QString stateOption;
    unsigned short offId = 0;
    unsigned long modes = AllModes;
    QStringList editions;
    QString component;
    bool checkable = false;
    bool developer = false;
    bool clientManagement = false;
    bool internal = false;
    // What the command does to the open case (endscase, discardscase).
    enum CaseEnd { KeepsCase, EndsCase, DiscardsCase };
    CaseEnd endsCase = KeepsCase;
    int line = 0;
};

// Where an entry shows and when.
struct vnCommandFilter
{
    unsigned long modes = vnCommandDef::AllModes;
    QStringList editions;
    QString component;
    bool developer = false;
    bool clientManagement = false;
};

struct vnMenuItemDef
{
    enum Kind { Item, Separator, Submenu };
    Kind kind = Item;
    QString key;
    // Submenu: title, filter and items.
    QString title;
    vnCommandFilter filter;
    QList<vnMenuItemDef> items;
};

struct vnMenuDef
{
    QString title;
    vnCommandFilter filter;
    QList<vnMenuItemDef> items;
};

struct vnToolbarDef
{
    QString name;
    vnCommandFilter filter;
    QList<vnMenuItemDef> items;
};

struct vnRibbonGroupDef
{
    QString title;
    vnCommandFilter filter;
    QStringList items;
};

struct vnRibbonTabDef
{
    QString title;
    vnCommandFilter filter;
    QList<vnRibbonGroupDef> groups;
};

class vnCommandDefinition
{
public:
    // The program's definition, read on first use; one with errors is
    // logged and left empty.
    static const vnCommandDefinition& instance();
    static vnCommandDefinition read(const QByteArray& text, QStringList* errors);

    bool isEmpty() const { return m_commands.isEmpty(); }
    const QList<vnCommandDef>& commands() const { return m_commands; }
    const vnCommandDef* command(const QString& key) const;
    // The first command that posts the id; null when none.
    const vnCommandDef* commandOfId(unsigned short id) const;
    const QList<vnMenuDef>& menus() const { return m_menus; }
    const QList<vnToolbarDef>& toolbars() const { return m_toolbars; }
    const QList<vnRibbonTabDef>& tabs() const { return m_tabs; }

    // Whether a filter (or a command's own) lets the entry show now: the
    // current program mode, edition, component switches, test mode and
    // client-management mode.
    static bool applies(const vnCommandFilter& filter);
    static bool applies(const vnCommandDef& command);

private:
    class Reader;

    QList<vnCommandDef> m_commands;
    QHash<QString, int> m_byKey;
    QList<vnMenuDef> m_menus;
    QList<vnToolbarDef> m_toolbars;
    QList<vnRibbonTabDef> m_tabs;
};
