#pragma once

#include <QHash>
#include <QString>

// Every script function of the program: X(name, id). Names are compared
// exactly; 76, 77 and 114 to 117 are not used.
#define FENU_PARSER_FUNCTIONS(X) \
    X(existSteuer, 0) X(getSteuer, 1) X(isOnePerStpfl, 2) X(isA_Beide, 3) X(calcLohnSteuer, 4) \
    X(isDBAllEmpty, 5) X(getSteuerberechnung, 6) X(getSteuerberechnungNK6, 7) X(getVorjahresberechnung, 8) \
    X(getVorVorjahresberechnung, 9) X(getNeujahrberechnung, 10) X(getGemerkteSteuerberechnung, 11) \
    X(getNeujahrSteuer, 12) X(getGemerkteSteuer, 13) X(existBescheid, 14) X(getBescheid, 15) \
    X(existBescheidErlaeuterungen, 16) X(formatBescheidStr, 17) X(getEricFeldkennungMaxLength, 18) \
    X(getEricFeldkennungMaxMZI, 19) X(getVorjahr, 20) X(isKassenbuchRechnungsbuchChanged, 21) \
    X(getLohnsteuerberechnung, 22) X(stAGB, 23) X(getKmPkwPauschal, 24) X(isStpflVeranlagung, 25) \
    X(ist_Stpfl_Veranlagung, 26) X(getStpflVeranlagung, 27) X(DarfRechnungVeranlagung, 28) \
    X(darfRechnungVeranlagung, 29) X(getBundesland, 30) X(getFinanzamtbundesland, 31) \
    X(getBundeslandFromPLZOrt, 32) X(getVerwitwetImSteuerjahr, 33) X(VerheiratetImSteuerjahr, 34) \
    X(darfStpflVeranlagung, 35) X(darfDatenDesEhegattenEintragen, 36) X(getStpflVerheiratet, 37) \
    X(get_Stpfl_Verheiratet, 38) X(hasDueData, 39) X(existsVaStData, 40) X(hasVaStData, 41) \
    X(countVaStBelege, 42) X(countAssumedVaStBelege, 43) X(countInactiveFilterEntries, 44) \
    X(countThemesFilled, 45) X(countThemesUnchecked, 46) X(countThemesError, 47) X(hasServiceEinkunftsart, 48) \
    X(getElsterAbgabeDatum, 49) X(getBescheidabholungsDatum, 50) X(get_Stpfl_Geburtsdatum, 51) \
    X(getStpflGeburtsdatum, 52) X(ist_Familienstand, 53) X(isFamilienstand, 54) X(istBehindert, 55) \
    X(isBehindert, 56) X(isBeherhFK, 57) X(existKind16, 58) X(existKindUnter, 59) X(existKindUeber, 60) \
    X(isHBausgen, 61) X(VeranlagungsWahl, 62) X(naviStpflGeburtsdatum, 63) X(naviBeideErklaerung, 64) \
    X(getPN, 65) X(hasDoubleIDs, 66) X(getPNgetBeideErklaerungenAbgabe, 67) X(existPerson, 68) \
    X(isVorjahr, 69) X(isFreibetrag, 70) X(getSteuerberechnungFlag, 71) X(isMainFilter, 72) \
    X(isFilterNode, 73) X(isPlanspielmodusAktiv, 74) X(getLastWork, 75) X(hasLastElsterAbgabeSendebericht, 78) \
    X(hasLastElsterAbgabeAkteFinanzamt, 79) X(alreadyOnElsterStack, 80) X(getLastPrint, 81) \
    X(hasLastAbgabeEinspruch, 82) X(oxuIsPending, 83) X(getAbgabeDialogFlags, 84) X(isBelegeNotwendig, 85) \
    X(isFormularAnlagenNotwendig, 86) X(isKleinesLos, 87) X(isGlobalPlausiCheck, 88) X(isNewsAvailable, 89) \
    X(isNewsLoading, 90) X(elsterVergeich, 91) X(isUStPflichtig, 92) X(isFestschreibungMoeglich, 93) \
    X(getMandNr, 94) X(getKont, 95) X(getFabu, 96) X(istEUEGST, 97) X(istEUEUST, 98) X(istEUEEUR, 99) \
    X(containsEUR, 100) X(containsUST, 101) X(contains34A, 102) X(containsGST1D, 103) X(containsGST1A, 104) \
    X(containsGST, 105) X(istEST1Vmoeglich, 106) X(istELSTERAbgabeZwingend, 107) \
    X(istAuthentifizierteELSTERAbgabeZwingend, 108) X(istDatenartElsterMoeglich, 109) \
    X(istFormularElsterMoeglich, 110) X(getMaxMZIUeberschritten, 111) X(isELSTERAuthenticationNecessary, 112) \
    X(isAngehoerigerSteuerberatenderBerufe, 113) X(isGlobalMitwirkenderActiveValid, 118) \
    X(allEinkunftsartenFilled, 119) X(countKontolupeAccounts, 120) X(isKontolupeEingerichtet, 121) \
    X(countKontolupeBooking, 122) X(generateUserFallId, 123) X(isOXUPossible, 124) X(hasOXUUSt, 125)

namespace ParserFunctionNames {

// The ids of the program's script functions; AssiUserFuncID_Invalid stands
// for a name that is not in the table.
enum AssiUserFuncID : int {
#define FENU_PARSER_FUNCTION_ID(name, id) name = id,
    FENU_PARSER_FUNCTIONS(FENU_PARSER_FUNCTION_ID)
#undef FENU_PARSER_FUNCTION_ID
    AssiUserFuncID_Invalid = 126
};

} // namespace ParserFunctionNames

class ParserFunctionMgrBaseIF
{
public:
    virtual ~ParserFunctionMgrBaseIF() = default;
};

// A read-only table from function name (exact, case-sensitive) to id.
template <typename IdType>
class ParserFunctionMgrBase : public ParserFunctionMgrBaseIF
{
public:
    ~ParserFunctionMgrBase() override = default;
    // The id of a name; invalidFunctionID for a name not in the table.
    virtual void getFunctionID(const QString& name, IdType& id) const
    {
        id = m_functions.value(name, invalidFunctionID());
    }
    virtual IdType invalidFunctionID() const = 0;

protected:
    QHash<QString, IdType> m_functions;
};

class ParserFunctionMgr : public ParserFunctionMgrBase<ParserFunctionNames::AssiUserFuncID>
{
public:
    ParserFunctionNames::AssiUserFuncID invalidFunctionID() const override
    {
        return ParserFunctionNames::AssiUserFuncID_Invalid;
    }
    // Inserts every name with its id.
    virtual void initFunctionTable();

    // The table of the program, filled before main.
    static const ParserFunctionMgr& instance();
};
