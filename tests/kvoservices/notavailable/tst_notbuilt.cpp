// The ledger of what is not built yet and the answers that come from it.
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

using namespace KvoServices;

namespace {

const QString kStandardSentence = QStringLiteral("Diese Funktion ist in dieser Programmversion noch nicht verfügbar.");

QString logLine(const QString& operation)
{
    return operation + QStringLiteral(" ist in dieser Ausbaustufe nicht verfügbar");
}

// The program's source without its comments; string and character
// literals stay as they are (a "//" inside an address is no comment).
QString withoutComments(const QString& source)
{
    QString code;
    code.reserve(source.size());
    enum class In { Code, String, Char, LineComment, BlockComment } in = In::Code;
    for (int i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        switch (in) {
        case In::Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                in = In::LineComment;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                in = In::BlockComment;
                ++i;
                continue;
            }
            if (c == QLatin1Char('"'))
                in = In::String;
            else if (c == QLatin1Char('\''))
                in = In::Char;
            break;
        case In::String:
        case In::Char:
            if (c == QLatin1Char('\\')) {
                code += c;
                code += next;
                ++i;
                continue;
            }
            if (c == QLatin1Char(in == In::String ? '"' : '\''))
                in = In::Code;
            break;
        case In::LineComment:
            if (c != QLatin1Char('\n'))
                continue;
            in = In::Code;
            break;
        case In::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                in = In::Code;
                ++i;
            }
            continue;
        }
        code += c;
    }
    return code;
}

// The first argument of the call whose opening parenthesis is at open.
QString firstArgument(const QString& code, int open)
{
    int depth = 0;
    bool inString = false;
    for (int i = open + 1; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (inString) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"'))
            inString = true;
        else if (c == QLatin1Char('(') || c == QLatin1Char('{'))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char('}')) && depth-- == 0)
            return code.mid(open + 1, i - open - 1).simplified();
        else if (c == QLatin1Char(',') && depth == 0)
            return code.mid(open + 1, i - open - 1).simplified();
    }
    return QString();
}

// The ways the program answers "not built yet": the ledger's function, and
// the main window's, which names its own operations ("vnFhoMainWindow::").
struct AnswerFunction
{
    const char* name;
    const char* prefix;
};
const AnswerFunction kAnswerFunctions[] = {
    {"vn_notAvailable", ""},
    {"notAvailable", "vnFhoMainWindow::"},
};

// Calls that pass on an operation named elsewhere: the answer functions
// themselves, and the tables whose rows name the operations (the rows are
// read from the same file with the pattern).
struct Forwarder
{
    const char* file;
    const char* argument;
    const char* rows;  // a pattern whose first group names an operation; null: none
};
const Forwarder kForwarders[] = {
    {"src/mainapp/fenunotbuilt.cpp", "QStringLiteral(\"vnFhoMainWindow::\") + QLatin1String(operation)", nullptr},
    {"src/mainapp/fenunotbuilt.cpp", "operation", nullptr},
    {"src/mainapp/fenunotbuilt.cpp", "#name", "(?m)^FENU_NOT_BUILT\\((\\w+),"},
    {"src/mainapp/fenucmd.cpp", "route->operation", "\"(\\w+)\",\\s*nullptr\\s*\\}"},
    {"src/mainapp/fenucmd2.cpp", "route->operation", "\"(\\w+)\",\\s*nullptr\\s*\\}"},
    {"src/mainapp/auswahl.cpp", "QLatin1String(tool.operation)", "\\{\\d+, \"(vnFhoMainWindow::Aufruf_von_Tools/\\w+)\"\\}"},
};

// Where the program answers "not built yet": operation -> the places
// ("<file>:<offset>") that answer it. Calls the scan cannot read go to
// unread.
struct Answers
{
    QMap<QString, QStringList> operations;
    QStringList unread;
};

Answers scanSources()
{
    Answers answers;
    const QDir root(QStringLiteral(FENU_SOURCE_DIR));
    const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    const QRegularExpression declaration(QStringLiteral("^(const\\s|QString\\s|char\\s)"));
    // Per answer function: a call of it, and a call of it as a member.
    QVector<QVector<QRegularExpression>> calls;
    for (const AnswerFunction& function : kAnswerFunctions) {
        calls.append({QRegularExpression(QStringLiteral("(?<![\\w.>:]|::)") + QLatin1String(function.name)
                                         + QStringLiteral("\\s*\\(")),
                      QRegularExpression(QStringLiteral("(?<=[.>:])") + QLatin1String(function.name)
                                         + QStringLiteral("\\s*\\("))});
    }
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("platform")}) {
        QDirIterator files(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString file = root.relativeFilePath(path);
            // The ledger and its answer are not callers.
            if (file.startsWith(QLatin1String("platform/kvoservices/notavailable/")))
                continue;
            QFile source(path);
            if (!source.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(source.readAll());
            // A file that names no answer function calls none.
            if (std::none_of(std::begin(kAnswerFunctions), std::end(kAnswerFunctions),
                             [&text](const AnswerFunction& function) { return text.contains(QLatin1String(function.name)); }))
                continue;
            const QString code = withoutComments(text);
            for (int f = 0; f < calls.size(); ++f) {
                const AnswerFunction& function = kAnswerFunctions[f];
                for (const QRegularExpression& pattern : qAsConst(calls.at(f))) {
                    auto matches = pattern.globalMatch(code);
                    while (matches.hasNext()) {
                        const QRegularExpressionMatch match = matches.next();
                        const QString argument = firstArgument(code, match.capturedEnd() - 1);
                        const QString place = QStringLiteral("%1:%2").arg(file).arg(match.capturedStart());
                        if (argument.isEmpty() || declaration.match(argument).hasMatch())
                            continue;
                        const Forwarder* forwarder = nullptr;
                        for (const Forwarder& candidate : kForwarders) {
                            if (file == QLatin1String(candidate.file) && argument == QLatin1String(candidate.argument))
                                forwarder = &candidate;
                        }
                        if (forwarder) {
                            if (forwarder->rows) {
                                auto rows = QRegularExpression(QLatin1String(forwarder->rows)).globalMatch(code);
                                while (rows.hasNext())
                                    answers.operations[QLatin1String(function.prefix) + rows.next().captured(1)]
                                        << place;
                            }
                            continue;
                        }
                        auto literals = literal.globalMatch(argument);
                        if (!literals.hasNext() || argument.contains(QLatin1Char('+'))) {
                            answers.unread << place + QStringLiteral(": ") + argument;
                            continue;
                        }
                        while (literals.hasNext())
                            answers.operations[QLatin1String(function.prefix) + literals.next().captured(1)] << place;
                    }
                }
            }
        }
    }
    return answers;
}

// The sources do not change while the tests run: one scan serves them all.
const Answers& scannedSources()
{
    static const Answers answers = scanSources();
    return answers;
}

} // namespace

class NotBuiltTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { vn_resetNotAvailableLog(); }

    void rowsAreUniqueAndHaveAnArea()
    {
        QSet<QString> seen;
        for (const NotBuiltOperation& row : notBuiltLedger()) {
            const QString operation = QString::fromUtf8(row.operation);
            QVERIFY2(!seen.contains(operation), row.operation);
            seen.insert(operation);
            QVERIFY2(qstrlen(row.area) > 0, row.operation);
            QCOMPARE(findNotBuilt(operation), &row);
        }
        QVERIFY(!seen.isEmpty());
    }

    // Every row answers as it says: logged once per run, told every time
    // when the user asked for it.
    void everyRowAnswersAsItsNoticeSays_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("told");
        for (const NotBuiltOperation& row : notBuiltLedger())
            QTest::newRow(row.operation) << QString::fromUtf8(row.operation)
                                         << (row.notice == NotAvailableNotice::TellUser);
    }

    void everyRowAnswersAsItsNoticeSays()
    {
        QFETCH(QString, operation);
        QFETCH(bool, told);
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        vn_notAvailable(operation);
        vn_notAvailable(operation);
        QCOMPARE(log.count(logLine(operation)), 1);
        QCOMPARE(script.transcript().size(), told ? 2 : 0);
        if (told) {
            QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
            QCOMPARE(script.last().text, kStandardSentence);
        }
        QVERIFY(!log.contains(QStringLiteral("fehlt im Verzeichnis")));
        vn_resetNotAvailableLog();
        vn_notAvailable(operation);
        QCOMPARE(log.count(logLine(operation)), 2);
    }

    void aGivenSentenceReplacesTheStandardOne()
    {
        const NotBuiltOperation* told = nullptr;
        for (const NotBuiltOperation& row : notBuiltLedger()) {
            if (row.notice == NotAvailableNotice::TellUser)
                told = &row;
        }
        QVERIFY(told);
        ScriptedUserInteraction script;
        vn_notAvailable(
            QString::fromUtf8(told->operation), nullptr,
            MessageText(QStringLiteral("Die Datei \"%1\" bleibt, wie sie ist.")).arg(QStringLiteral("<b>")));
        QCOMPARE(script.last().text, QStringLiteral("Die Datei &quot;&lt;b&gt;&quot; bleibt, wie sie ist."));
    }

    // Every place in the program that answers "not built yet" names an
    // operation of the ledger, in a form the scan reads.
    void everyAnswerHasItsRow()
    {
        const Answers& answers = scannedSources();
        QVERIFY2(answers.unread.isEmpty(), qPrintable(QStringLiteral("calls the scan cannot read (name their "
                                                                     "operation as a literal or list the "
                                                                     "forwarder):\n")
                                                      + answers.unread.join(QLatin1Char('\n'))));
        QStringList missing;
        for (auto operation = answers.operations.cbegin(); operation != answers.operations.cend(); ++operation) {
            if (!findNotBuilt(operation.key()))
                missing << operation.key() + QStringLiteral(" (") + operation.value().join(QStringLiteral(", "))
                               + QLatin1Char(')');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("answered without a row of the ledger:\n")
                                               + missing.join(QLatin1Char('\n'))));
        // A scan that read nothing would pass the loop above.
        QVERIFY2(!answers.operations.isEmpty(), "the scan found no answers: are the sources at FENU_SOURCE_DIR?");
    }

    // Every row's operation is still answered somewhere: a row whose answer
    // is gone (the operation was built) goes with it.
    void everyRowIsStillAnswered()
    {
        const Answers& answers = scannedSources();
        QStringList stale;
        for (const NotBuiltOperation& row : notBuiltLedger()) {
            if (!answers.operations.contains(QString::fromUtf8(row.operation)))
                stale << QString::fromUtf8(row.operation);
        }
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("rows that nothing answers any more:\n")
                                             + stale.join(QLatin1Char('\n'))));
    }

    // An operation the ledger does not know is a fault of the program: the
    // log names it and the user is told rather than left wondering.
    void anOperationOutsideTheLedgerIsAFault()
    {
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        vn_notAvailable(QStringLiteral("vnFhoMainWindow::gibtEsNicht"));
        QVERIFY(log.contains(QStringLiteral("vnFhoMainWindow::gibtEsNicht fehlt im Verzeichnis")));
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(!findNotBuilt(QStringLiteral("vnFhoMainWindow::gibtEsNicht")));
    }
};

FENU_TEST_MAIN(NotBuiltTest)
#include "tst_notbuilt.moc"
