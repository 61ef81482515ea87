#pragma once

#include <QString>

// Result codes of reading and writing case files, in one place. 0 is
// success. The codes -6 to -17 are the ones the program's callers act on by
// value; the codes from -101 on are the store's own.
enum CaseFileError : int {
    CaseFileOk = 0,
    // A case of an earlier tax year: it is taken over into a new case, not
    // opened. When a takeover source is checked, this is the expected kind.
    CaseFilePreviousYear = -6,
    // The file must be loaded another way. Opening: the file belongs to a
    // program mode other than the current one. Taking over: the file is not
    // of an earlier year (open it normally instead).
    CaseFileOtherMode = -7,
    // Written by a newer version of this program in a layout this version
    // still reads; the load goes ahead and the caller may warn or ask.
    CaseFileNewerVersion = -11,
    // The user declined to open the file after a question; nothing more is shown.
    CaseFileDeclined = -12,
    // Written by a pre-release build; release builds refuse it, developers may
    // open it (the load itself reads it like any other file).
    CaseFilePreRelease = -16,
    // A case file of another program of the product family, or of a later tax year.
    CaseFileOtherProgram = -17,
    // The file does not exist or cannot be read.
    CaseFileMissing = -101,
    // Not a case file: not an SQLite database, or one without a case header.
    CaseFileNotACaseFile = -102,
    // A case file that is truncated or corrupt, or whose header or values are broken.
    CaseFileDamaged = -103,
    // A case file in a newer layout than this program can read.
    CaseFileNewerFormat = -104,
    // The file could not be written completely; an existing file is unchanged.
    CaseFileWriteFailed = -105,
    // The slot is not a case slot, or (when saving) it holds no case.
    CaseFileNoCase = -106,
    // Another program holds the file's lock; nothing was written.
    CaseFileLocked = -107,
    // A file (or link) of that name exists and was kept; nothing was written.
    CaseFileExists = -108,
    // The file name leaves no room for the lock file's beside it on the
    // medium; nothing was written.
    CaseFileNameTooLong = -109,
    // The memory ran out while the file was read; the case is as it was.
    CaseFileOutOfMemory = -110,
};

// What a read or write of a case file came to: its code and, for a failed
// write, why, as WholeFileWriter::describe says it (empty: the medium named
// no reason beyond the failure).
struct CaseFileResult
{
    int code = CaseFileOk;
    QString reason;
};

namespace CaseFileErrors {
// The user message for a result code (German, like every text of the program);
// empty for success and for codes that are answered without a message. A
// failed write names its reason when one is given.
QString message(int code, const QString& reason = QString());
inline QString message(const CaseFileResult& result)
{
    return message(result.code, result.reason);
}
} // namespace CaseFileErrors
