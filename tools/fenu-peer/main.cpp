// A peer of the running program, on the command line: it connects to the
// program's peer socket (in the folder the program uses, see
// PeerSocketFolder), may name a role, sends one registered message and
// prints the reply, or prints the notices the program sends.
//
//   fenu-peer [--role ROLE] [--text TEXT] [--timeout MS] MESSAGE [W [L]]
//   fenu-peer [--role ROLE] --listen [--count N] [--timeout MS]
//   fenu-peer --raw BODY [--raw-length N]       (a frame as it stands)
//
// Replies and notices are printed as one JSON line each (the frame format of
// the peer link). Exit status: 0 answered, 1 no server, 2 bad arguments, a
// time-out or a connection closed without an answer.
#include "peerlink/peerframe.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peersocketfolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>
#include <QtEndian>

#include <optional>

using namespace KvoPlatformApi::PeerLink;

namespace {

enum ExitStatus { Answered = 0, NoServer = 1, Failed = 2 };

bool readWord(const QString& text, quint32* word)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 0);
    *word = quint32(value);
    return ok && value <= 0xFFFFFFFFull;
}

void print(const QJsonObject& object)
{
    QTextStream(stdout) << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
}

int fail(const QString& text, int status)
{
    QTextStream(stderr) << "fenu-peer: " << text << '\n';
    return status;
}

int printReply(const std::optional<Reply>& reply, const PeerLinkClient& client)
{
    if (!reply)
        return fail(QStringLiteral("keine Antwort: %1").arg(client.errorString()), Failed);
    print(reply->toJson());
    return Answered;
}

QByteArray rawFrame(const QString& body, const QString& claimedLength, bool* ok)
{
    const QByteArray bytes = body.toUtf8();
    quint32 length = quint32(bytes.size());
    *ok = claimedLength.isEmpty() || readWord(claimedLength, &length);
    QByteArray frame(kLengthBytes, '\0');
    qToBigEndian(length, frame.data());
    return frame + bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sends one message to the running program."));
    parser.addHelpOption();
    const QCommandLineOption role(QStringLiteral("role"), QStringLiteral("Names the role first."),
                                  QStringLiteral("role"));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("A text with the message."),
                                  QStringLiteral("text"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Milliseconds to wait (5000)."),
                                     QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Prints the notices the program sends."));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Notices to print (1)."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption raw(QStringLiteral("raw"), QStringLiteral("Sends the body as one frame as it stands."),
                                 QStringLiteral("body"));
    const QCommandLineOption rawLength(QStringLiteral("raw-length"),
                                       QStringLiteral("The length the raw frame claims."), QStringLiteral("n"));
    parser.addOptions({role, text, timeout, listen, count, raw, rawLength});
    parser.addPositionalArgument(QStringLiteral("message"), QStringLiteral("A registered message name."),
                                 QStringLiteral("MESSAGE [W [L]]"));
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), Failed);
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return Answered;
    }

    const QStringList words = parser.positionalArguments();
    quint32 waitMs = 0;
    quint32 notices = 0;
    quint32 w = 0;
    quint32 l = 0;
    const bool wordsOk =
        (words.size() < 2 || readWord(words.at(1), &w)) && (words.size() < 3 || readWord(words.at(2), &l));
    const int modes = int(!words.isEmpty()) + int(parser.isSet(listen)) + int(parser.isSet(raw));
    if (!readWord(parser.value(timeout), &waitMs) || !readWord(parser.value(count), &notices) || !wordsOk
        || words.size() > 3 || modes > 1 || (modes == 0 && !parser.isSet(role)))
        return fail(QStringLiteral("falsche Argumente (--help zeigt sie)"), Failed);

    PeerLinkClient client;
    if (!client.connectToServer(PeerSocketFolder::socketPath(), int(waitMs)))
        return fail(QStringLiteral("kein laufendes Programm: %1").arg(client.errorString()), NoServer);
    if (parser.isSet(role)) {
        const std::optional<Reply> reply = client.nameRole(parser.value(role), int(waitMs));
        if (modes == 0 || !reply)
            return printReply(reply, client);
    }
    if (parser.isSet(raw)) {
        bool ok = false;
        const QByteArray frame = rawFrame(parser.value(raw), parser.value(rawLength), &ok);
        if (!ok)
            return fail(QStringLiteral("falsche Länge"), Failed);
        return printReply(client.sendRaw(frame, int(waitMs)), client);
    }
    if (parser.isSet(listen)) {
        for (quint32 i = 0; i < notices; ++i) {
            const std::optional<Notification> notice = client.waitForNotification(int(waitMs));
            if (!notice)
                return fail(QStringLiteral("keine Nachricht: %1").arg(client.errorString()), Failed);
            print(notice->toJson());
        }
        return Answered;
    }
    const std::optional<QString> messageText =
        parser.isSet(text) ? std::optional<QString>(parser.value(text)) : std::nullopt;
    return printReply(client.request(words.first(), w, l, messageText, int(waitMs)), client);
}
