#pragma once

#include "elster/preview/elsterdocumentpainter.h"

#include <QScrollArea>

// Shows an ELSTER document read-only: its pages one below the other, as
// they print (ElsterDocumentPainter).
class ElsterDocumentView : public QScrollArea
{
    Q_OBJECT

public:
    explicit ElsterDocumentView(const ElsterDocument& document, QWidget* parent = nullptr);

    int pageCount() const { return m_painter.pageCount(); }

private:
    class Pages;
    ElsterDocumentPainter m_painter;
};
