/*
 * Carries out one exchange: a request file goes in, an answer file comes out, and a PortalStore
 * supplies the members. runExchange drives it, after parseExchangeArguments has filled the
 * arguments and taken the password from the input. It logs the call, applies the configured faults
 * and, unless one of them dictates the outcome, hands the request bytes to answerExchange, which
 * loads the store, checks the login and dispatches on the action. Refusals travel as XML inside
 * the answer, so the exit status reflects only a failed write of the answer file or a configured
 * fault.
 */
#include "portalexchange.h"

#include "portalstore.h"

#include "base/files/userfile.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QTextCodec>
#include <QThread>
#include <QXmlStreamWriter>

#include <cstdlib>
#include <unistd.h>

using KvoPlatformApi::UserFile;

namespace {

constexpr qint64 kMaxRequestBytes = 16 * 1024 * 1024;

// Used in both directions: requests are decoded with it and AnswerWriter encodes with it.
QTextCodec* windows1252() { return QTextCodec::codecForName("Windows-1252"); }

using Fields = QMap<QString, QString>;

// The first "MG" element of a request, its children as fields (trimmed).
Fields requestedMember(const QDomDocument& request)
{
    Fields fields;
    // Without an "MG" element item(0) is a null node, the loop does not run and the fields stay
    // empty. A tag that occurs twice keeps its last value.
    const QDomElement mg = request.elementsByTagName(QStringLiteral("MG")).item(0).toElement();
    for (QDomElement child = mg.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        fields.insert(child.tagName(), child.text().trimmed());
    return fields;
}

// Builds one XML document per instance: the constructor starts it, and members() or errors() ends
// it. Each answer therefore takes a fresh writer.
class AnswerWriter
{
public:
    AnswerWriter() : m_writer(&m_bytes)
    {
        // Has to precede writeStartDocument, which writes the codec's name into the XML
        // declaration.
        m_writer.setCodec(windows1252());
        m_writer.setAutoFormatting(true);
        m_writer.writeStartDocument();
    }

    QByteArray members(const QString& root, const QList<PortalMember>& members)
    {
        m_writer.writeStartElement(root);
        for (const PortalMember& member : members) {
            m_writer.writeStartElement(QStringLiteral("MG"));
            for (auto it = member.fields.begin(); it != member.fields.end(); ++it)
                m_writer.writeTextElement(it.key(), it.value());
            m_writer.writeEndElement();
        }
        return finish();
    }

    QByteArray error(const QString& text) { return errors(true, text, false, {}); }

    // The flags are separate from the contents so that an empty ERROR element, or an Err without
    // any Msg, can still be written.
    QByteArray errors(bool hasError, const QString& error, bool hasErr, const QStringList& messages)
    {
        m_writer.writeStartElement(QStringLiteral("Antwort"));
        if (hasError)
            m_writer.writeTextElement(QStringLiteral("ERROR"), error);
        if (hasErr) {
            m_writer.writeStartElement(QStringLiteral("Err"));
            for (const QString& message : messages)
                m_writer.writeTextElement(QStringLiteral("Msg"), message);
            m_writer.writeEndElement();
        }
        return finish();
    }

private:
    QByteArray finish()
    {
        // Also closes the elements still open, which is why the root and Err's parent need no
        // writeEndElement of their own.
        m_writer.writeEndDocument();
        return m_bytes;
    }

    // Must stay declared before m_writer, which opens a buffer on it during construction.
    QByteArray m_bytes;
    QXmlStreamWriter m_writer;
};

bool sameText(const QString& a, const QString& b)
{
    // Two empty texts count as equal, so a field missing on both sides matches.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QByteArray exportMembers(const PortalStore& store, const QString& centre, const Fields& request)
{
    const QString number = request.value(QStringLiteral("MGNr"));
    // No number asks for the centre's whole list; an unknown number yields an empty MGListe, not
    // an error.
    if (number.isEmpty())
        return AnswerWriter().members(QStringLiteral("MGListe"), store.members(centre));
    QList<PortalMember> found;
    if (const PortalMember* member = store.member(centre, number))
        found.append(*member);
    return AnswerWriter().members(QStringLiteral("MGListe"), found);
}

QByteArray importMember(PortalStore& store, const ExchangeArguments& arguments, const Fields& request)
{
    QString error;
    // A number known to this centre means an update. Otherwise -n adds a member, and without it
    // nothing is stored: the answer lists possible matches under MGListeMatching, so the root
    // element tells the caller which case applied.
    const QString number = request.value(QStringLiteral("MGNr"));
    if (store.member(arguments.login, number)) {
        if (!store.updateMember(arguments.login, number, request, &error))
            return AnswerWriter().error(error);
        // Looked up again after the update so that the answer shows the member as the store now
        // holds it.
        return AnswerWriter().members(QStringLiteral("MGListe"), {*store.member(arguments.login, number)});
    }
    if (arguments.newMember) {
        Fields fields = request;
        // The number did not match a member of this centre, so it is dropped and the one addMember
        // returns is used.
        fields.remove(QStringLiteral("MGNr"));
        const QString added = store.addMember(arguments.login, fields, &error);
        if (added.isEmpty())
            return AnswerWriter().error(error);
        return AnswerWriter().members(QStringLiteral("MGListe"), {*store.member(arguments.login, added)});
    }
    QList<PortalMember> candidates;
    for (const PortalMember& member : store.members(arguments.login)) {
        if (sameText(member.fields.value(QStringLiteral("NName")), request.value(QStringLiteral("NName")))
            && sameText(member.fields.value(QStringLiteral("Geb")), request.value(QStringLiteral("Geb"))))
            candidates.append(member);
    }
    return AnswerWriter().members(QStringLiteral("MGListeMatching"), candidates);
}

void appendLog(const QString& path, const QString& line)
{
    if (path.isEmpty())
        return;
    // Logging is best effort: a log that cannot be opened or written does not change the
    // exchange's result.
    const int fd = UserFile::openForAppend(path);
    if (fd < 0)
        return;
    const QByteArray bytes =
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8();
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    Q_UNUSED(written)
    ::close(fd);
}

// The arguments as received; the password never is one ("-p -").
QString argumentLine(const ExchangeArguments& arguments)
{
    // Rebuilt from the parsed values in a fixed order, which may differ from the order of the
    // call.
    QStringList line{QStringLiteral("-a"), arguments.action, QStringLiteral("-b"), arguments.login,
                     QStringLiteral("-p"), QStringLiteral("-"), QStringLiteral("-i"), arguments.requestPath,
                     QStringLiteral("-o"), arguments.answerPath};
    if (!arguments.logPath.isEmpty())
        line << QStringLiteral("-l") << arguments.logPath;
    if (arguments.newMember)
        line << QStringLiteral("-n");
    return line.join(QLatin1Char(' '));
}

} // namespace

PortalFaults PortalFaults::fromText(const QString& text)
{
    PortalFaults faults;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0).trimmed();
        // Everything after the first "=" belongs to the value: "sleep=200;error=a=b" gives sleepMs
        // 200 and the error text "a=b". A number that does not parse becomes 0, and unknown names
        // are ignored.
        const QString value = item.section(QLatin1Char('='), 1);
        if (name == QLatin1String("sleep"))
            faults.sleepMs = value.toInt();
        else if (name == QLatin1String("crash"))
            faults.crash = true;
        else if (name == QLatin1String("exit"))
            faults.exitCode = value.toInt();
        else if (name == QLatin1String("noanswer"))
            faults.noAnswer = true;
        else if (name == QLatin1String("empty"))
            faults.empty = true;
        else if (name == QLatin1String("notxml"))
            faults.notXml = true;
        else if (name == QLatin1String("nested"))
            faults.nestedLevels = value.toInt();
        else if (name == QLatin1String("error")) {
            faults.hasError = true;
            faults.error = value;
        } else if (name == QLatin1String("msg")) {
            faults.hasErr = true;
            // "msg=a||b" gives the messages a and b; "msg=" gives none but still sets hasErr, so
            // an empty Err element is answered.
            faults.messages = value.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        }
    }
    return faults;
}

bool parseExchangeArguments(const QStringList& arguments, QIODevice* input, ExchangeArguments* parsed,
                            QString* error)
{
    bool passwordGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments.at(i);
        if (name == QLatin1String("-n")) {
            parsed->newMember = true;
            continue;
        }
        // Stays null only for -p, whose value is not stored but checked below.
        QString* target = nullptr;
        if (name == QLatin1String("-a"))
            target = &parsed->action;
        else if (name == QLatin1String("-b"))
            target = &parsed->login;
        else if (name == QLatin1String("-i"))
            target = &parsed->requestPath;
        else if (name == QLatin1String("-o"))
            target = &parsed->answerPath;
        else if (name == QLatin1String("-l"))
            target = &parsed->logPath;
        else if (name != QLatin1String("-p")) {
            *error = QStringLiteral("unbekanntes Argument: %1").arg(name);
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 ohne Wert").arg(name);
            return false;
        }
        // The value is taken whatever it looks like: "-l -n" sets the log path to "-n" and does
        // not set newMember.
        const QString value = arguments.at(++i);
        if (target) {
            *target = value;
            continue;
        }
        if (value != QLatin1String("-")) {
            *error = QStringLiteral("das Passwort wird nur über die Standardeingabe angenommen (-p -)");
            return false;
        }
        passwordGiven = true;
        // Reads just the first line, without its line end; any further input is left unread.
        parsed->password = QString::fromUtf8(input->readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    // Tests that -p was given, not that the password has text; an empty one is left to checkLogin.
    if (parsed->action.isEmpty() || parsed->login.isEmpty() || !passwordGiven || parsed->requestPath.isEmpty()
        || parsed->answerPath.isEmpty()) {
        *error = QStringLiteral("-a, -b, -p -, -i und -o werden gebraucht");
        return false;
    }
    return true;
}

QByteArray answerExchange(PortalStore& store, const ExchangeArguments& arguments, const QByteArray& request)
{
    QString error;
    // Loads the store itself, so the caller passes one that is not loaded yet. The request is
    // parsed only after the login has been accepted.
    if (!store.load(&error))
        return AnswerWriter().error(QStringLiteral("Das Portal ist nicht erreichbar: %1").arg(error));
    if (!store.checkLogin(arguments.login, arguments.password))
        return AnswerWriter().error(QStringLiteral("Die Anmeldung am Portal ist fehlgeschlagen: "
                                                   "BST-Nr. oder Passwort sind falsch."));
    QDomDocument document;
    // An empty request is allowed and leaves the document empty, so MGExport then lists all
    // members of the centre. Decoding first means that an encoding named in the request's XML
    // declaration has no effect.
    if (!request.trimmed().isEmpty() && !document.setContent(windows1252()->toUnicode(request)))
        return AnswerWriter().error(QStringLiteral("Die Anfrage an das Portal ist kein gültiges XML."));
    const Fields fields = requestedMember(document);
    if (arguments.action == QLatin1String("MGExport"))
        return exportMembers(store, arguments.login, fields);
    if (arguments.action == QLatin1String("MGImport"))
        return importMember(store, arguments, fields);
    return AnswerWriter().error(QStringLiteral("Unbekannte Aktion: %1").arg(arguments.action));
}

int runExchange(const ExchangeArguments& arguments, const PortalFaults& faults)
{
    // Logged before the faults, so that a call that crashes or gives no answer still leaves a
    // trace.
    appendLog(arguments.logPath, QStringLiteral("Aufruf: ") + argumentLine(arguments));
    // Comes first so that a delay combines with the others: "sleep=500;crash" waits half a second,
    // then aborts.
    if (faults.sleepMs > 0)
        QThread::msleep(static_cast<unsigned long>(faults.sleepMs));
    if (faults.crash)
        std::abort();
    if (faults.noAnswer)
        return faults.exitCode;

    // The first matching fault wins, in the order below; with any of them neither the request nor
    // the store is read.
    QByteArray answer;
    if (faults.empty) {
        // an empty answer file
    } else if (faults.notXml) {
        answer = QByteArrayLiteral("<MGListe><MG>");
    } else if (faults.nestedLevels > 0) {
        // With nestedLevels 2 this is <MGListe><MG><MG></MG></MG></MGListe>.
        answer = "<MGListe>" + QByteArray("<MG>").repeated(faults.nestedLevels)
                 + QByteArray("</MG>").repeated(faults.nestedLevels) + "</MGListe>";
    } else if (faults.hasError || faults.hasErr) {
        answer = AnswerWriter().errors(faults.hasError, faults.error, faults.hasErr, faults.messages);
    } else {
        const UserFile::Content request = UserFile::readChosen(arguments.requestPath, kMaxRequestBytes);
        PortalStore store(PortalStore::defaultFolder());
        answer = request.state == UserFile::State::Regular
                     ? answerExchange(store, arguments, request.bytes)
                     : AnswerWriter().error(QStringLiteral("Die Anfrage kann nicht gelesen werden."));
    }
    // A failed write returns 1 even if a fault has set another exit code.
    if (!UserFile::write(arguments.answerPath, answer)) {
        appendLog(arguments.logPath, QStringLiteral("Die Antwort kann nicht geschrieben werden."));
        return 1;
    }
    appendLog(arguments.logPath, QStringLiteral("Antwort: %1 Bytes").arg(answer.size()));
    return faults.exitCode;
}
