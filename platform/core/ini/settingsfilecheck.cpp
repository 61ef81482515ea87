#include "core/ini/settingsfilecheck.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace SettingsFileCheck {

namespace {

using KvoPlatformApi::UserFile;

struct CheckState
{
    // Checked files and whether they may be read.
    QHash<QString, bool> checked;
    QList<Problem> problems;
    // Files whose failed write was reported in this run.
    QSet<QString> notWritten;
    std::function<void()> listener;
};

CheckState& checkState()
{
    static CheckState state;
    return state;
}

QString keyOf(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool isWellFormedLine(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    return t.isEmpty() || t.startsWith(';') || t.startsWith('#') || (t.startsWith('[') && t.endsWith(']'))
        || t.indexOf('=') > 0;
}

void addProblem(const Problem& problem)
{
    CheckState& state = checkState();
    for (const Problem& known : qAsConst(state.problems)) {
        if (known.path == problem.path)
            return;
    }
    state.problems.append(problem);
    if (state.listener)
        state.listener();
}

void setAside(const QString& path, const QString& why)
{
    const QString aside = path + QStringLiteral(".defekt");
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        vn_logError(QStringLiteral("Einstellungsdatei %1 (%2) kann nicht beiseitegelegt werden").arg(path, why));
        return;
    }
    vn_logWarning(QStringLiteral("Einstellungsdatei %1: %2; beiseitegelegt als %3").arg(path, why, aside));
    addProblem({keyOf(path), aside, QString(), QString()});
}

// A file that is no regular file of this user stays untouched and unread
// for the whole run.
void refuse(const QString& path, UserFile::State state)
{
    const QString why = UserFile::describe(state);
    checkState().checked.insert(keyOf(path), false);
    vn_logWarning(QStringLiteral("Einstellungsdatei %1 wird nicht verwendet: %2").arg(path, why));
    addProblem({keyOf(path), QString(), why, QString()});
}

bool isRefusal(UserFile::State state)
{
    return state == UserFile::State::NotRegular || state == UserFile::State::ForeignOwner
           || state == UserFile::State::Unreadable;
}

// The first malformed lines are named in the log, the rest counted: a
// large damaged file never floods it.
constexpr int kLoggedLines = 10;

void checkLines(const QString& path, const QByteArray& content)
{
    int number = 0;
    int malformed = 0;
    for (const QByteArray& line : content.split('\n')) {
        ++number;
        if (!isWellFormedLine(line) && ++malformed <= kLoggedLines)
            vn_logWarning(QStringLiteral("Einstellungsdatei %1: Zeile %2 ist fehlerhaft und wird übergangen")
                              .arg(path)
                              .arg(number));
    }
    if (malformed > kLoggedLines)
        vn_logWarning(QStringLiteral("Einstellungsdatei %1: %2 weitere fehlerhafte Zeilen übergangen")
                          .arg(path)
                          .arg(malformed - kLoggedLines));
    if (malformed > 0)
        report(path);
}

} // namespace

bool prepare(const QString& path)
{
    CheckState& state = checkState();
    const auto known = state.checked.constFind(keyOf(path));
    if (known != state.checked.constEnd())
        return known.value();
    state.checked.insert(keyOf(path), true);
    const UserFile::Content content = UserFile::read(path, kMaxBytes);
    if (isRefusal(content.state)) {
        refuse(path, content.state);
        return false;
    }
    if (content.state == UserFile::State::Missing)
        return true;
    UserFile::makePrivate(path);
    if (content.state == UserFile::State::TooLarge)
        setAside(path, QStringLiteral("größer als %1 Bytes").arg(kMaxBytes));
    else if (content.bytes.contains('\0'))
        setAside(path, QStringLiteral("keine Textdatei"));
    else
        checkLines(path, content.bytes);
    return true;
}

bool mayWrite(const QString& path)
{
    if (!checkState().checked.value(keyOf(path), true))
        return false;
    const UserFile::State state = UserFile::inspect(path, -1);
    if (state != UserFile::State::Missing && state != UserFile::State::Regular) {
        refuse(path, state);
        return false;
    }
    return true;
}

UserFile::Content read(const QString& path, qint64 maxBytes)
{
    const UserFile::Content content = UserFile::read(path, maxBytes);
    if (isRefusal(content.state))
        refuse(path, content.state);
    return content;
}

void report(const QString& path)
{
    addProblem({keyOf(path), QString(), QString(), QString()});
}

void reportNotWritten(const QString& path, KvoPlatformApi::WriteError error)
{
    const QString why = KvoPlatformApi::WholeFileWriter::describe(error);
    vn_logError(QStringLiteral("Einstellungsdatei %1 nicht gespeichert: %2").arg(path, why));
    if (!checkState().notWritten.contains(keyOf(path))) {
        checkState().notWritten.insert(keyOf(path));
        addProblem({keyOf(path), QString(), QString(), why});
    }
}

void setProblemListener(std::function<void()> listener)
{
    checkState().listener = std::move(listener);
}

QList<Problem> takeProblems()
{
    QList<Problem> problems;
    problems.swap(checkState().problems);
    return problems;
}

void reset()
{
    checkState() = CheckState();
}

} // namespace SettingsFileCheck
