/*
 * Runs the bank tool's parts against each other instead of against stored samples. One test
 * generates a year of statements, writes each month as CAMT.053 or MT940 and parses the bytes
 * back. The other drives the command line through a scripted console, then feeds the password, PIN
 * and TAN it printed into a set-up session. That second test is one long sequence: each step
 * relies on the accounts, registration and used TANs left by the steps before it.
 */
#include "fenutest.h"
#include "scriptedconsole.h"

#include "bank/bankcommands.h"
#include "bank/setupsession.h"
#include "bank/statementwriter.h"
#include "bank/yeargenerator.h"
#include "banking/bankfolder.h"
#include "banking/iban.h"

#include <QTemporaryDir>

namespace {

const QString Iban1 = QStringLiteral("DE03600501011234567890");

} // namespace

class BankToolTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenYearsReadBackUnchanged_data()
    {
        QTest::addColumn<bool>("camt");
        QTest::addColumn<int>("profile");
        QTest::newRow("CAMT.053, salary account") << true << int(YearGenerator::Profile::Salary);
        QTest::newRow("MT940, salary account") << false << int(YearGenerator::Profile::Salary);
        QTest::newRow("MT940, second account") << false << int(YearGenerator::Profile::Savings);
    }
    // Generated entries serve as the expected values, so writer and parser have to agree on every
    // field that the entry comparison covers.
    void writtenYearsReadBackUnchanged()
    {
        QFETCH(bool, camt);
        QFETCH(int, profile);
        const auto kind = YearGenerator::Profile(profile);
        const QVector<BankStatement> year = YearGenerator::generate(Iban1, 2017, kind, 7);
        QCOMPARE(year.size(), 12);
        // A second call with the same arguments has to repeat the first month's entries, which
        // keeps a failing row reproducible.
        QCOMPARE(YearGenerator::generate(Iban1, 2017, kind, 7).first().entries, year.first().entries);
        for (const BankStatement& statement : year) {
            const QByteArray file = camt ? StatementWriter::camt053(statement, YearGenerator::openingBalance(kind))
                                         : StatementWriter::mt940(statement, YearGenerator::openingBalance(kind));
            const StatementParseResult read = BankStatementReader::parse(file);
            // A warning fails the row just as an error does, and the message shows both texts.
            QVERIFY2(read.ok() && read.complete && read.warnings.isEmpty(), qPrintable(read.error + read.warnings.join(' ')));
            QCOMPARE(read.statements.size(), 1);
            // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past the
            // end of the parsed entries.
            QCOMPARE(read.statements.first().entries.size(), statement.entries.size());
            for (int i = 0; i < statement.entries.size(); ++i) {
                StatementEntry expected = statement.entries.at(i);
                const StatementEntry& got = read.statements.first().entries.at(i);
                QCOMPARE(got, expected);
            }
        }
    }

    void commandsAndSetUp()
    {
        QTemporaryDir dir;
        // Both variables are set before the commands, BankFolder and SetupSession are constructed,
        // since none of these is handed a path here.
        qputenv("FENU_BANK", dir.filePath(QStringLiteral("bank")).toUtf8());
        qputenv("FENU_ONLINESTORE", dir.filePath(QStringLiteral("store")).toUtf8());
        ScriptedConsole console;
        BankCommands commands(console);
        const QStringList create{"create", "--bank", "Sparkasse", "--bic", "SPMUDE61XXX", "--iban", Iban1, "--holder", "Erika",
                                 "--name", "Girokonto"};
        console.secrets = QStringList{"Pin-12345", "Pin-54321"};
        QCOMPARE(commands.run(create), 1);  // typed differently
        console.secrets = QStringList{"Pin-12345", "Pin-12345"};
        QCOMPARE(commands.run(create), 0);
        QVERIFY(console.printed.last().contains(QStringLiteral("TAN 20: ")));
        QCOMPARE(commands.run({"generate", "--iban", Iban1, "--format", "camt"}), 0);
        QCOMPARE(BankFolder().statementFiles(BankFolder().accountByIban(Iban1).id).size(), 12);
        // Exit code 2 stands for a command line that cannot be used, such as an unknown format or
        // command; 1 is a known command that failed.
        QCOMPARE(commands.run({"generate", "--iban", Iban1, "--format", "pdf"}), 2);
        QCOMPARE(commands.run({"frobnicate"}), 2);

        // Clearing drops the output of "create", so the searches below see only what "demo"
        // printed.
        console.printed.clear();
        QCOMPARE(commands.run({"demo"}), 1);  // the first demo account's IBAN is taken already
        const QString all = console.printed.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("MT940 für 2017")));
        QVERIFY(all.contains(QStringLiteral("Benutzer demo, Passwort")));
        // Takes what follows the first "Passwort " up to the line end: "Passwort abc" and a
        // newline give "abc".
        const QString password = all.section(QStringLiteral("Passwort "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();

        // The set-up window's work: log-in registers, then connect with PIN and TAN.
        const QString tans = console.printed.filter(QStringLiteral("Tagesgeldkonto")).value(0);
        const QString pin = tans.section(QStringLiteral("PIN "), 1).section(QLatin1Char('\n'), 0, 0);
        const QString tan1 = tans.section(QStringLiteral("TAN 01: "), 1).section(QLatin1Char('\n'), 0, 0);
        const QString iban2 = Iban::fromGermanAccount(QStringLiteral("60090100"), QStringLiteral("555666777"));
        SetupSession session;
        QVERIFY(!session.login(QStringLiteral("demo"), QStringLiteral("falsch")).isEmpty());
        QCOMPARE(session.login(QStringLiteral("demo"), password), QString());
        QVERIFY(session.registeredNow());
        QString reason;
        QCOMPARE(session.tanNumberFor(iban2, &reason), 1);
        // 0 means that there is no TAN to ask for, and the reason is then filled in.
        QCOMPARE(session.tanNumberFor(QStringLiteral("DE00123"), &reason), 0);
        QVERIFY(!reason.isEmpty());
        // The wrong PIN comes with the right TAN, and the next call succeeds with that same TAN,
        // so a failed PIN must not use it up.
        QVERIFY(!session.connectAccount(iban2, QStringLiteral("00000"), 1, tan1).isEmpty());
        QCOMPARE(session.connectAccount(iban2, pin, 1, tan1), QString());
        QCOMPARE(session.connections().size(), 1);
        // Here the account is still connected and the TAN is spent; removing the connection
        // afterwards leaves the TAN as the only one of these two grounds.
        QVERIFY(!session.connectAccount(iban2, pin, 1, tan1).isEmpty());
        QCOMPARE(session.removeConnection(session.connections().first().id), QString());
        QVERIFY(!session.connectAccount(iban2, pin, 1, tan1).isEmpty());  // that TAN is used up
        QCOMPARE(session.login(QStringLiteral("demo"), password), QString());
        QVERIFY(!session.registeredNow());
        // The variables belong to the process and would otherwise outlive the temporary directory
        // they point into.
        qunsetenv("FENU_BANK");
        qunsetenv("FENU_ONLINESTORE");
    }
};

FENU_TEST_MAIN(BankToolTest)
#include "tst_banktool.moc"
