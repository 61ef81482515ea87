#pragma once

#include "base/files/wholefilewriter.h"
#include "interview/formdocument.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

class FormDocumentPainter;
class QPagedPaintDevice;
class QPainter;

// Prints documents of forms (the drawing of FormDocumentPainter) on any
// paged device: a printer, a PDF file (PdfFile) or PDF bytes kept in a case.
class FormDocumentPdf
{
public:
    // Writes the document as a PDF file, complete or not at all (PdfFile).
    static bool write(const FormDocument& document, const QString& path, KvoPlatformApi::WriteError* error = nullptr);
    // The PDF's bytes; empty when it could not be made.
    static QByteArray render(const FormDocument& document);
    // Draws the pages of the documents one after the other on the painter's
    // device, which is already begun and shows whole A4 pages; the first
    // page goes on the device's current page, every page shifted by shift
    // (in points: the printer's form adjustment). False when a new page
    // could not be started.
    static bool paint(QPainter& painter, QPagedPaintDevice& device, const QList<const FormDocumentPainter*>& documents,
                      const QPointF& shift = QPointF());
};
