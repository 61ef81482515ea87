#pragma once

#include "base/files/wholefilewriter.h"
#include "core/files/fileidentity.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// A settings file of the program in the INI form of QSettings::IniFormat:
// keys "Section/key" (arrays "Section/Group/size", "Section/Group/1/key"),
// top-level keys in [General]. QSettings reads the file, so its parser stays
// the format's definition; the file is written here, whole, through
// WholeFileWriter: QSettings' own writer puts a file whose bytes never reached
// a full disk over the old one and calls that a success.
//
// One object per file for the whole run, shared by every reader and writer
// of it (as QSettings shares its files), so that changes a failed save kept
// back are not lost with the object that made them. It reads the file again
// when the file changed on disk since it was read or written here; a save
// writes the changes made here over what the file holds then.
class IniFile
{
public:
    // The file's object; the caller checks the file first (SettingsFileCheck).
    static std::shared_ptr<IniFile> of(const QString& path);
    // Drops every file's object with its unsaved changes (a fresh run, for
    // tests).
    static void forgetAll();

    QString path() const { return m_path; }
    // False when the last read found lines or values QSettings could not take.
    bool readCleanly() const;
    QStringList keys() const;
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    // The names directly below prefix ("" for the top level): the keys that
    // have no further level, and the groups that have.
    QStringList childKeys(const QString& prefix) const;
    QStringList childGroups(const QString& prefix) const;

    // A value the file already holds (as text) is no change.
    void setValue(const QString& key, const QVariant& value);
    // The key and every key below it; nothing when there is none.
    void remove(const QString& key);
    bool hasChanges() const;
    // Writes the file with the changes; false with the error leaves the file
    // as it was and keeps the changes for the next save. The folder is held
    // from the read of the file to its rename, so that saves of other
    // programs keep their changes too; readers and new changes are not held
    // up by the write (any thread may save).
    bool save(KvoPlatformApi::WriteError* error = nullptr);

    // The text QSettings reads back as these values.
    static QByteArray serialize(const QMap<QString, QVariant>& values);

    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

private:
    struct Change
    {
        QString key;
        QVariant value;
        bool removed = false;
    };

    explicit IniFile(const QString& path);
    // Reads the file again when it is not the one last read or written.
    void refreshLocked() const;
    // The names directly below prefix: the groups or the keys.
    QStringList children(const QString& prefix, bool groups) const;
    static void apply(QMap<QString, QVariant>* values, const Change& change);

    const QString m_path;
    // One save at a time; m_mutex guards the values.
    QMutex m_saveMutex;
    mutable QMutex m_mutex;
    mutable QMap<QString, QVariant> m_values;
    mutable FileIdentity m_identity;
    mutable bool m_readCleanly = true;
    mutable bool m_read = false;
    // In order, since the last save.
    QList<Change> m_changes;
};
