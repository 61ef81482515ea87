#include "core/data/datentyp.h"
#include "fenutest.h"
#include "elstercase.h"

#include "core/case/casestore.h"
#include "core/case/projektindexundoredo.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/prt.h"
#include "elster/retrieval/vastretrieval.h"
#include "interview/formcatalog.h"
#include "taxoffice/taxofficecommands.h"

#include <QTemporaryDir>

namespace {

const QString kOtherPersonIdNr = QStringLiteral("57386120952");

// A message's text with its values in their markers.
QString filled(const KvoServices::MessageText& message)
{
    QString text = message.text();
    for (int i = 0; i < message.values().size(); ++i)
        text.replace(QStringLiteral("%%1").arg(i + 1), message.values().at(i));
    return text;
}

QStringList problemsOf(const VaStListing& listing)
{
    QStringList lines;
    for (const VaStProblem& problem : listing.problems)
        lines.append(problem.fileName + QStringLiteral(": ") + filled(problem.text));
    return lines;
}

} // namespace

class TestRetrieval : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString inbox() const { return m_dir.filePath(QStringLiteral("finanzamt/inbox")); }

    // fenu-taxoffice receipt ...; its exit code.
    int tool(const QStringList& arguments)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        return TaxOfficeCommands(FormCatalog::instance(), outStream, errStream).run(arguments);
    }

    void wageReceipt(const QString& id, const QString& idnr, const QString& brutto, const QString& lohnsteuer = QString())
    {
        QStringList arguments{QStringLiteral("receipt"), QStringLiteral("--id"), id, QStringLiteral("--idnr"), idnr,
                              QStringLiteral("--kind"), QStringLiteral("Lohnsteuerbescheinigung"),
                              ElsterCase::kWage + QLatin1Char('=') + brutto};
        if (!lohnsteuer.isEmpty())
            arguments << ElsterCase::kWageTax + QLatin1Char('=') + lohnsteuer;
        QCOMPARE(tool(arguments), 0);
    }

    void putFile(const QString& name, const QByteArray& content)
    {
        QVERIFY(QDir().mkpath(inbox()));
        QFile file(QDir(inbox()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    VaStRetrieval retrieval() const
    {
        return VaStRetrieval(ProjektIndex::defaultIndex(), TaxOfficeFolder(m_dir.filePath(QStringLiteral("finanzamt"))),
                             FormCatalog::instance());
    }

private slots:
    void initTestCase()
    {
        qputenv(TaxOfficeFolder::rootVariable(), QFile::encodeName(m_dir.filePath(QStringLiteral("finanzamt"))));
    }

    void init()
    {
        QDir(inbox()).removeRecursively();
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
    }

    void toolPutsOnlyValidReceipts()
    {
        QCOMPARE(tool({QStringLiteral("receipt"), QStringLiteral("--idnr"), ElsterCase::kTaxpayerIdNr,
                       QStringLiteral("--kind"), QStringLiteral("Lohnsteuerbescheinigung"),
                       QStringLiteral("N_[M]\\N0001_\\n1_Unbekannt=1")}),
                 1);
        QCOMPARE(tool({QStringLiteral("receipt"), QStringLiteral("--idnr"), QStringLiteral("12345678901"),
                       QStringLiteral("--kind"), QStringLiteral("Lohnsteuerbescheinigung"), ElsterCase::kWage + QStringLiteral("=1")}),
                 1);
        QCOMPARE(tool({QStringLiteral("receipt"), QStringLiteral("--kind")}), 2);
        QCOMPARE(QDir(inbox()).entryList(QDir::Files), QStringList());
        wageReceipt(QStringLiteral("A-1"), ElsterCase::kTaxpayerIdNr, QStringLiteral("100"));
        wageReceipt(QStringLiteral("A-1"), ElsterCase::kTaxpayerIdNr, QStringLiteral("100"));
        QCOMPARE(QDir(inbox()).entryList(QDir::Files), QStringList({QStringLiteral("A-1-2.json"), QStringLiteral("A-1.json")}));
        QVERIFY(FenuTest::isPrivateFile(QDir(inbox()).filePath(QStringLiteral("A-1.json"))));
    }

    void receiptsAreTakenOverWithOneHint()
    {
        Steuer* steuer = ElsterCase::make(true);
        steuer->setValue(ElsterCase::kWageTax, DatenTyp::amount(5000));
        wageReceipt(QStringLiteral("LSTB-1"), ElsterCase::kTaxpayerIdNr, QStringLiteral("42000.00"), QStringLiteral("6000"));
        wageReceipt(QStringLiteral("LSTB-2"), ElsterCase::kSpouseIdNr, QStringLiteral("31000.50"));
        wageReceipt(QStringLiteral("LSTB-3"), kOtherPersonIdNr, QStringLiteral("1"));
        putFile(QStringLiteral("kaputt.json"), "{\"format\": \"fenu-beleg\", ");
        putFile(QStringLiteral("notiz.txt"), "kein Beleg");
        TaxOfficeReceipt old;
        old.id = QStringLiteral("ALT-1");
        old.kind = QStringLiteral("Lohnsteuerbescheinigung");
        old.year = 2016;
        old.idnr = ElsterCase::kTaxpayerIdNr;
        old.values = {{ElsterCase::kWage, QStringLiteral("1")}};
        putFile(QStringLiteral("vorjahr.json"), old.toFileContent());
        QByteArray unknown = old.toFileContent();
        unknown.replace("2016", "2017").replace("ALT-1", "UNB-1").replace("n1_Bruttoarbeitslohn", "n1_Trinkgeld");
        putFile(QStringLiteral("unbekannt.json"), unknown);

        const VaStListing listing = retrieval().list();
        QCOMPARE(problemsOf(listing),
                 QStringList({QStringLiteral("kaputt.json: Die Datei ist kein Beleg (kein gültiges JSON-Objekt)."),
                              QStringLiteral("unbekannt.json: Der Beleg nennt das unbekannte Feld N_[M]\\N0001_\\n1_Trinkgeld."),
                              QStringLiteral("vorjahr.json: Der Beleg gehört zum Steuerjahr 2016.")}));
        QCOMPARE(listing.newReceipts().size(), 2);
        QCOMPARE(listing.receipts.at(0).person, 0);
        QCOMPARE(listing.receipts.at(1).person, 1);

        const VaStTakeover result = retrieval().takeOver(listing.newReceipts());
        QVERIFY(result.stored);
        QCOMPARE(result.receipts, 2);
        QCOMPARE(result.values, 2);
        QCOMPARE(result.hints.size(), 1);
        QCOMPARE(result.hints.first().getText(),
                 QStringLiteral("Lohnsteuerbescheinigung: Einbehaltene Lohnsteuer (Zeile 4): eingetragen 5.000,00, laut Beleg 6.000,00"));
        QCOMPARE(result.hints.first().dlgPath, QStringLiteral("N[M]\\N0001"));
        QCOMPARE(steuer->getValue(ElsterCase::kWage).toDouble(), 42000.0);
        QCOMPARE(steuer->getValue(ElsterCase::kWageTax).toDouble(), 5000.0);
        QCOMPARE(steuer->getValue(ElsterCase::kSpouseWage).toDouble(), 31000.5);
        QVERIFY(!retrieval().hasNewReceipts());
        const QMap<QString, quint32> bits{{ElsterCase::kWage, DatenBase::FromReceipt},
                                          {ElsterCase::kWageTax, DatenBase::KeptAgainstReceipt},
                                          {ElsterCase::kSpouseWage, DatenBase::FromReceipt}};
        QCOMPARE(steuer->valueStatuses(), bits);

        // Kept with the case.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.tolm2017"));
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        const kvoVaStDaten last = steuer->Prt()->getLastVaStDaten();
        QCOMPARE(last.countAssumedBelege(), 2);
        QCOMPARE(last.getBelegeList().at(1).getSteuerIdNr(), ElsterCase::kSpouseIdNr);
        QCOMPARE(last.getBelegeList().at(1).getPerson(), 1);
        QCOMPARE(steuer->Prt()->getVastDUEHintInfoList(), result.hints);
        QVERIFY(!retrieval().hasNewReceipts());
        QCOMPARE(steuer->valueStatuses(), bits);
        QStringList fromReceipts;
        Varlist::writeVarlistDatapath(steuer, fromReceipts, true, false, steuer->getRootName(), 0,
                                      vnStatusFlags(DatenBase::FromReceipt), false, false);
        QCOMPARE(fromReceipts, QStringList({QStringLiteral("Root\\%1 = 42000").arg(ElsterCase::kWage),
                                            QStringLiteral("Root\\%1 = 31000.5").arg(ElsterCase::kSpouseWage)}));

        // The hint goes once the user takes the receipt's value.
        steuer->setValue(ElsterCase::kWageTax, DatenTyp::amount(6000));
        QVERIFY(steuer->Prt()->getVastDUEHintInfoList().isEmpty());
    }

    // The values received receipts wrote are one undo step, kept by both
    // persons' forms: undone, the fields are empty again and the receipts
    // stay received; redone, the values are back.
    void receivedValuesAreOneUndoStep()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::EnableIndoRedo, OptionSection::Private);
        Steuer* steuer = ElsterCase::make(true);
        wageReceipt(QStringLiteral("LSTB-1"), ElsterCase::kTaxpayerIdNr, QStringLiteral("42000.00"));
        wageReceipt(QStringLiteral("LSTB-2"), ElsterCase::kSpouseIdNr, QStringLiteral("31000.50"));
        QCOMPARE(retrieval().takeOver(retrieval().list().newReceipts()).values, 2);

        ProjektIndexUndoRedo* history = GetUndoRedo(ProjektIndex::defaultIndex());
        QVERIFY(history->undo(QStringLiteral("N[F]\\N0001")));
        QVERIFY(steuer->getValue(ElsterCase::kWage).isEmptyValue());
        QVERIFY(steuer->getValue(ElsterCase::kSpouseWage).isEmptyValue());
        QVERIFY(!retrieval().hasNewReceipts());
        QVERIFY(history->redo(QStringLiteral("N[M]\\N0001")));
        QCOMPARE(steuer->getValue(ElsterCase::kWage).toDouble(), 42000.0);
        QCOMPARE(steuer->getValue(ElsterCase::kSpouseWage).toDouble(), 31000.5);
    }

    // Amounts of several receipts add up; a corrected receipt replaces its
    // earlier version; the user's own value stays.
    void amountsOfSeveralReceiptsAddUp()
    {
        Steuer* steuer = ElsterCase::make(false);
        const auto takeAllNew = [this] { return retrieval().takeOver(retrieval().list().newReceipts()); };
        wageReceipt(QStringLiteral("AG-1"), ElsterCase::kTaxpayerIdNr, QStringLiteral("30000"));
        QCOMPARE(takeAllNew().values, 1);
        wageReceipt(QStringLiteral("AG-2"), ElsterCase::kTaxpayerIdNr, QStringLiteral("12000"));
        QVERIFY(takeAllNew().hints.isEmpty());
        QCOMPARE(steuer->getValue(ElsterCase::kWage).toDouble(), 42000.0);

        QFile::remove(QDir(inbox()).filePath(QStringLiteral("AG-1.json")));
        wageReceipt(QStringLiteral("AG-1"), ElsterCase::kTaxpayerIdNr, QStringLiteral("31000"));
        const QList<VaStReceipt> corrected = retrieval().list().newReceipts();
        QCOMPARE(corrected.size(), 1);
        QVERIFY(corrected.first().isCorrection);
        retrieval().takeOver(corrected);
        QCOMPARE(steuer->getValue(ElsterCase::kWage).toDouble(), 43000.0);
        QCOMPARE(steuer->Prt()->getLastVaStDaten().getBelegeList().first().getDataAction(), 2);

        steuer->setValue(ElsterCase::kWage, DatenTyp::amount(50000));
        wageReceipt(QStringLiteral("AG-3"), ElsterCase::kTaxpayerIdNr, QStringLiteral("1000"));
        const VaStTakeover result = takeAllNew();
        QCOMPARE(result.values, 0);
        QCOMPARE(result.hints.size(), 1);
        QCOMPARE(result.hints.first().textBeleg, QStringLiteral("44.000,00"));
        QCOMPARE(result.hints.first().belegIds,
                 QStringList({QStringLiteral("AG-1"), QStringLiteral("AG-2"), QStringLiteral("AG-3")}));
        QCOMPARE(steuer->getValue(ElsterCase::kWage).toDouble(), 50000.0);
        QCOMPARE(steuer->Prt()->getVastDatenList().size(), 4);
    }

    // Amounts are taken as sent, whatever form the number has in the file;
    // one the computation could not take, alone or as a sum, is refused
    // aloud and leaves the case as it was.
    void receiptAmountsAsSent_data()
    {
        QTest::addColumn<QByteArrayList>("amounts");  // the wage of each receipt as written in its file
        QTest::addColumn<double>("stored");           // -1: refused
        QTest::newRow("a million as a number") << QByteArrayList{"1000000"} << 1000000.0;
        QTest::newRow("two millions as text") << QByteArrayList{"\"2000000.00\""} << 2000000.0;
        QTest::newRow("a billion in exponent form") << QByteArrayList{"1e9"} << 1000000000.0;
        QTest::newRow("two millions adding up") << QByteArrayList{"1000000", "1e6"} << 2000000.0;
        // A sub-cent amount: one rule for a number and a text.
        QTest::newRow("a half cent as a number") << QByteArrayList{"1000.005"} << 1000.01;
        QTest::newRow("a half cent as text") << QByteArrayList{"\"1000.005\""} << 1000.01;
        QTest::newRow("1.005 as a number") << QByteArrayList{"1.005"} << 1.01;
        QTest::newRow("1.005 as text") << QByteArrayList{"\"1.005\""} << 1.01;
        QTest::newRow("below a half cent") << QByteArrayList{"1000.0049"} << 1000.0;
        QTest::newRow("beyond the computation") << QByteArrayList{"1e20"} << -1.0;
        QTest::newRow("a sum beyond the computation") << QByteArrayList{"6e9", "6e9"} << -1.0;
    }
    void receiptAmountsAsSent()
    {
        QFETCH(QByteArrayList, amounts);
        QFETCH(double, stored);
        Steuer* steuer = ElsterCase::make(false);
        for (int i = 0; i < amounts.size(); ++i)
            putFile(QStringLiteral("R-%1.json").arg(i),
                    "{\"format\": \"fenu-beleg\", \"version\": 1, \"id\": \"R-" + QByteArray::number(i)
                        + "\", \"kind\": \"Lohnsteuerbescheinigung\", \"year\": 2017, \"idnr\": \""
                        + ElsterCase::kTaxpayerIdNr.toUtf8() + "\", \"values\": {\""
                        + QByteArray(ElsterCase::kWage.toUtf8()).replace("\\", "\\\\") + "\": " + amounts.at(i) + "}}");
        const VaStListing listing = retrieval().list();
        const VaStTakeover result = retrieval().takeOver(listing.newReceipts());
        if (stored < 0) {
            const QString told = problemsOf(listing).join(QLatin1Char('\n')) + filled(result.problem);
            QVERIFY2(told.contains(QStringLiteral("10.000.000.000,00 €")), qPrintable(told));
            QCOMPARE(result.values, 0);
            QVERIFY(steuer->getValue(ElsterCase::kWage).isEmptyValue());
            return;
        }
        QVERIFY2(listing.problems.isEmpty(), qPrintable(problemsOf(listing).join(QLatin1Char('\n'))));
        QCOMPARE(result.values, 1);
        QCOMPARE(steuer->getValue(ElsterCase::kWage).toDouble(), stored);
    }

    // A receipt that names a key twice is refused with the key: which of the
    // two the office meant would be a guess.
    void aKeyNamedTwiceRefusesTheReceipt_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("key");
        const QByteArray wage = "\"" + QByteArray(ElsterCase::kWage.toUtf8()).replace("\\", "\\\\") + "\"";
        QTest::newRow("a value twice") << QByteArray("{" + wage + ": \"100.00\", " + wage + ": \"900.00\"}") << ElsterCase::kWage;
        QTest::newRow("the values twice") << QByteArray("{" + wage + ": 100}, \"values\": {" + wage + ": 900}") << "values";
    }
    void aKeyNamedTwiceRefusesTheReceipt()
    {
        QFETCH(QByteArray, values);
        QFETCH(QString, key);
        Steuer* steuer = ElsterCase::make(false);
        putFile(QStringLiteral("R.json"), "{\"format\": \"fenu-beleg\", \"version\": 1, \"id\": \"R\", \"kind\": "
                                          "\"Lohnsteuerbescheinigung\", \"year\": 2017, \"idnr\": \""
                                              + ElsterCase::kTaxpayerIdNr.toUtf8() + "\", \"values\": " + values + "}");
        const VaStListing listing = retrieval().list();
        const QString told = problemsOf(listing).join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QStringLiteral("\"%1\" zweimal").arg(key)), qPrintable(told));
        QVERIFY(listing.newReceipts().isEmpty());
        QVERIFY(steuer->getValue(ElsterCase::kWage).isEmptyValue());
    }
};

FENU_TEST_MAIN(TestRetrieval)
#include "tst_retrieval.moc"
