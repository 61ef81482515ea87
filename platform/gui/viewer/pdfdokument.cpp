#include "gui/viewer/pdfdokument.h"

#include <poppler-qt5.h>

#include <QFile>

#include <memory>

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
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(m_content));
    return document && !document->isLocked() ? document->numPages() : 0;
}
