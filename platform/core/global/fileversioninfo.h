#pragma once

#include <QString>
#include <optional>

// The version of the running program, read from its version text
// "major.minor.build", optionally followed by "-" and a release text that
// marks a pre-release build (e.g. "18.3.120-beta2").
class FileVersionInfo
{
public:
    // Nothing when the text does not have that form.
    static std::optional<FileVersionInfo> fromText(const QString& text);

    int getFileMajorVersion() const { return m_major; }
    int getFileMinorVersion() const { return m_minor; }
    int getFileBuildVersion() const { return m_build; }
    bool isPreRelease() const { return !m_release.isEmpty(); }
    // "major.minor.build"
    QString getVersionInfo() const;
    // The release text of a pre-release; empty otherwise.
    QString getReleaseInfo() const { return m_release; }

private:
    int m_major = 0;
    int m_minor = 0;
    int m_build = 0;
    QString m_release;
};
