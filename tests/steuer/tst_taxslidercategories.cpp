/*
 * Tests the data behind the tax slider without any widget, from the fixed category table and the
 * rules for range and hint up to whole tax computations. The rule tests build a category by hand.
 * The others enter a case, call setCategory, which takes a copy of the computation and reads the
 * base amounts, and then valueChanged with a change in euros. What they check is read from the
 * category map, from the copy and from the signals sent on the way. Spies have to exist before
 * setCategory, and a case has to be complete by then, since the copy is taken at that point.
 */
#include "fenutest.h"

#include "taxcases.h"

#include "base/log/vnlog.h"
#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"
#include "steuer/KvoSteuerSchieberKategorien/vntaxcategorydata.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QSignalSpy>

using KVO::SteuerSchieberKategorie;
using namespace TaxCases;

// Lets a category pointer travel in a QVariant. The tests take it back out of the recorded signal
// arguments with value().
Q_DECLARE_METATYPE(KVO::SteuerSchieberKategorie*)
Q_DECLARE_METATYPE(TaxCases::Values)

namespace {

// The closing row of the category table. Its delta is the change of the refund or payment, so a
// positive one means more money back.
const QString result = QStringLiteral("ZahlungErstattungAbschlusszahlung");
// In these names the index [0] stands for the taxpayer and [1] for the spouse; names without an
// index belong to both.
const QString workExpenses = QStringLiteral("NichtselbstaendigeArbeit[0].SummeWerbungskosten");
const QString craftsmen = QStringLiteral("Par35a.AufwendungenHandwerkerSumme");
const QString business = QStringLiteral("Gewerbebetrieb[0].Einkuenfte");

QString amount(TSteuer* steuer, const QString& name)
{
    const SteuerVariable* variable = steuer ? steuer->getVar(name) : nullptr;
    return variable ? variable->toEuro().getText(2, EuroType::Plain) : QStringLiteral("<none>");
}

// Makes a category with no table row and no case behind it, so that the rules can be tested with
// freely chosen amounts. The flags are bits and may be combined: 5 is 1 + 4.
SteuerSchieberKategorie record(unsigned long flags, double base, double limit = 0, double range = 0)
{
    SteuerSchieberKategorie category;
    category.flags = vnStatusFlags(flags);
    category.baseValue = base;
    category.limit = limit;
    category.range = range;
    return category;
}

} // namespace

// The tax slider's categories: a what-if copy of the case's computation,
// read, changed and recomputed without touching the case.
class TaxSliderCategoriesTest : public QObject
{
    Q_OBJECT

private slots:
    // Registers the pointer type at run time, which QSignalSpy needs to record it as a signal
    // argument. It has to happen before the first spy is made.
    void initTestCase() { qRegisterMetaType<KVO::SteuerSchieberKategorie*>(); }

    // The spouse's rows (10 to 18) as the table writes them out.
    void spouseRows_data()
    {
        // The index into the table counts from zero: the first of these rows, the tenth of the
        // table, has the index 9.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("deltaPath");
        QTest::addColumn<int>("deltaId");
        QTest::newRow("wage") << 9 << "NichtselbstaendigeArbeit[1].Bruttoarbeitslohn" << "Bruttoarbeitslohn"
                              << "Lohnsteuerkarte[1].delta_Bruttolohn" << 0;
        QTest::newRow("expenses") << 10 << "NichtselbstaendigeArbeit[1].SummeWerbungskosten" << "Werbungskosten"
                                  << "NichtselbstaendigeArbeit[1].Werbungskosten.delta_Werbungskosten" << 1;
        QTest::newRow("pension expenses")
            << 11 << "NichtselbstaendigeArbeit[1].Werbungskosten.WerbungskostenVersorgungsbezuege"
            << "Werbungskosten zu den Versorgungsbezüge"
            << "NichtselbstaendigeArbeit[1].Werbungskosten.delta_WerbungskostenVersorgungsbezuege" << 2;
        QTest::newRow("farming") << 12 << "LandUndForstwirtschaft[1].Einkuenfte" << "Land- und Forstwirtschaft"
                                 << "LandUndForstwirtschaft[1].delta_Ausgaben" << 31;
        QTest::newRow("trade") << 13 << "Gewerbebetrieb[1].Einkuenfte" << "Gewerbebetrieb"
                               << "Gewerbebetrieb[1].delta_Ausgaben" << 30;
        QTest::newRow("self-employed") << 14 << "SelbstaendigeArbeit[1].Einkuenfte" << "Selbständige Arbeit"
                                       << "SelbstaendigeArbeit[1].delta_Ausgaben" << 32;
        QTest::newRow("letting") << 15 << "VermietungUndVerpachtung[1].Einkuenfte" << "Vermietung- und Verpachtung"
                                 << "VermietungUndVerpachtung[1].delta_AusgabenBebauteGrundstuecke" << 33;
        QTest::newRow("private sales") << 16 << "SonstigeEinkuenfte[1].Veraeusserungsgeschaefte.ZuBesteuern"
                                       << "Private Veräußerungsgeschäfte"
                                       << "SonstigeEinkuenfte[1].Veraeusserungsgeschaefte.delta_ZuBesteuern" << 4;
        QTest::newRow("services") << 17 << "SonstigeEinkuenfte[1].Leistungen.ZuBesteuern" << "Leistungen"
                                  << "SonstigeEinkuenfte[1].Leistungen.delta_ZuBesteuern" << 3;
    }

    void spouseRows()
    {
        QFETCH(int, row);
        // The table is global, so this test needs neither a case nor a computation.
        const vnTaxSliderCategoryRow& spouse = taxSliderCategoryTable()[row];
        QTEST(spouse.variable, "variable");
        QTEST(spouse.caption, "caption");
        QTEST(spouse.deltaPath, "deltaPath");
        QTEST(spouse.deltaId, "deltaId");
        QCOMPARE(spouse.owner, 1);
        QCOMPARE(spouse.kind, int(SteuerSchieberKategorie::Category));
    }

    // The fixed table: 27 categories and the result row that closes it.
    void table()
    {
        // The table carries no length; an entry with an empty variable name ends it. The loop
        // stops there, so the 28 names are the 27 categories and the result row at index 27.
        QStringList variables;
        const vnTaxSliderCategoryRow* rows = taxSliderCategoryTable();
        for (const vnTaxSliderCategoryRow* row = rows; !row->variable.isEmpty(); ++row)
            variables.append(row->variable);
        QCOMPARE(variables.size(), 28);
        QCOMPARE(variables.last(), result);
        QCOMPARE(rows[27].kind, int(SteuerSchieberKategorie::Result));
        // The result row has no delta variable, because the result is computed and can't be set
        // with a slider.
        QCOMPARE(rows[27].deltaPath, QString());
        QCOMPARE(variables.at(26), QStringLiteral("Par35a.AufwendungenHandwerkerSumme"));
        for (int i = 0; i < 9; ++i)
            QCOMPARE(rows[i].owner, 0);
        // Row 1 belongs to owner 0, as checked above, so the owner 2 found after the reset must
        // come from reset itself. The same goes for the base value, which is set to 5 first.
        SteuerSchieberKategorie reset(rows[1]);
        reset.baseValue = 5;
        reset.reset();
        QCOMPARE(reset.owner, 2);
        QVERIFY(reset.variable.isEmpty() && !reset.hasDeltaVariable() && reset.baseValue == 0);
    }

    void ranges_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("range");
        // Without flags the range is a tenth of the base amount but no less than 10,000, and it
        // takes the sign of the base: 150,000 gives 15,000, while -50,000 gives -10,000 and not
        // -5,000.
        QTest::newRow("nothing yet") << 0 << 0.0 << 10000.0;
        QTest::newRow("a tenth above 100,000") << 0 << 150000.0 << 15000.0;
        QTest::newRow("negative") << 0 << -50000.0 << -10000.0;
        QTest::newRow("negative beyond -100,000") << 0 << -150000.0 << -15000.0;
        // With flag 4 the slider takes something away, so a small base is itself the range: 5,000
        // can drop by 5,000. From there it stays at 10,000 until a tenth of the base is more, as
        // with 200,000, which gives 20,000.
        QTest::newRow("reduction, small") << 4 << 5000.0 << 5000.0;
        QTest::newRow("reduction, above 10,000") << 4 << 20000.0 << 10000.0;
        QTest::newRow("reduction, a tenth") << 4 << 200000.0 << 20000.0;
        // A negative base with flag 4 alone falls back to the general rule and gets -10,000. With
        // flag 2 added, two rows below, the range remains the base, -800.
        QTest::newRow("reduction, negative") << 4 << -5000.0 << -10000.0;
        QTest::newRow("reduction with threshold") << 5 << 3000.0 << 3000.0;
        QTest::newRow("reduction with limit, negative") << 6 << -800.0 << -800.0;
    }
    void ranges()
    {
        QFETCH(int, flags);
        QFETCH(double, base);
        SteuerSchieberKategorie category = record(flags, base);
        category.computeRange();
        QTEST(category.range, "range");
        // The step must be one of these five values; the test does not say which of them goes with
        // which range.
        QVERIFY(QList<double>({1, 10, 100, -10, -100}).contains(category.step));
    }

    void hints_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("range");
        QTest::addColumn<QString>("hint");
        const QString zero = QStringLiteral("Schwellwert ist Null oder liegt über dem aktuellen Betrag.\nEine Änderung hätte keine Auswirkungen.");
        const QString below = QStringLiteral("Aktueller Betrag liegt unter dem Schwellwert.\nEine Änderung hätte keine Auswirkungen.");
        const QString over = QStringLiteral("Aktueller Betrag liegt über dem Schwellwert.\nEine Änderung hätte keine Auswirkungen.");
        // The row names spell out the flag bits. With 1 + 4 the limit is measured against the
        // range: 900 lies above 800 and brings the hint, 500 does not. A range of 0 brings it as
        // well, though the limit is 0 too.
        QTest::newRow("1+4, base 0 (range 0)") << 5 << 0.0 << 0.0 << 0.0 << zero;
        QTest::newRow("1+4, limit above range") << 5 << 800.0 << 900.0 << 800.0 << zero;
        QTest::newRow("1+4, limit within") << 5 << 800.0 << 500.0 << 800.0 << QString();
        QTest::newRow("2+4, below") << 6 << 800.0 << 900.0 << 800.0 << below;
        QTest::newRow("2+4, above") << 6 << 800.0 << 700.0 << 800.0 << QString();
        // With 1 + 2 the amount has to exceed the limit before the hint appears, so 4,000 against
        // 4,000 shows nothing. With 2 alone, equality is already enough, and 3,999 is the last
        // amount without a hint.
        QTest::newRow("1+2, over") << 3 << 5000.0 << 4000.0 << 10000.0 << over;
        QTest::newRow("1+2, equal") << 3 << 4000.0 << 4000.0 << 10000.0 << QString();
        QTest::newRow("2, equal") << 2 << 4000.0 << 4000.0 << 10000.0 << over;
        QTest::newRow("2, below") << 2 << 3999.0 << 4000.0 << 10000.0 << QString();
        QTest::newRow("1 alone") << 1 << 0.0 << 0.0 << 0.0 << QString();
        QTest::newRow("no flags") << 0 << 0.0 << 0.0 << 0.0 << QString();
    }
    void hints()
    {
        QFETCH(int, flags);
        QFETCH(double, base);
        QFETCH(double, limit);
        QFETCH(double, range);
        QTEST(record(flags, base, limit, range).hintText(), "hint");
    }

    // A change of a category of case (a), computed with the law: the
    // result row's change is the refund's, the category's variable moves to
    // base + delta, and the case stays as it was.
    void realComputation_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("expected");  // base, new value, tax, surcharge, church tax, result change
        // 1,000 more expenses: taxable income 27,230, § 32a: 4,571; 5.5 %
        // 251.40; 9 % 411.39; refund 345.79 higher.
        QTest::newRow("income-related expenses") << workExpenses
                                                 << QStringList{"1320.00", "2320.00", "4571.00", "251.40", "411.39", "345.79"};
        // § 35a Abs. 3: 20 % of 1,000 off the tax (4,673), surcharge and
        // church tax follow: 200 + 11.00 + 18.00.
        QTest::newRow("craftsmen") << craftsmen << QStringList{"0.00", "1000.00", "4673.00", "257.01", "420.57", "229.00"};
    }
    void realComputation()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, expected);
        CaseFixture fixture;
        enter(fixture, single(5));
        ZeigeSteuer* shownOfCase = ProjektIndex::activeIndex().getSteuerberechnungPtr();
        // The refund, the changed mark and the change stamp are noted before the slider data
        // exists. They are the reference for the check further down that the case was left alone.
        const QString balance = amount(shownOfCase->SteuerBerechnung(true), result);
        const int changes = fixture.steuer()->SichernNoetig();
        const quint64 stamp = fixture.steuer()->changeStamp();

        vnTaxCategoryData data;
        // Made before setCategory, because the count of two expected below covers both the choice
        // of the category and the change of its value.
        QSignalSpy texts(&data, &vnTaxCategoryData::textChanged);
        data.setCategory(variable, BesitzerMann);
        SteuerSchieberKategorie* category = data.map()->find(variable);
        QCOMPARE(data.currentCategory(), category);
        QCOMPARE(data.caption(), category->caption);
        // The argument is the change and not the new amount: 1,320 becomes 2,320.
        data.valueChanged(1000);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.last().first().value<SteuerSchieberKategorie*>(), category);

        TSteuer* whatIf = data.whatIfComputation();
        QStringList shown = {QString::number(category->baseValue, 'f', 2), QString::number(category->newValue, 'f', 2),
                             amount(whatIf, "FestzusetzendeEinkommensteuer"), amount(whatIf, "Solidaritaetszuschlag.Festzusetzen"),
                             amount(whatIf, "Kirchensteuer.Festzusetzen"),
                             QString::number(data.map()->find(result)->delta, 'f', 2)};
        QCOMPARE(shown, expected);
        QCOMPARE(amount(whatIf, variable), expected.at(1));

        // The case: its computation, values and changed mark untouched.
        shownOfCase->setBerechnungNoetig(true);
        TSteuer* own = shownOfCase->SteuerBerechnung(true);
        QCOMPARE(amount(own, result), balance);
        QCOMPARE(amount(own, variable), expected.first());
        QCOMPARE(fixture.steuer()->SichernNoetig(), changes);
        QCOMPARE(fixture.steuer()->changeStamp(), stamp);

        // A new category starts from a fresh copy: no change left in it.
        data.setCategory(variable, BesitzerMann);
        QCOMPARE(data.map()->find(result)->delta, 0.0);
        // The copy is fetched anew, since setCategory has replaced it; the pointer kept above
        // belongs to the earlier one.
        QCOMPARE(amount(data.whatIfComputation(), variable), expected.first());
    }

    // The delta variable gets the change, negated where the slider works
    // on a reduction alone (flags exactly 4: a profit, whose expenses the
    // delta holds).
    void deltaSign_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("deltaPath");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("written");
        // The row shows the profit, but the delta variable holds expenses. To raise the profit by
        // 500, the expenses must fall by 500, so -500 is written. The row below works on expenses
        // directly and writes 500 unchanged.
        QTest::newRow("business") << business << "Gewerbebetrieb[0].delta_Ausgaben" << 4 << -500.0;
        QTest::newRow("expenses") << workExpenses << "NichtselbstaendigeArbeit[0].Werbungskosten.delta_Werbungskosten" << 1 << 500.0;
    }
    void deltaSign()
    {
        QFETCH(QString, variable);
        QFETCH(QString, deltaPath);
        CaseFixture fixture;
        enter(fixture, single(5));
        // Gives the trade row an amount to work on. It has to be set before setCategory, which
        // copies the computation.
        fixture.set(QStringLiteral("G_[M]\\G0001_\\g1_Gewinn"), euro(20000));
        vnTaxCategoryData data;
        data.setCategory(variable, BesitzerMann);
        // The sign depends on this exact value, so it is checked first: a failure here explains a
        // wrong sign further down.
        QTEST(int(data.currentCategory()->flags.getFlags()), "flags");
        data.valueChanged(500);
        QTEST(data.whatIfComputation()->getVar(deltaPath)->toDouble(), "written");
        QCOMPARE(data.currentCategory()->newValue, data.currentCategory()->baseValue + 500);
        // Either way the shown amount follows the slider.
        QCOMPARE(data.whatIfComputation()->getVar(variable)->toDouble(), data.currentCategory()->newValue);
    }

    // The copy of the assessment the case files: the basic one, the joint
    // one, or the spouse's own when filing individually.
    void picksTheFiledAssessment_data()
    {
        // The owner is 1 for the taxpayer and 2 for the spouse, while the person counts from 0 and
        // is -1 where the assessment is not an individual one. The last two rows use the same case
        // and differ in the owner alone.
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("kind");    // Veranlagungsart of the copy
        QTest::addColumn<int>("person");  // whose individual assessment
        QTest::addColumn<bool>("part");
        QTest::newRow("single") << single(5) << 1 << 1 << -1 << false;
        QTest::newRow("joint") << couple(2) << 1 << 2 << -1 << true;
        QTest::newRow("individually, taxpayer") << couple(8) << 1 << 4 << 0 << true;
        QTest::newRow("individually, spouse") << couple(8) << 2 << 4 << 1 << true;
    }
    void picksTheFiledAssessment()
    {
        QFETCH(Values, values);
        QFETCH(int, owner);
        CaseFixture fixture;
        enter(fixture, values);
        vnTaxCategoryData data;
        // The variable is the spouse's wage in every row, even where the taxpayer is the owner. So
        // it is the second argument that decides which assessment is copied, not the index in the
        // name.
        data.setCategory(QStringLiteral("NichtselbstaendigeArbeit[1].Bruttoarbeitslohn"), BesitzerType(owner));
        const TSteuer* chosen = data.whatIfComputation();
        QVERIFY(chosen);
        QTEST(chosen->Veranlagungsart, "kind");
        QTEST(chosen->ergebnis().person, "person");
        QTEST(chosen->isTeilberechnung(), "part");
        // Equal figures would not prove a copy, so the addresses are compared: the slider must not
        // work on the object that the case itself shows.
        QVERIFY(chosen != ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(false));
    }

    // Signals and hints of setCategory.
    void setCategorySignals_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("shown");  // setVisible / setEnabled emitted
        QTest::addColumn<QStringList>("hints");
        // An unknown name still sends categoryChanged once, with a null pointer, so that a
        // receiver learns that nothing is selected. Visibility, enabling and hints stay silent.
        QTest::newRow("unknown") << "Gibt.Es.Nicht" << false << 0 << QStringList();
        // The result row is found like any category, but nothing is shown or enabled for it; the
        // hint says that it can't be changed.
        QTest::newRow("result row") << result << true << 0
                                    << QStringList{"Änderungen sind in dieser Steuerkategorie nicht möglich."};
        // Case (a) has no spouse: a change of the spouse's profit is without effect.
        QTest::newRow("without effect") << "Gewerbebetrieb[1].Einkuenfte" << true << 1
                                        << QStringList{"Eine Änderung in dieser Steuerkategorie hätte keine Auswirkungen."};
        QTest::newRow("expenses above the lump sum") << workExpenses << true << 1 << QStringList();
    }
    void setCategorySignals()
    {
        QFETCH(QString, variable);
        QFETCH(bool, found);
        QFETCH(int, shown);
        CaseFixture fixture;
        enter(fixture, single(5));
        vnTaxCategoryData data;
        QSignalSpy categories(&data, &vnTaxCategoryData::categoryChanged);
        QSignalSpy visible(&data, &vnTaxCategoryData::setVisible);
        QSignalSpy enabled(&data, &vnTaxCategoryData::setEnabled);
        QSignalSpy hints(&data, &vnTaxCategoryData::hint);
        data.setCategory(variable, BesitzerMann);
        QCOMPARE(categories.size(), 1);
        QCOMPARE(categories.first().first().value<SteuerSchieberKategorie*>() != nullptr, found);
        QCOMPARE(visible.size(), shown);
        QCOMPARE(enabled.size(), shown);
        QStringList texts;
        for (const QList<QVariant>& emitted : hints)
            texts.append(emitted.first().toString());
        QTEST(texts, "hints");
    }

    // Without a case there is no copy: nothing is read, nothing computed.
    void withoutCase()
    {
        // Sets the active index first and then deletes the case it points to, so that neither an
        // earlier case nor another slot can supply figures.
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
        vnTaxCategoryData data;
        data.setCategory(workExpenses, BesitzerMann);
        QVERIFY(!data.whatIfComputation());
        // Without a computation the change is still added to the category: 0 + 700 = 700. The
        // result row has nothing to compute from and stays at 0.
        data.valueChanged(700);
        SteuerSchieberKategorie* category = data.map()->find(workExpenses);
        QCOMPARE(category->baseValue, 0.0);
        QCOMPARE(category->newValue, 700.0);
        QCOMPARE(data.map()->find(result)->delta, 0.0);
    }

    // A variable the computation does not know is logged; the amounts stay.
    void unknownVariable()
    {
        CaseFixture fixture;
        enter(fixture, single(5));
        TSteuer* steuer = ProjektIndex::activeIndex().getSteuerberechnungPtr()->SteuerBerechnung(true);
        // Made by hand, because each row of the fixed table names a variable that is meant to
        // exist. The order is variable, owner, caption, kind, delta path and delta id.
        const vnTaxSliderCategoryRow row{"Gibt.Es.Nicht", 2, "Test", 0, "Gibt.delta_Nicht", 1};
        SteuerSchieberKategorie category(row);
        // Both amounts start at 7, as a 0 could not be told from an amount overwritten with
        // nothing.
        category.baseValue = category.newValue = 7;
        for (auto mode : {SteuerSchieberKategorie::BaseMode, SteuerSchieberKategorie::DeltaMode}) {
            // A new capture for each mode, so the message of the first pass can't satisfy the
            // check of the second.
            KvoPlatformApi::LogCapture log;
            category.readValues(steuer, mode);
            QVERIFY(log.contains(QStringLiteral("var Steuervariable (Gibt.Es.Nicht) ist unbekannt!")));
            QCOMPARE(category.baseValue, 7.0);
            QCOMPARE(category.newValue, 7.0);
        }
    }
};

FENU_TEST_MAIN(TaxSliderCategoriesTest)
#include "tst_taxslidercategories.moc"
