#pragma once

#include "core/case/projektindex.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DatenBase;

// Assessment kinds as codes.
enum VeranlagungsArt : int {
    GRUNDVERANLAGUNG = 1,
    ZUSAMMENVERANLAGUNG = 2,
    BESONDEREVERANLAGUNG = 4,
    GETRENNTEVERANLAGUNG = 8
};

// Family status codes of the personal-data record (aa1_Familienstand).
enum FamilienstandTYPE : int {
    FS_LEDIG = 0,
    FS_VERHEIRATET = 1,
    FS_VERWITWET = 2,
    FS_GESCHIEDEN = 3,
    FS_GETRENNT = 4,
    FS_PARTNERSCHAFT = 5,
    FS_LPS_GETRENNT = 7,
    FS_LPS_AUFGEHOBEN = 8,
    FS_LPS_VERWITWET = 9
};

// Disability marks (Person::isBehinderung): bits of the marks in the
// disability record.
enum BehinderungsMerkzeichen : int {
    MERKZEICHEN_AG = 1,   // aG: extraordinarily impaired walking
    MERKZEICHEN_BL = 2,   // Bl: blind
    MERKZEICHEN_H = 4,    // H: helpless
    MERKZEICHEN_TBL = 8,  // TBl: deaf-blind
    MERKZEICHEN_G = 16    // G: impaired walking
};

// One person of a case: the taxpayer (index 0), the spouse (1) or a child
// (2 and up, in the order of the children's list). The properties are what
// scripts read with getPN (names as written, see StringHelper::toQtMetaSystem).
class Person : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int getIndex READ getIndex)
    Q_PROPERTY(QString getTitel READ getTitel)
    Q_PROPERTY(QString getVorname READ getVorname)
    Q_PROPERTY(QString getNachname READ getNachname)
    Q_PROPERTY(int getGeschlecht READ getGeschlecht)
    Q_PROPERTY(QDate getGebdat READ getGebdat)
    Q_PROPERTY(QString getIdNr READ getIdNr)
    Q_PROPERTY(int getReligion READ getReligion)
    Q_PROPERTY(int getBundesland READ getBundesland)
    Q_PROPERTY(int getGradBehinderung READ getGradBehinderung)
    Q_PROPERTY(int getMerkzeichen READ getMerkzeichen)
    Q_PROPERTY(bool isKind READ isKind)

public:
    struct Data
    {
        int index = -1;
        QString titel;
        QString vorname;
        QString nachname;
        int geschlecht = 0;  // 1 male, 2 female, 0 not given
        QDate gebdat;
        QString idNr;
        int religion = 0;
        int bundesland = 17;
        int gradBehinderung = 0;
        int merkzeichen = 0;
    };

    // A person without data (every property at its default).
    explicit Person(QObject* parent = nullptr);
    Person(const Data& data, QObject* parent);

    int getIndex() const { return m_data.index; }
    QString getTitel() const { return m_data.titel; }
    QString getVorname() const { return m_data.vorname; }
    QString getNachname() const { return m_data.nachname; }
    int getGeschlecht() const { return m_data.geschlecht; }
    QDate getGebdat() const { return m_data.gebdat; }
    QString getIdNr() const { return m_data.idNr; }
    int getReligion() const { return m_data.religion; }
    int getBundesland() const { return m_data.bundesland; }
    int getGradBehinderung() const { return m_data.gradBehinderung; }
    int getMerkzeichen() const { return m_data.merkzeichen; }
    bool isKind() const { return m_data.index >= 2; }
    // Whether the person has the disability mark (BehinderungsMerkzeichen).
    Q_INVOKABLE bool isBehinderung(int mark) const { return (m_data.merkzeichen & mark) == mark && mark != 0; }

private:
    Data m_data;
};

// The persons of one case and what follows from the family status: which
// assessment kinds the spouses may choose after §26 EStG and which one they
// file. Built from the personal-data records of the case (setAllData);
// PN() rebuilds it whenever the case changed.
class PersonenList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDate getStpflGeburtsdatum READ getStpflGeburtsdatum)
    Q_PROPERTY(int getFamilienstand READ getFamilienstand)
    Q_PROPERTY(bool getBeideEintragen READ beideEintragenFuerAbgabe)
    Q_PROPERTY(bool getBeideErklaerungenAbgabe READ getBeideErklaerungenAbgabe)
    Q_PROPERTY(int getGeschlechterKombination READ getGeschlechterKombination)
    Q_PROPERTY(bool istGleichGeschlechtlicheEhe READ istGleichGeschlechtlicheEhe)
    Q_PROPERTY(int getVeranlagungsart READ getVeranlagungsart)
    Q_PROPERTY(int getAnzahlPersonen READ count)
    Q_PROPERTY(int getAnzahlKinder READ getAnzahlKinder)
    Q_PROPERTY(bool darfDatenDesEhegattenEintragen READ DarfDatenDesEhegattenEintragen)

public:
    explicit PersonenList(ProjektIndex slot, QObject* parent = nullptr);
    ~PersonenList() override;

    // Reads the persons and the family data from the case of the slot
    // (no case: nobody).
    void setAllData();
    // Whether the list shows the case as it is now.
    bool isCurrent() const;

    int count() const { return int(m_persons.size()); }
    // Null when there is no such person.
    Person* getPerson(int index) const;
    int getAnzahlKinder() const { return count() > 2 ? count() - 2 : 0; }

    int getFamilienstand() const { return m_familienstand; }
    // The taxpayer is married or in a registered partnership.
    bool getStpflVerheiratet() const { return m_familienstand == FS_VERHEIRATET || m_familienstand == FS_PARTNERSCHAFT; }
    bool istGleichGeschlechtlicheEhe() const;
    QDate getStpflGeburtsdatum() const;
    int getGradBehinderung(int index) const;
    // 1 two men, 2 two women, 3 man and woman; 0 without a couple.
    int getGeschlechterKombination() const;

    // §26 EStG: the kinds of the mask (VeranlagungsArt) the spouses may
    // choose in the tax year with this family status and these dates; the
    // allowed kinds of the mask, 0 for none. Joint and separate assessment
    // need a marriage or partnership that existed in the tax year without
    // a permanent separation before it; the special assessment of the year
    // of marriage no longer exists.
    int DarfVeranlagung(int kinds, int familienstand, const QDate& verheiratetSeit, bool dauerndGetrenntVorher,
                        const QDate& dauerndGetrenntSeit, bool ehefrauWiederVerheiratet) const;
    // A spouse living abroad: joint assessment only when it is possible for
    // them (§1a EStG).
    bool DarfVeranlagungFrauImAusland(int kinds, bool wohnsitzImAusland, bool zusammenveranlagungMoeglich) const;
    // Whether the computation may use the kind: the basic assessment
    // without a couple, joint and separate assessment for a couple.
    bool DarfRechnungVeranlagung(int kind) const;
    // The spouse's data may be entered: the family status and dates allow
    // a joint or separate assessment.
    bool DarfDatenDesEhegattenEintragen() const;
    // The spouse's data are entered for the filing (allowed and chosen).
    bool beideEintragenFuerAbgabe() const;
    // The kind the persons file: 2 or 8 for a couple, else 1.
    int getVeranlagungsart() const;
    // Whether the persons file this kind. The law of 2017 no longer tells
    // the separate (4) from the special assessment (8): both answer for a
    // couple filing individually, as TGrunddaten::IstVeranlagungsartAbgabe.
    bool isStpflVeranlagung_Abgabe(int kind) const;
    // Both spouses file a return of their own (separate assessment).
    bool getBeideErklaerungenAbgabe() const { return getVeranlagungsart() == GETRENNTEVERANLAGUNG; }
    // The person is widowed in the tax year (or in the year initVerwitwet-
    // ImSteuerjahr chose). The personal-data record holds the taxpayer's
    // family status: person 0 is widowed when it says so; nothing records
    // the taxpayer's death, so person 1 never is.
    bool getVerwitwetImSteuerjahr(int person) const;
    // Checks the widowhood for the year of the date from now on (a takeover
    // asks about the year before the tax year); the tax year's date sets it
    // back.
    void initVerwitwetImSteuerjahr(const QDate& date);
    // The date of marriage or partnership; invalid when none is given.
    QDate getVerheiratetSeit() const { return m_verheiratetSeit; }
    // A marriage for a fixed term: the personal-data form records none, so
    // never.
    bool isBefristetVerheiratet() const { return false; }
    // Identification numbers used by more than one person: number (without
    // blanks) -> the persons' indexes; true when one repeats.
    bool hasDoubleIDs(QMap<QString, QList<int>>& used) const;

    ProjektIndex slot() const { return m_slot; }

private:
    int taxYear() const;
    bool inTaxYear(const QDate& date) const;

    ProjektIndex m_slot;
    std::vector<std::unique_ptr<Person>> m_persons;
    quint64 m_stamp = 0;
    const void* m_case = nullptr;
    int m_familienstand = FS_LEDIG;
    QDate m_verheiratetSeit;
    QDate m_verwitwetSeit;
    QDate m_geschiedenSeit;
    QDate m_getrenntSeit;
    bool m_getrenntVorher = false;
    bool m_wiederVerheiratet = false;
    bool m_imAusland = false;
    bool m_zusammenMoeglich = false;
    bool m_gleichGeschlechtlich = false;
    bool m_beideEintragen = false;
    int m_veranlagungsart = ZUSAMMENVERANLAGUNG;
    int m_year = 0;
    int m_widowhoodYear = 0;  // 0: the tax year
};

// The person list of a case slot, made on first use and brought up to date with
// the case on every call. The second argument is not read.
PersonenList* PN(ProjektIndex slot, int);

// Name, address and numbers of a person for letters and printouts: the
// taxpayer (0) or the spouse (1), whose address and tax number are the
// taxpayer's unless she gives her own; other persons have names only.
struct HortelPersonInfo
{
    QString titel;
    QString vorname;
    QString name;
    QString strasse;    // street and house number with its addition
    QString plz;
    QString ort;
    QString telefon;
    QString email;
    QString idNr;
    QString steuernummer;
    QString mandantennummer;
    // The member number of the association's web portal.
    QString mitgliedsnummer;

    static HortelPersonInfo getPersonInfo(int index, ProjektIndex slot = ProjektIndex::activeIndex());
};

// The data paths the person list reads.
namespace PersonPaths {
extern const QString stpfl;         // "Aa_[M]\Aa0001_"
extern const QString ehegatte;      // "Aa_[M]\Aa0006_"
extern const QString kinder;        // "Ki_[M]\Ki0000_"
extern const QString kindEintrag;   // "Ki0001_"
// The disability record of a person ("Aa_[M]\Aa0002_", "Aa_[F]\Aa0002_",
// "Ki_[M]\Ki0000_\Ki0001_{n}\Ki0002_").
QString behinderung(int index);
} // namespace PersonPaths
