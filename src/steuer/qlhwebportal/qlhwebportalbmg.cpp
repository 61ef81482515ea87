// The membership-fee basis of the association's web portal: the income
// amounts of the tax year, form by form and person by person.
#include "steuer/qlhwebportal/qlhwebportalbmg.h"

#include "core/data/datentyp.h"
#include "steuer/qlhwebportal/qlhwebportal.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

namespace {

// Must match the form text in makePosten's table letter for letter, because berechneBMG compares
// the two to decide whether rental income counted.
const QString kRental = QStringLiteral("Anlage V");

// The case keeps no data for a line whose list of fields is empty, and the
// computation has no value for a line without a computation variable: such
// a line counts 0. Of the 31 lines these count nothing today: 1 (foreign
// income with tax credit), 2, 4, 6, 9, 10, 12, 13, 15, 17, 18, 19, 21, 22,
// 25, 26, 27, 29, 30 and 31. Employers' tax-free refunds are entered as one
// amount (n2_ErstattungArbeitgeber) that does not say whether it paid for a
// double household or for travel, so neither line 12 nor 13 takes it.
QList<KVO_QlhWebPortalBmgPosten> makePosten()
{
    // No line of the table gives both fields and a computation, so at most one of the two sums
    // that berechneBMG adds can differ from 0; a line with both would get their sum.
    const auto p = [](const char* anlage, const char* caption, bool positiveOnly, const QStringList& fields = {},
                      const char* computation = "") {
        return KVO_QlhWebPortalBmgPosten{QString::fromUtf8(anlage), QString::fromUtf8(caption), positiveOnly, fields,
                                         QString::fromUtf8(computation)};
    };
    constexpr bool P = true;   // negatives count 0
    constexpr bool A = false;  // the absolute value counts
    // The prefixes end in a backslash so that a field name can follow directly. For index 1,
    // caseTotal turns wage + "n1_Bruttoarbeitslohn" into N_[F]\N0001_\n1_Bruttoarbeitslohn.
    const QString wage = QStringLiteral("N_[{P}]\\N0001_\\");
    const QString replacement = QStringLiteral("Lea_[{P}]\\Lea0001_\\");
    const QString capital = QStringLiteral("Kap_[{P}]\\Kap0001_\\");
    const QString other = QStringLiteral("So_[{P}]\\So0001_\\");
    return {
        p("Anlage AUS", "Einkünfte", P),
        p("Anlage KAP", "Erträge aus Beteiligungen", P),
        p("Anlage KAP", "Kapitalerträge", P, {capital + "kap1_Kapitalertraege", capital + "kap1_ErtraegeOhneAbzug"}),
        p("Anlage KAP", "Steuerstundungsmodelle", P),
        p("Anlage N", "Andere Lohnersatzleistungen", P,
          {wage + "n1_Kurzarbeitergeld", replacement + "lea1_Arbeitslosengeld", replacement + "lea1_Krankengeld",
           replacement + "lea1_Elterngeld", replacement + "lea1_Sonstige"}),
        p("Anlage N", "Arbeitslohn in ausländischer Währung", P),
        p("Anlage N", "Bruttoarbeitslohn", P, {wage + "n1_Bruttoarbeitslohn"}),
        p("Anlage N", "Entschädigung / Arbeitslohn für mehrere Jahre", P, {wage + "n1_ErmaessigtBesteuert"}),
        p("Anlage N", "Steuerbegünstigte Versorgungsbezüge für mehrere Jahre", P),
        p("Anlage N", "Steuerfrei erhaltene Aufwandsentschädigungen", P),
        p("Anlage N", "Steuerfreie Einkünfte nach DBA / ATE", P, {replacement + "lea1_AuslaendischeEinkuenfte"}),
        p("Anlage N", "Steuerfreie Erstattungen bei doppelter Haushaltsführung", P),
        p("Anlage N",
          "Steuerfreie Erstattungen für Verpflegungsmehraufwendungen bei beruflich veranlasster Auswärtstätigkeit", P),
        p("Anlage N", "Vom Arbeitgeber gezahlter Fahrkostenersatz", P,
          {wage + "n1_SteuerfreieFahrtkosten", wage + "n1_PauschalversteuerteFahrtkosten"}),
        p("Anlage N-AUS", "BAL, von dem kein Steuerabzug vorgenommen worden ist", P),
        p("Anlage R", "Einnahmen aus Leibrenten", P, {QStringLiteral("Re_[{P}]\\Re0001_\\re1_Rentenbetrag")}),
        p("Anlage R", "Leistungen aus Altersvorsorgeverträgen", P),
        p("Anlage R", "Sonstiges", P),
        p("Anlage SO", "Abgeordnetenbezüge", P),
        p("Anlage SO", "Andere wiederkehrende Bezüge / Unterhaltsleistungen", P,
          {other + "so1_Unterhaltsleistungen", other + "so1_Versorgungsleistungen"}),
        p("Anlage SO", "Anteile an Einkünften", P),
        p("Anlage SO", "Gewinn / Verlust aus Grundstücken und grundstücksgleichen Rechten", A),
        p("Anlage SO", "Gewinn / Verlust aus anderen Wirtschaftsgütern", A, {other + "so1_Veraeusserungsgewinne"}),
        p("Anlage SO", "Leistungen", P, {}, "SonstigeEinkuenfte[{p}].Leistungen.Einkuenfte"),
        p("Anlage SO", "Steuerstundungsmodelle", P),
        p("Anlage V", "Andere Einkünfte", A),
        p("Anlage V", "Anteile an Einkünften", P),
        p("Anlage V", "Höherer Wert aus Einnahmen oder Werbungskosten", A, {},
          "VermietungUndVerpachtung[{p}].HoehererWertEinnahmenWerbungskosten"),
        p("Anlage ESt 1A", "Ausländische Einkünfte, die nicht der deutschen Einkommensteuer unterliegen", P),
        p("Anlage ESt 1A", "Einkommensersatzleistungen", P),
        p("Anlage ESt 1A", "Summe der nicht der deutschen Einkommensteuer unterliegenden Einkünfte", P),
    };
}

// The person's sum of the fields; a field the case does not hold counts 0.
EuroType caseTotal(Steuer* steuer, const QStringList& fields, int index)
{
    // index selects M (0) or F (1). Another value is logged and then treated as 0, so a sum is
    // still formed, from the M record.
    if (index != 0 && index != 1) {
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("index == 0 || index == 1 Arraygrenze überschritten!"));
        index = 0;
    }
    EuroType sum;
    for (const QString& field : fields) {
        // replace() changes the string it is called on, so it works on a copy; the paths in the
        // shared table keep their {P} for the next person.
        const DatenTyp value = steuer->getValue(QString(field).replace(QLatin1String("{P}"), index == 1 ? QStringLiteral("F") : QStringLiteral("M")));
        // Values that are not arithmetic are skipped; the others are added with their signs, so
        // 500 and -200 give 300. The sign rule of the line applies later, to this sum and not to
        // each field.
        if (value.isArithmetisch())
            sum += EuroType(value.toDouble());
    }
    return sum;
}

// The person's value of the computation when it is greater than zero.
EuroType computationValue(const TSteuer& computation, const QString& name, int index)
{
    if (name.isEmpty())
        return EuroType();
    // With index 1, "SonstigeEinkuenfte[{p}].Leistungen.Einkuenfte" is looked up as
    // "SonstigeEinkuenfte[1].Leistungen.Einkuenfte"; a variable that is not found counts 0.
    const SteuerVariable* variable =
        computation.findVar(QString(name).replace(QLatin1String("{p}"), QString::number(index)));
    const EuroType value = variable ? variable->toEuro() : EuroType();
    // A negative value ends here as 0, so the absolute-value rule of addBmgZeile does not reach
    // it: a computed -500 adds nothing, while -500 from the case field of an absolute-value line
    // adds 500.
    return value > EuroType() ? value : EuroType();
}

} // namespace

const QList<KVO_QlhWebPortalBmgPosten>& vn_qlhBmgPosten()
{
    static const QList<KVO_QlhWebPortalBmgPosten> posten = makePosten();
    return posten;
}

EuroType addBmgZeile(const EuroType& total, EuroType amount, const QString& label, const QString& caption,
                     const QString& anlage, QList<KVO_QlhWebPortalBmgZeile>& lines, bool positiveOnly)
{
    // With a total of 1000, an amount of -200 leaves 1000 and no line when positiveOnly is set;
    // otherwise it appends a line of 200 and gives 1200.
    if (positiveOnly && amount.isNegative())
        amount = EuroType();
    // Also catches the negative amount just set to 0. The unchanged total tells berechneBMG that
    // nothing counted.
    if (amount.cents() == 0)
        return total;
    // The line and the total get the same amount, so the listed lines add up to the total.
    amount = amount.abs();
    lines.append(KVO_QlhWebPortalBmgZeile{anlage, label.isEmpty() ? caption : label + QStringLiteral(", ") + caption, amount});
    return total + amount;
}

EuroType KVO_QlhWebPortal::berechneBMG(bool& rental, QList<KVO_QlhWebPortalBmgZeile>& lines)
{
    // Both outputs are reset before the early returns, so without a case or a computation the
    // caller gets 0, false and an empty list, whatever it passed in.
    rental = false;
    lines.clear();
    EuroType total;
    const ProjektIndex slot = ProjektIndex::activeIndex();
    ZeigeSteuer* computation = slot.getSteuerberechnungPtr();
    Steuer* steuer = GetSteuerPtr(slot);
    if (!computation || !steuer)
        return total;
    computation->setBerechnungNoetig(true);
    TSteuer* root = computation->SteuerBerechnung(true);
    if (!root)
        return total;

    const bool married = root->Grunddaten.Verheiratet();
    // Spouses assessed individually: each person's own computation.
    const bool individual = root->Grunddaten.IstVeranlagungsartAbgabe(4);
    TSteuer* const ownComputation[2] = {root->MultiSteuerPtr[1], root->MultiSteuerPtr[2]};
    int index = 0;
    for (int person = 0; person < (married ? 2 : 1); ++person) {
        const TSteuer* source = root;
        // index selects both the case record (M or F) and the entry in the computation. Unless the
        // spouses are assessed individually, both persons read from root, with 0 and 1. When both
        // have their own computation, the same indexes go with separate sources.
        if (!individual) {
            index = person;
        } else if (person == 0 && ownComputation[0]) {
            source = ownComputation[0];
            index = 0;
        } else if (ownComputation[1]) {
            source = ownComputation[1];
            index = 1;
        }
        // Otherwise the case's computation, with the index of the person before.

        const QString label = married ? vn_replaceMacroText(person == 0 ? QStringLiteral("$STEUERPFLICHTIGER")
                                                                        : QStringLiteral("$EHEPARTNER"))
                                      : QString();
        for (const KVO_QlhWebPortalBmgPosten& posten : vn_qlhBmgPosten()) {
            const EuroType amount =
                caseTotal(steuer, posten.fields, index) + computationValue(*source, posten.computation, index);
            const EuroType before = total;
            total = addBmgZeile(total, amount, label, posten.caption, posten.anlage, lines, posten.positiveOnly);
            // A counted amount is greater than zero, so the total changes exactly when a line was
            // appended. Of the three "Anlage V" lines only the one with a computation variable has
            // a source, so it alone can set rental.
            if (posten.anlage == kRental && total != before)
                rental = true;
        }
    }
    return total;
}
