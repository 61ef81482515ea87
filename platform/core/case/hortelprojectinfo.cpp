/*
 * Reads a case file's header and properties once, during construction, and answers later questions
 * from memory. ProjectFileInfo does the reading and keeps the first error as its status.
 * HortelProjectInfo judges the result in layers: admissionError asks whether the file is readable
 * and belongs to this program, and getErrorValue adds year, mode, version and pre-release mark.
 * The header values mean something only after a successful read, so the judging methods check the
 * status first.
 */
#include "core/case/hortelprojectinfo.h"

#include "base/log/vnlog.h"
#include "core/case/casefileconnection.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"
#include "core/case/casefileversion.h"
#include "core/case/caseprogrammode.h"
#include "core/data/datentyp.h"

// Each step relies on the one before: the container is checked before a connection is opened, and
// the header is read before the properties. The first failure ends the reading and its status
// stays.
ProjectFileInfo::ProjectFileInfo(const QString& path)
    : m_path(path), m_status(CaseFileFormat::checkContainer(path))
{
    if (m_status != CaseFileOk)
        return;
    CaseFileConnection connection(path, CaseFileConnection::ReadOnly);
    m_status = connection.status();
    if (m_status != CaseFileOk)
        return;
    m_status = CaseFileFormat::readHeader(connection, &m_program);
    if (m_status != CaseFileOk)
        return;
    if (!CaseFileFormat::readProperties(connection, &m_properties)) {
        // Drops properties read before the failure, so callers get none rather than some. The
        // header stays filled, which is why later methods go by the status.
        m_properties.clear();
        m_status = CaseFileDamaged;
    }
}

ProjectFileInfo::~ProjectFileInfo() = default;

HortelProjectInfo::HortelProjectInfo(const QString& path, bool logProblems) : ProjectFileInfo(path)
{
    // Kind 0 is the ordinary opening, so with logging on a readable file of an earlier year is
    // logged as a problem too.
    const int error = getErrorValue(0);
    if (logProblems && error != CaseFileOk)
        vn_logWarning(QStringLiteral("Falldatei %1: Fehler %2").arg(path).arg(error));
}

bool HortelProjectInfo::isOwnProgram() const
{
    return program().programId == CaseFileVersion::kProgramId || program().programId == CaseFileVersion::kProfitProgramId;
}

bool HortelProjectInfo::isEarlierYear() const
{
    // The mark in the header is enough: a file carrying the current tax year but flagged
    // previousYear counts as earlier.
    return readStatus() == CaseFileOk && (program().previousYear || program().taxYear < CaseFileVersion::kTaxYear);
}

int HortelProjectInfo::admissionError() const
{
    if (readStatus() != CaseFileOk)
        return readStatus();
    // A file of a later tax year is reported as another program's, not as a newer version.
    if (!isOwnProgram() || program().taxYear > CaseFileVersion::kTaxYear)
        return CaseFileOtherProgram;
    return CaseFileOk;
}

int HortelProjectInfo::getErrorValue(int kind) const
{
    const int admission = admissionError();
    if (admission != CaseFileOk)
        return admission;
    // Year, mode and version decide first; the pre-release mark only refuses
    // a file that would otherwise open as it is, so it never turns an
    // earlier-year file or one of another mode into a current case.
    int verdict = CaseFileOk;
    // Kind 1 asks for an earlier-year file and turns the year test round: a current-year file is
    // refused.
    if (kind == 1) {
        verdict = isEarlierYear() ? CaseFileOk : CaseFileOtherMode;
    } else if (isEarlierYear()) {
        verdict = CaseFilePreviousYear;
    } else {
        const quint32 current = CaseProgramMode::current();
        // Joining both values lets a file of mode EST_KORVENNA count as EST as well as its own
        // mode.
        const quint32 fileModes = getModiToLoadWith() | getModiToLoadWithAbs();
        // The mode is not compared for kind 2, while the program runs in MODUS_AUS_DATEI, or when
        // the file names no mode (0). The version is checked only if the mode did not already
        // refuse the file.
        if (kind != 2 && current != PROGRAM_MODE::MODUS_AUS_DATEI && fileModes != 0
            && !CaseProgramMode::opensFileOfModes(current, fileModes))
            verdict = CaseFileOtherMode;
        else if (program().compareVersion(CaseFileVersion::kMajorVersion, CaseFileVersion::kMinorVersion,
                                          CaseFileVersion::kBuildVersion) > 0)
            verdict = CaseFileNewerVersion;
    }
    if (verdict == CaseFileOk && program().preRelease && !CaseFileVersion::kPreRelease)
        return CaseFilePreRelease;
    return verdict;
}

quint32 HortelProjectInfo::getModiToLoadWith() const
{
    const quint32 mode = getModiToLoadWithAbs();
    return mode == PROGRAM_MODE::EST_KORVENNA ? quint32(PROGRAM_MODE::EST) : mode;
}

quint32 HortelProjectInfo::getModiToLoadWithAbs() const
{
    return readStatus() == CaseFileOk ? program().programMode : 0;
}

const HortelProjectInfoProgramData* HortelProjectInfo::getProgramInfoPtr() const
{
    // The data belongs to this object, so the pointer must not be used after it is gone.
    return readStatus() == CaseFileOk ? &program() : nullptr;
}

bool HortelProjectInfo::valid() const
{
    return readStatus() == CaseFileOk && isOwnProgram();
}

bool HortelProjectInfo::isCurrentVersion() const
{
    // The year test alone would not do, because isEarlierYear also covers the previousYear mark.
    // Minor and build numbers play no part here.
    return valid() && !isEarlierYear() && program().taxYear == CaseFileVersion::kTaxYear
        && program().majorVersion == CaseFileVersion::kMajorVersion;
}

bool HortelProjectInfo::isLastVersion() const
{
    // Files newer than the program pass too: for a program at 18.0.1, files of 18.0.1 and 18.0.2
    // give true and one of 18.0.0 gives false.
    return isCurrentVersion()
        && program().compareVersion(CaseFileVersion::kMajorVersion, CaseFileVersion::kMinorVersion,
                                    CaseFileVersion::kBuildVersion) >= 0;
}

QMap<QString, DatenTyp> HortelProjectInfo::getXmlInfo() const
{
    // Empty when the file could not be read.
    return properties();
}
