#pragma once

#include <QByteArray>
#include <QtPlugin>

#include <functional>

class QImage;

// The PDF renderer lives in a module of its own ("fenupdf" beside the
// program), loaded when the first PDF is counted or shown: a start that
// shows none never maps the renderer and the libraries it brings. Only Qt
// lies between the two sides, as for the web view's module.
class PdfRenderer
{
public:
    virtual ~PdfRenderer() = default;
    // The pages of the document; 0 for one that cannot be read or is locked.
    virtual int pageCount(const QByteArray& pdf) = 0;
    // Hands each page, drawn at dpi, with its width in points to page; false
    // for a document that cannot be read or is locked.
    virtual bool render(const QByteArray& pdf, double dpi,
                        const std::function<void(const QImage& image, double widthPoints)>& page) = 0;
};

#define FENU_PDF_RENDERER_IID "fenu.PdfRenderer/1"
Q_DECLARE_INTERFACE(PdfRenderer, FENU_PDF_RENDERER_IID)

// The program's renderer, its module loaded on the first call; null (and
// the reason logged once) when the module cannot be loaded.
PdfRenderer* vn_pdfRenderer();
