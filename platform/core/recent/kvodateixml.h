#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One known case file of the registry: a local file, or the local copy of a
// case of the online storage (cloud file id at least 1 and an account name).
// Entries are keyed by the hash of their path (getFilePathHash). An entry
// without a path is not valid; lookups that find nothing give one.
class kvoDateiXmlEntry
{
public:
    kvoDateiXmlEntry() = default;
    // A local case file of the mode; the path is made absolute and clean.
    kvoDateiXmlEntry(const QString& path, quint32 mode);

    bool isValid() const { return !m_path.isEmpty(); }

    QString getFilePath() const { return m_path; }
    // The key of the entry: a stable lower-case hexadecimal digest of the
    // normalised absolute path (filePathHash).
    QString getFilePathHash() const;
    quint32 getProgrammMode() const { return m_mode; }
    bool isPinned() const { return m_pinned; }
    // 0 or less for a local case.
    int getCloudFileId() const { return m_cloudFileId; }
    QString cloudAccountName() const { return m_accountName; }
    QString cloudAccountId() const { return m_accountId; }
    // The name shown for the entry; for a cloud case its name in the storage.
    QString cloudFileDisplayText() const { return m_displayText; }
    // The name a list shows: the storage's name of a cloud case, else the
    // file's name without folder and extension.
    QString displayName() const;
    // When the case file last changed, as far as the registry knows.
    QDateTime getLastModified() const { return m_lastModified; }

    void setProgrammMode(quint32 mode) { m_mode = mode; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    void setCloudFile(int fileId, const QString& accountName, const QString& accountId);
    void setDisplayText(const QString& text) { m_displayText = text; }
    void setLastModified(const QDateTime& time) { m_lastModified = time; }

    // The path as the registry keeps it: absolute, clean, "/" separators.
    static QString normalizedPath(const QString& path);
    // SHA-1 of the normalised path (UTF-8), in lower-case hexadecimal, so it
    // passes the lower-cased start-page commands unchanged.
    static QString filePathHash(const QString& path);

    bool operator==(const kvoDateiXmlEntry& other) const;
    bool operator!=(const kvoDateiXmlEntry& other) const { return !(*this == other); }

private:
    QString m_path;
    quint32 m_mode = 0;
    bool m_pinned = false;
    int m_cloudFileId = 0;
    QString m_accountName;
    QString m_accountId;
    QString m_displayText;
    QDateTime m_lastModified;
};

// Entries travel in signals (a file button reports its changed entry).
Q_DECLARE_METATYPE(kvoDateiXmlEntry)

// The registry of known case files of one tax year (the recent-files list of
// the start centre and the open dialog), kept in the settings folder as
// "recentfiles<year>.xml". instance() is this program's year (2017), read
// and written; instanceLastYear() is the previous year's program's list
// (2016), only read. The program's recent-project list (option group
// "LastFilesList") is fed in the same call (vnProjectMainWindow::
// updateLastProject), so both name the same files as used.
//
// File format (UTF-8 XML, version 1):
//   <recentFiles version="1" taxYear="2017">
//     <file path="/home/u/Fall.tolm2017" mode="1" pinned="0" cloudId="0"
//           account="" accountId="" display="" changed="2017-03-05T08:07:00.000Z"/>
//   </recentFiles>
// One <file> per entry in the registry's own order: most recently used
// first. path is absolute; mode the program mode (decimal); pinned 0 or 1;
// cloudId the online storage's file id (0 for a local case); changed is ISO
// 8601 in UTC with milliseconds (may be empty). The hash is not stored: it is computed from the path.
// Entries with a missing or relative path, a malformed number or a hash seen
// before are skipped (and logged); the rest of the file still counts.
//
// A file that cannot be read (no access, larger than 1 MiB, not well-formed
// XML, another root element, a newer version) sets lastError(): the registry
// then has no entries and refuses every change, so the file is never
// replaced by an empty list. A missing file is an empty registry. Writes
// replace the file whole once it is on disk (UserFile::write), readable by
// the user only.
class kvoDateiXml
{
public:
    enum Error {
        NoError = 0,
        Unreadable = 1,
        TooLarge = 2,
        Malformed = 3,
        NewerVersion = 4,
    };
    // Sort orders of getEntries.
    enum SortOrder {
        // The registry's own order: most recently used first.
        ByUse = 0,
        // The last change of the file, newest first (unknown last).
        ByLastChange = 1,
    };
    static constexpr int kFormatVersion = 1;
    static constexpr qint64 kMaxFileSize = 1 << 20;
    // Unpinned entries kept; pinned entries stay until they are unpinned
    // or removed.
    static constexpr int kMaxUnpinned = 20;

    static kvoDateiXml& instance();
    static kvoDateiXml& instanceLastYear();
    // Forgets both registries; the next call reads the files again.
    static void releaseInstances();
    // "recentfiles<year>.xml" in the settings folder.
    static QString registryPath(int taxYear);

    // Reads the file at once.
    kvoDateiXml(const QString& path, bool readOnly);

    QString path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    // NoError, or why the file could not be read.
    int lastError() const { return m_error; }

    // The entries of the mode (0: every mode) in the sort order; unknown
    // orders give the registry's own order.
    QList<kvoDateiXmlEntry> getEntries(quint32 mode, int sortOrder) const;
    // The entry with the hash, searched in the list given, or in the
    // registry when the list is empty; an invalid entry when there is none.
    kvoDateiXmlEntry getEntryByFilepathHash(const QString& hash,
                                            const QList<kvoDateiXmlEntry>& entries = QList<kvoDateiXmlEntry>()) const;

    // Stores a changed entry where it stands, or a new one first. False
    // (nothing changed) for an invalid entry, a read-only or unreadable
    // registry, or a write at once that failed (SettingsWriter).
    bool addEntry(const kvoDateiXmlEntry& entry);
    // The file was opened or saved: its entry (a new local one when it is
    // not listed) moves first with the mode and the file's last change;
    // pin and online-storage fields stay.
    bool recordUse(const QString& path, quint32 mode);
    bool setPinned(const QString& hash, bool pinned);
    // Removes the entry with the entry's hash; false when none.
    bool deleteEntry(const kvoDateiXmlEntry& entry);

private:
    void read();
    // Takes the entries and writes them (SettingsWriter: behind the window
    // in its run); false, nothing taken, when written at once and failed.
    bool store(QList<kvoDateiXmlEntry> entries);
    bool writable() const;

    QString m_path;
    bool m_readOnly;
    int m_error = NoError;
    QList<kvoDateiXmlEntry> m_entries;
};

namespace KVO {

// An order of recent-file entries for lists that join several registries
// (the open dialog's takeover list). Sort keys: 0 keeps the order as given,
// 1 the file's last change (getLastModified). Orders: 1 ascending (oldest
// first), 2 descending (newest first). Entries without a last change go last
// in either order; entries of equal keys keep their order.
class FileListSorting
{
public:
    enum Key { AsGiven = 0, LastChange = 1 };
    enum Order { Ascending = 1, Descending = 2 };

    FileListSorting(int key, int order) : m_key(key), m_order(order) {}

    // True when a goes before b.
    bool operator()(const kvoDateiXmlEntry& a, const kvoDateiXmlEntry& b) const;
    void sort(QList<kvoDateiXmlEntry>& entries) const;

private:
    int m_key;
    int m_order;
};

} // namespace KVO
