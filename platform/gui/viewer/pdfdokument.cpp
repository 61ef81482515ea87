#include "gui/viewer/pdfdokument.h"

#include "gui/viewer/pdfrenderer.h"

#include <QFile>

namespace {

// The largest file shown (a filing's files are limited far below it).
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

} // namespace

PdfDokument::PdfDokument(const QString& path, int owner, int) : m_path(path), m_owner(owner)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxBytes)
        m_content = file.readAll();
}

int PdfDokument::pageCount() const
{
    if (m_content.isEmpty())
        return 0;
    PdfRenderer* renderer = vn_pdfRenderer();
    return renderer ? renderer->pageCount(m_content) : 0;
}
