#include "gui/application/vntestrun.h"

#include "base/log/vnlog.h"
#include "core/case/casefileversion.h"
#include "core/case/lockfile.h"
#include "core/params/hortelparameter.h"
#include "core/project/modefacts.h"
#include "core/unittest/vnunittestbase.h"
#include "gui/application/vntestwatchdog.h"
#include "gui/files/vnmusterfaelle.h"
#include "gui/mainwindow/autosave.h"
#include "gui/mainwindow/vnsteuermainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vnTestRun {

namespace {

bool& ended()
{
    static bool value = false;
    return value;
}

// The endings (lower case, without the point) of every mode's case files,
// of this tax year and of the mode's own, and of the sample configurators.
const QSet<QString>& caseFileEndings()
{
    static const QSet<QString> endings = [] {
        QSet<QString> set;
        for (const ModeFacts* row = ModeFactsTable::begin(); row != ModeFactsTable::end(); ++row) {
            const QString stem = QString::fromLatin1(row->fileStem).toLower();
            set.insert(stem + QString::number(CaseFileVersion::kTaxYear));
            if (row->taxYear != 0)
                set.insert(stem + QString::number(row->taxYear));
        }
        vnMusterfall sample;
        set.insert(sample.configuratorFileName().toLower());
        return set;
    }();
    return endings;
}

Family familyNamed(const QString& name, bool* ok)
{
    *ok = true;
    if (name == QLatin1String("auto"))
        return Family::Auto;
    if (name == QLatin1String("unit"))
        return Family::Unit;
    if (name == QLatin1String("regression"))
        return Family::Regression;
    if (name == QLatin1String("session"))
        return Family::Session;
    *ok = false;
    return Family::Auto;
}

} // namespace

Family familyOf(const QString& conf, const QString& testMode, bool* known)
{
    if (known)
        *known = false;
    const QString mode = testMode.trimmed().toUpper();
    for (const QString& rawLine : conf.split(QLatin1Char('\n'))) {
        const QString line = rawLine.section(QLatin1Char('#'), 0, 0).trimmed();
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || line.left(equals).trimmed().toUpper() != mode)
            continue;
        bool ok = false;
        const Family family = familyNamed(line.mid(equals + 1).trimmed().toLower(), &ok);
        if (!ok) {
            vn_logError(QStringLiteral("tests.conf: unbekannte Testart in \"%1\"").arg(line));
            continue;
        }
        if (known)
            *known = true;
        return family;
    }
    return Family::Auto;
}

QString testsConfPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tests.conf"));
}

bool isCaseFileName(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && caseFileEndings().contains(fileName.mid(dot + 1).toLower());
}

QStringList caseList(const HortelParameter& parameters)
{
    QStringList named;
    parameters.getProjectList(named);
    const QDir start(parameters.startFolder());
    QStringList cases;
    for (const QString& name : qAsConst(named)) {
        const QString argument = QDir::cleanPath(start.absoluteFilePath(name));
        const QFileInfo info(argument);
        if (!info.isDir()) {
            cases.append(argument);
            continue;
        }
        const QDir folder(argument);
        for (const QString& name :
             folder.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
            if (isCaseFileName(name))
                cases.append(folder.filePath(name));
        }
    }
    return cases;
}

int exitStatus(bool lastCaseLoaded)
{
    using KvoPlatformApi::Log;
    using KvoPlatformApi::LogLevel;
    const int faults = Log::count(LogLevel::Error) + Log::count(LogLevel::Fatal) + Log::count(LogLevel::Assert);
    return faults == 0 && lastCaseLoaded ? 0 : 1;
}

void logEnd(int status)
{
    using KvoPlatformApi::Log;
    using KvoPlatformApi::LogLevel;
    const int faults = Log::count(LogLevel::Error) + Log::count(LogLevel::Fatal) + Log::count(LogLevel::Assert);
    vn_logSetKontext(QString(), QString(), QString());
    vn_logInfo(QStringLiteral("Testlauf beendet mit Status %1: %2 Fehler, %3 Warnungen")
                   .arg(status)
                   .arg(faults)
                   .arg(Log::count(LogLevel::Warning)));
}

Family familyOfRun(const HortelParameter& parameters)
{
    const QString testMode = parameters.getTestMode();
    // A run with the I/O test or a conversion but no test mode is a
    // regression run.
    if (testMode.isEmpty())
        return Family::Regression;
    QFile file(testsConfPath());
    QString conf;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        conf = QString::fromUtf8(file.read(1 << 20));
    else
        vn_logError(QStringLiteral("Die Testkonfiguration \"%1\" fehlt").arg(testsConfPath()));
    return familyOf(conf, testMode.section(QLatin1Char('.'), 0, 0));
}

bool endsByItself(const HortelParameter& parameters)
{
    return parameters.isTestRun() && familyOfRun(parameters) != Family::Session;
}

void finish(vnSteuerMainWindow* window, HortelParameter* parameters, int lastCaseLoaded)
{
    if (ended())
        return;
    switch (familyOfRun(*parameters)) {
    case Family::Auto: window->runAutoTest(parameters); break;
    case Family::Unit: vn_runTest(parameters->getTestSubMode()); break;
    case Family::Regression: break;
    case Family::Session:
        // The developer works by hand from here: silence is no hang.
        vnTestWatchdog::stop();
        vn_logInfo(QStringLiteral("Testsitzung: das Programm bleibt geöffnet"));
        return;
    }
    end(lastCaseLoaded);
}

void end(int lastCaseLoaded)
{
    ended() = true;
    vnTestWatchdog::stop();
    const int status = exitStatus(lastCaseLoaded != 0);
    logEnd(status);
    // Nothing is saved: the case stays as its file has it.
    AutoSave::cleanUpAutoSave();
    LockFile::cleanUpLockFile();
    QCoreApplication::exit(status);
}

bool hasEnded()
{
    return ended();
}

void resetEnded()
{
    ended() = false;
}

} // namespace vnTestRun
