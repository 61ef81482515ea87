#include "core/ini/settingsfilecheck.h"

#include "base/dirs/privatefile.h"
#include "base/log/vnlog.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SettingsFileCheck {

namespace {

struct CheckState
{
    QSet<QString> checked;
    QList<Problem> problems;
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

void addProblem(const QString& path, const QString& setAsideAs)
{
    CheckState& state = checkState();
    for (const Problem& problem : qAsConst(state.problems)) {
        if (problem.path == keyOf(path))
            return;
    }
    state.problems.append({keyOf(path), setAsideAs});
}

void setAside(const QString& path, const QString& why)
{
    const QString aside = path + QStringLiteral(".defekt");
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        vn_logError(QStringLiteral("Einstellungsdatei %1 (%2) kann nicht beiseitegelegt werden").arg(path, why));
        return;
    }
    KvoPlatformApi::makeFilePrivate(aside);
    vn_logWarning(QStringLiteral("Einstellungsdatei %1: %2; beiseitegelegt als %3").arg(path, why, aside));
    addProblem(path, aside);
}

} // namespace

void prepare(const QString& path)
{
    CheckState& state = checkState();
    if (state.checked.contains(keyOf(path)))
        return;
    state.checked.insert(keyOf(path));
    const QFileInfo info(path);
    if (!info.exists())
        return;
    KvoPlatformApi::makeFilePrivate(path);
    if (info.size() > kMaxBytes) {
        setAside(path, QStringLiteral("größer als %1 Bytes").arg(kMaxBytes));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    if (content.contains('\0')) {
        setAside(path, QStringLiteral("keine Textdatei"));
        return;
    }
    int number = 0;
    int malformed = 0;
    for (const QByteArray& line : content.split('\n')) {
        ++number;
        if (!isWellFormedLine(line)) {
            ++malformed;
            vn_logWarning(QStringLiteral("Einstellungsdatei %1: Zeile %2 ist fehlerhaft und wird übergangen")
                              .arg(path)
                              .arg(number));
        }
    }
    if (malformed > 0)
        addProblem(path, QString());
}

void report(const QString& path)
{
    addProblem(path, QString());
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
