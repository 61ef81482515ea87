#pragma once

#include "gui/print/formdocumentpainter.h"

#include <QScrollArea>

// Shows a document of forms read-only: its pages one below the other, as
// they print (FormDocumentPainter).
class FormDocumentView : public QScrollArea
{
    Q_OBJECT

public:
    explicit FormDocumentView(const FormDocument& document, QWidget* parent = nullptr);

    int pageCount() const { return m_painter.pageCount(); }
    // 1 shows a page about as large as on paper.
    void setZoom(qreal zoom);

private:
    class Pages;
    FormDocumentPainter m_painter;
};
