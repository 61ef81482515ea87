#pragma once

#include "core/case/caserecords.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/kvovastdaten.h"

#include <QList>

class Steuer;

// The e-filing history of a case (Steuer::Prt()): its filings and prints
// (kvoAbgabeDaten) and its retrievals of pre-filled tax-office data
// (kvoVaStDaten), for this tax year and the year before.
//
// Owners: a joint filing (owner 3) belongs with the taxpayer's; asking for
// owner 1 or 3 finds filings of owners 1 and 3, asking for owner 2 finds the
// spouse's own.
//
// Kept in the case file (casefileformat.h), rows of filing_records:
//   kind 1..99 (the process kind), owner, created (the filing's time), and
//   content {"description": <text>, "status": <0|1|2>,
//            "elsterTelenummer": <text>, "elsterSteuernummer": <text>,
//            "bescheidRueck": <bool>, "bescheidEmail": <text>,
//            "bescheidPin": <the notice key's PIN>,
//            "bescheidZertifikatType": <int>, "fallSpeicherort": <text>,
//            "programmVersion": <text>, "oxuVersand": <bool>,
//            "abgabeart": <0|2|4>, "filedValues": {<data path>: <stored
//            text>}, "filedBalance": <"1234.56": the computed balance
//            filed, positive a back payment, negative a refund>,
//            "files": [{"type": <document type>, "index": <n>,
//                       "title": <text>, "document": <id>}]}
//   kind 100 (this year) and 101 (the year before): a retrieval,
//   content kvoVaStDaten::toJson: {"retrieved": <ISO time>,
//            "receipts": [{"id", "kind", "year", "idnr", "number", "person",
//                          "hash", "retrieved", "file", "dataAction",
//                          "assumed", "receipt": <the receipt's JSON>}],
//            "hints": [{"path", "field", "form", "dlgPath", "caseValue",
//                       "receiptValue", "caseText", "receiptText",
//                       "receipts": [<receipt id>]}]}
// and each file a row of documents: id as named in "files", kind the
// document type, the filing's owner, content the file's bytes. A row that
// does not read stays in the file as it was (logged); a file a filing names
// that is missing is dropped from it (logged).
class Prt_ : public CaseRecordKeeper
{
public:
    static constexpr int kVaStKind = 100;
    static constexpr int kVaStVorjahrKind = 101;

    // Takes the case's rows of the history.
    explicit Prt_(Steuer* steuer);

    // The latest filing of the process kind for the owner (by time, then
    // by the order they were kept); an empty one when there is none.
    kvoAbgabeDaten getLastAbgabe(int vorgangstyp, int besitzer) const;
    // The other filings of that kind and owner, latest first.
    QList<kvoAbgabeDaten> getAllAbgabenExeptingFirst(int vorgangstyp, int besitzer) const;
    // Every filing of the owner, in the order they were kept.
    QList<kvoAbgabeDaten> getAllAbgabeDaten(int besitzer) const;

    // Keeps a new filing; what it leaves open is filled in: process kind 3
    // (a print), owner 3, the current time, the status done and, for a
    // print, the description "Ausdruck vom <date>". It gets its id (the
    // argument is updated). The case property "AbgabeGedrucktAmDatum" (a
    // print) or "AbgabeUebertragenAmDatum" (an ELSTER filing) takes the
    // filing's date. The case is changed.
    void saveAbgabe(kvoAbgabeDaten& abgabe);
    // Replaces the kept filing of the same id with this one for the owner;
    // one not kept yet is kept as saveAbgabe does.
    void update(kvoAbgabeDaten& abgabe, int besitzer);
    // Drops the kept filing of the same id; false when there is none.
    bool remove(const kvoAbgabeDaten& abgabe);
    // The latest filing kept (saveAbgabe) since the case was last saved or
    // loaded: the save question names it, as it goes when the case is left
    // unsaved. An empty one when there is none.
    kvoAbgabeDaten unsavedAbgabe() const;

    // The retrievals of pre-filled data, oldest first, and the latest (empty
    // when there is none); this year and the year before.
    QList<kvoVaStDaten> getVastDatenList() const { return m_vast; }
    QList<kvoVaStDaten> getVastDatenVorjahrList() const { return m_vastVorjahr; }
    kvoVaStDaten getLastVaStDaten() const { return m_vast.isEmpty() ? kvoVaStDaten() : m_vast.last(); }
    kvoVaStDaten getLastVaStDatenVorjahr() const
    {
        return m_vastVorjahr.isEmpty() ? kvoVaStDaten() : m_vastVorjahr.last();
    }
    // Adds a retrieval of this year; false (nothing kept) when it is larger
    // than the case file holds in one value.
    bool addVaStDaten(const kvoVaStDaten& daten);
    void setVastDatenList(const QList<kvoVaStDaten>& list);
    void setVastDatenVorjahrList(const QList<kvoVaStDaten>& list);
    // The hints of this year's retrievals whose field still holds another
    // value than the receipts.
    QList<kvoVaStDUEHintInfo> getVastDUEHintInfoList() const;

    bool writeRecords(CaseRecordTables* tables) const override;

private:
    static bool ownerMatches(int kept, int asked);
    static bool fitsOneValue(const kvoVaStDaten& daten);
    void giveIds(kvoAbgabeDaten& abgabe);
    void adopt(QList<kvoVaStDaten>& target, const QList<kvoVaStDaten>& list);
    void changed();

    Steuer* m_steuer;
    QList<kvoAbgabeDaten> m_filings;
    QList<kvoVaStDaten> m_vast;
    QList<kvoVaStDaten> m_vastVorjahr;
    // The change stamp and id of the filing kept last (0: none).
    quint64 m_keptStamp = 0;
    qint64 m_keptId = 0;
};
