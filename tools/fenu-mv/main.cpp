// fenu-mv: a stand-in client-management program. It keeps a small client
// database (clientdatabase.h) and drives the program in client-management
// mode over the peer link (mvsession.h).
//
//   fenu-mv init                 two clients, client 1 with its 2017 case
//   fenu-mv list                 the clients and their cases
//   fenu-mv show N               client N's master and processing data
//   fenu-mv set N COLUMN VALUE   changes one column of client N's PersData
//                                row or of its case's FallAngaben row
//   fenu-mv session N [--program PATH]
//                                works on client N: starts the program,
//                                then reads "front", "status" and "quit"
//                                from its standard input
//
// Exit status: 0 done, 1 refused or failed, 2 bad arguments.
#include "clientdatabase.h"
#include "mvsession.h"

#include "interview/formcatalog.h"
#include "peerlink/peersocketfolder.h"
#include "samplecases/samplecasewriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// main returns these values directly as the exit status, and fail takes one as its second
// argument, so the numbers are part of what calling scripts see.
enum ExitStatus { Done = 0, Refused = 1, BadArguments = 2 };

// The one year this program works with: init writes the case for it, and list, set and session
// look cases up by it. It also ends the case file names, as in "Berger.tolm2017".
constexpr int caseYear = 2017;

// Returns the status it was given, so that a caller can report and leave in one statement. The
// text goes to standard error and keeps standard output for results.
int fail(const QString& text, int status = Refused)
{
    QTextStream(stderr) << "fenu-mv: " << text << '\n';
    return status;
}

// Client 1's case: a single employee, written by the sample-case writer as
// an ordinary case (not a sample case, so that the program saves it).
QByteArray firstCaseDescription(const QString& fileName)
{
    // The first arg fills %1 with the file name, the second %2 with the year. The text goes out as
    // UTF-8, since the street name has a letter outside ASCII.
    return QStringLiteral("[case]\nfile = %1\nfolder = home\nmode = 0x1\nyear = %2\n"
                          "[properties]\nMusterfall = I:0\nFallName = S:Lena Berger\n"
                          "[values]\n"
                          "Aa_[M]\\Aa0001_\\aa1_Anrede = Frau\n"
                          "Aa_[M]\\Aa0001_\\aa1_Vorname = Lena\n"
                          "Aa_[M]\\Aa0001_\\aa1_Name = Berger\n"
                          "Aa_[M]\\Aa0001_\\aa1_Geburtsdatum = 1990-03-14\n"
                          "Aa_[M]\\Aa0001_\\aa1_Strasse = Lindenstraße\n"
                          "Aa_[M]\\Aa0001_\\aa1_Hausnummer = 12\n"
                          "Aa_[M]\\Aa0001_\\aa1_Postleitzahl = 30159\n"
                          "Aa_[M]\\Aa0001_\\aa1_Wohnort = Hannover\n")
        .arg(fileName)
        .arg(caseYear)
        .toUtf8();
}

// The master data as the office keeps them: client 1 differs from its case
// in the occupation, the state, the marital status and the bank account.
QMap<QString, QString> firstClientData()
{
    // The keys are PersData column names. The date of birth is written 14.03.1990 here, while the
    // case description has the same day as 1990-03-14. The house number is given twice, alone and
    // joined with its suffix, which is empty for this client, so both are "12".
    return {{QStringLiteral("aa1_Mandantennummer"), QStringLiteral("10001")},
            {QStringLiteral("Anrede"), QStringLiteral("Frau")},
            {QStringLiteral("VornameMG"), QStringLiteral("Lena")},
            {QStringLiteral("NameMG"), QStringLiteral("Berger")},
            {QStringLiteral("Geburtsdatum"), QStringLiteral("14.03.1990")},
            {QStringLiteral("Beruf"), QStringLiteral("Architektin")},
            {QStringLiteral("mv1_NurStrasse"), QStringLiteral("Lindenstraße")},
            {QStringLiteral("mv1_Hausnummer"), QStringLiteral("12")},
            {QStringLiteral("mv1_HausnummerUndZusatz"), QStringLiteral("12")},
            {QStringLiteral("PLZ"), QStringLiteral("30159")},
            {QStringLiteral("Ort"), QStringLiteral("Hannover")},
            {QStringLiteral("Bundesland"), QStringLiteral("Niedersachsen")},
            {QStringLiteral("Familienstand"), QStringLiteral("ledig")},
            {QStringLiteral("IBAN"), QStringLiteral("DE02 1203 0000 0000 2020 51")},
            {QStringLiteral("Bank"), QStringLiteral("Sparkasse Hannover")},
            {QStringLiteral("mv1_kontaktuebernahme"), QStringLiteral("1")},
            {QStringLiteral("mv2_kontaktuebernahme"), QStringLiteral("0")}};
}

// Client 2 has a house number with a suffix: "3" and "b" are given apart and joined as "3b". It
// has no entries for birth date, occupation, marital status or bank, and init writes no case for
// it, so a session with it starts a new case.
QMap<QString, QString> secondClientData()
{
    return {{QStringLiteral("aa1_Mandantennummer"), QStringLiteral("10002")},
            {QStringLiteral("Anrede"), QStringLiteral("Herr")},
            {QStringLiteral("VornameMG"), QStringLiteral("Jan")},
            {QStringLiteral("NameMG"), QStringLiteral("Hoffmann")},
            {QStringLiteral("mv1_NurStrasse"), QStringLiteral("Am Markt")},
            {QStringLiteral("mv1_Hausnummer"), QStringLiteral("3")},
            {QStringLiteral("mv1_Hausnummerzusatz"), QStringLiteral("b")},
            {QStringLiteral("mv1_HausnummerUndZusatz"), QStringLiteral("3b")},
            {QStringLiteral("PLZ"), QStringLiteral("70173")},
            {QStringLiteral("Ort"), QStringLiteral("Stuttgart")},
            {QStringLiteral("Bundesland"), QStringLiteral("Baden-Württemberg")},
            {QStringLiteral("mv1_kontaktuebernahme"), QStringLiteral("1")},
            {QStringLiteral("mv2_kontaktuebernahme"), QStringLiteral("1")}};
}

// Fills an empty database with both clients. It works only once per folder, because any client
// already present makes it refuse.
int init(MvClientDatabase& db)
{
    QString error;
    if (!db.open(&error))
        return fail(error);
    // Checked before anything is written, so an existing set of clients and their changed data
    // stay as they are.
    if (!db.clients().isEmpty())
        return fail(QStringLiteral("Die Mandantendatenbank %1 ist bereits angelegt.").arg(db.databasePath()));
    // The folder is named after the office's number, not the key: client 1 lives in "10001" below
    // the database folder.
    const MvClient first{1, QStringLiteral("10001"), QStringLiteral("Berger, Lena"), db.folder() + QStringLiteral("/10001")};
    const MvClient second{2, QStringLiteral("10002"), QStringLiteral("Hoffmann, Jan"),
                          db.folder() + QStringLiteral("/10002")};
    const QString fileName = QStringLiteral("Berger.tolm%1").arg(caseYear);
    SampleCaseDescription description;
    QStringList written;
    const FormCatalog& catalog = FormCatalog::instance();
    // The steps run from left to right and the first failure stops the rest, with its reason in
    // error. The order matters: parse fills the description that write then uses, and the case is
    // entered only after its file was written. addCase gets the file name separately, so the path
    // in MvCase stays empty. Client 2 gets an empty FallAngaben row for case 1 although it has no
    // case; set falls back to that same number.
    if (!db.addClient(first, &error) || !db.addClient(second, &error)
        || !SampleCaseDescription::parse(QStringLiteral("mandant-1"), firstCaseDescription(fileName), &description,
                                         &error)
        || !SampleCaseWriter(catalog, first.folder, first.folder, first.folder).write(description, &written, &error)
        || !db.addCase(first.number, MvCase{1, caseYear, QString()}, fileName, &error)
        || !db.setPersData(first.number, firstClientData(), &error)
        || !db.setPersData(second.number, secondClientData(), &error)
        || !db.addFallAngaben(first.number, 1,
                              {{QStringLiteral("DatumUnterlagen"), QStringLiteral("2018-02-01")},
                               {QStringLiteral("DatumFrist"), QStringLiteral("2018-05-31")},
                               {QStringLiteral("BearbeiterkuerzelErstellt"), QStringLiteral("LB")}},
                              &error)
        || !db.addFallAngaben(second.number, 1, {}, &error))
        return fail(error);
    QTextStream(stdout) << "Mandantendatenbank " << db.databasePath() << " mit 2 Mandanten angelegt.\n";
    return Done;
}

// Prints one line per client with tabs between the fields: key, office number, name, case path.
int list(MvClientDatabase& db)
{
    QString error;
    if (!db.open(&error))
        return fail(error);
    QTextStream out(stdout);
    for (const MvClient& client : db.clients()) {
        // A fallNr of 0 means no case for the year; the line then ends in "(kein Fall 2017)"
        // instead of a path.
        const MvCase fall = db.caseOf(client, caseYear);
        out << client.number << '\t' << client.nummer << '\t' << client.name << '\t'
            << (fall.fallNr ? fall.path : QStringLiteral("(kein Fall %1)").arg(caseYear)) << '\n';
    }
    return Done;
}

// The client of a number argument; number 0 with the exit status set.
MvClient clientOf(MvClientDatabase& db, const QString& number, int* status)
{
    // The number is parsed before the database is opened, so a mistyped argument does not create
    // the folder and tables that open makes when missing.
    QString error;
    bool ok = false;
    // Takes decimal digits only: "abc", "-1" or an empty word leave ok false and lead to exit
    // status 2, whereas a well-formed number without a client leads to 1.
    const unsigned clientNumber = number.toUInt(&ok);
    if (!ok) {
        *status = fail(QStringLiteral("Mandantennummer erwartet"), BadArguments);
        return MvClient();
    }
    if (!db.open(&error)) {
        *status = fail(error);
        return MvClient();
    }
    // On success status is not touched, so callers set it to Done beforehand and test the returned
    // client's number, not the status.
    const MvClient client = db.client(clientNumber);
    if (client.number == 0)
        *status = fail(QStringLiteral("Mandant %1 ist nicht angelegt.").arg(clientNumber));
    return client;
}

int show(MvClientDatabase& db, const QString& number)
{
    int status = Done;
    const MvClient client = clientOf(db, number, &status);
    // clientOf has already printed the reason, so only its status is passed on.
    if (client.number == 0)
        return status;
    QTextStream out(stdout);
    for (const QString& line : db.show(client.number))
        out << line << '\n';
    return Done;
}

// The column may belong to the master data or to the processing data; setColumn finds out which,
// and therefore needs a case number as well as the client.
int set(MvClientDatabase& db, const QString& number, const QString& column, const QString& value)
{
    int status = Done;
    const MvClient client = clientOf(db, number, &status);
    if (client.number == 0)
        return status;
    QString error;
    const MvCase fall = db.caseOf(client, caseYear);
    // Without a case for the year the number 1 is used, the one under which init stored client 2's
    // processing data.
    if (!db.setColumn(client.number, fall.fallNr ? fall.fallNr : 1, column, value, &error))
        return fail(error);
    QTextStream(stdout) << QStringLiteral("Mandant %1: %2 geändert.\n").arg(client.number).arg(column);
    return Done;
}

// Runs one session from start to end: it prepares the process and the link, lets MvSession sign
// on, then stays in the event loop, where notices and typed commands take turns on one thread,
// until the program ends.
int session(MvClientDatabase& db, const QString& number, const QString& program, const QProcessEnvironment& environment)
{
    int status = Done;
    const MvClient client = clientOf(db, number, &status);
    if (client.number == 0)
        return status;
    QString error;
    MvCase fall = db.caseOf(client, caseYear);
    // Client 2, for example, gets case 1 with "Fall.tolm2017" in its folder. While no such file
    // exists, MvSession::start leaves out code 102 and names the path only with code 103.
    if (fall.fallNr == 0) {
        // A new case: the program saves it under this name.
        fall = MvCase{1, caseYear, client.folder + QStringLiteral("/Fall.tolm%1").arg(caseYear)};
    }

    // Declared before mv and the handlers that refer to it, so it is destroyed after them; mv
    // keeps only a reference.
    QTextStream out(stdout);
    QProcess fenu;
    // This copy was taken before main set the offscreen platform. With the current environment the
    // program would inherit that setting and show no window.
    fenu.setProcessEnvironment(environment);
    // The program's output and errors appear on this terminal. Its standard input is not
    // forwarded, so typed lines reach this program alone.
    fenu.setProcessChannelMode(QProcess::ForwardedChannels);
    MvSession::Settings settings;
    settings.socketPath = KvoPlatformApi::PeerLink::PeerSocketFolder::socketPath();
    // Called from within mv.start, while the captured locals still exist. It waits only until the
    // process runs; the link opens later, and MvSession polls for it.
    settings.startProgram = [&](QString* why) {
        // An argument list, never a shell.
        fenu.start(program, {QStringLiteral("-mv=1")});
        if (!fenu.waitForStarted()) {
            *why = QStringLiteral("Das Steuerprogramm startet nicht: %1").arg(fenu.errorString());
            return false;
        }
        return true;
    };
    MvSession mv(settings, out);
    QObject::connect(&mv, &MvSession::finished, qApp, &QCoreApplication::quit);
    // A second way out of the event loop, for a program that ends without its end notice. The
    // receiver is qApp, which the disconnect below relies on to find this connection.
    QObject::connect(&fenu, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), qApp, [&out] {
        out << "Das Steuerprogramm ist beendet.\n";
        out.flush();
        QCoreApplication::quit();
    });
    if (!mv.start(client, fall, db.databasePath(), &error)) {
        // start can fail before or after the process was launched. If another program already
        // serves the socket, fenu was never started, its state is NotRunning, and that other
        // program is left alone.
        if (fenu.state() != QProcess::NotRunning) {
            fenu.terminate();
            fenu.waitForFinished();
        }
        return fail(error);
    }
    // Watches standard input from the event loop, so waiting for a command does not hold up
    // notices from the program.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &mv, [&] {
        char line[256];
        // Reads the descriptor directly, because a buffering stream could hold lines back after
        // the notifier has fired. One call returns what is there, at most 256 bytes.
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line);
        // At the end of input the descriptor stays readable and the notifier would fire without
        // pause, so it is switched off. The session itself goes on until the program ends.
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        // One read may bring several lines: "front\nstatus\n" splits into "front", "status" and an
        // empty string, which command ignores.
        for (const QString& command : QString::fromLocal8Bit(line, int(read)).split(QLatin1Char('\n')))
            mv.command(command);
    });
    QCoreApplication::exec();
    // The program finishes its clean-up on its own; its end was told.
    QObject::disconnect(&fenu, nullptr, qApp, nullptr);
    // Without the disconnect above, the end of the process during this wait would print the
    // closing line here as well. The wait lasts at most 30 seconds; after that the QProcess
    // destructor kills a process that still runs.
    fenu.waitForFinished(30000);
    return Done;
}

} // namespace

int main(int argc, char** argv)
{
    // The case writer needs fonts, which need a GUI application; nothing is
    // shown. The program starts with the environment as it was given.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Has to come before QGuiApplication is constructed, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Set before any folder is looked up, since Qt puts the application name into its
    // per-application data paths.
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Die Mandantenverwaltung als Stellvertreter."));
    parser.addHelpOption();
    // Installed, fenu lies beside this program; in the build folder elsewhere.
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fenu"));
    // Without --program, parser.value returns the default: the fenu beside this program if it can
    // be executed, else the path compiled in as FENU_PROGRAM.
    const QCommandLineOption program(QStringLiteral("program"), QStringLiteral("Das Steuerprogramm."),
                                     QStringLiteral("path"),
                                     QFileInfo(installed).isExecutable() ? installed : QStringLiteral(FENU_PROGRAM));
    parser.addOption(program);
    // This only feeds the help text. The parser does not check positional words, so the
    // comparisons below do.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("init, list, show N, set N SPALTE WERT oder session N"));
    // parse, unlike process, neither exits nor prints by itself. Errors can thus end with status 2
    // and this program's prefix, but help has to be handled by hand.
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), BadArguments);
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return Done;
    }
    const QStringList words = parser.positionalArguments();
    MvClientDatabase db(MvClientDatabase::defaultFolder());
    // The whole list is compared, so "init" with an extra word matches nothing and ends as a bad
    // argument.
    if (words == QStringList{QStringLiteral("init")})
        return init(db);
    if (words == QStringList{QStringLiteral("list")})
        return list(db);
    if (words.size() == 2 && words.first() == QLatin1String("show"))
        return show(db, words.at(1));
    // The value must be a single word to reach here: set 1 Beruf "Freie Architektin" has four
    // words, without the quotes five, and is refused.
    if (words.size() == 4 && words.first() == QLatin1String("set"))
        return set(db, words.at(1), words.at(2), words.at(3));
    if (words.size() == 2 && words.first() == QLatin1String("session"))
        return session(db, words.at(1), parser.value(program), environment);
    return fail(QStringLiteral("falsche Argumente (--help zeigt sie)"), BadArguments);
}
