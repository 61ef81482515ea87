#pragma once

#include "core/case/casefilestamp.h"
#include "core/case/caserecords.h"
#include "core/case/projektindex.h"
#include "core/model/datenbase.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class DatenTyp;
class FormMarks_;
class Kont_;
class Losst_;
class Protokoll_;
class Prt_;
class TSteuerListe_;

// The root of one case: its values (the data tree of DatenBase), the case
// properties, its program mode and
// tax year, the navigation filters, the visited input forms and the rows of
// the record tables (filings, notices, bookings, documents). Everything
// here is saved in the case file.
class Steuer : public DatenBase
{
public:
    // No filter set: every topic is shown.
    static constexpr int kNoFilter = -1;

    Steuer(quint32 programMode, int taxYear);
    ~Steuer() override;

    // The slot that holds this case (invalid until it is put into one).
    ProjektIndex GetProjektIndex() const override { return m_index; }

    // The record group of the persons' data ("Aa_[M]": the taxpayer's and
    // the spouse's personal records and the values of both); null while
    // nobody entered any.
    DatenBase* Aa() { return GetDB(QStringLiteral("Aa_[M]")); }

    quint32 programMode() const { return m_programMode; }
    void setProgramMode(quint32 mode) { m_programMode = mode; }
    int taxYear() const { return m_taxYear; }
    void setTaxYear(int year) { m_taxYear = year; }
    // The case's file said it belongs to an earlier tax year than the
    // program that wrote it; a save keeps the mark.
    bool previousYearMark() const { return m_previousYearMark; }
    void setPreviousYearMark(bool mark) { m_previousYearMark = mark; }
    // The tax year of the case the data were taken over from; 0 when the
    // case took over none. Kept when the takeover load makes an earlier
    // case one of the program's year, and saved with the case.
    int getDatenuebernahmeVeranlagungsjahr() const { return m_takeoverYear; }
    void setDatenuebernahmeVeranlagungsjahr(int year) { m_takeoverYear = year; }

    // Takeover status of the navigation nodes, by dialog path (upper case):
    // 3 rejected, 4 taken over (gui/navigation/vnduestatus.h); 0 for none.
    int dueStatus(const QString& dlgPath) const;
    void setDueStatus(const QString& dlgPath, int status);
    const QMap<QString, int>& dueStatuses() const { return m_dueStatus; }
    void clearDueStatuses() { m_dueStatus.clear(); }

    // The editing statuses set on records (DatenBase::setEditingStatus), by
    // record path; setEditingStatuses puts them on the records (made where
    // missing).
    QMap<QString, int> editingStatuses() const;
    void setEditingStatuses(const QMap<QString, int>& statuses);
    // The values' status bits as read from a file (valueStatuses gives them
    // back): put on the values stored at the paths; a path where nothing is
    // stored is passed over.
    void setValueStatuses(const QMap<QString, quint32>& statuses);

    // The computations of earlier years kept in the case (a takeover fills
    // them); null while the case keeps none. Defined with the tax
    // computation objects (platform/taxobjects), which store the list among
    // the case's values.
    TSteuerListe_* TSteuerListe();

    // Main filter: a 32-bit set of topic bits; kNoFilter when none is set.
    int getMainFilter() const { return m_mainFilter; }
    void setMainFilter(int filter) { m_mainFilter = filter; }
    void clearMainFilter() { m_mainFilter = kNoFilter; }
    static int getFilterDefaultValue() { return kNoFilter; }
    // Brings the main filter in line with the case's data. The topic rules
    // that decide this belong to the theme filter, which the core does not
    // hold yet: the filter stays as it is.
    void ensureFilter() {}
    // Sub filter: a number chosen with the main filter; kNoFilter when none.
    int getSubFilter() const { return m_subFilter; }
    void setSubFilter(int filter) { m_subFilter = filter; }
    void clearSubFilter() { m_subFilter = kNoFilter; }
    // The case holds input for the main-filter topic of this bit, and the
    // data paths of its records. Defined with the form catalogue
    // (platform/interview), which knows the records of each topic: only
    // code linked with that library calls them.
    bool isFilterFilled(int flag);
    QStringList getDBPathesOfFilter(int flag) const;
    // Flag word of the case; the bit kMainFilterAppliesFlag says that the
    // main filter applies in the wage-tax reduction application.
    static constexpr quint32 kMainFilterAppliesFlag = 2;
    quint32 getFlags() const { return m_flags; }
    void setFlags(quint32 flags) { m_flags = flags; }

    // Input forms the user has visited, by data path, each with a flag.
    void addVisitedNode(const vnPath& path, bool flag);
    void removeVisitedNode(const vnPath& path);
    bool isVisitedNode(const vnPath& path) const;
    // Path text -> flag.
    const QMap<QString, bool>& visitedNodes() const { return m_visited; }

    // Case properties by name. While the case is in the active slot they live
    // in the option section "FileProperties" (so options and case never
    // disagree); the slots hand them over when another case becomes active.
    QMap<QString, DatenTyp> properties() const;
    DatenTyp property(const QString& name) const;
    void setProperty(const QString& name, const DatenTyp& value);
    void setProperties(const QMap<QString, DatenTyp>& properties);
    // The read state of a tips page (its path and name), kept with the case
    // among the properties (a change is one to save); a page not marked is
    // unread.
    bool getPlausiIgnoreState(const QString& name, const QString& path) const;
    void setPlausiIgnoreState(const QString& name, const QString& path, bool read);
    // For the case slots: the properties move into the option section when
    // the case becomes active and back when it stops being active.
    void showPropertiesAsFileProperties() const;
    void takePropertiesFromFileProperties();

    // The rows of the case file's record tables as read. A keeper (the
    // filing history, the notices) takes the rows it reads out of them when
    // it is made and writes its own for every save (collectRecordTables).
    CaseRecordTables& recordTables() { return m_records; }
    // Replaces the rows (a load, a copy of another case): the keepers are
    // dropped and made anew from the rows when next asked for.
    void setRecordTables(const CaseRecordTables& tables);
    // The rows for the file: those no keeper took, then every keeper's.
    // False when a keeper cannot write its rows.
    bool collectRecordTables(CaseRecordTables* tables) const;
    // An id for a new row of the table, unique in the case.
    qint64 newRecordId(const QString& table);
    // The keeper of that name; null until one was added.
    CaseRecordKeeper* recordKeeper(const QString& name) const;
    CaseRecordKeeper* addRecordKeeper(const QString& name, std::unique_ptr<CaseRecordKeeper> keeper);

    // The e-filing history and the assessment notices of the case, made on
    // first use from the record tables. Both belong to the ELSTER client
    // (platform/elster), which defines them: only code linked with that
    // library calls them.
    Prt_* Prt();
    Losst_* Losst();
    // The case holds an assessment notice of the owner (1 taxpayer, 2
    // spouse, 3 either).
    bool existBescheid(int owner);
    // The accounts record group of the case; defined with the accounts
    // (platform/accounts), which keep it.
    Kont_* Kont();
    // The case's protocol and its marked forms, made on first use from the
    // record tables.
    Protokoll_* Protokoll();
    FormMarks_* FormMarks();

    // The file this case was last read from or written to, as it was then;
    // kept for the session, never saved.
    const CaseFileStamp& fileStamp() const { return m_fileStamp; }
    void setFileStamp(const CaseFileStamp& stamp) { m_fileStamp = stamp; }

protected:
    QSet<QString>* namePool() override { return &m_names; }

private:
    friend Steuer* CaseSlots::install(ProjektIndex, std::unique_ptr<Steuer>);

    bool isActiveCase() const;

    ProjektIndex m_index;
    quint32 m_programMode;
    int m_taxYear;
    bool m_previousYearMark = false;
    int m_takeoverYear = 0;
    QMap<QString, int> m_dueStatus;
    int m_mainFilter = kNoFilter;
    int m_subFilter = kNoFilter;
    quint32 m_flags = 0;
    QMap<QString, bool> m_visited;
    QMap<QString, DatenTyp> m_properties;
    CaseFileStamp m_fileStamp;
    QSet<QString> m_names;
    CaseRecordTables m_records;
    QMap<QString, qint64> m_lastRecordIds;
    std::map<QString, std::unique_ptr<CaseRecordKeeper>> m_keepers;
};
