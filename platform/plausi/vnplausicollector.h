#pragma once

#include "core/case/projektindex.h"
#include "plausi/vnplausiinfo.h"

#include <QList>

class FormCatalog;
class vnNaviBaseNode;

// Collects the entries of the input check for the case in a slot. What it
// collects is chosen by a filter mode, an OR of these bits (one table for
// every list of the program):
//
//   bit       entries
//   0x1       the catalogue's checks of the classes below (FormCheck)
//   0x2       the filing's view: only the checks of the classes below
//             that keep a return from being filed (class ELSTER)
//   0x4       the hints of retrieved receipts: a value of a receipt that
//             differs from the user's entry (kvoVaStDUEHintInfo)
//   0x10      forms of the mode's navigation without any entry ("nicht
//             bearbeitet")
//   0x800     topics of the navigation none of whose forms holds an entry
//             ("nicht markiert": the user has not marked them by any input)
//   0x1000    checks of class "Fehler"
//   0x2000    checks of class "Pflicht"
//   0x4000    checks of class "Unstimmig"
//   0x10000   checks of class "ELSTER"
//   0x20000   checks of class "Hinweis"
//   0x40000   checks of class "Tipp"
//   0x80000   topics the navigation's filter hides although they hold entries
//   0x100000  forms marked with a bookmark
//   0x200000  forms with a note
//
// A check is run for every form of the mode's navigation that has one, for
// the taxpayer and, when both persons' data are entered, for the spouse.
// With the classes Fehler, Pflicht and Hinweis come the checks of the
// stored personal data (CaseDataChecks: impossible dates, tax number and
// identification number) and the entries of the open form that failed
// their check and so were not stored.
class vnPlausiCollector
{
public:
    enum Bits {
        Checks = 0x1,
        ElsterView = 0x2,
        ReceiptHints = 0x4,
        NotEdited = 0x10,
        TopicsNotMarked = 0x800,
        ClassFehler = 0x1000,
        ClassPflicht = 0x2000,
        ClassUnstimmig = 0x4000,
        ClassElster = 0x10000,
        ClassHinweis = 0x20000,
        ClassTipp = 0x40000,
        HiddenWithEntries = 0x80000,
        Bookmarks = 0x100000,
        Notes = 0x200000,
        // The classes the lists show as errors.
        ErrorClasses = ClassFehler | ClassPflicht | ClassUnstimmig,
    };

    explicit vnPlausiCollector(ProjektIndex slot);
    vnPlausiCollector(ProjektIndex slot, const FormCatalog& catalog, const vnNaviBaseNode* navigation);

    // The entries of the filter mode for the owner (1 taxpayer, 2 spouse,
    // 3 both), in the order of the navigation.
    QList<vnPlausiInfo> collect(int filterMode, int owner = 3) const;
    // The forms with a bookmark or a note; each mark one entry ("bookmark"
    // or "note" in getImportant()).
    void collectMarkierteDialoge(QList<vnPlausiInfo>& list) const;

    // The filter bit of a check's class; 0 for an unknown class.
    static int bitOfClass(const QString& klass);

private:
    void collectChecks(int filterMode, QList<vnPlausiInfo>& list) const;
    void collectCaseDataChecks(int classes, QList<vnPlausiInfo>& list) const;
    void collectRefusedEntries(QList<vnPlausiInfo>& list) const;
    // An error when the computation held an input at its bound (a sum of
    // amounts each within it can pass it).
    void collectCappedSums(QList<vnPlausiInfo>& list) const;
    void collectTopics(int filterMode, QList<vnPlausiInfo>& list) const;
    void collectReceiptHints(QList<vnPlausiInfo>& list) const;
    QStringList formsOfNavigation() const;
    bool holdsEntries(const QString& recordPath) const;

    ProjektIndex m_slot;
    const FormCatalog& m_catalog;
    const vnNaviBaseNode* m_navigation;
};
