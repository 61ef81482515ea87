#include "core/case/casestore.h"

#include "base/log/vnlog.h"
#include "core/case/casefileconnection.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"
#include "core/case/casefileleftovers.h"
#include "core/case/casefileversion.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/params/testmode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kProperties = QStringLiteral("properties");
const QString kValues = QStringLiteral("case_values");
const QString kState = QStringLiteral("case_state");
const QString kVisited = QStringLiteral("visited_nodes");
const QString kMainFilter = QStringLiteral("main_filter");
const QString kSubFilter = QStringLiteral("sub_filter");

std::function<bool(CaseStore::SaveStep)>& saveInterruption()
{
    static std::function<bool(CaseStore::SaveStep)> interrupt;
    return interrupt;
}

bool interrupted(CaseStore::SaveStep step)
{
    return saveInterruption() && saveInterruption()(step);
}

int saveFailed(const QString& path, const QString& what)
{
    vn_logError(QStringLiteral("Falldatei %1 nicht gespeichert: %2").arg(path, what));
    return CaseFileWriteFailed;
}

bool passesIntegrityCheck(QSqlDatabase& db)
{
    QSqlQuery check(db);
    return check.exec(QStringLiteral("PRAGMA quick_check")) && check.next()
        && check.value(0).toString() == QLatin1String("ok");
}

bool readState(QSqlDatabase& db, Steuer* steuer)
{
    QList<QPair<QString, QString>> rows;
    if (!CaseFileFormat::readTextRows(db, kState, &rows))
        return false;
    for (const auto& row : rows) {
        bool ok = false;
        const int value = row.second.toInt(&ok);
        if (!ok)
            return false;
        if (row.first == kMainFilter)
            steuer->setMainFilter(value);
        else if (row.first == kSubFilter)
            steuer->setSubFilter(value);
    }
    return true;
}

bool readVisitedNodes(QSqlDatabase& db, Steuer* steuer)
{
    QList<QPair<QString, QString>> rows;
    if (!CaseFileFormat::readTextRows(db, kVisited, &rows))
        return false;
    for (const auto& row : rows) {
        const vnPath path = vnPath::parse(row.first);
        if (!path.isValid() || (row.second != QLatin1String("0") && row.second != QLatin1String("1")))
            return false;
        steuer->addVisitedNode(path, row.second == QLatin1String("1"));
    }
    return true;
}

// Reads the whole case; CaseFileOk or the reason it could not be read.
int readCase(const QString& path, std::unique_ptr<Steuer>* out)
{
    CaseFileConnection connection(path, CaseFileConnection::ReadOnly);
    if (connection.status() != CaseFileOk)
        return connection.status();
    QSqlDatabase& db = connection.database();
    if (!passesIntegrityCheck(db))
        return CaseFileDamaged;
    HortelProjectInfoProgramData program;
    const int header = CaseFileFormat::readHeader(db, &program);
    if (header != CaseFileOk)
        return header;

    auto steuer = std::make_unique<Steuer>(program.programMode, program.taxYear);
    steuer->setPreviousYearMark(program.previousYear);
    CaseFileFormat::TypedRows properties;
    CaseFileFormat::TypedRows values;
    if (!CaseFileFormat::readTypedRows(db, kProperties, &properties)
        || !CaseFileFormat::readTypedRows(db, kValues, &values))
        return CaseFileDamaged;
    for (const auto& row : properties)
        steuer->setProperty(row.first, row.second);
    for (const auto& row : values) {
        if (!steuer->setValue(row.first, row.second))
            return CaseFileDamaged;
    }
    if (!readState(db, steuer.get()) || !readVisitedNodes(db, steuer.get()))
        return CaseFileDamaged;
    steuer->ClearSichernNoetig();
    *out = std::move(steuer);
    return CaseFileOk;
}

bool writeCase(const QString& path, const Steuer& steuer)
{
    CaseFileConnection connection(path, CaseFileConnection::ReadWrite);
    if (!connection.isOpen())
        return false;
    QSqlDatabase& db = connection.database();
    // The temporary file is thrown away whenever the save does not complete,
    // so it needs no rollback journal (and leaves none behind); the commit
    // still syncs it before it replaces the case file.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = FULL"));
    if (!db.transaction())
        return false;

    CaseFileFormat::TypedRows properties;
    const QMap<QString, DatenTyp> caseProperties = steuer.properties();
    for (auto it = caseProperties.constBegin(); it != caseProperties.constEnd(); ++it)
        properties.append({it.key(), it.value()});
    CaseFileFormat::TypedRows values;
    for (const DatenBase::Entry& entry : steuer.allValues())
        values.append({entry.path, entry.value});
    const QList<QPair<QString, QString>> state = {
        {kMainFilter, QString::number(steuer.getMainFilter())},
        {kSubFilter, QString::number(steuer.getSubFilter())},
    };
    QList<QPair<QString, QString>> visited;
    for (auto it = steuer.visitedNodes().constBegin(); it != steuer.visitedNodes().constEnd(); ++it)
        visited.append({it.key(), it.value() ? QStringLiteral("1") : QStringLiteral("0")});

    const bool written = CaseFileFormat::createSchema(db)
        && CaseFileFormat::writeHeader(db, HortelProjectInfoProgramData(&steuer))
        && CaseFileFormat::writeTypedRows(db, kProperties, properties)
        && CaseFileFormat::writeTypedRows(db, kValues, values)
        && CaseFileFormat::writeTextRows(db, kState, state)
        && CaseFileFormat::writeTextRows(db, kVisited, visited);
    if (!written || interrupted(CaseStore::SaveStep::ContentWritten)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// Makes the rename itself durable.
void syncDirectory(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void collectTakeoverGroups(const Steuer& steuer, HortelProjectInfoInfoCollection* infos)
{
    for (const DatenBase* group : steuer.children()) {
        if (!group->isAllEmpty())
            infos->addInfo(group->GetPath());
    }
}

} // namespace

int CaseStore::load(const QString& path, ProjektIndex slot, int importMode, HortelProjectInfoInfoCollection* infos,
                    int /*flags*/)
{
    if (!slot.isValid())
        return CaseFileNoCase;
    CaseFileLeftovers::removeStale(path);
    // Taken before the file is read: should another program replace it while
    // it is read, the stamp is the older state and a save asks rather than
    // overwrites.
    const CaseFileStamp stamp = CaseFileStamp::of(path);
    const HortelProjectInfo info(path);
    const int verdict = info.getErrorValue(importMode != 0 ? 1 : 0);
    if (verdict == CaseFilePreRelease && (vn_getTestFlags() & CaseFileVersion::kOpenPreReleaseTestFlag) != 0)
        vn_logWarning(QStringLiteral("Falldatei %1 einer Vorabversion wird mit dem Testflag %2 geöffnet")
                          .arg(path)
                          .arg(CaseFileVersion::kOpenPreReleaseTestFlag));
    else if (verdict != CaseFileOk && verdict != CaseFileNewerVersion)
        return verdict;

    std::unique_ptr<Steuer> steuer;
    const int read = readCase(path, &steuer);
    if (read != CaseFileOk) {
        vn_logWarning(QStringLiteral("Falldatei %1 nicht geladen: Fehler %2").arg(path).arg(read));
        return read;
    }
    if (importMode != 0 && infos)
        collectTakeoverGroups(*steuer, infos);
    steuer->setFileStamp(stamp);
    CaseSlots::install(slot, std::move(steuer));
    return verdict == CaseFileNewerVersion ? CaseFileNewerVersion : CaseFileOk;
}

int CaseStore::save(const QString& path, ProjektIndex slot)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return CaseFileNoCase;
    if (path.isEmpty())
        return saveFailed(path, QStringLiteral("kein Dateiname"));
    QFileInfo target(path);
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir() || !target.absoluteDir().exists())
        return saveFailed(path, QStringLiteral("kein Ordner für die Datei"));

    CaseFileLeftovers::removeStale(target.absoluteFilePath());
    // Made readable by the user only; a file that exists keeps its permissions.
    QTemporaryFile temp(CaseFileLeftovers::tempFileTemplate(target.absoluteFilePath()));
    if (!temp.open() || interrupted(SaveStep::TempFileCreated))
        return saveFailed(path, QStringLiteral("keine temporäre Datei"));
    temp.close();
    if (!writeCase(temp.fileName(), *steuer))
        return saveFailed(path, QStringLiteral("Schreiben abgebrochen"));
    if (target.exists())
        QFile::setPermissions(temp.fileName(), target.permissions());
    CaseFileStamp stamp = CaseFileStamp::of(temp.fileName());
    stamp.path = QFileInfo(path).absoluteFilePath();
    if (interrupted(SaveStep::BeforeReplace)
        || std::rename(QFile::encodeName(temp.fileName()).constData(),
                       QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return saveFailed(path, QStringLiteral("Ersetzen der Datei fehlgeschlagen"));
    temp.setAutoRemove(false);
    syncDirectory(target.absolutePath());
    steuer->setFileStamp(stamp);
    steuer->ClearSichernNoetig();
    return CaseFileOk;
}

void CaseStore::setSaveInterruptionForTests(std::function<bool(SaveStep)> interrupt)
{
    saveInterruption() = std::move(interrupt);
}

int vn_ladenDB(const QString& path, ProjektIndex slot, int importMode, HortelProjectInfoInfoCollection* infos,
               int flags)
{
    return CaseStore::load(path, slot, importMode, infos, flags);
}

int vn_sichernDB(const QString& path, ProjektIndex slot)
{
    return CaseStore::save(path, slot);
}
