#pragma once

#include "core/case/casestore.h"
#include "core/data/datentyp.h"
#include "core/data/eurotype.h"
#include "core/model/datenbase.h"
#include "elster/notices/bescheidvariablen.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Bds003_;
class CaseRecordTables;
class ElsterBDS;
class Steuer;

// An objection sent against the notice: when, how (the dispatch type of the
// check: 1 ELSTER, 2 letter, 3 e-mail) and for which notice variables.
struct TBescheidEinspruch
{
    QDateTime zeitpunkt;
    int versandart = 0;
    QStringList variablen;

    bool operator==(const TBescheidEinspruch& o) const
    {
        return zeitpunkt == o.zeitpunkt && versandart == o.versandart && variablen == o.variablen;
    }
};

// The program's value of a notice variable when the notice was first
// checked: the value at filing that later checks compare with.
struct TBescheidOrgWerte
{
    QString variable;
    DatenTyp wert;

    bool operator==(const TBescheidOrgWerte& o) const { return variable == o.variable && wert == o.wert; }
};

// The entry of one notice variable in the notice record: the office's value,
// the program's value at filing and now, how the difference is judged, and
// the state of the deviation in the check (status, read flag, objection
// text and its place in the letter). Values are of the variable's kind
// (BescheidVariablenDef): amounts, whole numbers or texts. Setters of the
// check's state mark the case as changed.
class BescheidVariable : public Variable
{
public:
    // Deviation states.
    enum Status { NichtVorgemerkt = 1, EinspruchVorgemerkt = 3 };

    BescheidVariable(Bds003_* record, const BescheidVariablenDef& definition);

    const BescheidVariablenDef& definition() const { return m_def; }
    // "BDS_TXT", "BDS_INT" or "BDS_EURO".
    QString getTypName() const { return m_def.typeName(); }
    // The tax computation's variable of the program's value.
    QString getProgrammVariable() const { return m_def.taxVariable; }

    // The notice holds this value.
    bool isVorhanden() const { return m_present; }
    DatenTyp getFinanzamtWert() const { return m_office; }
    DatenTyp getProgrammwertAbgabe() const { return m_filing; }
    DatenTyp getProgrammwertAktuell() const { return m_current; }
    // Amounts: the value as an amount, EuroType::null when there is none.
    static EuroType betrag(const DatenTyp& value);
    // The office lacks the value: no amount, no number, no text.
    bool isFinanzamtFehlt() const;
    // Amounts: office value less the program's value at filing (null
    // counted as 0); null for other kinds.
    EuroType getDifferenz() const;
    // 1 in the taxpayer's favour, 2 to the disadvantage, 3 and 4 the same
    // for a small difference, 0 none (calcDeltaSteuer).
    int getBewertung() const { return m_evaluation; }

    int getStatus() const { return m_status; }
    void setStatus(int status);
    bool isGelesen() const { return m_read; }
    void setGelesen(bool read);
    // The deviation's paragraphs of the objection letter, joined by
    // "<EINSPRUCHSEPERATOR>".
    QString getEinspruchText() const { return m_objection; }
    void setEinspruchText(const QString& text);
    // The place of the paragraphs in the letter; -1 for none.
    int getEinspruchTextIndex() const { return m_objectionIndex; }
    void setEinspruchTextIndex(int index);

private:
    friend class Bds003_;
    // Sets a member of the check's state; a change marks the case as changed.
    template <class T>
    void assign(T& member, const T& value);
    // The notice lacks the variable: no values, no check state.
    void forgetNotice();

    Bds003_* m_bds;
    BescheidVariablenDef m_def;
    bool m_present = false;
    DatenTyp m_office;
    DatenTyp m_filing;
    DatenTyp m_current;
    int m_evaluation = 0;
    int m_status = NichtVorgemerkt;
    bool m_read = false;
    QString m_objection;
    int m_objectionIndex = -1;
};

// The notice record of a case: "Losst_[M]\Bds003_[0]" for the taxpayer's
// notice (and a joint one), "Losst_[M]\Bds003_[1](1)" for the spouse's, an
// object of this class (RecordClasses). Its child records Bds004_ to
// Bds008_ hold the notice's values as values of the case, named by the
// notice variables (a paper notice is entered there; readSteuerbescheid
// writes an ELSTER notice's values there); the record itself keeps which
// ELSTER notice it was read from, one entry per notice variable (getVar),
// the objections sent, the program's values at the first check, the stored
// paragraphs of the objection letter (head, "Begin", "End") and whether the
// objection asks for the suspension of enforcement.
//
// What it keeps goes into the case file's "notices" table, one row of kind
// 2 per record, owner 1 or 2, content UTF-8 JSON:
//   {"format": "fenu-bescheidpruefung", "version": 1,
//    "briefkopf": <text>, "begin": <text>, "end": <text>,
//    "aussetzung": <bool, false when missing>,
//    "bescheid": <ElsterBDS::getKennung of the notice read, empty when
//                 missing>,
//    "entries": [{"name": <notice variable>, "present": <bool>,
//                 "office": <stored text>, "filing": <stored text>,
//                 "current": <stored text>, "status": 1 | 3,
//                 "read": <bool>, "objection": <HTML text>, "index": <int>}],
//    "objections": [{"time": <ISO date and time>, "kind": <int>,
//                    "variables": [<notice variable>]}],
//    "initialValues": [{"variable": <notice variable>, "value": <stored text>}]}
// Values in the stored text of their kind (DatenTyp::toStorageText:
// "1234.56", "2", a text). A row that does not read stays in the table as
// it was; an entry or value that does not fit is read as empty (logged).
class Bds003_ : public DatenBase
{
public:
    static constexpr int kRowKind = 2;

    // The program's value of a tax computation's variable (empty when the
    // computation has none).
    using ProgrammWerte = std::function<DatenTyp(const QString& taxVariable)>;

    // Owner 2: the spouse's record, otherwise the taxpayer's.
    static QString path(int owner);
    // The child records, in order.
    static const QStringList& teile();
    // The owner's record of the case (root: the case's root record), made
    // anew: an existing one is removed with all it holds first. Null when
    // none can be made.
    static Bds003_* buildAfresh(DatenBase& root, int owner);
    // Makes the record classes and the case store's read and write of the
    // rows known. Idempotent; the notices make it known before any case.
    static void registerRecordClass();

    Bds003_(const DatenPathSegment& segment, DatenBase* parent);
    ~Bds003_() override;

    static constexpr quint16 kTypeNumber = 148;
    quint16 typeNumber() const override { return kTypeNumber; }
    // 1 the taxpayer's record, 2 the spouse's.
    int owner() const { return m_owner; }
    // The record's own values that readDaten reads (the notice's source).
    QStringList namen() const;

    // The entry of a notice variable (null for another name: then a value
    // of the record, as DatenBase answers).
    Variable* getVar(const QString& name, const QString& sub, bool create) override;
    // The entry of a notice variable; null until the record has one.
    BescheidVariable* entry(const QString& name) const;
    QList<BescheidVariable*> entries() const;

    // The reading mode (2 while a notice is read into the record).
    int getModus() const { return m_mode; }
    void setModus(int mode) { m_mode = mode; }

    // Takes the values named of source (this record or one of its child
    // records) as the office's values of their notice variables; a fresh
    // record starts each entry's check state anew. A value that does not
    // fit its variable is read as empty (logged).
    void readDaten(int, DatenBase* source, const QStringList& names, bool, bool fresh);
    // Takes the values of the ELSTER notice (may be null) as the office's
    // values and writes them into the child records, and the program's
    // values now; a variable's first program value is kept as its value at
    // filing (getOrgwerte). The notice replaces every office value: a
    // variable it lacks has none and loses its check state. Another notice
    // than the one read before starts the check anew (every entry's state,
    // the letter's paragraphs, the suspension request); the objections sent
    // and the values at filing stay. The same notice read again keeps the
    // check's work; so does a record that does not yet know its notice.
    // Only a check started anew marks the case changed.
    void readSteuerbescheid(const ElsterBDS* notice, const ProgrammWerte& programm);
    // Judges each difference (BescheidVariable::getBewertung).
    void calcDeltaSteuer();
    // Gives every notice variable its entry (present or not), so that the
    // check finds each.
    void CreateViews(int);

    QList<TBescheidEinspruch> getEinsprueche() const { return m_objections; }
    void setEinsprueche(const QList<TBescheidEinspruch>& objections);
    QList<TBescheidOrgWerte> getOrgwerte() const { return m_initialValues; }
    void setOrgWerte(const QList<TBescheidOrgWerte>& values);

    // The stored paragraphs of the objection letter; empty while none is.
    QString getBriefkopf() const { return m_head; }
    void setBriefkopf(const QString& text);
    QString getBegin() const { return m_begin; }
    void setBegin(const QString& text);
    QString getEnd() const { return m_end; }
    void setEnd(const QString& text);

    // The objection asks for the suspension of enforcement.
    bool isAussetzungDerVollziehung() const { return m_aussetzung; }
    void setAussetzungDerVollziehung(bool requested);

    bool isAllEmpty() const override;

    // The record's JSON (above), and reading it back; false for a text that
    // is no notice record (the record is left as it was).
    QByteArray toJson() const;
    bool fromJson(const QByteArray& json);

private:
    friend class BescheidVariable;
    BescheidVariable* ensureEntry(const BescheidVariablenDef& def);
    void setText(QString& member, const QString& text);
    // Forgets the check of an earlier notice but its objections and values
    // at filing.
    void forgetCheck();
    // Takes the record's row out of the case's record tables, when there.
    void takeRows(Steuer& steuer);
    // What a save adds of the record to the tables, the row made now.
    CaseStore::AddRows rowsToWrite() const;

    int m_owner;
    int m_mode = 0;
    QString m_notice;
    std::map<QString, std::unique_ptr<BescheidVariable>> m_entries;
    QList<TBescheidEinspruch> m_objections;
    QList<TBescheidOrgWerte> m_initialValues;
    QString m_head;
    QString m_begin;
    QString m_end;
    bool m_aussetzung = false;
};

// A child record of the notice record (Bds004_ to Bds008_): one part of the
// notice's values, kept as values of the case under the names of their
// notice variables.
class BdsTeil_ : public DatenBase
{
public:
    BdsTeil_(const DatenPathSegment& segment, DatenBase* parent) : DatenBase(segment, parent) {}
    // The notice variables of this part (the names readDaten reads).
    QStringList namen() const;
};
