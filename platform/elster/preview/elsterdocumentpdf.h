#pragma once

#include "elster/preview/elsterdocument.h"

#include <QByteArray>
#include <QString>

// Writes an ELSTER document as a PDF (the drawing of ElsterDocumentPainter):
// under a temporary name beside the file, renamed to it only when complete,
// readable by the user only (it holds personal tax data). On failure there
// is no new file and an existing one stays as it was.
class ElsterDocumentPdf
{
public:
    static bool write(const ElsterDocument& document, const QString& path);
    // The PDF's bytes; empty when it could not be made.
    static QByteArray render(const ElsterDocument& document);
};
