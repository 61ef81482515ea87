#pragma once

#include "core/case/hortelprojectinfoprogramdata.h"

#include <QMap>
#include <QString>
#include <QStringList>

class DatenTyp;

// What a case file says about itself, read without loading the case: the
// header's program data and the case properties. It only reports; it never
// changes the file.
class ProjectFileInfo
{
public:
    explicit ProjectFileInfo(const QString& path);
    virtual ~ProjectFileInfo();

    QString path() const { return m_path; }
    // 0 when the header could be read, else CaseFileMissing,
    // CaseFileNotACaseFile, CaseFileDamaged or CaseFileNewerFormat.
    int readStatus() const { return m_status; }
    // Program id from the header; 0 when it could not be read.
    quint32 getProgID() const { return m_status == 0 ? m_program.programId : 0; }

protected:
    const HortelProjectInfoProgramData& program() const { return m_program; }
    const QMap<QString, DatenTyp>& properties() const { return m_properties; }

private:
    QString m_path;
    int m_status;
    HortelProjectInfoProgramData m_program;
    QMap<QString, DatenTyp> m_properties;
};

// Whether and how this program can open a case file (see CaseFileError for
// every code).
class HortelProjectInfo : public ProjectFileInfo
{
public:
    // With logProblems, a file that cannot be opened is noted in the log.
    explicit HortelProjectInfo(const QString& path, bool logProblems = false);

    // kind 0 (opening): 0 loadable; CaseFilePreviousYear; CaseFileOtherMode
    // (file of another mode than the current one); CaseFileNewerVersion
    // (loadable, newer version); CaseFileOtherProgram; or the read status.
    // kind 1 (checking a takeover source): 0 for a file of an earlier year;
    // CaseFileOtherMode for a file that is not; the other codes as for 0.
    // kind 2 (checking a case of this year to take data from): as 0, but a
    // file of any mode of the program is loadable.
    // A file marked by a pre-release build gives CaseFilePreRelease (in a
    // release build) only where it would otherwise give 0.
    int getErrorValue(int kind = 0) const;

    // The program mode the file is opened in: its own mode, where the
    // income-tax return of the second edition (4) opens as the income-tax
    // return (1). 0 when the header could not be read.
    quint32 getModiToLoadWith() const;
    // The program mode exactly as the file stores it.
    quint32 getModiToLoadWithAbs() const;
    // The case properties stored in the file.
    QMap<QString, DatenTyp> getXmlInfo() const;
    // The header's program data; null when the header could not be read.
    const HortelProjectInfoProgramData* getProgramInfoPtr() const;
    // 1 for a case of an earlier tax year (a takeover source), else 0; as a
    // load's import mode it selects the takeover load.
    int getDatenVorjahrValue() const { return isEarlierYear() ? 1 : 0; }

    // A readable case file of a program this one opens.
    bool valid() const;
    // A valid file of this program's tax year and major version, in the
    // current layout.
    bool isCurrentVersion() const;
    // A current-version file written by this version of the program or a later one.
    bool isLastVersion() const;

private:
    bool isEarlierYear() const;
    bool isOwnProgram() const;
    // The common checks of both kinds: read status, program and year.
    int admissionError() const;
};

// Collects what a load finds worth offering for a takeover: the record
// groups of the loaded case that hold data. The selection dialog over these
// belongs to the GUI layer.
class HortelProjectInfoInfoCollection
{
public:
    void addInfo(const QString& info) { m_infos.append(info); }
    const QStringList& infos() const { return m_infos; }
    bool isEmpty() const { return m_infos.isEmpty(); }
    // Set by the load: the case came from a file of an earlier year and was
    // made one of the program's year.
    void setEarlierYearLoad(bool earlier) { m_earlierYear = earlier; }
    // 1 after the load of an earlier-year file: the takeover selection is
    // due; 0 after a current-year file, which is taken as it is.
    int showAuswahldialog() const { return m_earlierYear ? 1 : 0; }
    // 1 after the load of an earlier-year file: the forms get the yellow
    // mark of data taken over.
    int showGelbeHaken() const { return m_earlierYear ? 1 : 0; }

private:
    QStringList m_infos;
    bool m_earlierYear = false;
};
