// The PDF renderer module (gui/viewer/pdfrenderer.h), drawn by Poppler.
#include "gui/viewer/pdfrenderer.h"

#include <QImage>
#include <QObject>

#include <poppler-qt5.h>

#include <memory>

namespace {

std::unique_ptr<Poppler::Document> readable(const QByteArray& pdf)
{
    std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(pdf));
    if (!document || document->isLocked())
        return nullptr;
    return document;
}

} // namespace

class PopplerRenderer : public QObject, public PdfRenderer
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FENU_PDF_RENDERER_IID)
    Q_INTERFACES(PdfRenderer)

public:
    int pageCount(const QByteArray& pdf) override
    {
        const std::unique_ptr<Poppler::Document> document = readable(pdf);
        return document ? document->numPages() : 0;
    }

    bool render(const QByteArray& pdf, double dpi,
                const std::function<void(const QImage& image, double widthPoints)>& page) override
    {
        const std::unique_ptr<Poppler::Document> document = readable(pdf);
        if (!document)
            return false;
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        for (int number = 0; number < document->numPages(); ++number) {
            const std::unique_ptr<Poppler::Page> drawn(document->page(number));
            if (drawn)
                page(drawn->renderToImage(dpi, dpi), drawn->pageSizeF().width());
        }
        return true;
    }
};

#include "popplerrenderer.moc"
