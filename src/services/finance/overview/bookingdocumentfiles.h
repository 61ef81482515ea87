#pragma once

#include <QString>

class QWidget;

namespace KVO {

// Where a booking's document is downloaded to and whether it may be opened.
// Titles come from the banking service: outside text, never a path.
class BookingDocumentFiles
{
public:
    // The title as a bare file name; empty when nothing usable is left (a
    // separator, "." or "..", nothing at all).
    static QString safeFileName(const QString& title);
    // The user's own temporary folder of this run (removed at exit); empty
    // when it cannot be made.
    static QString privateFolder();
    // Only PDF, PNG, JPEG and plain text are opened, by their content.
    static bool isAllowedType(const QString& path);

    // Opens a downloaded file with the desktop's program (kvo_openOwnFile:
    // a failure is told the user, naming the file).
    static bool open(const QString& path, QWidget* parent);
};

} // namespace KVO
