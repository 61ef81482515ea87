#pragma once

#include "base/files/wholefilewriter.h"

#include <QString>

#include <functional>

class QPrinter;

// The one way the program writes a PDF file: a QPrinter in PDF mode prints
// to a scratch file in the user's private temporary folder (printouts hold
// personal tax data), which is written into the target's place (UserFile,
// whole and checked) only when the printout is complete: the painter ended
// without error and the file is a whole PDF (it begins with "%PDF-" and ends
// with "%%EOF"). The scratch file is always removed; on failure an existing
// target stays as it was.
class PdfFile
{
public:
    // paint draws on the printer (begins and ends its own QPainter) and
    // answers false when it could not draw everything.
    using Paint = std::function<bool(QPrinter& printer)>;

    // error: why the file was not written (Failed when the printout was
    // not complete).
    static bool print(const QString& path, const QString& title, const Paint& paint,
                      KvoPlatformApi::WriteError* error = nullptr);
    // Whether the file holds a whole PDF.
    static bool isComplete(const QString& path);
};
