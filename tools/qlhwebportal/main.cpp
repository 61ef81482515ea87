// QLHWebPortal: the stand-in of the association's portal component.
//
//   QLHWebPortal -a ACTION -b LOGIN -p - -i REQUEST -o ANSWER [-l LOG] [-n]
//                                    one exchange (portalexchange.h)
//   QLHWebPortal login add NR        an advice centre's login; the password
//                                    is the first line of standard input
//   QLHWebPortal member add NR KEY=VALUE...
//                                    a member of centre NR; prints its number
//   QLHWebPortal member list [NR]    the members (of centre NR)
//   QLHWebPortal member set MGNR KEY VALUE
//
// The store is the folder of FENU_QLHPORTAL, else "qlhportal" in the data
// folder. Exit status: 0 done, 1 refused or failed, 2 bad arguments; an
// exchange ends with 0 whatever it answered.
#include "portalexchange.h"
#include "portalstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

namespace {

enum ExitStatus { Done = 0, Refused = 1, BadArguments = 2 };

int fail(const QString& text, int status = Refused)
{
    QTextStream(stderr) << "QLHWebPortal: " << text << '\n';
    return status;
}

int usage()
{
    return fail(QStringLiteral("Aufruf: QLHWebPortal -a AKTION -b BST-NR -p - -i ANFRAGE -o ANTWORT [-l LOG] [-n]\n"
                               "        QLHWebPortal login add BST-NR   (Passwort über die Standardeingabe)\n"
                               "        QLHWebPortal member add BST-NR SCHLÜSSEL=WERT...\n"
                               "        QLHWebPortal member list [BST-NR]\n"
                               "        QLHWebPortal member set MGNR SCHLÜSSEL WERT"),
                BadArguments);
}

int exchange(const QStringList& arguments)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("die Standardeingabe ist nicht lesbar"));
    ExchangeArguments parsed;
    QString error;
    if (!parseExchangeArguments(arguments, &input, &parsed, &error))
        return fail(error, BadArguments);
    return runExchange(parsed, PortalFaults::fromText(qEnvironmentVariable("FENU_QLHPORTAL_FAULT")));
}

// The first line of standard input; typed at a terminal it is not echoed.
QString readPassword(QFile& input)
{
    termios before{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios hidden = before;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const QString password = QString::fromUtf8(input.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        QTextStream(stderr) << '\n';
    }
    return password;
}

int addLogin(PortalStore& store, const QString& centre)
{
    QTextStream(stderr) << QStringLiteral("Passwort für %1: ").arg(centre) << Qt::flush;
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("die Standardeingabe ist nicht lesbar"));
    const QString password = readPassword(input);
    QString error;
    if (!store.addLogin(centre, password, &error))
        return fail(error);
    QTextStream(stdout) << QStringLiteral("Anmeldung für %1 gespeichert\n").arg(centre);
    return Done;
}

int addMember(PortalStore& store, const QString& centre, const QStringList& pairs)
{
    QMap<QString, QString> fields;
    for (const QString& pair : pairs) {
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return fail(QStringLiteral("erwartet SCHLÜSSEL=WERT: %1").arg(pair), BadArguments);
        fields.insert(pair.left(equals), pair.mid(equals + 1));
    }
    QString error;
    const QString number = store.addMember(centre, fields, &error);
    if (number.isEmpty())
        return fail(error);
    QTextStream(stdout) << number << '\n';
    return Done;
}

int listMembers(const PortalStore& store, const QString& centre)
{
    QTextStream out(stdout);
    for (const PortalMember& member : store.allMembers()) {
        if (!centre.isEmpty() && member.centre != centre)
            continue;
        out << member.number() << '\t' << member.centre;
        for (auto it = member.fields.begin(); it != member.fields.end(); ++it) {
            if (it.key() != QLatin1String("MGNr"))
                out << '\t' << it.key() << '=' << it.value();
        }
        out << '\n';
    }
    return Done;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    if (arguments.first().startsWith(QLatin1Char('-')))
        return exchange(arguments);

    PortalStore store(PortalStore::defaultFolder());
    QString error;
    if (!store.load(&error))
        return fail(error);
    const QString command = arguments.mid(0, 2).join(QLatin1Char(' '));
    if (command == QLatin1String("login add") && arguments.size() == 3)
        return addLogin(store, arguments.at(2));
    if (command == QLatin1String("member add") && arguments.size() >= 3)
        return addMember(store, arguments.at(2), arguments.mid(3));
    if (command == QLatin1String("member list") && arguments.size() <= 3)
        return listMembers(store, arguments.value(2));
    if (command == QLatin1String("member set") && arguments.size() == 5) {
        if (!store.updateMember(QString(), arguments.at(2), {{arguments.at(3), arguments.at(4)}}, &error))
            return fail(error);
        return Done;
    }
    return usage();
}
