// The calculators and overviews of "Extras": what they compute, that they
// agree with the tax computation, and that every tool opens from its command.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"
#include "taxcases.h"

#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "steuer/tools/calculators.h"
#include "steuer/tools/overviewmodel.h"
#include "steuer/tools/overviews.h"
#include "steuer/tools/toolcase.h"
#include "steuer/tools/toolpages.h"
#include "taxcalc/assessment/assessment.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

Q_DECLARE_METATYPE(TaxCases::Values)

using TaxCalc::Cents;

namespace {

Cents resultOf(int id, const QVector<qint64>& values)
{
    return Calculators::find(id)->compute(values).last().amount;
}

} // namespace

class ToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")}); }
    void cleanup() { ModeFixture::cleanUp(); }

    // What each calculator gives, with its caps and edges.
    void calculators_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVector<qint64>>("values");
        QTest::addColumn<qint64>("result");
        QTest::newRow("childcare two thirds") << 9232 << QVector<qint64>{300000} << qint64(200000);
        QTest::newRow("childcare, a third of a cent up") << 9232 << QVector<qint64>{100000} << qint64(66667);
        QTest::newRow("childcare capped") << 9232 << QVector<qint64>{900000} << qint64(400000);
        QTest::newRow("commuting") << 9240 << QVector<qint64>{220, 20, 0, 0} << qint64(132000);
        QTest::newRow("commuting capped without car") << 9240 << QVector<qint64>{230, 80, 0, 0} << qint64(450000);
        QTest::newRow("commuting by car") << 9240 << QVector<qint64>{230, 80, 1, 0} << qint64(552000);
        QTest::newRow("public transport higher") << 9240 << QVector<qint64>{220, 20, 0, 200000} << qint64(200000);
        QTest::newRow("home office, centre") << 9296 << QVector<qint64>{2000000, 100, 10, 0} << qint64(200000);
        QTest::newRow("home office, no other place") << 9296 << QVector<qint64>{2000000, 100, 10, 1} << qint64(125000);
        QTest::newRow("home office, other place") << 9296 << QVector<qint64>{2000000, 100, 10, 2} << qint64(0);
        QTest::newRow("home office larger than the flat") << 9296 << QVector<qint64>{1000000, 50, 80, 0} << qint64(1000000);
        QTest::newRow("home office without a flat") << 9296 << QVector<qint64>{1000000, 0, 10, 0} << qint64(0);
        QTest::newRow("travel") << 9304 << QVector<qint64>{10, 2, 3, 500, 30000, 10000} << qint64(56600);
        QTest::newRow("travel refunded above") << 9304 << QVector<qint64>{1, 0, 0, 0, 0, 50000} << qint64(0);
        QTest::newRow("household, each cap") << 9360 << QVector<qint64>{300000, 500000, 800000} << qint64(51000 + 100000 + 120000);
        QTest::newRow("support, own income counted") << 9552 << QVector<qint64>{1000000, 0, 162400, 12} << qint64(782000);
        QTest::newRow("support, half a year") << 9552 << QVector<qint64>{300000, 0, 31200, 6} << qint64(300000);
        QTest::newRow("support, basic insurance raises the cap") << 9552 << QVector<qint64>{1200000, 50000, 0, 12} << qint64(932000);
        QTest::newRow("severance, negative rest") << 9824 << QVector<qint64>{-1000000, 5000000, 0} << qint64(0);
        // Gross-net, 3.000 € a month, class I: wage tax 2017 after the flow
        // plan 433,50 €, solidarity 23,84 €; the employee's shares: pension
        // 9,35 % = 280,50, unemployment 1,5 % = 45,00, health 7,3 % + the
        // whole additional 1,1 % = 8,4 % = 252,00, care 1,275 % = 38,25 €.
        QTest::newRow("gross-net, class I") << 9440 << QVector<qint64>{300000, 0, 0, 0, 0, 0}
                                            << qint64(300000 - 43350 - 2384 - 28050 - 4500 - 25200 - 3825);
        // Below the basic allowance no wage tax, only the contributions:
        // 74,80 + 12,00 + 8,4 % = 67,20 + 10,20 €.
        QTest::newRow("gross-net, no wage tax") << 9440 << QVector<qint64>{80000, 0, 0, 0, 0, 0}
                                                                << qint64(80000 - 7480 - 1200 - 6720 - 1020);
    }

    void calculators()
    {
        QFETCH(int, id);
        QFETCH(QVector<qint64>, values);
        QFETCH(qint64, result);
        const Calculators::Calculator* calculator = Calculators::find(id);
        QVERIFY(calculator);
        QCOMPARE(values.size(), calculator->fields.size());
        if (id == 9824) {
            // Below the basic allowance a fifth of the whole costs nothing:
            // all the tax without the rule is saved.
            const QVector<Calculators::Line> lines = calculator->compute(values);
            QCOMPARE(lines.at(2).amount, result);
            QVERIFY(lines.at(1).amount > 0);
            QCOMPARE(lines.last().amount, lines.at(1).amount);
            return;
        }
        QCOMPARE(resultOf(id, values), result);
    }

    // The Fünftelregelung saves tax on a severance on top of a middle
    // income, and the splitting tariff gives less tax.
    void severance()
    {
        const QVector<Calculators::Line> single = Calculators::find(9824)->compute({4000000, 3000000, 0});
        const QVector<Calculators::Line> joint = Calculators::find(9824)->compute({4000000, 3000000, 1});
        QVERIFY(single.at(2).amount < single.at(1).amount);
        QVERIFY(single.last().amount > 0);
        QVERIFY(joint.at(0).amount < single.at(0).amount);
    }

    // Where the tax computation computes the same, the calculators agree
    // with it to the cent.
    void agreeWithTheComputation()
    {
        TaxCalc::CaseInput input;
        input.persons[0].present = true;
        input.persons[0].commute = {37, 211, false, 0};
        input.supported.append({987654, 12345, 150000, 9});
        TaxCalc::ChildInput child;
        child.childcareCosts = 512345;
        input.children.append(child);
        const TaxCalc::AssessmentResult main = TaxCalc::computeCase(input).main;
        QCOMPARE(resultOf(9240, {211, 37, 0, 0}), main.persons[0].commutingAllowance);
        QCOMPARE(resultOf(9552, {987654, 12345, 150000, 9}), main.supportDeductible);
        QCOMPARE(resultOf(9232, {512345}), main.childcareDeductible);
    }

    // The calculators start from the case's values, the spouse's for the
    // spouse's page; a field of no valid entry waits with a hint and no
    // result.
    void startFromTheCase()
    {
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::couple(2));
        fixture.set(QStringLiteral("N_[F]\\N0002_\\n2_Entfernungskm"), DatenTyp(12));
        fixture.set(QStringLiteral("N_[F]\\N0002_\\n2_Arbeitstage"), DatenTyp(100));
        CalculatorPage spouse(*Calculators::find(9240), Calculators::dialogPath(9240).replace(QLatin1String("[M]"), QLatin1String("[F]")));
        QVector<qint64> values;
        QVERIFY(spouse.values(&values));
        // The form's "own car" starts ticked.
        QCOMPARE(values, (QVector<qint64>{100, 12, 1, 0}));
        QVERIFY(spouse.resultTexts().last().endsWith(QStringLiteral("360,00 €")));

        CalculatorPage household(*Calculators::find(9360), Calculators::dialogPath(9360));
        auto* edit = qobject_cast<QLineEdit*>(household.field(2));
        edit->setText(QStringLiteral("2.000,00"));
        emit edit->textEdited(edit->text());
        QVERIFY(household.resultTexts().last().endsWith(QStringLiteral("400,00 €")));
        edit->setText(QStringLiteral("2.000,0,0"));
        emit edit->textEdited(edit->text());
        QVERIFY(!household.values(&values));
        QVERIFY(!household.findChild<QLabel*>(QStringLiteral("calculatorHint"))->text().isEmpty());
        // The result of the earlier entry goes with it.
        QVERIFY(household.resultTexts().isEmpty());
        edit->setText(QStringLiteral("-5,00"));
        emit edit->textEdited(edit->text());
        QVERIFY(!household.values(&values));
        household.resetToCase();
        QVERIFY(household.findChild<QLabel*>(QStringLiteral("calculatorHint"))->text().isEmpty());
        QVERIFY(household.resultTexts().last().endsWith(QStringLiteral(" 0,00 €")));

        // An income may be negative; a finished entry is written as amounts are.
        CalculatorPage severance(*Calculators::find(9824), Calculators::dialogPath(9824));
        edit = qobject_cast<QLineEdit*>(severance.field(0));
        edit->setText(QStringLiteral("-10000"));
        emit edit->textEdited(edit->text());
        emit edit->editingFinished();
        QCOMPARE(edit->text(), QStringLiteral("-10.000,00"));
        QVERIFY(severance.values(&values));
        QCOMPARE(values.first(), qint64(-1000000));
    }

    // The overviews show the computation's figures: per person for a
    // couple, one column for a single; every overview has rows.
    void overviews()
    {
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::couple(2));
        const ToolCase source = ToolCase::of(ProjektIndex::activeIndex());
        QVERIFY(source.couple());
        for (const Overviews::Overview& overview : Overviews::all())
            QVERIFY2(!overview.rows(source).isEmpty(), qPrintable(overview.title));
        const QVector<Overviews::Row> income = Overviews::find(9264)->rows(source);
        const auto* sum = std::find_if(income.begin(), income.end(),
                                      [](const Overviews::Row& row) { return row.label == QStringLiteral("Summe der Einkünfte"); });
        QCOMPARE(sum->amount, source.main().sumOfIncome);
        QCOMPARE(sum->person[0] + sum->person[1], sum->amount);
        QVERIFY(sum->person[1] > 0);
        OverviewModel model(income, true);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Steuerpflichtiger"));
        const int row = int(sum - income.begin());
        QCOMPARE(model.data(model.index(row, 3)).toString(), toolAmountText(sum->amount));
        QVERIFY(model.data(model.index(row, 0), Qt::FontRole).value<QFont>().bold());
        QCOMPARE(OverviewModel(income, false).columnCount(), 2);
        Overviews::Row rate;
        rate.format = Overviews::Row::Millionths;
        QCOMPARE(OverviewModel::figureText(rate, 123456), QStringLiteral("12,3456 %"));
        QCOMPARE(toolAmountText(-123456789), QStringLiteral("-1.234.567,89 €"));
    }

    // The gross-net calculator's contributions: the ceilings cap them, and
    // each is rounded to the cent commercially as payroll does.
    void grossNetContributions_data()
    {
        QTest::addColumn<QVector<qint64>>("values");
        QTest::addColumn<int>("line");
        QTest::addColumn<qint64>("cents");
        const QVector<qint64> high{1000000, 0, 0, 0, 0, 0};
        const QVector<qint64> highChildless{1000000, 0, 0, 0, 1, 0};
        QTest::newRow("pension at its ceiling") << high << 3 << qint64(59373);         // 9,35 % of 6.350 € = 593,725
        QTest::newRow("unemployment at its ceiling") << high << 4 << qint64(9525);     // 1,5 % of 6.350 €
        QTest::newRow("health at its ceiling") << high << 5 << qint64(36540);          // 8,4 % of 4.350 €
        QTest::newRow("care at its ceiling") << high << 6 << qint64(5546);             // 1,275 % of 4.350 € = 55,4625
        QTest::newRow("care childless at its ceiling") << highChildless << 6 << qint64(6634); // 1,525 %: 66,3375
        QTest::newRow("pension below: half a cent up") << QVector<qint64>{300010, 0, 0, 0, 0, 0} << 3 << qint64(28051); // 280,50935
        // Sachsen: the employee bears 0,5 % more of the care insurance.
        QTest::newRow("care in Sachsen") << QVector<qint64>{300000, 0, 0, 0, 0, 14} << 6 << qint64(5325); // 1,775 % of 3.000 €
        QTest::newRow("care in Sachsen, childless") << QVector<qint64>{300000, 0, 0, 0, 1, 14} << 6 << qint64(6075); // 2,025 %
        // The church tax on the wage tax of 433,50 € (3.000 €, class I):
        // 9 % = 39,015, 8 % in Bayern and Baden-Württemberg = 34,68.
        QTest::newRow("church tax, no state: 9 %") << QVector<qint64>{300000, 0, 0, 1, 0, 0} << 2 << qint64(3901);
        QTest::newRow("church tax, Nordrhein-Westfalen: 9 %") << QVector<qint64>{300000, 0, 0, 1, 0, 5} << 2 << qint64(3901);
        QTest::newRow("church tax, Bayern: 8 %") << QVector<qint64>{300000, 0, 0, 1, 0, 9} << 2 << qint64(3468);
        QTest::newRow("church tax, Baden-Württemberg: 8 %") << QVector<qint64>{300000, 0, 0, 1, 0, 8} << 2 << qint64(3468);
    }

    void grossNetContributions()
    {
        QFETCH(QVector<qint64>, values);
        QFETCH(int, line);
        QFETCH(qint64, cents);
        QCOMPARE(Calculators::find(9440)->compute(values).at(line).amount, cents);
    }

    // The gross-net calculator: church tax and the childless surcharge cost
    // more, class III less tax; it starts from the person's wage, class and
    // church.
    void grossNet()
    {
        const auto lines = [](const QVector<qint64>& values) { return Calculators::find(9440)->compute(values); };
        QVERIFY(lines({400000, 0, 0, 1, 1, 0}).last().amount < lines({400000, 0, 0, 0, 0, 0}).last().amount);
        QVERIFY(lines({400000, 2, 0, 0, 0, 0}).at(0).amount < lines({400000, 0, 0, 0, 0, 0}).at(0).amount);
        QVERIFY(lines({400000, 0, 4, 1, 0, 0}).at(2).amount < lines({400000, 0, 0, 1, 0, 0}).at(2).amount);

        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::couple(2));
        const ToolCase source = ToolCase::of(ProjektIndex::activeIndex());
        const QVector<qint64> spouse = Calculators::find(9440)->start(source, 1);
        QCOMPARE(spouse.at(0), source.input().persons[1].grossWage / 12);
        QCOMPARE(spouse.at(1), qint64(source.read.taxClass[1] - 1));

        // A Bavarian case starts in Bayern and its church tax line says 8 %.
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\_aa1_Bundesland"), DatenTyp(9));
        const QVector<qint64> start = Calculators::find(9440)->start(ToolCase::of(ProjektIndex::activeIndex()), 0);
        QCOMPARE(start.at(5), qint64(9));
        QCOMPARE(Calculators::find(9440)->compute(start).at(2).label, QStringLiteral("Kirchensteuer (8 %)"));
    }

    // Riester: the allowances by the children's birth years, the minimum own
    // contribution of 4 % less the allowances, at least 60 €.
    void riester()
    {
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::couple(2));
        const QString child = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{%1}\\");
        fixture.set(child.arg(1) + QStringLiteral("ki1_Vorname"), DatenTyp(QStringLiteral("Paul")));
        fixture.set(child.arg(1) + QStringLiteral("ki1_Geburtsdatum"), DatenTyp(QDate(2005, 4, 1)));
        fixture.set(child.arg(2) + QStringLiteral("ki1_Vorname"), DatenTyp(QStringLiteral("Emma")));
        fixture.set(child.arg(2) + QStringLiteral("ki1_Geburtsdatum"), DatenTyp(QDate(2010, 7, 1)));
        const ToolCase source = ToolCase::of(ProjektIndex::activeIndex());
        const QVector<Overviews::Row> rows = Overviews::find(9616)->rows(source);
        const auto row = [&rows](const QString& start) {
            return *std::find_if(rows.begin(), rows.end(), [&start](const Overviews::Row& r) { return r.label.startsWith(start); });
        };
        QCOMPARE(row(QStringLiteral("Grundzulage")).person[1], qint64(15400));
        const qint64 children = row(QStringLiteral("Kinderzulagen")).amount;
        QCOMPARE(children, qint64(18500 + 30000));
        const qint64 wage = source.input().persons[0].grossWage;
        const qint64 expected = std::max<qint64>(6000, std::min<qint64>(210000, (wage * 4 + 99) / 100) - 15400 - children);
        QCOMPARE(row(QStringLiteral("Mindesteigenbeitrag")).person[0], expected);
    }

    // The notice data: each notice the case holds, the latest first, with
    // its amounts; a case without notice says so.
    void noticeData()
    {
        CaseFixture fixture;
        TaxCases::enter(fixture, TaxCases::single(5));
        const auto rows = [] { return Overviews::find(9112)->rows(ToolCase::of(ProjektIndex::activeIndex())); };
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows().first().label, QStringLiteral("Der Fall enthält noch keinen Steuerbescheid."));

        ElsterAPI::Error error;
        const auto notice = [&error](const QString& record) {
            return new ElsterBDS(ElsterAPI::Steuerbescheid(ElsterAPI::SteuerbescheidData::fromString(record, &error),
                                                           ElsterAPI::SteuerbescheidInfo(), ElsterAPI::MetaData(), error));
        };
        ElsterBDSListe_* list = GetSteuerPtr(ProjektIndex::activeIndex())->Losst()->createElsterBDSListe(0);
        QVERIFY(list->append(notice(QStringLiteral("0100000002|D|15.05.2018\n0400000001|B|40000,00\n0702000004|B|-120,50\n"))));
        QVERIFY(list->append(notice(QStringLiteral("0100000002|D|01.08.2018\n0602000003|B|5000,00\n"))));
        const QVector<Overviews::Row> shown = rows();
        QCOMPARE(shown.at(0).label, QStringLiteral("Bescheid vom 01.08.2018 (Steuerpflichtiger)"));
        QCOMPARE(shown.at(1).label, QStringLiteral("Festgesetzte Einkommensteuer"));
        QCOMPARE(shown.at(1).amount, qint64(500000));
        QCOMPARE(shown.at(2).label, QStringLiteral("Bescheid vom 15.05.2018 (Steuerpflichtiger), durch einen späteren ersetzt"));
        QCOMPARE(shown.at(3).label, QStringLiteral("Bruttoarbeitslohn"));
        QCOMPARE(shown.at(3).person[0], qint64(4000000));
        QCOMPARE(shown.at(4).label, QStringLiteral("Erstattung (+) oder Nachzahlung (−)"));
        QCOMPARE(shown.at(4).amount, qint64(-12050));
        QCOMPARE(shown.size(), 5);
    }

    // Every calculator and overview opens from its command in a frame of
    // its own (the spouse's gross-net calculator in a couple's case); the
    // notice data open as a page of the work area.
    void everyToolOpens_data()
    {
        QTest::addColumn<bool>("couple");
        QTest::newRow("single") << false;
        QTest::newRow("couple") << true;
    }
    void everyToolOpens()
    {
        QFETCH(bool, couple);
        CaseFixture fixture;
        TaxCases::enter(fixture, couple ? TaxCases::couple(2) : TaxCases::single(5));
        FenuTest::RecordingWindow window(FenuTest::RecordingWindow::RunsAsTheProgram);
        QList<int> ids;
        if (couple) {
            ids.append(9448);
        } else {
            for (const Calculators::Calculator& calculator : Calculators::all())
                ids.append(calculator.id);
            for (const Overviews::Overview& overview : Overviews::all()) {
                if (overview.id != 9112)
                    ids.append(overview.id);
            }
            ids.append(9632);
        }
        for (int id : ids) {
            KvoServices::ScriptedUserInteraction script;
            QString shown;
            script.answerDialog([&shown](QDialog& frame) {
                if (auto* calculator = frame.findChild<CalculatorPage*>())
                    shown = calculator->resultTexts().join(QLatin1Char('|'));
                else if (auto* overview = frame.findChild<OverviewPage*>())
                    shown = QString::number(overview->table()->model()->rowCount());
                return int(QDialog::Accepted);
            });
            SendQtWmCommand(window, unsigned(id), 0);
            QVERIFY2(!shown.isEmpty(), qPrintable(QString::number(id)));
            QCOMPARE(script.transcript().size(), 1);
            if (id == 9240)
                QVERIFY2(shown.endsWith(QStringLiteral("1.320,00 €")), qPrintable(shown));
        }
        if (couple)
            return;
        KvoServices::ScriptedUserInteraction script;
        SendQtWmCommand(window, 9112, 0);
        QVERIFY(script.transcript().isEmpty());
        QVERIFY(window.findChild<OverviewPage*>());
    }
};

FENU_TEST_MAIN(ToolsTest)
#include "tst_tools.moc"
