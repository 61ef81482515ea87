#pragma once

#include <QDateTime>
#include <QString>

// The PDF archive of the return's printouts. Off by default; on, every
// successful print of the return also goes as one PDF file
// "<case> <yyyy-MM-dd hh-mm> Ausdruck.pdf" into the archive folder, written
// whole or not at all (PdfFile). Options of section "Private": "PdfArchiv"
// (1 on) and "PdfArchivOrdner" (the folder; empty: "<save folder>/Archiv").
// The open case keeps the choice it read first until clear(): when the case
// ends, and when the settings change.
class kvoPdfArchiveSettings
{
public:
    static kvoPdfArchiveSettings& instance();

    bool isEnabled();
    QString folder();
    void clear();

    // The stored choice, as the settings dialog shows and keeps it; store()
    // also clears the case's choice, so it applies at once.
    static bool storedEnabled();
    static QString storedFolder();
    static void store(bool enabled, const QString& folder);
    static QString defaultFolder();

    // The archive file of a printout of the case at the time.
    static QString filePath(const QString& folder, const QString& caseName, const QDateTime& time);

private:
    void read();

    bool m_read = false;
    bool m_enabled = false;
    QString m_folder;
};
