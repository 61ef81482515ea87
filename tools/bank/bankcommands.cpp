/*
 * Implements the commands of the fenu-bank tool. run() takes the first word as the command;
 * commands with arguments split them into Options and print the usage if they do not fit. The exit
 * code is 0 for success, 1 when the work fails and 2 for wrong arguments. Generated statements
 * pass from YearGenerator through StatementWriter either into the bank or into files, while
 * attach() goes the other way and reads stored statements back to find one booking. demo() uses
 * the same helpers to set up two sample accounts.
 */
#include "bank/bankcommands.h"

#include "bank/statementwriter.h"
#include "bank/yeargenerator.h"
#include "banking/bankfolder.h"
#include "banking/bankingservicefolder.h"
#include "banking/bookingcollector.h"
#include "banking/iban.h"
#include "base/dirs/directories.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

// "--name value" pairs and the remaining words.
struct Options
{
    QHash<QString, QString> named;
    QStringList rest;
    // Turns false only when the last word is an option without its value.
    bool ok = true;

    // The word after an option is taken as its value whatever it looks like. "--iban X a.xml"
    // gives iban=X and rest=[a.xml]; "--out --seed 5" gives out="--seed" and rest=[5].
    explicit Options(const QStringList& arguments)
    {
        for (int i = 0; i < arguments.size(); ++i) {
            const QString& word = arguments.at(i);
            if (word.startsWith(QLatin1String("--"))) {
                if (i + 1 >= arguments.size())
                    ok = false;
                else
                    named.insert(word.mid(2), arguments.at(++i));
            } else {
                rest << word;
            }
        }
    }
    // Gives an empty string for a missing option, so callers who must tell missing from empty ask
    // named.contains().
    QString value(const char* name) const { return named.value(QLatin1String(name)); }
};

QString tanListText(const QStringList& tans)
{
    QStringList lines;
    for (int i = 0; i < tans.size(); ++i)
        lines << QStringLiteral("  TAN %1: %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(tans.at(i));
    return lines.join(QLatin1Char('\n'));
}

// Builds text instead of a number, so leading zeros survive and the length is exactly count. PINs
// and passwords come from here, hence the generator fed by the system's randomness and not a
// seeded one.
QString randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar('0' + int(QRandomGenerator::system()->bounded(10)));
    return digits;
}

// Writes the generated year into the bank (or into a folder, when given).
bool storeYear(Console& console, BankFolder& bank, const QString& iban, int year, bool camt, YearGenerator::Profile profile,
               quint32 seed, const QString& folder)
{
    // The balance with which the next statement opens. Starting from 1000, entries of +200 and -50
    // make the following statement open with 1150.
    EuroType balance = YearGenerator::openingBalance(profile);
    int written = 0;
    for (const BankStatement& statement : YearGenerator::generate(iban, year, profile, seed)) {
        // The writer needs the opening balance, so the entries may be added only after this.
        const QByteArray content = camt ? StatementWriter::camt053(statement, balance) : StatementWriter::mt940(statement, balance);
        for (const StatementEntry& entry : statement.entries)
            balance += entry.amount;
        if (!folder.isEmpty()) {
            // One file per statement, named by its id. QFile does not create folders, so the
            // folder has to exist; an existing file is overwritten.
            QFile out(QDir(folder).filePath(QStringLiteral("%1.%2").arg(statement.statementId, camt ? QStringLiteral("xml") : QStringLiteral("sta"))));
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
                console.print(QStringLiteral("%1 lässt sich nicht schreiben.").arg(out.fileName()));
                return false;
            }
        } else if (const BankFolder::Outcome added = bank.addStatement(iban, content); !added.ok()) {
            // The year is not stored as a whole: a failure stops here, and the statements added
            // before it stay in the bank.
            console.print(added.text);
            return false;
        }
        ++written;
    }
    console.print(QStringLiteral("%1 Kontoauszüge %2 für %3 geschrieben.")
                      .arg(written)
                      .arg(camt ? QStringLiteral("CAMT.053") : QStringLiteral("MT940"))
                      .arg(year));
    return true;
}

} // namespace

QString BankCommands::usage()
{
    return QStringLiteral(
        "fenu-bank: die Bank und der Bankdienst zum Ausprobieren.\n"
        "  create --bank NAME --bic BIC --iban IBAN --holder NAME --name KONTONAME\n"
        "         legt ein Konto an; die PIN wird zweimal verdeckt abgefragt, die TAN-Liste einmal gezeigt\n"
        "  add --iban IBAN DATEI            nimmt einen Kontoauszug (CAMT.053 oder MT940) nach Prüfung auf\n"
        "  generate --iban IBAN --format camt|mt940|csv|qif [--year 2017] [--seed N] [--out ORDNER]\n"
        "         erzeugt ein Jahr Kontoauszüge (ohne --out direkt auf das Konto); csv und qif\n"
        "         als eine Umsatzdatei des Jahres im Ordner (--out nötig)\n"
        "  homefinance [--out ORDNER]       die Daten von FENU Tesmar: eine QIF-Datei je Konto der Bank\n"
        "         (Buchungen 2017) und version.txt, im Ordner FENU_HOMEFINANCE oder <Daten>/homefinance\n"
        "  attach --user BENUTZER --iban IBAN --date JJJJ-MM-TT --amount BETRAG DATEI\n"
        "         hängt beim Bankdienst ein Dokument an die Buchung; das Passwort wird verdeckt abgefragt\n"
        "  list                             zeigt die Konten der Bank\n"
        "  demo                             zwei Konten mit Auszügen 2017 (CAMT.053 und MT940), PINs und TANs\n"
        "  setup [--user BENUTZER]          das Einrichtungsfenster des Bankdienstes\n"
        "Ordner: FENU_BANK (Bank), FENU_ONLINESTORE (Online-Speicher und Bankdienst), FENU_HOME.");
}

int BankCommands::run(const QStringList& arguments)
{
    // value(0) and mid(1) cope with an empty list, so a call without arguments ends at the usage
    // below with 2.
    const QString command = arguments.value(0);
    const QStringList options = arguments.mid(1);
    if (command == QLatin1String("create"))
        return create(options);
    if (command == QLatin1String("add"))
        return add(options);
    if (command == QLatin1String("generate"))
        return generate(options);
    if (command == QLatin1String("attach"))
        return attach(options);
    if (command == QLatin1String("list"))
        return list();
    if (command == QLatin1String("demo"))
        return demo();
    if (command == QLatin1String("homefinance"))
        return homeFinance(options);
    m_console.print(usage());
    return 2;
}

// Returns an empty string when no PIN was agreed on, which create() treats as a stop. An empty
// first entry fails at once, without the second prompt.
QString BankCommands::askNewPin()
{
    const QString pin = m_console.readSecret(QStringLiteral("PIN: "));
    if (pin.isEmpty() || m_console.readSecret(QStringLiteral("PIN wiederholen: ")) != pin) {
        m_console.print(QStringLiteral("Die beiden PINs stimmen nicht überein."));
        return QString();
    }
    return pin;
}

int BankCommands::create(const QStringList& arguments)
{
    const Options options(arguments);
    // Filled by position, so the order must match the record's fields. Options left out become
    // empty strings and go on to createAccount() like that.
    BankAccountRecord account{QString(), options.value("bank"), options.value("bic"), options.value("iban"),
                              options.value("number"), options.value("holder"), options.value("name")};
    if (!options.ok || !options.rest.isEmpty()) {
        m_console.print(usage());
        return 2;
    }
    const QString pin = askNewPin();
    if (pin.isEmpty())
        return 1;
    BankFolder bank;
    QStringList tans;
    const BankFolder::Outcome made = bank.createAccount(account, pin, tans);
    if (!made.ok()) {
        m_console.print(made.text);
        return 1;
    }
    m_console.print(QStringLiteral("Konto %1 angelegt (%2, %3).\nTAN-Liste, nur jetzt sichtbar:\n%4")
                        .arg(Iban::grouped(account.iban), account.bank, account.name, tanListText(tans)));
    return 0;
}

int BankCommands::add(const QStringList& arguments)
{
    const Options options(arguments);
    if (!options.ok || options.rest.size() != 1 || options.value("iban").isEmpty()) {
        m_console.print(usage());
        return 2;
    }
    QFile file(options.rest.first());
    // The size is tested before opening, so a file that is too large is never read into memory. A
    // missing file has size 0 and fails in open().
    if (file.size() > BankStatementReader::kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        m_console.print(QStringLiteral("Die Datei ist nicht lesbar oder zu groß."));
        return 1;
    }
    BankFolder bank;
    const BankFolder::Outcome added = bank.addStatement(options.value("iban"), file.readAll());
    m_console.print(added.ok() ? QStringLiteral("Kontoauszug aufgenommen.") : added.text);
    return added.ok() ? 0 : 1;
}

int BankCommands::generate(const QStringList& arguments)
{
    const Options options(arguments);
    const QString format = options.value("format").toLower();
    // True from the start, so an option left out counts as valid; toInt() and toUInt() turn them
    // false for text that is no number.
    bool yearOk = true;
    bool seedOk = true;
    // contains() is asked rather than testing for an empty value, so an empty --year is an error
    // and does not quietly become 2017.
    const int year = options.named.contains(QStringLiteral("year")) ? options.value("year").toInt(&yearOk) : 2017;
    const quint32 seed = options.named.contains(QStringLiteral("seed")) ? options.value("seed").toUInt(&seedOk) : 2017;
    const bool yearFile = format == QLatin1String("csv") || format == QLatin1String("qif");
    // Years 2000 and 2100 are both allowed. csv and qif need --out because they are written as one
    // file for the whole year and are not put into the bank.
    if (!options.ok || !yearOk || !seedOk || year < 2000 || year > 2100 || options.value("iban").isEmpty()
        || (format != QLatin1String("camt") && format != QLatin1String("mt940") && !yearFile)
        || (yearFile && options.value("out").isEmpty())) {
        m_console.print(usage());
        return 2;
    }
    BankFolder bank;
    const QString iban = Iban::normalized(options.value("iban"));
    // This branch does not look up the account, so a year file can be made for an IBAN the bank
    // does not hold. The name joins IBAN, year and format, ending for example in "_2017.csv".
    if (yearFile) {
        const QVector<BankStatement> statements = YearGenerator::generate(iban, year, YearGenerator::Profile::Salary, seed);
        const QString path = QDir(options.value("out")).filePath(QStringLiteral("%1_%2.%3").arg(iban).arg(year).arg(format));
        return writeFile(path, format == QLatin1String("csv") ? StatementWriter::csv(statements) : StatementWriter::qif(statements))
                   ? 0
                   : 1;
    }
    // The account must exist only when the statements go into the bank; with --out they become
    // files and the lookup is skipped.
    if (options.value("out").isEmpty() && bank.accountByIban(iban).id.isEmpty()) {
        m_console.print(QStringLiteral("Zu dieser IBAN gibt es kein Konto."));
        return 1;
    }
    return storeYear(m_console, bank, iban, year, format == QLatin1String("camt"), YearGenerator::Profile::Salary, seed,
                     options.value("out"))
        ? 0
        : 1;
}

// QSaveFile writes to a temporary file and replaces the target on commit(). The chain of
// conditions reaches commit() only after a complete write, so a failure leaves an existing file as
// it was.
bool BankCommands::writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        m_console.print(QStringLiteral("%1 lässt sich nicht schreiben.").arg(path));
        return false;
    }
    m_console.print(QStringLiteral("%1 geschrieben.").arg(path));
    return true;
}

int BankCommands::homeFinance(const QStringList& arguments)
{
    const Options options(arguments);
    if (!options.ok) {
        m_console.print(usage());
        return 2;
    }
    const QString folder = options.value("out").isEmpty() ? KvoPlatformApi::Directories::homeFinanceDir() : options.value("out");
    BankFolder::Outcome outcome;
    // An empty list can mean a failed read or a bank without accounts; outcome tells them apart
    // for the message below.
    const QVector<BankAccountRecord> accounts = BankFolder().accounts(&outcome);
    if (!outcome.ok() || accounts.isEmpty()) {
        m_console.print(outcome.ok() ? QStringLiteral("Die Bank hat keine Konten; zuerst \"fenu-bank demo\".") : outcome.text);
        return 1;
    }
    if (!QDir().mkpath(folder) || !writeFile(QDir(folder).filePath(QStringLiteral("version.txt")), "4\n"))
        return 1;
    for (const BankAccountRecord& account : accounts) {
        // A slash in a bank or account name would be read as a folder, so it becomes a dash, and
        // simplified() reduces runs of blanks to one. The first demo account gives "Sparkasse
        // Musterstadt Girokonto".
        const QString name = QStringLiteral("%1 %2").arg(account.bank, account.name).simplified().replace(QLatin1Char('/'), QLatin1Char('-'));
        // Year, profile and seed are those generate() uses when none are given, so the content
        // matches its qif output for the same IBAN.
        if (!writeFile(QDir(folder).filePath(name + QStringLiteral(".qif")),
                       StatementWriter::qif(YearGenerator::generate(account.iban, 2017, YearGenerator::Profile::Salary, 2017))))
            return 1;
    }
    return 0;
}

int BankCommands::attach(const QStringList& arguments)
{
    const Options options(arguments);
    const QDate date = QDate::fromString(options.value("date"), Qt::ISODate);
    bool amountOk = false;
    const EuroType amount = EuroType::fromText(options.value("amount"), &amountOk);
    if (!options.ok || options.rest.size() != 1 || options.value("user").isEmpty() || !date.isValid() || !amountOk) {
        m_console.print(usage());
        return 2;
    }
    const OnlineStoreFolder store(FolderCloudStorage::defaultRoot(), FolderCloudStorage::defaultClientId());
    // The password is asked only after the arguments have passed. The account from this login is
    // handed to attachDocument() at the end.
    const CloudResult login = store.login(options.value("user"), m_console.readSecret(QStringLiteral("Passwort: ")));
    if (!login.error.isOk()) {
        m_console.print(login.error.text());
        return 1;
    }
    const BankingServiceFolder service(BankingServiceFolder::defaultRoot(), BankFolder::defaultRoot());
    const BankAccountRecord account = service.bank().accountByIban(options.value("iban"));
    if (account.id.isEmpty()) {
        m_console.print(QStringLiteral("Zu dieser IBAN gibt es kein Konto."));
        return 1;
    }
    BookingCollector collector(account.iban);
    QStringList log;
    // The statements of the account go into one collector, so the booking may lie in any of them.
    // A file that cannot be opened is skipped, and its bookings are then not found.
    for (const QString& path : service.bank().statementFiles(account.id)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            collector.addFile(BankStatementReader::parse(file.readAll()), path, log);
    }
    QStringList ids;
    for (const BookingCollector::Entry& entry : collector.entries(log)) {
        if (entry.entry.bookingDate == date && entry.entry.amount == amount)
            ids << entry.id;
    }
    // Date and amount need not be unique: two payments of the same sum on one day give two ids.
    // Nothing is attached unless exactly one booking matches.
    if (ids.size() != 1) {
        m_console.print(ids.isEmpty() ? QStringLiteral("Keine Buchung mit diesem Datum und Betrag.")
                                      : QStringLiteral("Mehrere Buchungen mit diesem Datum und Betrag."));
        return 1;
    }
    const CloudResult attached = service.attachDocument(login.account, ids.first(), options.rest.first());
    m_console.print(attached.error.isOk() ? QStringLiteral("Dokument angehängt.") : attached.error.text());
    return attached.error.isOk() ? 0 : 1;
}

// A bank without accounts prints nothing and still returns 0, unlike homeFinance(), which reports
// it as a failure.
int BankCommands::list()
{
    BankFolder::Outcome outcome;
    const QVector<BankAccountRecord> accounts = BankFolder().accounts(&outcome);
    if (!outcome.ok()) {
        m_console.print(outcome.text);
        return 1;
    }
    for (const BankAccountRecord& account : accounts)
        m_console.print(QStringLiteral("%1  %2  %3  %4").arg(Iban::grouped(account.iban), account.bank, account.name, account.holder));
    return 0;
}

int BankCommands::demo()
{
    // One row of the table below. camt chooses the format, so the first account is filled with
    // CAMT.053 and the second with MT940.
    struct DemoAccount
    {
        BankAccountRecord record;
        bool camt;
        YearGenerator::Profile profile;
        quint32 seed;
    };
    const DemoAccount demos[] = {
        {{QString(), QStringLiteral("Sparkasse Musterstadt"), QStringLiteral("SPMUDE61XXX"),
          Iban::fromGermanAccount(QStringLiteral("60050101"), QStringLiteral("1234567890")), QString(),
          QStringLiteral("Erika Mustermann"), QStringLiteral("Girokonto")},
         true, YearGenerator::Profile::Salary, 2017},
        {{QString(), QStringLiteral("Volksbank Beispielhausen"), QStringLiteral("GENODEF1VBB"),
          Iban::fromGermanAccount(QStringLiteral("60090100"), QStringLiteral("555666777")), QString(),
          QStringLiteral("Erika Mustermann"), QStringLiteral("Tagesgeldkonto")},
         false, YearGenerator::Profile::Savings, 4711},
    };
    BankFolder bank;
    int failures = 0;
    for (DemoAccount demo : demos) {
        const QString pin = randomDigits(5);
        QStringList tans;
        const BankFolder::Outcome made = bank.createAccount(demo.record, pin, tans);
        if (!made.ok()) {
            m_console.print(QStringLiteral("%1: %2").arg(Iban::grouped(demo.record.iban), made.text));
            // One account failing does not end the demo; it only makes the exit code 1.
            ++failures;
            continue;
        }
        // Printed before the statements are stored, so PIN and TANs are shown even if storeYear()
        // fails.
        m_console.print(QStringLiteral("\n%1, %2 bei der %3\nIBAN %4\nPIN %5\nTAN-Liste:\n%6")
                            .arg(demo.record.name, demo.record.holder, demo.record.bank, Iban::grouped(demo.record.iban), pin,
                                 tanListText(tans)));
        if (!storeYear(m_console, bank, demo.record.iban, 2017, demo.camt, demo.profile, demo.seed, QString()))
            ++failures;
    }

    // A storage account to log in with, unless there is one named "demo".
    const OnlineStoreFolder store(FolderCloudStorage::defaultRoot(), FolderCloudStorage::defaultClientId());
    const QString password = randomDigits(8);
    const CloudResult account = store.createAccount(QStringLiteral("demo"), password);
    // The password is shown only on success, since it would not fit an account that already
    // exists. A failure here is printed but not counted, so it leaves the exit code alone.
    if (account.error.isOk())
        m_console.print(QStringLiteral("\nOnline-Speicher: Benutzer demo, Passwort %1").arg(password));
    else
        m_console.print(QStringLiteral("\nOnline-Speicher: %1 (Benutzer demo)").arg(account.error.text()));
    m_console.print(QStringLiteral("\nBank: %1\nOnline-Speicher: %2").arg(bank.root(), FolderCloudStorage::defaultRoot()));
    return failures == 0 ? 0 : 1;
}
