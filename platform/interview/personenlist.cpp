#include "interview/personenlist.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/text/datehelper.h"
#include "interview/bundesland.h"
#include "interview/formcatalog.h"

#include <map>

namespace PersonPaths {
const QString stpfl = QStringLiteral("Aa_[M]\\Aa0001_");
const QString ehegatte = QStringLiteral("Aa_[M]\\Aa0006_");
const QString kinder = QStringLiteral("Ki_[M]\\Ki0000_");
const QString kindEintrag = QStringLiteral("Ki0001_");

QString behinderung(int index)
{
    if (index == 0)
        return QStringLiteral("Aa_[M]\\Aa0002_");
    if (index == 1)
        return QStringLiteral("Aa_[F]\\Aa0002_");
    return QStringLiteral("%1\\%2{%3}\\Ki0002_").arg(kinder, kindEintrag).arg(index - 1);
}
} // namespace PersonPaths

namespace {

// Reads the values of one record by field name.
class RecordReader
{
public:
    RecordReader(const DatenBase* root, const QString& path) : m_root(root), m_path(path) {}

    DatenTyp value(const QString& field) const
    {
        return m_root ? m_root->getValue(m_path + QChar('\\') + field) : DatenTyp();
    }
    QString text(const QString& field) const { return value(field).toQString().trimmed(); }
    QDate date(const QString& field) const { return value(field).toDate(); }
    int number(const QString& field) const { return value(field).toInt(); }
    bool flag(const QString& field) const { return value(field).toBool(); }

private:
    const DatenBase* m_root;
    QString m_path;
};

int genderOfSalutation(const QString& salutation)
{
    if (salutation == QLatin1String("Herr"))
        return 1;
    if (salutation == QLatin1String("Frau"))
        return 2;
    return 0;
}

void readDisability(const DatenBase* root, int index, Person::Data* data)
{
    const RecordReader record(root, PersonPaths::behinderung(index));
    data->gradBehinderung = record.number(QStringLiteral("aa2_GradBehinderung"));
    const std::pair<const char*, int> marks[] = {{"aa2_MerkzeichenaG", MERKZEICHEN_AG}, {"aa2_MerkzeichenBl", MERKZEICHEN_BL},
                                                 {"aa2_MerkzeichenH", MERKZEICHEN_H},   {"aa2_MerkzeichenTBl", MERKZEICHEN_TBL},
                                                 {"aa2_MerkzeichenG", MERKZEICHEN_G}};
    for (const auto& [field, bit] : marks) {
        if (record.flag(QLatin1String(field)))
            data->merkzeichen |= bit;
    }
}

bool isCoupleStatus(int status)
{
    return status != FS_LEDIG && status != 6 && status >= FS_VERHEIRATET && status <= FS_LPS_VERWITWET;
}

} // namespace

Person::Person(QObject* parent) : QObject(parent)
{
}

Person::Person(const Data& data, QObject* parent) : QObject(parent), m_data(data)
{
}

PersonenList::PersonenList(ProjektIndex slot, QObject* parent) : QObject(parent), m_slot(slot)
{
}

PersonenList::~PersonenList() = default;

int PersonenList::taxYear() const
{
    return m_year > 0 ? m_year : DateHelper::defaultYear();
}

bool PersonenList::inTaxYear(const QDate& date) const
{
    return date.isValid() && date.year() == taxYear();
}

bool PersonenList::isCurrent() const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    return steuer == m_case && (!steuer || steuer->changeStamp() == m_stamp);
}

void PersonenList::setAllData()
{
    // The catalogue gives the values their types.
    FormCatalog::instance();
    m_persons.clear();
    const Steuer* steuer = GetSteuerPtr(m_slot);
    m_case = steuer;
    m_stamp = steuer ? steuer->changeStamp() : 0;
    m_year = steuer ? steuer->taxYear() : 0;
    if (!steuer)
        return;

    const RecordReader stpfl(steuer, PersonPaths::stpfl);
    m_familienstand = stpfl.number(QStringLiteral("aa1_Familienstand"));
    m_verheiratetSeit = stpfl.date(QStringLiteral("aa1_VerheiratetSeit"));
    m_verwitwetSeit = stpfl.date(QStringLiteral("aa1_VerwitwetSeit"));
    m_geschiedenSeit = stpfl.date(QStringLiteral("aa1_GeschiedenSeit"));
    m_getrenntSeit = stpfl.date(QStringLiteral("aa1_dauerndGetrenntSeit"));
    m_getrenntVorher = stpfl.flag(QStringLiteral("aa1_dauerndGetrenntVorher"));
    m_wiederVerheiratet = stpfl.flag(QStringLiteral("_aa1_EhefrauWiederVerheiratet"));
    m_imAusland = stpfl.flag(QStringLiteral("aa1_hatWohnsitzImAusland"));
    m_zusammenMoeglich = stpfl.flag(QStringLiteral("aa1_IstZusammenveranlagungMoeglich"));
    m_gleichGeschlechtlich = stpfl.flag(QStringLiteral("aa1_GleichgeschlechtlicheEhe"));
    m_beideEintragen = stpfl.flag(QStringLiteral("aa1_beideEintragen"));
    m_veranlagungsart = stpfl.number(QStringLiteral("aa1_Veranlagungsart")) == GETRENNTEVERANLAGUNG ? GETRENNTEVERANLAGUNG
                                                                                                     : ZUSAMMENVERANLAGUNG;

    Person::Data taxpayer;
    taxpayer.index = 0;
    taxpayer.titel = stpfl.text(QStringLiteral("aa1_Titel"));
    taxpayer.vorname = stpfl.text(QStringLiteral("aa1_Vorname"));
    taxpayer.nachname = stpfl.text(QStringLiteral("aa1_Name"));
    taxpayer.geschlecht = genderOfSalutation(stpfl.text(QStringLiteral("aa1_Anrede")));
    taxpayer.gebdat = stpfl.date(QStringLiteral("aa1_Geburtsdatum"));
    taxpayer.idNr = stpfl.text(QStringLiteral("aa1_IdentifikationsnummerString"));
    taxpayer.religion = stpfl.number(QStringLiteral("aa1_Religion"));
    taxpayer.bundesland = toBundeslandType(stpfl.number(QStringLiteral("_aa1_Bundesland")));
    readDisability(steuer, 0, &taxpayer);
    m_persons.push_back(std::make_unique<Person>(taxpayer, this));

    if (beideEintragenFuerAbgabe()) {
        const RecordReader spouse(steuer, PersonPaths::ehegatte);
        Person::Data data;
        data.index = 1;
        data.titel = spouse.text(QStringLiteral("aa6_Titel"));
        data.vorname = spouse.text(QStringLiteral("aa6_Vorname"));
        data.nachname = spouse.text(QStringLiteral("aa6_abweichenderFName"));
        if (data.nachname.isEmpty())
            data.nachname = taxpayer.nachname;
        data.geschlecht = genderOfSalutation(spouse.text(QStringLiteral("aa6_Anrede")));
        data.gebdat = spouse.date(QStringLiteral("aa6_Geburtsdatum"));
        data.idNr = spouse.text(QStringLiteral("aa6_IdentifikationsnummerString"));
        data.religion = spouse.number(QStringLiteral("aa6_Religion"));
        data.bundesland = toBundeslandType(spouse.number(QStringLiteral("_aa6_Bundesland")));
        if (data.bundesland == KEINBUNDESLAND)
            data.bundesland = taxpayer.bundesland;
        readDisability(steuer, 1, &data);
        m_persons.push_back(std::make_unique<Person>(data, this));
    } else {
        m_persons.push_back(nullptr);
    }

    const DatenBase* children = const_cast<Steuer*>(steuer)->GetDB(PersonPaths::kinder);
    const int childCount = children ? children->listEntryCount(PersonPaths::kindEintrag) : 0;
    for (int number = 1; number <= childCount; ++number) {
        // An entry missing from a list with gaps is a child without data.
        const RecordReader child(steuer, QStringLiteral("%1\\%2{%3}").arg(PersonPaths::kinder, PersonPaths::kindEintrag).arg(number));
        Person::Data data;
        data.index = number + 1;
        data.vorname = child.text(QStringLiteral("ki1_Vorname"));
        data.nachname = child.text(QStringLiteral("ki1_Name"));
        if (data.nachname.isEmpty())
            data.nachname = taxpayer.nachname;
        data.gebdat = child.date(QStringLiteral("ki1_Geburtsdatum"));
        data.idNr = child.text(QStringLiteral("ki1_IdentifikationsnummerString"));
        data.bundesland = taxpayer.bundesland;
        readDisability(steuer, data.index, &data);
        m_persons.push_back(std::make_unique<Person>(data, this));
    }
}

Person* PersonenList::getPerson(int index) const
{
    return index >= 0 && index < count() ? m_persons.at(std::size_t(index)).get() : nullptr;
}

bool PersonenList::istGleichGeschlechtlicheEhe() const
{
    return m_gleichGeschlechtlich || (getGeschlechterKombination() == 1 || getGeschlechterKombination() == 2);
}

QDate PersonenList::getStpflGeburtsdatum() const
{
    const Person* taxpayer = getPerson(0);
    return taxpayer ? taxpayer->getGebdat() : QDate();
}

int PersonenList::getGradBehinderung(int index) const
{
    const Person* person = getPerson(index);
    return person ? person->getGradBehinderung() : 0;
}

int PersonenList::getGeschlechterKombination() const
{
    const Person* taxpayer = getPerson(0);
    const Person* spouse = getPerson(1);
    if (!taxpayer || !spouse)
        return 0;
    const int a = taxpayer->getGeschlecht();
    const int b = spouse->getGeschlecht();
    if (a == 1 && b == 1)
        return 1;
    if (a == 2 && b == 2)
        return 2;
    return 3;
}

int PersonenList::DarfVeranlagung(int kinds, int familienstand, const QDate& verheiratetSeit, bool dauerndGetrenntVorher,
                                  const QDate& dauerndGetrenntSeit, bool ehefrauWiederVerheiratet) const
{
    const QDate yearEnd(taxYear(), 12, 31);
    const QDate yearStart(taxYear(), 1, 1);
    bool allowed = false;
    switch (familienstand) {
    case FS_VERHEIRATET:
    case FS_PARTNERSCHAFT:
        allowed = !verheiratetSeit.isValid() || verheiratetSeit <= yearEnd;
        break;
    case FS_GETRENNT:
    case FS_LPS_GETRENNT:
        // Living together on one day of the year is enough.
        allowed = !dauerndGetrenntVorher && dauerndGetrenntSeit.isValid() && dauerndGetrenntSeit >= yearStart
                  && (!verheiratetSeit.isValid() || verheiratetSeit <= dauerndGetrenntSeit);
        break;
    case FS_VERWITWET:
    case FS_LPS_VERWITWET:
        allowed = inTaxYear(m_verwitwetSeit);
        break;
    case FS_GESCHIEDEN:
    case FS_LPS_AUFGEHOBEN:
        // A partner who married again in the year is assessed with the new spouse.
        allowed = inTaxYear(m_geschiedenSeit) && !ehefrauWiederVerheiratet;
        break;
    default: break;
    }
    return allowed ? kinds & (ZUSAMMENVERANLAGUNG | GETRENNTEVERANLAGUNG) : 0;
}

bool PersonenList::DarfVeranlagungFrauImAusland(int, bool wohnsitzImAusland, bool zusammenveranlagungMoeglich) const
{
    return !wohnsitzImAusland || zusammenveranlagungMoeglich;
}

bool PersonenList::DarfDatenDesEhegattenEintragen() const
{
    return isCoupleStatus(m_familienstand)
           && DarfVeranlagung(ZUSAMMENVERANLAGUNG | GETRENNTEVERANLAGUNG, m_familienstand, m_verheiratetSeit,
                              m_getrenntVorher, m_getrenntSeit, m_wiederVerheiratet)
                  != 0
           && DarfVeranlagungFrauImAusland(ZUSAMMENVERANLAGUNG, m_imAusland, m_zusammenMoeglich);
}

bool PersonenList::beideEintragenFuerAbgabe() const
{
    return m_beideEintragen && DarfDatenDesEhegattenEintragen();
}

int PersonenList::getVeranlagungsart() const
{
    return beideEintragenFuerAbgabe() ? m_veranlagungsart : GRUNDVERANLAGUNG;
}

bool PersonenList::isStpflVeranlagung_Abgabe(int kind) const
{
    const int filed = getVeranlagungsart();
    return kind == filed || (filed == GETRENNTEVERANLAGUNG && kind == BESONDEREVERANLAGUNG);
}

bool PersonenList::DarfRechnungVeranlagung(int kind) const
{
    if (kind == GRUNDVERANLAGUNG)
        return !beideEintragenFuerAbgabe();
    return (kind == ZUSAMMENVERANLAGUNG || kind == GETRENNTEVERANLAGUNG) && beideEintragenFuerAbgabe();
}

bool PersonenList::getVerwitwetImSteuerjahr(int person) const
{
    const int year = m_widowhoodYear != 0 ? m_widowhoodYear : taxYear();
    return person == 0 && (m_familienstand == FS_VERWITWET || m_familienstand == FS_LPS_VERWITWET)
        && m_verwitwetSeit.isValid() && m_verwitwetSeit.year() == year;
}

void PersonenList::initVerwitwetImSteuerjahr(const QDate& date)
{
    m_widowhoodYear = date.isValid() && date.year() != taxYear() ? date.year() : 0;
}

bool PersonenList::hasDoubleIDs(QMap<QString, QList<int>>& used) const
{
    used.clear();
    bool repeated = false;
    for (const auto& person : m_persons) {
        if (!person)
            continue;
        const QString number = QString(person->getIdNr()).remove(QChar(' '));
        if (number.isEmpty())
            continue;
        used[number].append(person->getIndex());
        repeated = repeated || used.value(number).size() > 1;
    }
    return repeated;
}

PersonenList* PN(ProjektIndex slot, int)
{
    static std::map<int, std::unique_ptr<PersonenList>> lists;
    std::unique_ptr<PersonenList>& list = lists[slot.slot()];
    if (!list)
        list = std::make_unique<PersonenList>(slot);
    if (!list->isCurrent())
        list->setAllData();
    return list.get();
}

HortelPersonInfo HortelPersonInfo::getPersonInfo(int index, ProjektIndex slot)
{
    HortelPersonInfo info;
    if (const Person* person = PN(slot, 0)->getPerson(index)) {
        info.titel = person->getTitel();
        info.vorname = person->getVorname();
        info.name = person->getNachname();
        info.idNr = person->getIdNr();
    }
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer || (index != 0 && index != 1))
        return info;
    const auto value = [steuer](const QString& path) { return steuer->getValue(path).toQString().trimmed(); };
    const bool ownAddress = index == 1 && steuer->getValue(QStringLiteral("Aa_[M]\\Aa0006_\\aa6_abweichendeAnschrift")).toBool();
    const QString record = ownAddress ? QStringLiteral("Aa_[M]\\Aa0006_\\aa6_") : QStringLiteral("Aa_[M]\\Aa0001_\\aa1_");
    const QString own = index == 1 ? QStringLiteral("Aa_[M]\\Aa0006_\\aa6_") : QStringLiteral("Aa_[M]\\Aa0001_\\aa1_");
    info.strasse = QStringList({value(record + QStringLiteral("Strasse")), value(record + QStringLiteral("Hausnummer")),
                                value(record + QStringLiteral("Hausnummerzusatz"))})
                       .join(QLatin1Char(' '))
                       .simplified();
    info.plz = value(record + QStringLiteral("Postleitzahl"));
    info.ort = value(record + QStringLiteral("Wohnort"));
    info.telefon = value(own + QStringLiteral("Telefon"));
    info.email = value(own + QStringLiteral("eMail"));
    info.mandantennummer = value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Mandantennummer"));
    info.mitgliedsnummer = value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_QLHWebPortalMandantennummer"));
    const QString spouseNumber = value(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Frau"));
    info.steuernummer = index == 1 && !spouseNumber.isEmpty()
                            ? spouseNumber
                            : value(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Steuernummer.Beide"));
    return info;
}
