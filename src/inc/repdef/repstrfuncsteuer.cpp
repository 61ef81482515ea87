// Report macros of the tax computation: a variable of this year's, an earlier
// year's, the remembered or next year's computation, the refund or back
// payment, and values of the wage-tax allowance computation.
#include "core/data/datentyp.h"
#include "inc/repdef/repstrfuncs.h"

#include "base/log/vnlog.h"
#include "core/params/testmode.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/macro/repnode.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "core/text/stringhelper.h"
#include "inc/repdef/repdefsp.h"
#include "interview/personenlist.h"
#include "steuer/steuerzugriff.h"
#include "taxobjects/rangenote.h"
#include "taxobjects/steuerhilfen.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/tsteuer.h"

namespace {

// The log names this source "inc/repdef/repdefsp" on purpose, unlike its file:
// the log keeps the source names its readers filter by.
const char* const kSource = "inc/repdef/repdefsp";

// Shows an amount with the decimals of a format and sets the definition
// state by its sign where no callback set one yet.
QString amountText(RepNode* node, const SteuerVariable& variable, int decimals)
{
    const EuroType value = variable.isEmptyValue() ? EuroType() : variable.toEuro();
    if (node->getRepl()->getState() == -1)
        node->getRepl()->setState(value.cents() == 0 ? 0 : value.isNegative() ? 2 : 1);
    return value.getText(decimals, EuroType::CurrencySign);
}

} // namespace

// "$GETNEUJAHRSTEUER" (-1), "$GETSTEUER" (0), "$GETVORJAHR" (1),
// "$GETVORVORJAHR" (2), "$GETGEMERKTESTEUER" (3): variable, format, index.
void RepStrFuncGetSteuer(RepNode* node, const QString& args)
{
    if (args.isEmpty())
        return;
    const int id = node->getAction();
    const int offset = id == 3 ? 0 : id;
    const ProjektIndex slot = repNodeProjektIndex(node);
    parseStruct* ps = node->getPS();
    const SteuerZugriff::DreiArgumente split = SteuerZugriff::dreiArgumente(args);
    const QString& variableName = split.erstes;
    const QString& format = split.zweites;
    const QString& indexText = split.drittes;

    int index = -1;
    if (indexText.isEmpty()) {
        index = ps ? ps->getSteuerKontext() : -1;
    } else {
        bool ok = false;
        index = indexText.toInt(&ok, 10);
        if (!ok)
            index = -1;
    }
    if (!SteuerZugriff::isIndex(index))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("index == -1 || ( index >= 0 && index < 5 )"));

    const int taxYear = GetGlobal()->getSteuerjahr_4();
    const int year = (ps ? ps->getSteuerJahr() : taxYear) - offset;
    if (year < 1989 || year > taxYear + 1)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("( steuerJahr >= 1989 && steuerJahr <= ( GetGlobal()->getSteuerjahr_4() + 1 ) )"));

    TSteuer* steuer = nullptr;
    if (id == 3) {
        steuer = SteuerZugriff::gemerktOderAktuell(slot);
    } else {
        bool noList = false;
        steuer = SteuerZugriff::fuerJahr(slot, year, &noList);
        if (noList)
            kvo_logAssert(kSource, __LINE__, QStringLiteral("stlvj"));
    }
    if (steuer && index >= 0 && index < 5) {
        if ((!ps || ps->isFlag(0x400)) && !steuer->MultiSteuerPtr[index] && index != 0)
            kvo_logAssert(kSource, __LINE__, QStringLiteral("st->MultiSteuerPtr[index] || ( index == 0 )"));
        if (steuer->MultiSteuerPtr[index])
            steuer = steuer->MultiSteuerPtr[index];
    }
    node->clearDest();
    if (!steuer) {
        if (offset == 0)
            kvo_logAssert(kSource, __LINE__, QStringLiteral("st || jahrDelta Steuerzeiger darf höchstens in Vorjahren gleich Null sein"));
        return;
    }
    const SteuerVariable* variable = steuer->getVar(variableName, QString(), false);
    if (!variable) {
        if (ps && ps->getErrorString().isCheckError())
            ps->getErrorString().makeError(nullptr, variableName, QStringLiteral("Steuervariable nicht gefunden (RepStrFuncGetSteuer)"));
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("var Steuervariable %1 nicht gefunden (RepStrFuncGetSteuer)").arg(variableName));
        return;
    }
    QString path;
    if (ps && ps->isDeco(parseStruct::DecoHtml) && KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL))
        path = vn_mapSteuerVar2DataPath(variableName, ps);

    QString result;
    if (variable->getTyp() == SteuerVariable::Betrag) {
        result = amountText(node, *variable, format.isEmpty() ? 2 : EuroType::calcNachkommastellen(format));
    } else {
        result = variable->toQString();
        if (node->getRepl()->getState() == -1)
            node->getRepl()->setState(variable->isEmptyValue() ? 0 : 1);
    }
    if (!path.isEmpty() && !result.isEmpty())
        result = vn_addPath(result, path, ps);
    const int typ = variable->getTyp();
    // A developer hint for interactive use: left out while a test log file
    // is open or a test run checks the program, where optional empty values
    // are no finding.
    if (!vn_isLogFile() && !vn_isTestRun() && result.isEmpty() && typ != SteuerVariable::Datum && typ != SteuerVariable::Text
        && typ != SteuerVariable::LangText)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("false Steuervariable %1 liefert einen Leerstring! Alternativtext?").arg(variableName));
    node->setDest(result);
}

// "$GETERSTATTUNG" (100): "Erstattung " or "Nachzahlung " with the amount.
void RepStrFuncErstattung(RepNode* node, const QString&)
{
    const ProjektIndex slot = repNodeProjektIndex(node);
    const bool skipped = vnOptionsGlobal::getOptionData(QStringLiteral("performanceSteuerberechnung"), QStringLiteral("Private")).toInt() != 0;
    TSteuer* steuer = skipped ? nullptr : SteuerZugriff::aktuell(slot);
    EuroType value;
    if (steuer) {
        const QString name = QStringLiteral("ZahlungErstattungAbschlusszahlung");
        const auto balanceOf = [&name](TSteuer* computation) {
            const SteuerVariable* variable = computation->getVar(name);
            return variable && !variable->isEmptyValue() ? variable->toEuro() : EuroType();
        };
        const PersonenList* persons = PN(slot, 0);
        TSteuer* const* parts = steuer->MultiSteuerPtr;
        if (parts[0] && persons->isStpflVeranlagung_Abgabe(2))
            value = balanceOf(parts[0]);
        else if (parts[0] && persons->isStpflVeranlagung_Abgabe(4) && steuer->Grunddaten.getBesondereVeranlagungMoeglich()
                 && parts[3] && parts[4])
            value = balanceOf(parts[3]) + balanceOf(parts[4]);
        else
            value = balanceOf(steuer);
    }
    const int flags = EuroType::Grouped | EuroType::CurrencySign;
    node->clearDest();
    node->setDest(value.isNegative() ? QStringLiteral("Nachzahlung ") + (-value).getText(2, flags)
                                     : QStringLiteral("Erstattung ") + value.getText(2, flags));
}

// "$RECHENBEREICH": a paragraph saying that the computation's result is not
// exact, with the sums it held at its bound; nothing while it is exact.
void RepStrFuncRechenbereich(RepNode* node, const QString&)
{
    const TSteuer* steuer = SteuerZugriff::aktuell(repNodeProjektIndex(node));
    const QString note = steuer ? computationRangeNote(steuer->ergebnis()) : QString();
    node->clearDest();
    if (!note.isEmpty())
        node->setDest(QStringLiteral("<p style=\"color:#b00020\"><b>%1</b></p>").arg(note.toHtmlEscaped()));
}

// "$GETFBSTEUER" (1): variable and format of the wage-tax allowance computation.
void RepStrFuncFbSteuer(RepNode* node, const QString& args)
{
    ZeigeLohnsteuer* computation = getLohnsteuerberechnungPtr(false, repNodeProjektIndex(node));
    TLohnsteuerBeide* wage = computation ? computation->LohnsteuerBerechnung() : nullptr;
    if (args.isEmpty() || !wage)
        return;
    QString name;
    QString format;
    StringHelper::separate(args, QStringLiteral(","), name, format);
    const SteuerVariable* variable = wage->getVar(name);
    node->clearDest();
    if (!variable) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("var"));
        return;
    }
    if (variable->getTyp() != SteuerVariable::Betrag) {
        node->setDest(variable->toQString());
        return;
    }
    int decimals = 2;
    if (!format.isEmpty()) {
        bool ok = false;
        decimals = format.toInt(&ok, 10);
        if (!ok) {
            kvo_logAssert(kSource, __LINE__,
                          QStringLiteral("ok \n\n $GETFBSTEUER erwartet als Format ein Zahl. Format %1 ist kein Zahl für Nachkommastellen.\n\n").arg(format));
            decimals = 0;
        }
    }
    node->setDest(amountText(node, *variable, decimals));
}
