#include "gui/print/formdocumentpdf.h"

#include "gui/print/formdocumentpainter.h"
#include "gui/print/pdffile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

constexpr int kResolution = 300;

} // namespace

bool FormDocumentPdf::paint(QPainter& painter, QPagedPaintDevice& device,
                            const QList<const FormDocumentPainter*>& documents, const QPointF& shift)
{
    // Points to device pixels, the whole page being the drawing area.
    const qreal scale = device.width() / FormDocumentPainter::pageSize().width();
    bool first = true;
    for (const FormDocumentPainter* document : documents) {
        for (int page = 0; page < document->pageCount(); ++page) {
            if (!first && !device.newPage())
                return false;
            first = false;
            painter.save();
            painter.scale(scale, scale);
            painter.translate(shift);
            document->paintPage(&painter, page);
            painter.restore();
        }
    }
    return true;
}

QByteArray FormDocumentPdf::render(const FormDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const FormDocumentPainter pages(document);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kResolution);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("fenu"));
    QPainter painter;
    if (!painter.begin(&writer))
        return QByteArray();
    const bool complete = paint(painter, writer, {&pages});
    return painter.end() && complete ? buffer.data() : QByteArray();
}

bool FormDocumentPdf::write(const FormDocument& document, const QString& path, KvoPlatformApi::WriteError* error)
{
    const FormDocumentPainter pages(document);
    return PdfFile::print(
        path, document.title,
        [&pages](QPrinter& printer) {
            QPainter painter;
            if (!painter.begin(&printer))
                return false;
            const bool complete = paint(painter, printer, {&pages});
            return painter.end() && complete;
        },
        error);
}
