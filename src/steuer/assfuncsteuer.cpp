// Script functions that read the income-tax computation: variables of the
// current, next-year, remembered and earlier-year computations and of their
// partial computations, the wage tax, the flat rate per kilometre and the
// computation's print flags.
#include "steuer/assfunc.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include <QHash>
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/checkergtype.h"
#include "core/script/parsestruct.h"
#include "core/text/stringhelper.h"
#include "steuer/steuerzugriff.h"
#include "taxcalc/wagetax/vnlohnberechnung.h"
#include "taxobjects/steuerhilfen.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/tsteuer.h"

namespace {

// The log names this source "steuer/assfunc" on purpose, unlike its file: the
// log keeps the source names its readers filter by.
const char* const kSource = "steuer/assfunc";

// Callers pass __LINE__ themselves, since inside this function it would name the same line for
// every message. They carry on afterwards with a fallback value.
void assertion(int line, const QString& text)
{
    kvo_logAssert(kSource, line, text);
}

// The year that the relative functions count from: next year is this plus 1, the earlier years are
// this minus 1 or 2.
int taxYear()
{
    return GetGlobal()->getSteuerjahr_4();
}

// Reports a year outside the range but neither changes it nor stops the caller. With a tax year of
// 2018, the years 1989 to 2019 pass and 2020 is logged.
void checkYear(int year)
{
    if (year < 1989 || year > taxYear() + 1)
        assertion(__LINE__, QStringLiteral("( steuerJahr >= 1989 && steuerJahr <= ( GetGlobal()->getSteuerjahr_4() + 1 ) )"));
}

// The computation index of the context; -1 without one.
int contextIndex(const parseStruct* ps)
{
    // An index outside the range is logged and still returned, so callers must test it before
    // using it on an array.
    const int index = ps ? ps->getSteuerKontext() : -1;
    if (!SteuerZugriff::isIndex(index))
        assertion(__LINE__, QStringLiteral("index == -1 || ( index >= 0 && index < 5 )"));
    return index;
}

// The result of a variable lookup that found nothing: an error of a
// definition check, or a log line.
void reportMissing(AssiUserCall& call, const QString& message, const QString& name)
{
    // While a definition is being checked, the message goes into the parse context, where it names
    // the arguments and the function. In other runs it is logged, with the variable's name in
    // place of %1.
    if (call.ps && call.ps->getErrorString().isCheckError())
        call.ps->getErrorString().makeError(nullptr, call.args, QStringLiteral(" unbekannt bei ") + call.name);
    else
        assertion(__LINE__, QStringLiteral("var ") + message.arg(name));
}

// A template because the variables come from two unrelated list types, TSteuer and
// TLohnsteuerBeide. A null list returns null without a report; only a list that lacks the name is
// reported. The null result may go straight to checkValueVariable, which turns it into "0".
template <class List>
SteuerVariable* lookUp(AssiUserCall& call, List* list, const QString& name, const QString& message)
{
    SteuerVariable* variable = list ? list->getVar(name, QString(), false) : nullptr;
    if (list && !variable)
        reportMissing(call, message, name);
    return variable;
}

// Empty means that no partner was asked for and must stay distinct from "M". Any other wrong text
// is logged and treated as "M".
QString partnerArgument(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("F") || text == QLatin1String("M"))
        return text;
    assertion(__LINE__, QStringLiteral("partner == \"M\" || partner == \"F\" Parameter falsch: %1").arg(text));
    return QStringLiteral("M");
}

// The assessment code of a kind argument; 0 for an empty one.
int kindArgument(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // partnerIndex compares against these numbers, so both places have to change together.
    static const QHash<QString, int> kinds = {{QStringLiteral("GV"), 8}, {QStringLiteral("BV"), 4},
                                              {QStringLiteral("ZV"), 2}, {QStringLiteral("GRV"), 1}};
    if (kinds.contains(text))
        return kinds.value(text);
    assertion(__LINE__, QStringLiteral("false Parameter falsch: %1 Nur GV / BV / ZV /GRV möglich.").arg(text));
    // The fallback equals the code of "GRV", for which partnerIndex finds no partial computation,
    // so the caller keeps the whole computation.
    return 1;
}

// The partial computation of a partner in an assessment kind; -1 for none.
int partnerIndex(const QString& partner, int kind, bool individualPossible)
{
    // Kind 2 has one partial computation for both partners, so the partner and individualPossible
    // don't matter here.
    if (kind == 2)
        return 0;
    if (!individualPossible)
        return -1;
    // Kinds 8 and 4 each occupy a pair of slots, the man's first: 1 and 2 for kind 8, 3 and 4 for
    // kind 4. Partner "F" with kind 4 therefore gives 4.
    if (kind == 8)
        return partner == QLatin1String("F") ? 2 : 1;
    if (kind == 4)
        return partner == QLatin1String("F") ? 4 : 3;
    return -1;
}

// Returns the whole computation when the index is outside 0 to 4, and also, after a log entry,
// when the partial one doesn't exist. The result is null only if steuer was null. The last
// parameter is the text to log.
TSteuer* partial(TSteuer* steuer, int index, const char* assertionText)
{
    if (index < 0 || index > 4)
        return steuer;
    if (!steuer || !steuer->MultiSteuerPtr[index]) {
        assertion(__LINE__, QLatin1String(assertionText));
        return steuer;
    }
    return steuer->MultiSteuerPtr[index];
}

} // namespace

// Turns a variable into script text and a result type. The first two assignments are the answer
// for a null variable and for one that no branch below handles, so a script reads a missing
// variable as the number 0.
void checkValueVariable(const SteuerVariable* var, QString& result, int& ergType, int format)
{
    result = QStringLiteral("0");
    ergType = CheckErgType::erg_zahl;
    if (!var)
        return;
    if (var->isGenericType())
        assertion(__LINE__, QStringLiteral("!var->isGenericType() Steuervariable %1 ist keine Wert-Variable.").arg(var->getName()));
    // A date that isn't filled in keeps the date type with an empty text. Otherwise the type is
    // derived from the text itself.
    if (var->getTyp() == SteuerVariable::Datum) {
        result = var->toQString(0, QString());
        ergType = result.isEmpty() ? CheckErgType::erg_datum : CheckErgType::get(result);
        if (!result.isEmpty() && ergType == CheckErgType::erg_unbekannt)
            assertion(__LINE__, QStringLiteral("et != erg_unbekannt Ergebnistyp nicht gesetzt."));
    } else if (var->isArithmetisch()) {
        // Only the low four bits of format are passed on, so its higher bits can't switch on other
        // formatting flags. Trailing zeros are trimmed.
        result = StringHelper::getNumWithFlags(var->toDouble(nullptr), (format & 0xF) | StringHelper::TrimZeros);
    } else if (var->getTyp() == SteuerVariable::Text || var->getTyp() == SteuerVariable::LangText) {
        result = var->toQString(0, QString());
        // Text gets its type directly instead of having it derived from the content, so a text
        // such as "12" stays a text.
        ergType = CheckErgType::erg_text;
    } else if (!var->isGenericType()) {
        result = var->toQString(0, QString());
        ergType = CheckErgType::get(result);
        if (ergType == CheckErgType::erg_unbekannt)
            assertion(__LINE__, QStringLiteral("et != erg_unbekannt Ergebnistyp nicht gesetzt."));
    }
}

namespace {

// existSteuer (0).
void existSteuer(AssiUserCall& call)
{
    // Text that isn't a number becomes year 0, which is then searched for in the list like any
    // other year.
    const int year = call.args.toInt();
    bool noList = false;
    // The program's own tax year counts as existing without a look at the list.
    bool exists = year == taxYear();
    if (!exists) {
        // Any other year, the next one too, only from the case's list.
        exists = SteuerZugriff::ausListe(call.slot, year, &noList) != nullptr;
        if (noList)
            assertion(__LINE__, QStringLiteral("stlvj"));
    }
    call.result = exists ? QStringLiteral("1") : QStringLiteral("0");
    call.ergType = CheckErgType::erg_zahl;
}

// getSteuer (1), getNeujahrSteuer (12), getGemerkteSteuer (13) and
// getVorjahr (20): a variable, optionally of one partner's assessment.
void getSteuer(AssiUserCall& call)
{
    // The arguments are variable name, partner and assessment kind. The references below point
    // into args, which therefore has to live until the end of the function.
    const SteuerZugriff::DreiArgumente args = SteuerZugriff::dreiArgumente(call.args);
    const QString& name = args.erstes;
    const QString partner = partnerArgument(args.zweites);
    const QString& kindText = args.drittes;
    if (name.isEmpty())
        assertion(__LINE__, QStringLiteral("!varN.isEmpty()"));
    // A name that matches none of the three is handled as getSteuer.
    const int id = call.name == QLatin1String("getVorjahr") ? 20 : call.name == QLatin1String("getNeujahrSteuer") ? 12
                                                             : call.name == QLatin1String("getGemerkteSteuer") ? 13 : 1;

    TSteuer* steuer = nullptr;
    if (id == 20) {
        bool noList = false;
        steuer = SteuerZugriff::fuerJahr(call.slot, taxYear() - 1, &noList);
        if (noList)
            assertion(__LINE__, QStringLiteral("stlvj"));
        else if (!steuer)
            assertion(__LINE__, QStringLiteral("st"));
    } else {
        // The year comes from the parse context where there is one. For getGemerkteSteuer it is
        // checked but plays no part in the lookup, which goes by slot.
        const int year = id == 12 ? taxYear() + 1 : call.ps ? call.ps->getSteuerJahr() : taxYear();
        checkYear(year);
        steuer = id == 13 ? SteuerZugriff::gemerktOderAktuell(call.slot) : SteuerZugriff::fuerJahr(call.slot, year);
    }

    int kind = kindArgument(kindText);
    if (kind == 0) {
        // Without a kind argument the computation's own kind applies. The earlier year reads it
        // from a different field than the other functions do.
        kind = steuer ? (id == 20 ? steuer->VeranlagungsartAbgabe : steuer->Veranlagungsart) : 0;
        if (kind == 0)
            assertion(__LINE__, QStringLiteral("vArt != 0"));
    }
    // -1 means the whole computation. Without a partner argument the context may still choose a
    // partial one.
    int index = -1;
    if (partner.isEmpty()) {
        index = call.ps ? contextIndex(call.ps) : -1;
    } else if (steuer) {
        const bool individual = id == 20 ? steuer->Grunddaten.GetBeideErklaerungen()
                                         : steuer->Grunddaten.getBesondereVeranlagungMoeglich();
        // For partner "F" and kind "GV", the kind is 8 and the index 2, provided that individual
        // assessment is possible. If it isn't, the index is -1 and the whole computation is read.
        index = partnerIndex(partner, kind, individual);
    }
    if (index >= 0 && index < 5)
        steuer = partial(steuer, index, id == 20 ? "st->MultiSteuerPtr[index]" : "st && st->MultiSteuerPtr[index]");

    const SteuerVariable* variable = lookUp(call, steuer, name, QStringLiteral("Steuervariable (%1) ist unbekannt."));
    checkValueVariable(variable, call.result, call.ergType, 6);
}

// getSteuerberechnung (6) and its kin (7 to 11): a variable of a chosen
// partial computation of a year's computation.
void getSteuerberechnung(AssiUserCall& call)
{
    const SteuerZugriff::DreiArgumente args = SteuerZugriff::dreiArgumente(call.args);
    const QString& name = args.erstes;
    const QString& indexText = args.zweites;
    const QString& yearText = args.drittes;
    // An explicit index takes precedence over the context's. Text that isn't a number counts as 0.
    int index = indexText.isEmpty() ? (call.ps ? call.ps->getSteuerKontext() : -1) : indexText.toInt();
    if (!SteuerZugriff::isIndex(index))
        assertion(__LINE__, QStringLiteral("index == -1 || ( index >= 0 && index < 5 )"));
    // Here a missing index means partial computation 0, whereas getSteuer reads the whole
    // computation in that case.
    if (index == -1)
        index = 0;

    // The three functions with a fixed distance to the tax year ignore the year argument. With a
    // tax year of 2018, getVorVorjahresberechnung reads 2016.
    int year = 0;
    if (call.name == QLatin1String("getVorjahresberechnung"))
        year = taxYear() - 1;
    else if (call.name == QLatin1String("getVorVorjahresberechnung"))
        year = taxYear() - 2;
    else if (call.name == QLatin1String("getNeujahrberechnung"))
        year = taxYear() + 1;
    else {
        year = !yearText.isEmpty() ? yearText.toInt() : call.ps ? call.ps->getSteuerJahr() : taxYear();
        checkYear(year);
    }

    TSteuer* steuer = nullptr;
    if (call.name == QLatin1String("getGemerkteSteuerberechnung")) {
        // Chosen by slot alone. The year worked out above still decides whether a missing
        // computation is logged below.
        steuer = SteuerZugriff::gemerktOderAktuell(call.slot);
    } else {
        bool noList = false;
        steuer = SteuerZugriff::fuerJahr(call.slot, year, &noList);
        if (noList)
            assertion(__LINE__, QStringLiteral("stlvj"));
    }
    if (steuer && index >= 0 && index < 5) {
        // If the partial computation is missing, the whole one is read instead. That is logged
        // only for an index other than 0, and only without a context or when the context has flag
        // 0x400.
        if (steuer->MultiSteuerPtr[index])
            steuer = steuer->MultiSteuerPtr[index];
        else if (index != 0 && (!call.ps || call.ps->isFlag(0x400)))
            assertion(__LINE__, QStringLiteral("st->MultiSteuerPtr[index] || ( index == 0 )"));
    }
    if (!steuer) {
        // Another year may well have no computation, so only its absence for the program's tax
        // year is logged. The script gets "0" in both cases.
        if (year == taxYear())
            assertion(__LINE__, QStringLiteral("st || steuerJahr != GetGlobal()->getSteuerjahr_4()"));
        checkValueVariable(nullptr, call.result, call.ergType, 6);
        return;
    }
    const SteuerVariable* variable = lookUp(call, steuer, name, QStringLiteral("getSteuerberechnung (%1) nicht gefunden."));
    checkValueVariable(variable, call.result, call.ergType, 6);
}

// calcLohnSteuer (4): the running wage tax of a monthly wage.
void calcLohnSteuer(AssiUserCall& call)
{
    // The arguments are gross wage, tax class, health insurance and pension insurance, in that
    // order.
    const QStringList args = call.args.split(QLatin1Char(','));
    // Arguments left out at the end are read as empty text, which toInt turns into 0. The
    // insurance arguments then take their defaults of 3 and 0 below.
    const auto arg = [&args](int i) { return i < args.size() ? args.at(i) : QString(); };
    vnLohnberechnung wage;
    wage.setBrutto(arg(0));
    wage.setSteuerklasse(arg(1).toInt());
    wage.setJahr(taxYear());
    wage.setLohnzahlungszeitraum(2);
    wage.setPVKinderErzogen(true);
    wage.setKVKAKG(false);
    // Only 1 is taken over; every other value becomes 3. The same type is used for both KV and PV.
    const int health = arg(2).toInt() == 1 ? 1 : 3;
    wage.setKVTyp(health);
    wage.setPVTyp(health);
    const int pension = arg(3).toInt() == 1 ? 1 : 0;
    wage.setRVTyp(pension);
    wage.setAVTyp(pension);
    // Has to run after all the setters and before the result is read.
    wage.rechnung();
    call.result = StringHelper::getNumWithFlags(wage.getLohnsteuerLaufend(), 2);
    call.ergType = CheckErgType::erg_zahl;
}

// getLohnsteuerberechnung (22): a variable of the wage-tax allowance computation.
void getLohnsteuerberechnung(AssiUserCall& call)
{
    ZeigeLohnsteuer* computation = getLohnsteuerberechnungPtr(false, call.slot);
    TLohnsteuerBeide* wage = computation ? computation->LohnsteuerBerechnung() : nullptr;
    // A missing computation is logged, and the function goes on: the lookup accepts null and the
    // script receives "0".
    if (!wage)
        assertion(__LINE__, QStringLiteral("st"));
    QString name;
    QString rest;
    // Only the part before the first separator is used as the name; the remainder is dropped.
    StringHelper::separate(call.args, QStringLiteral(","), name, rest);
    const SteuerVariable* variable = lookUp(call, wage, name, QStringLiteral("Lohnsteuervariable (%1) ist unbekannt."));
    checkValueVariable(variable, call.result, call.ergType, 6);
}

// stAGB (23): an extraordinary-burdens variable of the current computation.
void stAGB(AssiUserCall& call)
{
    // The whole argument text is appended without being split, so a comma in it would become part
    // of the variable's path.
    const QString path = QStringLiteral("AussergewoehnlicheBelastungen\\Aktuell\\") + call.args;
    TSteuer* steuer = SteuerZugriff::aktuell(call.slot);
    // Asks the computation directly instead of using lookUp, so that a missing computation is
    // reported in the same way as an unknown variable.
    const SteuerVariable* variable = steuer ? steuer->getVar(path, QString(), false) : nullptr;
    if (!variable) {
        assertion(__LINE__, QStringLiteral("false Steuervariable unbekannt"));
        vn_logError(QStringLiteral("Steuervariable unbekannt:%1").arg(path));
    }
    checkValueVariable(variable, call.result, call.ergType, 6);
}

// getKmPkwPauschal (24).
void getKmPkwPauschal(AssiUserCall& call)
{
    call.result = StringHelper::getNumWithFlags(CFzgVerwaltung::getKmPauschale(1, 1), 2);
    call.ergType = CheckErgType::erg_zahl;
}

// isHBausgen (61): the advance deduction of special expenses is used up.
void isHBausgen(AssiUserCall& call)
{
    // These four are needed for the call, but only the returned amount decides the answer.
    EuroType amount;
    EuroType reduction;
    EuroType remaining;
    EuroType used;
    const EuroType unused =
        SonderausgabenVerbleibenderVorwegabzug(SteuerZugriff::aktuell(call.slot), amount, reduction, remaining, used);
    // Compared in whole cents: a remainder of a single cent already gives "0".
    call.result = unused.cents() == 0 ? QStringLiteral("1") : QStringLiteral("0");
    call.ergType = CheckErgType::erg_zahl;
}

// getSteuerberechnungFlag (71): a print option of the computation.
void getSteuerberechnungFlag(AssiUserCall& call)
{
    const unsigned long flags = GetGlobal()->GetSteuerberechnungFlag();
    // Stays off for an argument that none of the branches knows.
    bool on = false;
    // Two names are read from the printer options and three from bits of the flags, while
    // PRINTMODUS_DETAILS is on in every case. With flags 0x14, PRINTMODUS_ALLES and
    // PRINTMODUS_NAECHSTES_JAHR are on and PRINTMODUS_STPR is off.
    if (call.args == QLatin1String("PRINTMODUS_KOMMENTAR"))
        on = vnOptionsGlobal::getBoolOption(QStringLiteral("Steuerbescheid_Kommentar"), OptionSection::Printer);
    else if (call.args == QLatin1String("PRINTMODUS_ALLES"))
        on = flags & 4;
    else if (call.args == QLatin1String("PRINTMODUS_STPR"))
        on = flags & 8;
    else if (call.args == QLatin1String("PRINTMODUS_NAECHSTES_JAHR"))
        on = flags & 0x10;
    else if (call.args == QLatin1String("PRINTMODUS_DETAILS"))
        on = true;
    else if (call.args == QLatin1String("PRINTMODUS_BELEHRUNG"))
        on = vnOptionsGlobal::getBoolOption(QStringLiteral("Steuerbescheid_Belehrung"), OptionSection::Printer);
    call.result = on ? QStringLiteral("1") : QStringLiteral("0");
    call.ergType = CheckErgType::erg_zahl;
}

// isFreibetrag (70): the kind of the reduction application or of the
// determination return has the name.
void isFreibetrag(AssiUserCall& call)
{
    // Built once, on the first call. The script name KEIN_SUBMODUS differs from its constant
    // KEIN_FREIBETRAG, so the names can't be generated from the constants.
    static const QHash<QString, int> kinds{
        {QStringLiteral("KEIN_SUBMODUS"), KEIN_FREIBETRAG},
        {QStringLiteral("GROSSER_FREIBETRAG"), GROSSER_FREIBETRAG},
        {QStringLiteral("KLEINER_FREIBETRAG"), KLEINER_FREIBETRAG},
        {QStringLiteral("GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG"), GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG},
        {QStringLiteral("GESONDERTE_FESTSTELLUNG"), GESONDERTE_FESTSTELLUNG},
    };
    const auto kind = kinds.constFind(call.args);
    // The end test must come first, because an unknown name leaves no entry to dereference. Such a
    // name answers "0".
    const bool match = kind != kinds.constEnd() && *kind == GetGlobal()->WelcherFreibetrag();
    call.result = match ? QStringLiteral("1") : QStringLiteral("0");
    call.ergType = CheckErgType::erg_zahl;
}

// Handlers listed with several numbers find out from call.name which function was called. A number
// added to such a row also needs its name handled there, or it falls into the handler's default
// branch.
const AssiUserHandlerRegistration s_handlers[] = {
    {{0}, existSteuer},
    {{1, 12, 13, 20}, getSteuer},
    {{4}, calcLohnSteuer},
    {{6, 7, 8, 9, 10, 11}, getSteuerberechnung},
    {{22}, getLohnsteuerberechnung},
    {{23}, stAGB},
    {{24}, getKmPkwPauschal},
    {{61}, isHBausgen},
    {{70}, isFreibetrag},
    {{71}, getSteuerberechnungFlag},
};

} // namespace
