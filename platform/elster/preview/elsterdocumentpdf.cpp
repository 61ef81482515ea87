#include "elster/preview/elsterdocumentpdf.h"

#include "base/log/vnlog.h"
#include "core/files/privatefiles.h"
#include "elster/preview/elsterdocumentpainter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kResolution = 300;

} // namespace

QByteArray ElsterDocumentPdf::render(const ElsterDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const ElsterDocumentPainter pages(document);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kResolution);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("fenu"));
    QPainter painter;
    if (!painter.begin(&writer))
        return QByteArray();
    const qreal scale = kResolution / 72.0;
    bool complete = true;
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (page > 0)
            complete = writer.newPage() && complete;
        painter.save();
        painter.scale(scale, scale);
        pages.paintPage(&painter, page);
        painter.restore();
    }
    complete = painter.end() && complete;
    return complete ? buffer.data() : QByteArray();
}

bool ElsterDocumentPdf::write(const ElsterDocument& document, const QString& path)
{
    const QByteArray pdf = render(document);
    if (pdf.isEmpty() || !PrivateFiles::write(path, pdf)) {
        vn_logWarning(QStringLiteral("PDF %1 nicht geschrieben").arg(path));
        return false;
    }
    return true;
}
