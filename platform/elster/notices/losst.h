#pragma once

#include "core/case/caserecords.h"
#include "elster/notices/elsterbdsliste.h"

#include <QString>

#include <memory>

class Steuer;

// The assessment notices of a case (Steuer::Losst()): one list per person,
// index 0 the taxpayer's, 1 the spouse's, each missing until a notice comes.
// The program names the lists by the data paths "Losst_[M]\ElsterBDSListe_[0]"
// and "Losst_[M]\ElsterBDSListe_[1]"; the records of a paper notice entered
// by hand ("Losst_[M]\Bds003_[0]") are values of the case as any other.
//
// The notices are kept in the case file's table "notices" (casefileformat.h):
// one row per notice, kind 1, owner 1 or 2 for the list, content the
// notice's JSON, in the order the list got them. A row that does not read as
// a notice is left in the table as it was (logged).
class Losst_ : public CaseRecordKeeper
{
public:
    static constexpr int kNoticeKind = 1;

    // Takes the case's rows of notices.
    explicit Losst_(Steuer* steuer);
    ~Losst_() override;

    // "Losst_[M]\ElsterBDSListe_[<index>]".
    static QString listPath(int index);

    // Null while the person has no list.
    ElsterBDSListe_* GetElsterBDSListe(int index) const;
    // The list, made when missing (owner index + 1); null for another index.
    ElsterBDSListe_* createElsterBDSListe(int index);
    // The list at its data path (listPath), made when missing with create;
    // null for any other path.
    ElsterBDSListe_* GetDB(const QString& path, bool create);
    // Drops the person's list with its notices; the case is changed.
    void deleteElsterBDSListe(int index);

    Steuer* steuer() const { return m_steuer; }

    bool writeRecords(CaseRecordTables* tables) const override;

private:
    friend class ElsterBDSListe_;
    static constexpr int kLists = 2;

    Steuer* m_steuer;
    std::unique_ptr<ElsterBDSListe_> m_lists[kLists];
};
