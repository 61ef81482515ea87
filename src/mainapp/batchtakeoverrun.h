#pragma once

#include "core/case/projektindex.h"
#include "core/project/project.h"

#include <QString>
#include <QStringList>

class QWidget;

// Where the files of a batch takeover come from; the numbers are the
// command's own.
enum class BatchSource {
    ChosenFiles = 1, // chosen in a file dialog, saved into a chosen folder
    MemberCases = 2, // the help association platform's member cases
    FolderScan = 4,  // found below a folder, each saved beside its file
};

// What a batch takeover did, file by file, for its report.
struct BatchTakeoverReport
{
    QStringList loadErrors;
    QStringList saveErrors;
    QStringList takenOver;
    // The files a cancel left untouched.
    QStringList notProcessed;
    int loaded = 0;
    int saved = 0;
    // The value of the counter (loaded or saved) that was updated last; 0
    // while neither was.
    int lastCounter = 0;
    bool cancelled = false;
};

// A case loaded into a free slot for one file: the active slot and the
// program mode are restored, and the slot emptied, whatever happens.
class BatchWorkSlot
{
public:
    BatchWorkSlot();
    ~BatchWorkSlot();
    BatchWorkSlot(const BatchWorkSlot&) = delete;
    BatchWorkSlot& operator=(const BatchWorkSlot&) = delete;

    // Takes the next free slot and makes it active; false when none is free.
    bool take();
    ProjektIndex slot() const { return m_slot; }
    PROGRAM_MODE mode() const { return m_mode; }

private:
    ProjektIndex m_active;
    PROGRAM_MODE m_mode;
    ProjektIndex m_slot;
};

// The conversion of earlier case files into cases of the program's year,
// one file after the other and without a window of its own, so that the
// developer test runs drive it as the command does. Each file is loaded by
// the takeover load into a free case slot (the file's mode where the current
// one must switch to it), its password asked through the user-interaction
// seam, and saved under its new name, never over an existing file; the
// active slot and the program mode are back as they were after every file.
// A file that fails gets its entry and the run goes on.
class BatchTakeoverRun
{
public:
    // Asked before each file; false cancels the run there.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        virtual bool beforeFile(int index, const QString& path) = 0;
    };

    // targetDir: where sources 1 and 2 save; parent: the password
    // question's.
    BatchTakeoverRun(BatchSource source, const QString& targetDir, QWidget* parent);

    BatchTakeoverReport run(const QStringList& files, Progress* progress);

private:
    void convert(const QString& path, BatchTakeoverReport& report);
    // 0, or the reason the file was not loaded (a CaseFileError code).
    int load(const QString& path, int slot);

    BatchSource m_source;
    QString m_targetDir;
    QWidget* m_parent;
};

// The new name of a file: the file name's own suffix (after its last point)
// replaced by the extension, in the target folder (sources 1 and 2) or
// beside the file (source 4). A member case's name counts on its year
// (memberCaseName).
QString batchTargetName(BatchSource source, const QString& path, const QString& targetDir,
                        const QString& extension);
// A member case's new file name: the old extension cut at its last point;
// when the name then ends in two digits that read as a number n other than
// 0, n + 1 takes their place ("meier16" becomes "meier17", "meier09"
// "meier10"); then the extension.
QString memberCaseName(const QString& fileName, const QString& extension);
// A report entry for a failure with the code and the file: "Fehler : <file>"
// and the reason (a failed write's own reason after the code's); with the
// developer test flag 0x20000 "Fehler [<code>] : [<file>]".
QString batchErrorEntry(int code, const QString& file, const QString& writeReason = QString());
// The report: the lists that hold entries, in the order load errors, save
// errors, taken over, not processed.
QString batchReportHtml(const BatchTakeoverReport& report);
// Appends the list with its title to the report ("<p><b>title</b></p><ol>"
// and an "<li>" per entry, escaped); the number of entries, 0 (nothing
// appended) for an empty list. The title is the program's own HTML.
int appendHtmlFileList(const QStringList& list, const QString& title, QString& report);
