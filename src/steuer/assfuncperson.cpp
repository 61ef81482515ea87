// Script functions about the persons of a case: birth dates, family status,
// disabilities, federal state, assessment kinds and person properties.
#include "core/data/datentyp.h"
#include "steuer/assfunc.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/model/datenbase.h"
#include "core/project/project.h"
#include "core/script/checkergtype.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/text/datehelper.h"
#include "core/text/stringhelper.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "interview/personenlist.h"
#include "interview/postleitzahl.h"

#include <QMetaProperty>

namespace {

// The log names this source "steuer/assfunc" on purpose, unlike its file: the
// log keeps the source names its readers filter by.
const char* const kSource = "steuer/assfunc";

// Positions in the list have a fixed meaning the handlers below build on: 0 is the taxpayer, 1 the
// spouse, and the children start at 2.
PersonenList* persons(const AssiUserCall& call)
{
    return PN(call.slot, 0);
}

// The kind names scripts use; 0 for any other text.
int kindCode(const QString& name)
{
    // The comparisons are exact and case-sensitive, so "Grundveranlagung" falls through to 0.
    if (name == QLatin1String("GRUNDVERANLAGUNG"))
        return GRUNDVERANLAGUNG;
    if (name == QLatin1String("ZUSAMMENVERANLAGUNG"))
        return ZUSAMMENVERANLAGUNG;
    if (name == QLatin1String("BESONDEREVERANLAGUNG"))
        return BESONDEREVERANLAGUNG;
    if (name == QLatin1String("GETRENNTEVERANLAGUNG"))
        return GETRENNTEVERANLAGUNG;
    return 0;
}

// The names of the family status codes; 6 and codes above 9 have none.
QString familienstandName(int code)
{
    // The position in the table is the status code, so code 3 gives "GESCHIEDEN". The null at
    // index 6 keeps the later names in their places; a new name needs its own index and a higher
    // upper bound in the return below.
    static const char* const names[] = {"LEDIG",       "VERHEIRATET", "VERWITWET",      "GESCHIEDEN",   "GETRENNT",
                                        "PARTNERSCHAFT", nullptr,     "LPS_GETRENNT", "LPS_AUFGEHOBEN", "LPS_VERWITWET"};
    // The range is tested before the table is read, and the null entry is caught before a string
    // is made from it.
    return code >= 0 && code <= 9 && names[code] ? QLatin1String(names[code]) : QString();
}

// The person argument: empty or "STPFL" is 0, "EHEGATTE" 1, the numbers 0
// and 1 themselves; anything else is logged and means 0.
int personArgument(const QString& text, const QString& assertion)
{
    // The words match in any case, so "stpfl" works too. The text is not trimmed here: " 1" with a
    // leading blank would be logged and taken as the taxpayer.
    if (text.isEmpty() || text.compare(QLatin1String("STPFL"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return 0;
    if (text.compare(QLatin1String("EHEGATTE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return 1;
    kvo_logAssert(kSource, __LINE__, QStringLiteral("false ") + assertion);
    return 0;
}

// The case's basic-data record of the interview, reached from the parse
// context's base object (else from the case of the call); null without it.
DatenBase* basicData(const AssiUserCall& call)
{
    // The context's object goes first, so a script running on another base object reads that
    // object's record and not the one of the call's slot.
    DatenBase* base = call.ps && call.ps->getBasePtr() ? call.ps->getBasePtr() : GetSteuerPtr(call.slot);
    return base ? base->GetDB(PersonPaths::stpfl, false, true, false, false) : nullptr;
}

int taxYear(const AssiUserCall& call)
{
    // Without a case the default year steps in, so the date comparisons of the callers still have
    // a year to work with.
    const Steuer* steuer = GetSteuerPtr(call.slot);
    return steuer ? steuer->taxYear() : DateHelper::defaultYear();
}

void isStpflVeranlagung(AssiUserCall& call)
{
    // A name kindCode does not know reaches the list as kind 0; nothing is logged here.
    setTruth(call, persons(call)->isStpflVeranlagung_Abgabe(kindCode(call.args)));
}

void getStpflVeranlagung(AssiUserCall& call)
{
    // The order decides: the first kind the list confirms is the answer, and later ones are no
    // longer asked.
    for (int kind : {ZUSAMMENVERANLAGUNG, BESONDEREVERANLAGUNG, GETRENNTEVERANLAGUNG}) {
        if (persons(call)->isStpflVeranlagung_Abgabe(kind)) {
            setNumber(call, kind);
            return;
        }
    }
    // This is the fallback when none of the three kinds holds; the list itself is not asked about
    // this one.
    setNumber(call, GRUNDVERANLAGUNG);
}

void darfRechnungVeranlagung(AssiUserCall& call)
{
    const int kind = kindCode(call.args);
    // Only darfStpflVeranlagung may pass an unknown kind without a log entry. The entry does not
    // stop the call: the list is asked with kind 0 all the same.
    if (kind == 0 && call.name != QLatin1String("darfStpflVeranlagung"))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("false darfRechnungVeranlagung: unbekannte Veranlagungsart"));
    setTruth(call, persons(call)->DarfRechnungVeranlagung(kind));
}

// The state of the person's residence, or of the person's tax office.
void getBundesland(AssiUserCall& call)
{
    const bool office = call.name == QLatin1String("getFinanzamtbundesland");
    QString personText;
    QString format;
    StringHelper::separateSave(call.args, QStringLiteral(","), personText, format);
    const int index = personArgument(personText, office ? QStringLiteral("getFinanzamtbundesland: unbekannte Person")
                                                        : QStringLiteral("getBundesland: unbekannte Person"));
    const Person* person = persons(call)->getPerson(index);
    // The residence's state is the starting value for both functions; for the tax office it stays
    // in force unless a known state is found below.
    int state = person ? person->getBundesland() : KEINBUNDESLAND;
    if (office) {
        // The tax office's state of the tax-number record; where none is
        // entered, the office of the residence.
        const Steuer* steuer = GetSteuerPtr(call.slot);
        // The spouse has an office of her own only if the record's flag says so. With the flag
        // off, "EHEGATTE" reads the joint field ending in ".Beide", just as the taxpayer does.
        const bool ownOffice = index == 1 && steuer
                               && steuer->getValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_hatAngabenGatte")).toBool();
        const QString path = ownOffice ? QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Bundesland.Frau")
                                       : QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Bundesland.Beide");
        const int officeState = steuer ? toBundeslandType(steuer->getValue(path).toInt()) : KEINBUNDESLAND;
        // An office field without a known state must not overwrite the state of the residence.
        if (officeState != KEINBUNDESLAND)
            state = officeState;
    }
    // The format counts in any case, so "Text" gives the name of the state. An empty or different
    // format gives its number.
    const QString upper = format.toUpper();
    if (upper == QLatin1String("STR") || upper == QLatin1String("STRING") || upper == QLatin1String("TEXT")) {
        call.result = MapBundeslandTypeToBundeslandName(state, true);
        call.ergType = CheckErgType::erg_text;
    } else {
        setNumber(call, state);
    }
}

void getBundeslandFromPLZOrt(AssiUserCall& call)
{
    QString postcode;
    QString town;
    StringHelper::separateSave(call.args, QStringLiteral(","), postcode, town);
    // A postcode that cannot be one leaves the result as the engine gave it.
    if (postcode.isEmpty() || postcode.size() > 5)
        return;
    bundeslandTYPE state = KEINBUNDESLAND;
    // Without a town the postcode alone has to settle the state. Of what this lookup hands back,
    // only the state is used.
    if (town.isEmpty()) {
        QString foundTown;
        QString country;
        QStringList towns;
        QMap<QString, QString> map;
        GetOrtUndLandFromPostleitzahl(postcode, foundTown, country, state, &towns, &map, nullptr);
    } else {
        state = fillOrtWithPlz(postcode, nullptr, town, nullptr);
    }
    // An unknown postcode or pair is logged and, like an impossible postcode, leaves the result
    // untouched instead of reporting "no state" as a number.
    if (state == KEINBUNDESLAND) {
        kvo_logAssert(kSource, __LINE__,
                      town.isEmpty() ? QStringLiteral("false getBundesland: unbekannte PLZ")
                                     : QStringLiteral("false getBundesland: unbekannte PLZ-Ort Kombination"));
        return;
    }
    setNumber(call, state);
}

void getVerwitwetImSteuerjahr(AssiUserCall& call)
{
    QString personText;
    QString rest;
    StringHelper::separateSave(call.args, QStringLiteral(","), personText, rest);
    // Only the first part of the argument names the person; whatever follows the comma is not
    // used.
    const int index = personArgument(personText, QStringLiteral("getVerwitwetImSteuerjahr: unbekannte Person"));
    setTruth(call, persons(call)->getVerwitwetImSteuerjahr(index));
}

void verheiratetImSteuerjahr(AssiUserCall& call)
{
    // False is set first so that a missing record gives a definite answer.
    setTruth(call, false);
    const DatenBase* record = basicData(call);
    if (!record)
        return;
    const int status = record->getValue(QStringLiteral("aa1_Familienstand")).toInt();
    const QDate since = record->getValue(QStringLiteral("aa1_VerheiratetSeit")).toDate();
    const int year = taxYear(call);
    // Both ends of the year count: for 2020 a wedding on 1 January or 31 December 2020 is true,
    // one on 1 January 2021 is not. A missing date is invalid, sorts before valid dates and so
    // fails the lower bound.
    setTruth(call, (status == FS_VERHEIRATET || status == FS_PARTNERSCHAFT) && since >= QDate(year, 1, 1)
                       && since <= QDate(year, 12, 31));
}

void darfDatenDesEhegattenEintragen(AssiUserCall& call)
{
    // The list's permission counts only in this one mode. naviCondition asks the list the same
    // question without the restriction on the mode.
    setTruth(call, persons(call)->DarfDatenDesEhegattenEintragen()
                       && KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL_FREIBETRAG));
}

// Married: the family status is married or a registered partnership.
void getStpflVerheiratet(AssiUserCall& call)
{
    setTruth(call, persons(call)->getStpflVerheiratet());
}

void getStpflGeburtsdatum(AssiUserCall& call)
{
    call.result = DateHelper::getString(persons(call)->getStpflGeburtsdatum(), QString());
    // The type is a date even if no birth date is entered, so the script sees the same type in
    // both cases.
    call.ergType = CheckErgType::erg_datum;
}

void isFamilienstand(AssiUserCall& call)
{
    const QString current = familienstandName(persons(call)->getFamilienstand());
    // The empty test matters for codes without a name: an empty argument would otherwise equal the
    // empty name and give true. The comparison is case-sensitive.
    setTruth(call, !current.isEmpty() && call.args == current);
}

void isBehindert(AssiUserCall& call)
{
    const PersonenList* list = persons(call);
    // The result is a number of persons, not a plain yes or no. A taxpayer with degree 50, a
    // spouse with 0 and two children with 30 and 80 give 3.
    int count = list->getGradBehinderung(0) > 0 ? 1 : 0;
    const int status = list->getFamilienstand();
    // A spouse's degree counts only during a marriage or partnership, so an entry that remains in
    // the list under another status is left out.
    if ((status == FS_VERHEIRATET || status == FS_PARTNERSCHAFT) && list->getGradBehinderung(1) > 0)
        ++count;
    // The loop ends at the first index without a person, so it relies on the children being
    // numbered without gaps.
    for (int index = 2; list->getPerson(index); ++index) {
        if (list->getGradBehinderung(index) > 0)
            ++count;
    }
    setNumber(call, count);
}

// Travel costs of a disability: degree 70 and up, or 50 and up with mark G.
void isBeherhFK(AssiUserCall& call)
{
    // Only the exact lower-case "frau" selects the spouse; any other argument, even "Frau", means
    // the taxpayer.
    const Person* person = persons(call)->getPerson(call.args == QLatin1String("frau") ? 1 : 0);
    setTruth(call, person
                       && (person->getGradBehinderung() >= 70
                           || (person->getGradBehinderung() >= 50 && person->isBehinderung(MERKZEICHEN_G))));
}

void existKind(AssiUserCall& call)
{
    setTruth(call, false);
    // existKind16 has its age built in and ignores its argument; the other names must pass a whole
    // number, or the answer stays false.
    int age = 16;
    if (call.name != QLatin1String("existKind16")) {
        bool ok = false;
        age = call.args.toInt(&ok, 10);
        if (!ok) {
            kvo_logAssert(kSource, __LINE__, QStringLiteral("false Paramter ungültig: %1(%2)").arg(call.name, call.args));
            return;
        }
    }
    const bool over = call.name == QLatin1String("existKindUeber");
    const int year = taxYear(call);
    const PersonenList* list = persons(call);
    for (int index = 2; const Person* child = list->getPerson(index); ++index) {
        const QDate birth = child->getGebdat();
        // A child without a valid birth date can neither fulfil nor end the search.
        if (!birth.isValid())
            continue;
        const QDate reached = birth.addYears(age);
        // Take the year 2020. With existKindUeber and 18, a birth on 31.12.2002 counts, as the
        // birthday falls on the last day of the year; 01.01.2003 does not. The other names look
        // from the start of the year: with 16, a birth on 01.01.2004 counts and 31.12.2003 does
        // not.
        if (over ? reached <= QDate(year, 12, 31) : reached >= QDate(year, 1, 1)) {
            setTruth(call, true);
            return;
        }
    }
}

void veranlagungsWahl(AssiUserCall& call)
{
    // The type is set before the record is looked up. Without a record the result text stays as it
    // came in, but is marked as a number.
    call.ergType = CheckErgType::erg_zahl;
    DatenBase* record = basicData(call);
    if (!record)
        return;
    const auto value = [record](const char* field) { return record->getValue(QLatin1String(field)); };
    // The status from a second look at the same record, as the interview
    // reads it.
    const DatenBase* again = basicData(call);
    const int status = again->getValue(QStringLiteral("aa1_Familienstand")).toInt();
    const PersonenList* list = persons(call);
    // The two kinds are joined as bits, so one call asks about both, and a nonzero answer from
    // DarfVeranlagung is enough.
    const int kinds = ZUSAMMENVERANLAGUNG | BESONDEREVERANLAGUNG;
    // Both questions must be answered yes: the one on status and separation dates, and the one on
    // a wife living abroad.
    setTruth(call, list->DarfVeranlagung(kinds, status, value("aa1_VerheiratetSeit").toDate(),
                                         value("aa1_dauerndGetrenntVorher").toBool(), value("aa1_dauerndGetrenntSeit").toDate(),
                                         value("_aa1_EhefrauWiederVerheiratet").toBool())
                           != 0
                       && list->DarfVeranlagungFrauImAusland(kinds, value("aa1_hatWohnsitzImAusland").toBool(),
                                                             value("aa1_IstZusammenveranlagungMoeglich").toBool()));
}

// The navigation's conditions: asked of the open form where it is one of
// the personal-data forms, else of the person list.
void naviCondition(AssiUserCall& call)
{
    setTruth(call, false);
    const bool both = call.name == QLatin1String("naviBeideErklaerung");
    // An open form comes before the list because the answer should follow the data being edited
    // there.
    if (zWinDialog* dialog = GetFensterStack(1)->GetEditTop()) {
        QString statement;
        if (dialog->childId() == 1075)
            statement = both ? QStringLiteral("get(aa1_beideEintragen)==1") : QStringLiteral("get(aa1_Geburtsdatum)!=badDate()");
        else if (dialog->childId() == 20000 && !both)
            statement = QStringLiteral("get(zmz1_Geburtsdatum)==1");
        else if (dialog->childId() == 20000 && dialog->GetEditDatenPtr() && dialog->dialogVariante() == DialogVariante(0))
            statement = QStringLiteral("get(zmz1_beideEintragen)==1");
        // Other forms, and form 20000 without edit data or in another variant when both are asked
        // about, leave the statement empty; the person list then answers below.
        if (!statement.isEmpty()) {
            // The form's edit data is the base object of the context, so the statement is
            // evaluated against that form; a nonzero value means true.
            parseStruct context(QString(), dialog->GetEditDatenPtr(), nullptr, parseStruct::DecoPlain, QString());
            setTruth(call, vn_execute(statement, &context) != 0);
            return;
        }
    }
    const PersonenList* list = persons(call);
    setTruth(call, both ? list->DarfDatenDesEhegattenEintragen() : list->getStpflGeburtsdatum().isValid());
}

void getPN(AssiUserCall& call)
{
    // With a comma: a person's property, else the list's.
    int index = 0;
    QString property = call.args;
    QString indexText;
    QString rest;
    // "1,Name" asks the spouse for the property Name, while "Name" alone asks the list itself.
    const bool ofPerson = StringHelper::separate(call.args, QStringLiteral(","), indexText, rest);
    if (ofPerson) {
        bool ok = false;
        index = indexText.toInt(&ok);
        // A bad index is logged but does not end the call. Text that is no number leaves index 0,
        // since toInt gives 0 on failure, and so the taxpayer is read.
        if (!ok || index < 0)
            kvo_logAssert(kSource, __LINE__, QStringLiteral("ok && personIndex >= 0"));
        property = rest;
    }
    PersonenList* list = persons(call);
    const QByteArray name = StringHelper::toQtMetaSystem(property);
    QVariant value;
    if (!ofPerson) {
        value = list->property(name.constData());
    } else if (const Person* person = list->getPerson(index)) {
        value = person->property(name.constData());
    } else {
        // A person who does not exist is replaced by a default one. The script then gets a default
        // value of the right type, and a misspelt property name is still noticed below.
        const Person empty;
        value = empty.property(name.constData());
    }
    // Qt returns an invalid value for an unknown property. The parse context takes the error if it
    // is checking, otherwise the log does; either way the call goes on and the result becomes
    // empty text.
    if (!value.isValid()) {
        if (call.ps && call.ps->getErrorString().isCheckError())
            call.ps->getErrorString().makeError(nullptr, call.args, QStringLiteral(" unbekannte Property bei ") + call.name);
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("false unbekannte Property"));
    }
    // Booleans need their own branch because QVariant would turn them into "true" and "false",
    // while scripts work with "1" and "0".
    if (value.type() == QVariant::Bool)
        call.result = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else if (value.type() == QVariant::Date)
        call.result = DateHelper::getString(value.toDate(), QString());
    else
        call.result = value.toString();
    call.ergType = CheckErgType::get(value);
}

void hasDoubleIDs(AssiUserCall& call)
{
    // The call demands a map to fill; only its yes or no is passed on to the script.
    QMap<QString, QList<int>> used;
    setTruth(call, persons(call)->hasDoubleIDs(used));
}

void getBeideErklaerungenAbgabe(AssiUserCall& call)
{
    setTruth(call, persons(call)->getBeideErklaerungenAbgabe());
}

void existPerson(AssiUserCall& call)
{
    bool ok = false;
    // A number asks for that place in the list: "1" is true if there is a spouse, "2" if there is
    // a first child.
    const int index = call.args.toInt(&ok, 10);
    if (ok)
        setTruth(call, persons(call)->getPerson(index) != nullptr);
    else
        setTruth(call, KVO::Project::getCurrentModi() == PROGRAM_MODE::KEIN_MODUS
                           || KVO::Project::isModiActive(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG
                                                         | PROGRAM_MODE::EST_MODUL_FREIBETRAG
                                                         | PROGRAM_MODE::STEUERPLANUNG | PROGRAM_MODE::GEF_ONLY));
}

// Ids that share a row share a handler. Where their answers differ, as with 30 and 31 or 58 to 60,
// the handler tells them apart by call.name, so a new id in such a row needs its name considered
// there.
const AssiUserHandlerRegistration s_handlers[] = {
    {{25, 26}, isStpflVeranlagung},
    {{27}, getStpflVeranlagung},
    {{28, 29, 35}, darfRechnungVeranlagung},
    {{30, 31}, getBundesland},
    {{32}, getBundeslandFromPLZOrt},
    {{33}, getVerwitwetImSteuerjahr},
    {{34}, verheiratetImSteuerjahr},
    {{36}, darfDatenDesEhegattenEintragen},
    {{37, 38}, getStpflVerheiratet},
    {{51, 52}, getStpflGeburtsdatum},
    {{53, 54}, isFamilienstand},
    {{55, 56}, isBehindert},
    {{57}, isBeherhFK},
    {{58, 59, 60}, existKind},
    {{62}, veranlagungsWahl},
    {{63, 64}, naviCondition},
    {{65}, getPN},
    {{66}, hasDoubleIDs},
    {{67}, getBeideErklaerungenAbgabe},
    {{68}, existPerson},
};

} // namespace
