// Macros of the computation pages: the derivation of the computation line by
// line (ComputationDerivation, taken from the variable catalogue), an amount
// with thousands separated ("39.550,00 €") and an amount in whole euros
// rounded down, as the law rounds the taxable income (§ 32a Abs. 1 EStG).
// Arguments of the amounts: variable, format (not used), index of the
// partial computation, as "$GETSTEUER" takes them. "$GETFBSTEUERBETRAG"
// (variable) is a value of the wage-tax allowance computation, amounts
// with thousands separated.
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "inc/repdef/repdefsp.h"
#include "steuer/steuerzugriff.h"
#include "taxobjects/computationderivation.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/steuervariable.h"
#include "taxobjects/tsteuer.h"

namespace {

enum Macro { Derivation = 1, WholeEuros = 2, Grouped = 3 };

QString amountCell(const EuroType& amount)
{
    return amount.getText(2, EuroType::Grouped | EuroType::CurrencySign);
}

QString wholeEuros(const EuroType& amount)
{
    return amount.RundenAb(0).getText(0, EuroType::Grouped | EuroType::CurrencySign);
}

// The derivation as an HTML table: a heading per step, a row per line with
// its person, totals in bold. The texts are the catalogue's; the persons'
// names come from $PERSON, expanded after this.
QString derivationTable(const TSteuer& computation)
{
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n");
    QString step;
    for (const ComputationDerivation::Line& line : ComputationDerivation::lines(computation)) {
        if (!line.step.isEmpty() && line.step != step) {
            step = line.step;
            html += QStringLiteral("<tr><td colspan=\"2\"><h3>%1</h3></td></tr>\n").arg(step.toHtmlEscaped());
        }
        QString text = line.text.toHtmlEscaped();
        if (line.person >= 0)
            text += QStringLiteral(" – $PERSON(%1)").arg(line.person);
        const QString amount = line.name == QLatin1String("ZuVersteuerndesEinkommen") ? wholeEuros(line.amount)
                                                                                      : amountCell(line.amount);
        html += line.total ? QStringLiteral("<tr><td><b>%1</b></td><td align=\"right\"><b>%2</b></td></tr>\n").arg(text, amount)
                           : QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>\n").arg(text, amount);
    }
    // Couples: the joint assessment beside the two individual ones.
    const TSteuer* joint = computation.MultiSteuerPtr[0];
    const TSteuer* taxpayer = computation.MultiSteuerPtr[3];
    const TSteuer* spouse = computation.MultiSteuerPtr[4];
    if (joint && taxpayer && spouse) {
        const auto due = [](const TSteuer* part) {
            const SteuerVariable* variable = const_cast<TSteuer*>(part)->getVar(QStringLiteral("FestzusetzendeEinkommensteuer"));
            return variable ? variable->toEuro() : EuroType();
        };
        html += QStringLiteral("<tr><td colspan=\"2\"><h3>Zusammenveranlagung oder Einzelveranlagung</h3></td></tr>\n");
        html += QStringLiteral("<tr><td>Festzusetzende Einkommensteuer bei Zusammenveranlagung</td><td align=\"right\">%1</td></tr>\n")
                    .arg(amountCell(due(joint)));
        html += QStringLiteral("<tr><td>Bei Einzelveranlagung: $PERSON(0) %1, $PERSON(1) %2</td><td align=\"right\">%3</td></tr>\n")
                    .arg(amountCell(due(taxpayer)), amountCell(due(spouse)), amountCell(due(taxpayer) + due(spouse)));
    }
    return html + QStringLiteral("</table>\n");
}

void RepStrFuncHerleitung(RepNode* node, const QString& args)
{
    node->clearDest();
    TSteuer* computation = SteuerZugriff::aktuell(repNodeProjektIndex(node));
    if (!computation)
        return;
    if (node->getAction() == Derivation) {
        node->setDest(derivationTable(*computation));
        // The persons' names are macros of the text made here.
        node->setDone(false);
        return;
    }
    const SteuerZugriff::DreiArgumente split = SteuerZugriff::dreiArgumente(args);
    bool indexed = false;
    const int index = split.drittes.toInt(&indexed);
    if (indexed && index >= 0 && index < 5 && computation->MultiSteuerPtr[index])
        computation = computation->MultiSteuerPtr[index];
    const SteuerVariable* variable = computation->getVar(split.erstes.trimmed());
    if (!variable || variable->getTyp() != SteuerVariable::Betrag)
        return;
    const EuroType amount = variable->isEmptyValue() ? EuroType() : variable->toEuro();
    node->setDest(node->getAction() == WholeEuros ? wholeEuros(amount) : amountCell(amount));
}

void RepStrFuncFbBetrag(RepNode* node, const QString& args)
{
    node->clearDest();
    ZeigeLohnsteuer* computation = getLohnsteuerberechnungPtr(false, repNodeProjektIndex(node));
    TLohnsteuerBeide* wage = computation ? computation->LohnsteuerBerechnung() : nullptr;
    const SteuerVariable* variable = wage ? wage->getVar(args.trimmed()) : nullptr;
    if (!variable)
        return;
    if (variable->getTyp() != SteuerVariable::Betrag)
        node->setDest(variable->toQString());
    else
        node->setDest(amountCell(variable->isEmptyValue() ? EuroType() : variable->toEuro()));
}

void registerHerleitung(ReplaceDefBase& set)
{
    set.add(QStringLiteral("$STEUERHERLEITUNG"), RepStrFuncHerleitung, Derivation, 255, false, true);
    set.add(QStringLiteral("$GETSTEUERGERUNDET"), RepStrFuncHerleitung, WholeEuros, 255, false, true);
    set.add(QStringLiteral("$GETSTEUERBETRAG"), RepStrFuncHerleitung, Grouped, 255, false, true);
    set.add(QStringLiteral("$GETFBSTEUERBETRAG"), RepStrFuncFbBetrag, Grouped, 255, false, true);
}

const vnReplaceRegFuncList s_herleitung("002_Steuerherleitung", registerHerleitung);

} // namespace
