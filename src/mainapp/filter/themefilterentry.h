#pragma once

#include "core/case/projektindex.h"

#include <QList>
#include <QString>
#include <QStringList>

class vnNaviBaseNode;

namespace KVO {

// The groups of the theme filter, in the order the topic list uses them.
enum ThemeFilterGroup {
    PersoenlicheAngaben = 1,
    AllgemeineAusgaben = 2,
    PflegeUndHeim = 3,
    Sonderausgaben = 4,
    AussergewoehnlicheBelastungen = 5,
    SonstigeAngaben = 6,
    Einkuenfte = 7,
};
// The group's caption; null for a number that names no group.
QString themeFilterGroupCaption(int group);

// One topic of the theme filter for a case: its main-filter bit, its group,
// its navigation node's name and its state in the case.
struct ThemeFilterEntry
{
    ThemeFilterEntry() = default;
    // Reads caption, tooltip and state from the navigation and the case; a
    // topic whose node is missing stays invalid.
    ThemeFilterEntry(int flag, int group, const QString& code, ProjektIndex index);

    bool isValid() const { return flag != 0 && group != 0 && !code.isEmpty() && !caption.isEmpty(); }

    int flag = 0;
    int group = 0;
    QString code;
    QString caption;
    QString tooltip;
    bool filled = false;   // the case holds input for the topic
    bool current = false;  // the topic is open right now
    QStringList dbPaths;
    bool checked = false;  // the topic is switched on
};

// The node a topic of the theme filter is named by: a child of the start
// node, or, below the root, a grandchild; nodes of type 10 and nodes whose
// mode condition holds do not count.
const vnNaviBaseNode* findThemeFilterNode(const QString& code, const vnNaviBaseNode* start);

} // namespace KVO

// The valid entries of the topic list for the case, in list order, grouped
// by the navigation's order mode.
QList<KVO::ThemeFilterEntry> buildThemeFilterEntries(ProjektIndex index);
// How many of them are switched off.
int countHiddenThemes(ProjektIndex index);
// The main filter the entries stand for: the bits of the valid entries that
// are filled, current or checked, and always the bits 25 to 31.
unsigned computeThemeFilterMask(const QList<KVO::ThemeFilterEntry>& entries);
// Stores the entries' mask in the case and notes it in the protocol when it
// differs from the case's main filter. True.
bool applyThemeFilter(ProjektIndex index, const QList<KVO::ThemeFilterEntry>& entries);
// Notes the entries' mask in the case's protocol (action 903, value 2018).
void logThemeFilter(ProjektIndex index, const QList<KVO::ThemeFilterEntry>& entries);
// Whether the start of editing still offers the theme filter ("Themen
// auswählen"): it is switched on (option "Themefilter"), an income-tax mode
// is active, and the case's protocol does not note that it ran.
bool isThemeFilterStepNeeded(ProjektIndex index);
