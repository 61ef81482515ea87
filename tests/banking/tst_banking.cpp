#include "fenutest.h"

#include "banking/bankfolder.h"
#include "banking/bankingservicefolder.h"
#include "banking/bankstatement.h"
#include "banking/bookingcollector.h"
#include "banking/bookingrules.h"
#include "banking/folderbankingservice.h"
#include "banking/iban.h"
#include "banking/ibancalculation.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"
#include "core/cloud/vncloudaccessmanager.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Error = vnCloudAccessError;

const QString AccountIban = QStringLiteral("DE03600501011234567890");

QByteArray camt(const QByteArray& entries, const QByteArray& declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
{
    return declaration + "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>"
                         "<GrpHdr><MsgId>M1</MsgId></GrpHdr><Stmt><Id>S1</Id><Acct><Id><IBAN>DE03600501011234567890</IBAN></Id>"
                         "<Ccy>EUR</Ccy></Acct>" + entries + "</Stmt></BkToCstmrStmt></Document>";
}

QByteArray camtEntry(const QByteArray& amount, const QByteArray& direction, const QByteArray& name,
                     const QByteArray& remittance, const QByteArray& extra = QByteArray())
{
    const QByteArray party = direction == "CRDT" ? "Dbtr" : "Cdtr";
    return "<Ntry><Amt Ccy=\"EUR\">" + amount + "</Amt><CdtDbtInd>" + direction + "</CdtDbtInd>" + extra
        + "<Sts>BOOK</Sts><BookgDt><Dt>2017-03-01</Dt></BookgDt><ValDt><Dt>2017-03-02</Dt></ValDt>"
          "<NtryDtls><TxDtls><RltdPties><" + party + "><Nm>" + name + "</Nm></" + party + "></RltdPties><RmtInf>"
        + remittance + "</RmtInf></TxDtls></NtryDtls><AddtlNtryInf>SEPA-LASTSCHRIFT</AddtlNtryInf></Ntry>";
}

QByteArray mt940(const QByteArray& body, const QByteArray& currency = "EUR")
{
    return ":20:STARTUMS\r\n:25:60050101/1234567890\r\n:28C:00001/001\r\n:60F:C170228" + currency + "1000,00\r\n" + body
        + ":62F:C170331" + currency + "900,00\r\n-\r\n";
}

// A storage account, registered with the banking service or not.
struct Fixture
{
    QTemporaryDir dir;
    QString store() const { return dir.filePath(QStringLiteral("store")); }
    QString service() const { return dir.filePath(QStringLiteral("service")); }
    QString bank() const { return dir.filePath(QStringLiteral("bank")); }
};

QStringList allFileTexts(const QString& root)
{
    QStringList texts;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

// The secret as a token of its own, not as part of a digest or number.
bool containsToken(const QStringList& texts, const QString& secret)
{
    const QRegularExpression token(QStringLiteral("(?<![A-Za-z0-9+/=])%1(?![A-Za-z0-9+/=])").arg(QRegularExpression::escape(secret)));
    for (const QString& text : texts) {
        if (token.match(text).hasMatch())
            return true;
    }
    return false;
}

} // namespace

class BankingTest : public QObject
{
    Q_OBJECT

private slots:
    void euroAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("shown");  // getText(2, 12)
        QTest::newRow("plain") << "-1234.56" << true << "-1234.56" << "-1.234,56 €";
        QTest::newRow("german groups") << "1.234.567,8" << true << "1234567.80" << "1.234.567,80 €";
        QTest::newRow("comma") << "0,05" << true << "0.05" << "0,05 €";
        QTest::newRow("whole") << "+12" << true << "12.00" << "12,00 €";
        // A text that is no amount gives the null amount, whose text is empty.
        QTest::newRow("three decimals") << "1,234" << false << "" << "";
        QTest::newRow("exponent") << "1e3" << false << "" << "";
        QTest::newRow("nan") << "nan" << false << "" << "";
    }
    void euroAmounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        bool read = !ok;
        const EuroType amount = EuroType::fromText(text, &read);
        QCOMPARE(read, ok);
        QTEST(amount.getText(2, EuroType::Plain), "plain");
        QTEST(amount.getText(2, 12), "shown");
        QCOMPARE(EuroType(0.1) + EuroType(0.2), EuroType::fromCents(30));
        QCOMPARE(EuroType::fromCents(-250).Runden(0).cents(), qint64(-300));
        QCOMPARE(EuroType::fromCents(-250).RundenAb(0).cents(), qint64(-300));
        QCOMPARE(EuroType::fromCents(-250).RundenAuf(0).cents(), qint64(-200));
        QCOMPARE(EuroType(std::numeric_limits<double>::quiet_NaN()), EuroType::null);
    }

    // A double of euros is rounded by its shortest decimal, halves away
    // from zero, also where the double lies just below the half.
    void doublesToTheCent_data()
    {
        QTest::addColumn<double>("euros");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("1.005 (just below as a double)") << 1.005 << qint64(101);
        QTest::newRow("1000.005") << 1000.005 << qint64(100001);
        QTest::newRow("-2.675") << -2.675 << qint64(-268);
        QTest::newRow("1.0049") << 1.0049 << qint64(100);
        QTest::newRow("0.005") << 0.005 << qint64(1);
        QTest::newRow("0.0049") << 0.0049 << qint64(0);
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(30);
        QTest::newRow("a trillion and a half cent") << 1e12 + 0.005 << qint64(100000000000001);
        QTest::newRow("beyond the sub-cent range") << 1e15 << qint64(100000000000000000);
    }
    void doublesToTheCent()
    {
        QFETCH(double, euros);
        QFETCH(qint64, cents);
        QCOMPARE(EuroType(euros).cents(), cents);
        QCOMPARE(DatenTyp::amount(euros).toDouble(), double(cents) / 100);
    }

    // The null amount ("no amount") differs from 0, counts as 0 in sums and
    // stays null only while nothing but null is added.
    void nullAmount()
    {
        QVERIFY(EuroType::null.isNull() && !EuroType::null.isZero());
        QVERIFY(EuroType().isZero() && !EuroType().isNull());
        QVERIFY(EuroType::null != EuroType());
        QCOMPARE(EuroType::null + EuroType::null, EuroType::null);
        QCOMPARE(EuroType::null - EuroType::fromCents(5), EuroType::fromCents(-5));
        EuroType sum = EuroType::null;
        sum += EuroType();
        QVERIFY(sum.isZero());
        QCOMPARE(-EuroType::null, EuroType::null);
        QCOMPARE(EuroType::null.getText(2, 12), QString());
        QCOMPARE(EuroType::null.Runden(0), EuroType::null);
    }

    void decimalsOfAFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("decimals");
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("number") << "0" << 0;
        QTest::newRow("German pattern") << "#.##0,00" << 2;
        QTest::newRow("point") << "0.0" << 1;
        QTest::newRow("grouping only") << "#.##0" << 0;
        QTest::newRow("no separator") << "#0" << 0;
    }
    void decimalsOfAFormat()
    {
        QFETCH(QString, format);
        QTEST(EuroType::calcNachkommastellen(format), "decimals");
    }

    // The form booking rules compare: capitals, umlauts written out, every
    // other sign a blank, blanks single.
    void matchingForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("signs") << QStringLiteral("Müller-Straße 5/b, GmbH!") << QStringLiteral("MUELLER-STRASSE 5/B GMBH");
        QTest::newRow("blanks") << QStringLiteral("  a\tb \n c ") << QStringLiteral("A B C");
        QTest::newRow("umlauts") << QStringLiteral("ÄÖÜ äöü ß ẞ") << QStringLiteral("AEOEUE AEOEUE SS SS");
        QTest::newRow("long") << QString(300000, QLatin1Char('x')) + QStringLiteral("; Miete")
                              << QString(300000, QLatin1Char('X')) + QStringLiteral(" MIETE");
    }

    void matchingForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QCOMPARE(BookingRules::matchingForm(text), form);
    }

    void ibans()
    {
        QVERIFY(Iban::isValid(QStringLiteral("DE89 3704 0044 0532 0130 00")));
        QVERIFY(!Iban::isValid(QStringLiteral("DE89370400440532013001")));
        QVERIFY(!Iban::isValid(QStringLiteral("DE8937040044053201300")));
        QCOMPARE(Iban::fromGermanAccount(QStringLiteral("37040044"), QStringLiteral("532013000")), QStringLiteral("DE89370400440532013000"));
        QCOMPARE(Iban::germanAccountNumber(QStringLiteral("DE89370400440532013000")), QStringLiteral("532013000"));
    }

    // The IBAN calculator's answers: from bank code and account number, and
    // the check of a typed IBAN.
    void ibanCalculator_data()
    {
        QTest::addColumn<QString>("bankCode");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("calculated") << "370 400 44" << "532013000" << "" << true
                                    << "Die IBAN lautet DE89 3704 0044 0532 0130 00.";
        QTest::newRow("short bank code") << "3704004" << "532013000" << "" << false << "Die Bankleitzahl hat 8 Ziffern.";
        QTest::newRow("letters in the account") << "37040044" << "53201300A" << "" << false
                                                << "Die Kontonummer hat 1 bis 10 Ziffern.";
        QTest::newRow("account too long") << "37040044" << "12345678901" << "" << false
                                          << "Die Kontonummer hat 1 bis 10 Ziffern.";
        QTest::newRow("valid German") << "" << "" << "de89 3704 0044 0532 0130 00" << true
                                      << "Die IBAN DE89 3704 0044 0532 0130 00 ist gültig: Bankleitzahl 37040044, "
                                         "Kontonummer 532013000.";
        QTest::newRow("wrong check digits") << "" << "" << "DE88370400440532013000" << false
                                            << "Die IBAN DE88 3704 0044 0532 0130 00 ist nicht gültig.";
        QTest::newRow("German, one digit short") << "" << "" << "DE8937040044053201300" << false
                                                 << "Die IBAN DE89 3704 0044 0532 0130 0 ist nicht gültig.";
        QTest::newRow("valid foreign") << "" << "" << "GB82 WEST 1234 5698 7654 32" << true
                                       << "Die IBAN GB82 WEST 1234 5698 7654 32 ist gültig.";
        QTest::newRow("nothing typed") << "" << "" << " " << false << "Bitte geben Sie eine IBAN ein.";
    }

    void ibanCalculator()
    {
        QFETCH(QString, bankCode);
        QFETCH(QString, account);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        const IbanCalculation result
            = typed.isEmpty() ? IbanCalculation::fromAccount(bankCode, account) : IbanCalculation::check(typed);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.message, message);
    }

    void camtStatements_data()
    {
        addParseColumns();
        const QByteArray spende = camtEntry("50.00", "DBIT", "UNICEF", "<Ustrd>Spende</Ustrd><Ustrd>Kinderhilfe</Ustrd>");
        QTest::newRow("plain") << camt(spende) << 1 << "-50.00" << false << "UNICEF" << "Spende|Kinderhilfe" << "" << true;
        QTest::newRow("reversal") << camt(camtEntry("50.00", "CRDT", "UNICEF", "<Ustrd>Spende</Ustrd>", "<RvslInd>true</RvslInd>"))
                                  << 1 << "50.00" << true << "UNICEF" << "Spende" << "" << true;
        QTest::newRow("windows-1252 declared")
            << camt(camtEntry("9.90", "DBIT", "M\xfcller", "<Ustrd>Geb\xfchr</Ustrd>"), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
            << 1 << "-9.90" << false << QStringLiteral("Müller") << QStringLiteral("Gebühr") << "" << true;
        QTest::newRow("windows-1252 undeclared") << camt(camtEntry("9.90", "DBIT", "M\xfcller", "<Ustrd>x</Ustrd>"), "")
                                                 << 1 << "-9.90" << false << QStringLiteral("Müller") << "x" << "Windows-1252" << true;
        QTest::newRow("structured purpose")
            << camt(camtEntry("12.00", "DBIT", "Stadt", "<Strd><CdtrRefInf><Ref>RF18539007547034</Ref></CdtrRefInf></Strd>"))
            << 1 << "-12.00" << false << "Stadt" << "RF18539007547034" << "" << true;
        QTest::newRow("other currency") << camt(spende + QByteArray(spende).replace("Ccy=\"EUR\"", "Ccy=\"USD\""))
                                        << 1 << "-50.00" << false << "UNICEF" << "Spende|Kinderhilfe" << "USD" << true;
        QTest::newRow("bad amount left out") << camt(QByteArray(spende).replace("50.00", "fifty") + spende)
                                             << 1 << "-50.00" << false << "UNICEF" << "Spende|Kinderhilfe" << "unlesbar" << true;
        QTest::newRow("broken off") << camt(spende + spende).left(camt(spende + spende).size() - 120)
                                    << 1 << "-50.00" << false << "UNICEF" << "Spende|Kinderhilfe" << "bricht ab" << false;
    }
    void camtStatements() { checkParsed(QStringLiteral("CAMT.053")); }

private:
    static void addParseColumns()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("firstAmount");
        QTest::addColumn<bool>("reversal");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("warning");  // part of a warning; empty: none
        QTest::addColumn<bool>("complete");
    }

    void checkParsed(const QString& format)
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, warning);
        const StatementParseResult result = BankStatementReader::parse(file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.format, format);
        QTEST(result.countEntries(), "entries");
        QTEST(result.complete, "complete");
        const StatementEntry& entry = result.statements.first().entries.first();
        QTEST(entry.amount.getText(2, EuroType::Plain), "firstAmount");
        QTEST(entry.reversal, "reversal");
        QTEST(entry.person, "person");
        QTEST(entry.purpose.join(QLatin1Char('|')), "purpose");
        QVERIFY(result.statements.first().accountIban == AccountIban
                || result.statements.first().accountIban == QLatin1String("60050101/1234567890"));
        QCOMPARE(entry.bookingDate, QTest::currentDataTag() == QByteArray("booking day in the next year") ? QDate(2018, 1, 2)
                                                                                                       : QDate(2017, 3, 1));
        if (warning.isEmpty())
            QVERIFY2(result.warnings.isEmpty(), qPrintable(result.warnings.join(QLatin1Char(' '))));
        else
            QVERIFY2(result.warnings.join(QLatin1Char(' ')).contains(warning), qPrintable(result.warnings.join(QLatin1Char(' '))));
    }

private slots:
    void mt940Statements_data()
    {
        addParseColumns();
        const QByteArray lastschrift = ":61:1703010301D49,90NDDTNONREF//REF1\r\n"
                                       ":86:105?00SEPA-LASTSCHRIFT?20EREF+E2E-1?21MREF+M-77?22SVWZ+Beitrag\r\n"
                                       " Maerz?30HAFTDE1X?31DE89370400440532013000?32Haftpflicht\r\n?33kasse\r\n";
        QTest::newRow("structured purpose") << mt940(lastschrift) << 1 << "-49.90" << false << "Haftpflichtkasse"
                                            << "Beitrag Maerz" << "" << true;
        QTest::newRow("plain details") << mt940(":61:1703010301C100,00NTRFNONREF\r\n:86:Zinsen 2017\r\n") << 1 << "100.00"
                                       << false << "" << "Zinsen 2017" << "" << true;
        QTest::newRow("reversal of a debit") << mt940(":61:1703010301RD49,90NDDTNONREF\r\n:86:109?00STORNO?20SVWZ+Beitrag\r\n")
                                             << 1 << "49.90" << true << "" << "Beitrag" << "" << true;
        QTest::newRow("windows-1252") << mt940(":61:1703010301D9,90NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20SVWZ+Geb\xfchr?32M\xfcller\r\n")
                                      << 1 << "-9.90" << false << QStringLiteral("Müller") << QStringLiteral("Gebühr") << "Windows-1252" << true;
        QTest::newRow("unreadable entry left out") << mt940(":61:17X301D9,90\r\n:86:x\r\n" + lastschrift) << 1 << "-49.90" << false
                                                   << "Haftpflichtkasse" << "Beitrag Maerz" << "unlesbar" << true;
        QTest::newRow("booking day in the next year")
            << mt940(":61:1712300102D5,00NTRFNONREF\r\n:86:x\r\n") << 1 << "-5.00" << false << "" << "x" << "" << true;
        QTest::newRow("broken off") << mt940(lastschrift + lastschrift).left(mt940(lastschrift).size() + 40) << 1 << "-49.90"
                                    << false << "Haftpflichtkasse" << "Beitrag Maerz" << "bricht ab" << false;
    }
    void mt940Statements() { checkParsed(QStringLiteral("MT940")); }

    // CAMT amounts are XML decimals with "." as their point (up to five
    // decimals), MT940 amounts have "," and may end with it; decimals beyond
    // the cent must be 0, or the entry is left out and named.
    void statementAmounts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("amount");   // empty: left out
        QTest::addColumn<QString>("warning");  // part of the warnings; empty: none
        const auto camtAmount = [](const QByteArray& amount) {
            return camt(camtEntry(amount, "DBIT", "A", "<Ustrd>x</Ustrd>"));
        };
        QTest::newRow("CAMT 12.500") << camtAmount("12.500") << "-12.50" << "";
        QTest::newRow("CAMT 12.50000") << camtAmount("12.50000") << "-12.50" << "";
        QTest::newRow("CAMT 1234567.8") << camtAmount("1234567.8") << "-1234567.80" << "";
        QTest::newRow("CAMT 12.") << camtAmount("12.") << "-12.00" << "";
        QTest::newRow("CAMT .5") << camtAmount(".5") << "-0.50" << "";
        QTest::newRow("CAMT 0.010") << camtAmount("0.010") << "-0.01" << "";
        QTest::newRow("CAMT 0.001") << camtAmount("0.001") << "" << "Buchung 1 (Zeile 1) übergangen: Betrag \"0.001\" hat mehr als zwei Nachkommastellen";
        QTest::newRow("CAMT 12.505") << camtAmount("12.505") << "" << "Nachkommastellen";
        QTest::newRow("CAMT exponent") << camtAmount("1.25E2") << "" << "Betrag \"1.25E2\" unlesbar";
        QTest::newRow("CAMT comma") << camtAmount("12,50") << "" << "Betrag \"12,50\" unlesbar";
        QTest::newRow("CAMT negative") << camtAmount("-5.00") << "" << "unlesbar";
        QTest::newRow("CAMT point alone") << camtAmount(".") << "" << "unlesbar";
        const auto mt940Amount = [](const QByteArray& amount) {
            return mt940(":61:1703010301D" + amount + "NDDTNONREF\r\n:86:x\r\n");
        };
        QTest::newRow("MT940 500,") << mt940Amount("500,") << "-500.00" << "";
        QTest::newRow("MT940 0,5") << mt940Amount("0,5") << "-0.50" << "";
        QTest::newRow("MT940 1234,56") << mt940Amount("1234,56") << "-1234.56" << "";
    }
    void statementAmounts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, amount);
        QFETCH(QString, warning);
        const StatementParseResult result = BankStatementReader::parse(file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.countEntries(), amount.isEmpty() ? 0 : 1);
        if (!amount.isEmpty())
            QCOMPARE(result.statements.first().entries.first().amount.getText(2, EuroType::Plain), amount);
        const QString warnings = result.warnings.join(QLatin1Char(' '));
        QVERIFY2(warning.isEmpty() ? warnings.isEmpty() : warnings.contains(warning), qPrintable(warnings));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("not a statement") << QByteArray("hello") << "kein MT940";
        QTest::newRow("xml of another kind") << QByteArray("<a><b/></a>") << "CAMT.053";
        QTest::newRow("xml broken at once") << QByteArray("<Document><BkTo") << "CAMT.053";
        QTest::newRow("over the size cap") << QByteArray(BankStatementReader::kMaxFileBytes + 1, ' ') << "größer";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, file);
        const StatementParseResult result = BankStatementReader::parse(file);
        QVERIFY(!result.ok());
        QFETCH(QString, error);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
    }

    void collectorMergesFilesReversalsAndYears()
    {
        const QByteArray march = mt940(":61:1703010301D49,90NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20SVWZ+Apotheke?32Apotheke am Markt\r\n"
                                       ":61:1703010301D49,90NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20SVWZ+Apotheke?32Apotheke am Markt\r\n"
                                       ":61:1703050305D20,00NTRFNONREF\r\n:86:105?00UEBERWEISUNG?20SVWZ+Spende?32UNICEF\r\n"
                                       ":61:1703060306RD20,00NTRFNONREF\r\n:86:105?00STORNO?20SVWZ+Spende?32UNICEF\r\n"
                                       ":61:1612301230D10,00NTRFNONREF\r\n:86:105?00X?20SVWZ+Spende alt?32UNICEF\r\n"
                                       ":61:1703070307D80,00NTRFNONREF\r\n:86:105?00KARTE?20SVWZ+Einkauf?32REWE\r\n");
        // The same month again in an overlapping file, with one more entry.
        const QByteArray overlap = mt940(":61:1703010301D49,90NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20SVWZ+Apotheke?32Apotheke am Markt\r\n"
                                         ":61:1703200320D15,00NTRFNONREF\r\n:86:105?00X?20SVWZ+Spende?32Rotes Kreuz\r\n");
        BookingCollector collector(AccountIban);
        QStringList log;
        collector.addFile(BankStatementReader::parse(march), QStringLiteral("a.sta"), log);
        collector.addFile(BankStatementReader::parse(overlap), QStringLiteral("b.sta"), log);
        QVERIFY(log.join(QLatin1Char('\n')).contains(QStringLiteral("b.sta: 1 Buchungen standen schon")));
        const QJsonArray bookings = collector.bookings(2017, QStringLiteral("KL-1"), QStringLiteral("KONTOLUPE"), {}, log);
        QStringList seen;
        QSet<QString> ids;
        for (const QJsonValue& value : bookings) {
            const QJsonObject b = value.toObject();
            seen << b.value("amount").toString() + QLatin1Char('/') + b.value("categoryId").toString();
            ids.insert(b.value("id").toString());
        }
        // Both pharmacy entries of one file stay; the reversed donation, the
        // shopping and the 2016 entry do not come.
        QCOMPARE(seen.join(QLatin1Char(' ')), QStringLiteral("-49.90/2090100 -49.90/2090100 -15.00/2060400"));
        QCOMPARE(ids.size(), 3);
        QVERIFY(log.join(QLatin1Char('\n')).contains(QStringLiteral("Storno vom 06.03.2017")));
        // Ids are stable from one reading to the next.
        BookingCollector again(AccountIban);
        again.addFile(BankStatementReader::parse(overlap), QStringLiteral("b.sta"), log);
        again.addFile(BankStatementReader::parse(march), QStringLiteral("a.sta"), log);
        QSet<QString> idsAgain;
        for (const QJsonValue& value : again.bookings(2017, QStringLiteral("KL-1"), QStringLiteral("KONTOLUPE"), {}, log))
            idsAgain.insert(value.toObject().value("id").toString());
        QCOMPARE(idsAgain, ids);
    }

    void bankChecksPinAndSingleUseTans()
    {
        Fixture f;
        KvoPlatformApi::LogCapture capture;
        BankFolder bank(f.bank());
        BankAccountRecord account{QString(), QStringLiteral("Sparkasse"), QStringLiteral("SPMUDE61XXX"), AccountIban,
                                  QString(), QStringLiteral("Erika Mustermann"), QStringLiteral("Girokonto")};
        QStringList tans;
        const QString pin = QStringLiteral("Geheim-7731");
        QCOMPARE(bank.createAccount(account, QStringLiteral("123"), tans).result, BankFolder::Result::InvalidInput);
        QVERIFY(bank.createAccount(account, pin, tans).ok());
        QCOMPARE(tans.size(), BankFolder::kTanCount);
        QCOMPARE(account.number, QStringLiteral("1234567890"));
        BankAccountRecord twice = account;
        QCOMPARE(bank.createAccount(twice, pin, tans).result == BankFolder::Result::AccountExists, true);
        tans.clear();
        BankAccountRecord fresh{QString(), QStringLiteral("Volksbank"), QString(), Iban::fromGermanAccount(QStringLiteral("60090100"), QStringLiteral("555666777")),
                                QString(), QStringLiteral("Erika"), QStringLiteral("Tagesgeld")};
        QVERIFY(bank.createAccount(fresh, pin, tans).ok());

        QCOMPARE(bank.nextTanNumber(fresh.iban), 1);
        QCOMPARE(bank.authorise(fresh.iban, QStringLiteral("falsch-123"), 1, tans.at(0)).result, BankFolder::Result::WrongPin);
        QCOMPARE(bank.authorise(fresh.iban, pin, 1, tans.at(1)).result, BankFolder::Result::WrongTan);
        QCOMPARE(bank.authorise(fresh.iban, pin, 99, tans.at(0)).result, BankFolder::Result::WrongTan);
        QCOMPARE(bank.authorise(QStringLiteral("DE89370400440532013000"), pin, 1, tans.at(0)).result, BankFolder::Result::UnknownAccount);
        QVERIFY(bank.authorise(fresh.iban, pin, 1, tans.at(0)).ok());
        QCOMPARE(bank.authorise(fresh.iban, pin, 1, tans.at(0)).result, BankFolder::Result::TanUsed);
        QCOMPARE(bank.nextTanNumber(fresh.iban), 2);

        // Statements are checked before the bank keeps them.
        QCOMPARE(bank.addStatement(AccountIban, "kaputt").result, BankFolder::Result::StatementRefused);
        QCOMPARE(bank.addStatement(fresh.iban, camt(camtEntry("5.00", "DBIT", "X", "<Ustrd>x</Ustrd>"))).result,
                 BankFolder::Result::StatementRefused);  // names the other account
        QVERIFY(bank.addStatement(AccountIban, camt(camtEntry("5.00", "DBIT", "X", "<Ustrd>x</Ustrd>"))).ok());
        QCOMPARE(bank.statementFiles(account.id).size(), 1);

        // Nothing of PIN or TANs on disk or in the log; folders and files are the user's only.
        const QStringList texts = allFileTexts(f.bank()) << capture.lines().join(QLatin1Char('\n'));
        QVERIFY(!containsToken(texts, pin));
        for (const QString& tan : tans)
            QVERIFY2(!containsToken(texts, tan), qPrintable(tan));
        QDirIterator it(f.bank(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.fileName() == QLatin1String(".lock"))
                continue;
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::WriteOther | QFile::ExeOther;
            QVERIFY2(!(info.permissions() & others), qPrintable(info.filePath()));
        }
    }

    // The core reaches the bank only through the service the program's start
    // installs; without one the bank is never asked.
    void managerTakesTheInstalledService()
    {
        Fixture f;
        QVERIFY(OnlineStoreFolder(f.store(), QStringLiteral("client"))
                    .createAccount(QStringLiteral("anna"), QStringLiteral("pw-anna"))
                    .error.isOk());
        const auto loggedInManager = [&f] {
            vnCloudAccessManager::releaseInstance();
            vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
            manager->setBackend(std::make_unique<FolderCloudStorage>(f.store(), QStringLiteral("client")));
            return manager->login(QStringLiteral("anna"), QStringLiteral("pw-anna")).isOk() ? manager : nullptr;
        };
        QByteArray bytes;

        vnCloudAccessManager* manager = loggedInManager();
        QVERIFY(manager);
        QCOMPARE(manager->lastFinanzenStatus().kontolupeStatus(), int(FinanzenStatus::Unknown));
        QCOMPARE(manager->getBookings(2017, bytes).type(), Error::ServerUnavailable);

        vnCloudAccessManager::setDefaultBankingService(
            [&f] { return std::make_unique<FolderBankingService>(f.service(), f.bank()); });
        manager = loggedInManager();
        QVERIFY(manager);
        QCOMPARE(manager->lastFinanzenStatus().kontolupeStatus(), int(FinanzenStatus::NotRegistered));
        QCOMPARE(manager->getBookings(2017, bytes).type(), Error::NotRegistered);

        vnCloudAccessManager::setDefaultBankingService(nullptr);
        vnCloudAccessManager::releaseInstance();
    }

    void serviceThroughTheManager()
    {
        Fixture f;
        KvoPlatformApi::LogCapture capture;
        const OnlineStoreFolder store(f.store(), QStringLiteral("client"));
        QVERIFY(store.createAccount(QStringLiteral("anna"), QStringLiteral("pw-anna")).error.isOk());
        BankFolder bank(f.bank());
        BankAccountRecord account{QString(), QStringLiteral("Sparkasse"), QString(), AccountIban, QString(),
                                  QStringLiteral("Anna"), QStringLiteral("Girokonto")};
        QStringList tans;
        const QString pin = QStringLiteral("Anna-PIN-4242");
        QVERIFY(bank.createAccount(account, pin, tans).ok());
        QVERIFY(bank.addStatement(AccountIban, mt940(":61:1703010301D49,90NDDTNONREF\r\n:86:105?00X?20SVWZ+Apotheke?32Apotheke\r\n")).ok());

        vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
        manager->setBackend(std::make_unique<FolderCloudStorage>(f.store(), QStringLiteral("client")));
        manager->setBankingBackend(std::make_unique<FolderBankingService>(f.service(), f.bank()));
        QByteArray bytes;
        QCOMPARE(manager->getBookings(2017, bytes).type(), Error::NotLoggedIn);
        QVERIFY(manager->login(QStringLiteral("anna"), QStringLiteral("pw-anna")).isOk());
        QCOMPARE(manager->lastFinanzenStatus().kontolupeStatus(), int(FinanzenStatus::NotRegistered));
        QCOMPARE(manager->getBookings(2017, bytes).type(), Error::NotRegistered);
        QCOMPARE(int(Error::NotRegistered), 10);

        BankingServiceFolder service(f.service(), f.bank());
        const CloudAccount anna{manager->accountId(), manager->accountName()};
        QVERIFY(service.registerAccount(anna).error.isOk());
        BankFolder::Outcome outcome;
        QVERIFY(!service.connectAccount(anna, AccountIban, QStringLiteral("wrong-pin"), 1, tans.at(0), outcome).error.isOk());
        QCOMPARE(outcome.result, BankFolder::Result::WrongPin);
        QVERIFY(service.connectAccount(anna, AccountIban, pin, 1, tans.at(0), outcome).error.isOk());
        QVERIFY(!service.connectAccount(anna, AccountIban, pin, 2, tans.at(1), outcome).error.isOk());  // connected already
        QVERIFY(manager->renewLogin());
        QCOMPARE(manager->lastFinanzenStatus().kontolupeStatus(), int(FinanzenStatus::Usable));

        QSignalSpy progress(manager, &vnCloudAccessManager::loadProgress);
        QVERIFY(manager->getBookings(2017, bytes).isOk());
        QCOMPARE(progress.size(), 1);
        const QJsonObject answer = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(answer.value("accounts").toArray().size(), 1);
        const QJsonObject booking = answer.value("bookings").toArray().first().toObject();
        QCOMPARE(booking.value("categoryId").toString(), QStringLiteral("2090100"));
        QCOMPARE(booking.value("source").toString(), QStringLiteral("KONTOLUPE"));

        // A document travels to a plain file name in the target's folder.
        QTemporaryDir documents;
        const QString receipt = documents.filePath(QStringLiteral("beleg.pdf"));
        QFile out(receipt);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("%PDF-1.4") > 0);
        out.close();
        const CloudResult attached = service.attachDocument(anna, booking.value("id").toString(), receipt);
        QVERIFY(attached.error.isOk());
        QVERIFY(manager->getBookings(2017, bytes).isOk());
        const QJsonArray docs = QJsonDocument::fromJson(bytes).object().value("bookings").toArray().first().toObject().value("documents").toArray();
        QCOMPARE(docs.size(), 1);
        QString written;
        QVERIFY(manager->downloadDocument(docs.first().toObject().value("id").toString(), QStringLiteral("../../x/Beleg.pdf"),
                                          documents.filePath(QStringLiteral("ziel")), &written).isOk());
        QCOMPARE(QFileInfo(written).absolutePath(), QFileInfo(documents.path()).absoluteFilePath());

        // Abort between accounts ends the request with an error.
        BankAccountRecord second{QString(), QStringLiteral("Volksbank"), QString(), Iban::fromGermanAccount(QStringLiteral("60090100"), QStringLiteral("555666777")),
                                 QString(), QStringLiteral("Anna"), QStringLiteral("Tagesgeld")};
        QStringList secondTans;
        QVERIFY(bank.createAccount(second, pin, secondTans).ok());
        QVERIFY(service.connectAccount(anna, second.iban, pin, 1, secondTans.at(0), outcome).error.isOk());
        connect(manager, &vnCloudAccessManager::loadProgress, this, [manager](qint64 done, qint64) {
            if (done == 1)
                manager->abort();
        });
        QCOMPARE(manager->getBookings(2017, bytes).type(), Error::Aborted);
        QVERIFY(bytes.isEmpty());
        disconnect(manager, &vnCloudAccessManager::loadProgress, this, nullptr);

        // The service keeps no credential; nothing of PIN or TAN anywhere.
        QStringList texts = allFileTexts(f.dir.path()) << capture.lines().join(QLatin1Char('\n'));
        QVERIFY(!containsToken(texts, pin));
        for (const QString& tan : tans + secondTans)
            QVERIFY2(!containsToken(texts, tan), qPrintable(tan));
        vnCloudAccessManager::releaseInstance();
    }
};

FENU_TEST_MAIN(BankingTest)
#include "tst_banking.moc"
