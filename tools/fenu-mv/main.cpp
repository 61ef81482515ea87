// fenu-mv: a stand-in client-management program. It keeps a small client
// database (clientdatabase.h) and drives the program in client-management
// mode over the peer link (mvsession.h).
//
//   fenu-mv init                 two clients, client 1 with its 2017 case
//   fenu-mv list                 the clients and their cases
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
#include <QGuiApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

enum ExitStatus { Done = 0, Refused = 1, BadArguments = 2 };

constexpr int caseYear = 2017;

int fail(const QString& text, int status = Refused)
{
    QTextStream(stderr) << "fenu-mv: " << text << '\n';
    return status;
}

// Client 1's case: a single employee, written by the sample-case writer as
// an ordinary case (not a sample case, so that the program saves it).
QByteArray firstCaseDescription(const QString& fileName)
{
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

int init(MvClientDatabase& db)
{
    QString error;
    if (!db.open(&error))
        return fail(error);
    if (!db.clients().isEmpty())
        return fail(QStringLiteral("Die Mandantendatenbank %1 ist bereits angelegt.").arg(db.databasePath()));
    const MvClient first{1, QStringLiteral("10001"), QStringLiteral("Berger, Lena"), db.folder() + QStringLiteral("/10001")};
    const MvClient second{2, QStringLiteral("10002"), QStringLiteral("Hoffmann, Jan"),
                          db.folder() + QStringLiteral("/10002")};
    const QString fileName = QStringLiteral("Berger.tolm%1").arg(caseYear);
    SampleCaseDescription description;
    QStringList written;
    const FormCatalog& catalog = FormCatalog::instance();
    if (!db.addClient(first, &error) || !db.addClient(second, &error)
        || !SampleCaseDescription::parse(QStringLiteral("mandant-1"), firstCaseDescription(fileName), &description,
                                         &error)
        || !SampleCaseWriter(catalog, first.folder, first.folder, first.folder).write(description, &written, &error)
        || !db.addCase(first.number, MvCase{1, caseYear, QString()}, fileName, &error))
        return fail(error);
    QTextStream(stdout) << "Mandantendatenbank " << db.databasePath() << " mit 2 Mandanten angelegt.\n";
    return Done;
}

int list(MvClientDatabase& db)
{
    QString error;
    if (!db.open(&error))
        return fail(error);
    QTextStream out(stdout);
    for (const MvClient& client : db.clients()) {
        const MvCase fall = db.caseOf(client, caseYear);
        out << client.number << '\t' << client.nummer << '\t' << client.name << '\t'
            << (fall.fallNr ? fall.path : QStringLiteral("(kein Fall %1)").arg(caseYear)) << '\n';
    }
    return Done;
}

int session(MvClientDatabase& db, const QString& number, const QString& program, const QProcessEnvironment& environment)
{
    QString error;
    bool ok = false;
    const unsigned clientNumber = number.toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Mandantennummer erwartet"), BadArguments);
    if (!db.open(&error))
        return fail(error);
    const MvClient client = db.client(clientNumber);
    if (client.number == 0)
        return fail(QStringLiteral("Mandant %1 ist nicht angelegt.").arg(clientNumber));
    MvCase fall = db.caseOf(client, caseYear);
    if (fall.fallNr == 0) {
        // A new case: the program saves it under this name.
        fall = MvCase{1, caseYear, client.folder + QStringLiteral("/Fall.tolm%1").arg(caseYear)};
    }

    QTextStream out(stdout);
    QProcess fenu;
    fenu.setProcessEnvironment(environment);
    fenu.setProcessChannelMode(QProcess::ForwardedChannels);
    MvSession::Settings settings;
    settings.socketPath = KvoPlatformApi::PeerLink::PeerSocketFolder::socketPath();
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
    QObject::connect(&fenu, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), qApp, [&out] {
        out << "Das Steuerprogramm ist beendet.\n";
        out.flush();
        QCoreApplication::quit();
    });
    if (!mv.start(client, fall, db.databasePath(), &error)) {
        if (fenu.state() != QProcess::NotRunning) {
            fenu.terminate();
            fenu.waitForFinished();
        }
        return fail(error);
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &mv, [&] {
        char line[256];
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line);
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        for (const QString& command : QString::fromLocal8Bit(line, int(read)).split(QLatin1Char('\n')))
            mv.command(command);
    });
    QCoreApplication::exec();
    // The program finishes its clean-up on its own; its end was told.
    QObject::disconnect(&fenu, nullptr, qApp, nullptr);
    fenu.waitForFinished(30000);
    return Done;
}

} // namespace

int main(int argc, char** argv)
{
    // The case writer needs fonts, which need a GUI application; nothing is
    // shown. The program starts with the environment as it was given.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Die Mandantenverwaltung als Stellvertreter."));
    parser.addHelpOption();
    const QCommandLineOption program(QStringLiteral("program"), QStringLiteral("Das Steuerprogramm."),
                                     QStringLiteral("path"), QStringLiteral(FENU_PROGRAM));
    parser.addOption(program);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("init, list oder session N"));
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), BadArguments);
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return Done;
    }
    const QStringList words = parser.positionalArguments();
    MvClientDatabase db(MvClientDatabase::defaultFolder());
    if (words == QStringList{QStringLiteral("init")})
        return init(db);
    if (words == QStringList{QStringLiteral("list")})
        return list(db);
    if (words.size() == 2 && words.first() == QLatin1String("session"))
        return session(db, words.at(1), parser.value(program), environment);
    return fail(QStringLiteral("falsche Argumente (--help zeigt sie)"), BadArguments);
}
