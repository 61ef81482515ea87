#pragma once

#include <QSettings>
#include <QString>

#include <memory>

class IniFile;

// The program's ini file: plain key/value settings such as database locations,
// the last case and update bookkeeping. The default file is
// "<application name>.ini" in the settings folder ("fenu.ini" unless the
// edition set-up renames it). An object reads and writes one section: the
// default main section unless another one is given; while the default main
// section is empty, keys live at the top level of the file ([General]).
// The default file is read and written only when it is a settings file of
// the user (SettingsFileCheck); while it is refused, its values live in
// memory for the run, starting from the defaults. Files are read and written
// as IniFile; a write that fails leaves the file as it was and is reported
// (SettingsFileCheck::reportNotWritten).
class FenuIni
{
public:
    FenuIni();
    // A section of the default file, or of another ini file (for instance a
    // patch description next to the program).
    explicit FenuIni(const QString& section, const QString& file = QString(),
                     QSettings::Format format = QSettings::IniFormat);
    ~FenuIni();
    FenuIni(const FenuIni&) = delete;
    FenuIni& operator=(const FenuIni&) = delete;

    QString getString(const QString& key, const QString& defaultValue = QString()) const;
    void writeString(const QString& key, const QString& value);
    // A value that is no integer reads as the default.
    int getInt(const QString& key, int defaultValue = 0) const;
    // flush: write the file at once rather than when the object ends.
    void writeInt(const QString& key, int value, bool flush = true);

    QString section() const { return m_section; }
    QString fileName() const { return m_path; }
    // True when the file holds the previous year's main section.
    bool existsLastYear() const;

    // Main section of this year's program, or (previousYear) of last year's.
    static QString getDefaultMainSection(bool previousYear = false);
    static void setDefaultMainSection(const QString& section, bool previousYear);
    // Base name of the default file.
    static QString applicationName();
    static void setApplicationName(const QString& name);
    // Path of the ini file named name (default: the application name).
    static QString getDefaultIniPath(const QString& name = QString());
    // The installation's ini file, which only the administrator can change:
    // "/etc/xdg/fenu/<application name>.ini". Settings that grant rights
    // (the master password) are read from it alone, never from the user's
    // own file.
    static QString systemIniPath();
    // For tests: another file in its place (empty: the real one again).
    static void setSystemIniPathForTests(const QString& path);
    // The ini data never live in a registry here.
    static bool getDefaultModeRegistry() { return false; }
    // Back to the defaults of a fresh process (tests).
    static void resetDefaults();

private:
    QString key(const QString& name) const;
    QVariant value(const QString& name) const;
    void store(const QString& name, const QVariant& value, bool flush);
    void save();

    QString m_path;
    QString m_section;
    // Null while the default file is refused.
    std::shared_ptr<IniFile> m_file;
    bool m_checked;
};
