// Form test data and the ELSTER identifiers: the container's self-test and
// the built-in unit tests' registration, the JSON reader and the field
// import, the compare of form test data with reference cases.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/flags/vnstatusflags.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/unittest/vnunittestbase.h"
#include "elster/edc/kvoericdatacontainer.h"
#include "imports/forms/dido.h"
#include "interview/elsterkennziffern.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "mainapp/fenutest/didovergleich.h"
#include "mainapp/fenutest/formtestimport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "wagecase.h"

using namespace KvoPlatformApi;
using KvoServices::AskKind;

namespace {

using WageCase::kWage;

QByteArray formTestJson(int year, const QByteArray& fields, const QByteArray& headerExtra = QByteArray())
{
    return "{\"Kopf\": {\"VZ\": " + QByteArray::number(year) + headerExtra + "}, \"Felder\": {" + fields + "}}";
}

const QByteArray kWageFields = "\"0201001\": \"1\", \"0201002\": \"38.400,00\", \"0201003\": \"5.805,00\"";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class FormTestDataTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<FenuTest::RecordingWindow> startDeveloper()
    {
        ModeFixture::startWith({QStringLiteral("-TEST=DEV")});
        return std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
    }

private slots:
    void init() { QDir(m_dir.path()).removeRecursively(); QDir().mkpath(m_dir.path()); }
    void cleanup() { ModeFixture::cleanUp(); }

    // Both built-in tests are registered in their groups without a kind;
    // the container's self-test passes over the program's table (every
    // identifier names an input field and comes back unchanged) and logs a
    // broken row.
    void containerSelfTestAndRegistry()
    {
        ModeFixture::startWith({QStringLiteral("-TEST=DEV")});
        for (const auto& [name, group] : {std::pair<const char*, const char*>{"ERiCDataContainerTest", "T6000"},
                                          std::pair<const char*, const char*>{"EXPORTMBVD", "T7600"}}) {
            const vnUnitTestBase* test = vnUnitTestBase::findTest(QLatin1String(name));
            QVERIFY2(test, name);
            QCOMPARE(test->getGroup(), QLatin1String(group));
            QVERIFY(test->getKind().isEmpty());
        }
        LogCapture log;
        vnUnitTestBase::findTest(QStringLiteral("ERiCDataContainerTest"))->execute();
        QVERIFY(log.contains(QStringLiteral("try kvoERiCDataContainerUnitTest")));
        QVERIFY2(!log.contains(QStringLiteral("kvoERiCDataContainer:")), qPrintable(log.lines().join('\n')));
        QVERIFY(ElsterKennziffernTabelle::instance().rows().size() > 40);

        QStringList problems;
        const ElsterKennziffernTabelle broken = ElsterKennziffernTabelle::parse(
            QStringLiteral("0201002\tN\tN_[M]\\N0001_\tn1_Bruttoarbeitslohn\n"
                           "0201099\tN\tN_[M]\\N0001_\tn1_GibtEsNicht\n"
                           "0201002\tN\tN_[M]\\N0001_\tn1_Lohnsteuer\n"
                           "12\tN\tN_[M]\\N0001_\tn1_Lohnsteuer\n"),
            &problems);
        QCOMPARE(problems, QStringList({QStringLiteral("Zeile 3: Kennziffer 0201002 doppelt"),
                                        QStringLiteral("Zeile 4: \"12\" ist keine siebenstellige Kennziffer")}));
        log.clear();
        kvoERiCDataContainer container(broken);
        QCOMPARE(container.unittest(), 1);
        QCOMPARE(log.count(QStringLiteral("kvoERiCDataContainer: Kennziffer 0201099")), 1);
        QVERIFY(ProjektIndex::activeIndex().isValid());
    }

    // The container goes through the case: filled from it, the table's
    // fields emptied and stored back, the case holds the same values.
    void containerRefillsTheCase()
    {
        ModeFixture::startWith({});
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(38400.0));
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(QDate(1990, 3, 14)));
        kvoERiCDataContainer& edc = kvoERiCDataContainer::of(*steuer);
        QCOMPARE(&edc, &kvoERiCDataContainer::of(*steuer));
        QVERIFY(edc.refill(*steuer).isEmpty());
        QCOMPARE(edc.fields(QStringLiteral("N")).value(QStringLiteral("0201002")), QStringLiteral("38.400,00"));
        QCOMPARE(steuer->getValue(kWage).toDouble(), 38400.0);
        QCOMPARE(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum")).toDate(), QDate(1990, 3, 14));
    }

    // The import of one JSON file: its error lines, and the values a good
    // file stores with the takeover's status bit.
    void importOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("line");
        QTest::newRow("good") << formTestJson(2017, kWageFields) << true << QString();
        QTest::newRow("cut short") << formTestJson(2017, kWageFields).left(60) << false
                                   << KvoImport::DidoImportInterface::mapErrorCode(KvoImport::DidoImportInterface::NotJson);
        QTest::newRow("no header") << QByteArray("{\"Felder\": {}}") << false
                                   << KvoImport::DidoImportInterface::mapErrorCode(KvoImport::DidoImportInterface::NoHeader);
        QTest::newRow("a field twice") << formTestJson(2017, kWageFields + ", \"0201002\": \"1\"") << false
                                       << KvoImport::DidoImportInterface::mapErrorCode(KvoImport::DidoImportInterface::FieldTwice);
        QTest::newRow("value not text") << formTestJson(2017, "\"0201002\": 38400") << false
                                        << KvoImport::DidoImportInterface::mapErrorCode(KvoImport::DidoImportInterface::FieldNotText);
        QTest::newRow("another year") << formTestJson(2016, kWageFields) << false
                                      << QStringLiteral("Formular-Testdaten eines anderen Jahres werden nicht übernommen.");
        QTest::newRow("error header") << formTestJson(2017, kWageFields, ", \"FehlerNr\": 7, \"FehlerText\": \"Anlage N fehlt\"")
                                      << false << QStringLiteral("Anlage N fehlt");
        QTest::newRow("unknown identifier") << formTestJson(2017, kWageFields + ", \"0999999\": \"1\"") << false
                                            << QStringLiteral("Kennziffer 0999999 ist unbekannt");
        QTest::newRow("unknown identifier in form test data")
            << formTestJson(2017, kWageFields + ", \"0999999\": \"1\"", ", \"Typ\": 1") << true << QString();
        QTest::newRow("refused value") << formTestJson(2017, "\"0201002\": \"viel\"") << false
                                       << QStringLiteral("Kennziffer 0201002");
    }

    void importOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, stored);
        QFETCH(QString, line);
        ModeFixture::startWith({});
        const QString path = file(QStringLiteral("f.json"));
        writeFile(path, json);
        ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Vorher"));
        LogCapture log;
        QCOMPARE(importFormTestData(path), stored);
        const QString shown = log.lines().join('\n');
        QVERIFY2(ModeFixture::activeCase()->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).isEmptyValue(), "cleared");
        QCOMPARE(ModeFixture::activeCase()->getValue(kWage).toDouble(), stored ? 38400.0 : 0.0);
        if (stored) {
            QVERIFY2(!vn_isAnyError(), qPrintable(shown));
            QVERIFY(ModeFixture::activeCase()->valueStatus(kWage).isFlag(0x2000));
        } else {
            QVERIFY2(log.contains(line), qPrintable(shown));
        }
    }

    // A file that cannot be opened: the fatal line.
    void missingJson()
    {
        ModeFixture::startWith({});
        LogCapture log;
        QVERIFY(!importFormTestData(file(QStringLiteral("fehlt.json"))));
        QVERIFY(log.contains(QStringLiteral("kann nicht geoeffnet werden.")));
    }

    // The rows of the compare: the amounts with two decimals, a difference
    // that prints as 0.00 still fails; the reference path maps "Formular"
    // in any case.
    void rows()
    {
        DidoVergleich::Row row;
        row.json = QStringLiteral("/t/Formular/a.json");
        row.jsonOk = true;
        row.jsonResult = 100.004;
        row.reference = QStringLiteral("/t/Hortel/a.tolm2017");
        row.referenceOk = true;
        row.referenceResult = 100;
        QCOMPARE(row.line(), QStringLiteral("/t/Formular/a.json;OK;100.00;/t/Hortel/a.tolm2017;OK;100.00;0.00;Failed"));
        row.jsonResult = -12.5;
        row.referenceResult = -12.5;
        QVERIFY(row.line().endsWith(QStringLiteral(";-12.50;0.00;OK")));
        row.referenceOk = false;
        row.referenceResult = 0;
        QVERIFY(row.line().endsWith(QStringLiteral(";Failed;0.00;-12.50;Failed")));
        // A side that failed never compares OK, not even with equal amounts.
        row.jsonOk = false;
        row.jsonResult = 0;
        QVERIFY(row.line().endsWith(QStringLiteral(";0.00;Failed")));

        QCOMPARE(DidoVergleich::referencePath(QStringLiteral("/t/formular/x/b.v1.json")),
                 QStringLiteral("/t/Hortel/x/b.v1.tolm2017"));
        QCOMPARE(DidoVergleich::referencePath(QStringLiteral("/t/FORMULAR/b.json")), QStringLiteral("/t/Hortel/b.tolm2017"));
        QCOMPARE(DidoVergleich::referencePath(QStringLiteral("/t/Formulare/b.json")), QStringLiteral("/t/Formulare/b.tolm2017"));
    }

    // The slot: outside a test run it only logs; an unsaved case asks first
    // and Cancel ends it; a folder without JSON asks for no result file.
    void slotQuestions()
    {
        ModeFixture::startWith({});
        {
            FenuTest::RecordingWindow outside;
            KvoServices::ScriptedUserInteraction user;
            LogCapture log;
            outside.runDidoVergleich();
            QVERIFY(user.transcript().isEmpty());
            QVERIFY(log.contains(QStringLiteral("außerhalb eines Testmodus übergangen")));
        }
        auto window = startDeveloper();
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(1000.0));
        KvoServices::ScriptedUserInteraction user;
        user.answerChoice(int(KVO::DialogButton::Cancel));
        window->runDidoVergleich();
        QCOMPARE(user.transcript().size(), 1);
        QVERIFY(user.last().text.contains(QStringLiteral("speichern")));
        QCOMPARE(ModeFixture::activeCase()->getValue(kWage).toDouble(), 1000.0);

        ModeFixture::activeCase()->ClearAll();
        ModeFixture::activeCase()->ClearSichernNoetig();
        user.clearTranscript();
        QDir().mkpath(file(QStringLiteral("leer")));
        user.answerFiles({file(QStringLiteral("leer"))});
        window->runDidoVergleich();
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.last().kind, AskKind::Directory);
    }

    // A folder of three files: equal results, a case that is missing, a
    // file cut short; one row each, the run goes on after the failures.
    void compareRun()
    {
        QDir().mkpath(file(QStringLiteral("Hortel")));
        ModeFixture::writeCase(file(QStringLiteral("Hortel/gleich.tolm2017")), PROGRAM_MODE::EST);
        ModeFixture::writeCase(file(QStringLiteral("Hortel/kaputt.tolm2017")), PROGRAM_MODE::EST);
        writeFile(file(QStringLiteral("formular/gleich.json")), formTestJson(2017, "\"0101001\": \"Max\""));
        writeFile(file(QStringLiteral("formular/ohne.json")), formTestJson(2017, kWageFields));
        writeFile(file(QStringLiteral("formular/kaputt.json")), formTestJson(2017, kWageFields).left(40));
        auto window = startDeveloper();
        window->setFName(file(QStringLiteral("eigen.tolm2017")));
        ModeFixture::activeCase()->ClearSichernNoetig();
        KvoServices::ScriptedUserInteraction user;
        const QString result = file(QStringLiteral("ergebnis.csv"));
        user.answerFiles({file(QStringLiteral("formular"))}).answerFiles({result});
        LogCapture log;
        window->runDidoVergleich();
        const QString shown = log.lines().join('\n');
        QCOMPARE(user.transcript().size(), 2);
        QCOMPARE(user.transcript().at(1).kind, AskKind::SaveFile);
        const QStringList lines = linesOf(result);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), DidoVergleich::headerLine());
        const QString hortel = QDir::toNativeSeparators(file(QStringLiteral("Hortel")));
        const QString formular = QDir::toNativeSeparators(file(QStringLiteral("formular")));
        QCOMPARE(lines.at(1), QStringLiteral("%1/gleich.json;OK;0.00;%2/gleich.tolm2017;OK;0.00;0.00;OK").arg(formular, hortel));
        QCOMPARE(lines.at(2), QStringLiteral("%1/kaputt.json;Failed;0.00;%2/kaputt.tolm2017;OK;0.00;0.00;Failed").arg(formular, hortel));
        const QStringList missing = lines.at(3).split(QLatin1Char(';'));
        QCOMPARE(missing.mid(0, 2), QStringList({formular + QStringLiteral("/ohne.json"), QStringLiteral("OK")}));
        QCOMPARE(missing.mid(3, 3), QStringList({hortel + QStringLiteral("/ohne.tolm2017"), QStringLiteral("Failed"), QStringLiteral("0.00")}));
        QVERIFY2(missing.at(2) != QStringLiteral("0.00") && missing.at(6) == missing.at(2), qPrintable(lines.at(3)));
        QCOMPARE(missing.at(7), QStringLiteral("Failed"));
        QVERIFY(log.contains(QStringLiteral("Hortel-Referenzdatei %1/ohne.tolm2017 existiert nicht.").arg(hortel)));
        QVERIFY(log.contains(KvoImport::DidoImportInterface::mapErrorCode(KvoImport::DidoImportInterface::NotJson)));
        QVERIFY2(log.contains(QStringLiteral("try Laden(1)")), qPrintable(shown));
        // The last file's imported data are no case file's.
        QVERIFY(window->getFName().isEmpty());
    }

    // The regression family "Dido": each JSON file imported and its
    // computation's tree compared with the reference beside it.
    void regressionFamily()
    {
        const QString json = file(QStringLiteral("d.json"));
        writeFile(json, formTestJson(2017, kWageFields));
        ModeFixture::startWith({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest")});
        FenuTest::RecordingWindow window(FenuTest::RecordingWindow::RunsAsTheProgram);
        LogCapture log;
        const std::optional<CasePassage> passage = window.passCaseGate();
        QVERIFY(passage);
        compareImportedDomTree(window, *passage, {json, file(QStringLiteral("fehlt.json"))});
        QCOMPARE(log.count(QStringLiteral("try compareDOMTree")), 1);
        QVERIFY(log.contains(QStringLiteral("kann nicht geoeffnet werden.")));
        QVERIFY(!log.contains(QStringLiteral("Testschritt nicht ausführbar")));
    }
};

FENU_TEST_MAIN(FormTestDataTest)
#include "tst_formtestdata.moc"
