#pragma once

#include <QString>

#include <functional>

class QPrinter;

// The one way the program writes a PDF file: a QPrinter in PDF mode prints
// to a temporary file beside the target (readable by the user only, since
// printouts hold personal tax data), which replaces the target only when
// the printout is complete: the painter ended without error and the file is
// a whole PDF (it begins with "%PDF-" and ends with "%%EOF"). On failure
// the temporary file is removed and an existing target stays as it was.
class PdfFile
{
public:
    // paint draws on the printer (begins and ends its own QPainter) and
    // answers false when it could not draw everything.
    using Paint = std::function<bool(QPrinter& printer)>;

    static bool print(const QString& path, const QString& title, const Paint& paint);
    // Whether the file holds a whole PDF.
    static bool isComplete(const QString& path);
};
