#pragma once

#include <QString>
#include <QtGlobal>

class Steuer;

// The program data of a case file's header: which program and version wrote
// it, for which program mode and tax year, and whose case it is.
struct HortelProjectInfoProgramData
{
    quint32 programId = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    int buildVersion = 0;
    bool preRelease = false;
    quint32 programMode = 0;
    int taxYear = 0;
    // The case belongs to an earlier tax year than the program that wrote it.
    bool previousYear = false;
    QString firstName;
    QString lastName;

    HortelProjectInfoProgramData() = default;
    // The data this program writes for the case: its own id and version, the
    // case's mode and year, the taxpayer's names from the case values.
    explicit HortelProjectInfoProgramData(const Steuer* steuer);

    quint32 getProgID() const { return programId; }
    int getMajorVersion() const { return majorVersion; }
    int getMinorVersion() const { return minorVersion; }
    int getBuildVersion() const { return buildVersion; }
    QString getVorname() const { return firstName; }
    QString getNachname() const { return lastName; }
    QString versionText() const;
    // Compares program versions (major, minor, build): <0, 0 or >0.
    int compareVersion(int major, int minor, int build) const;
};
