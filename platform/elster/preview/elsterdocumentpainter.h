#pragma once

#include "elster/preview/elsterdocument.h"

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// Lays an ELSTER document out on A4 pages and draws them; the same drawing
// serves the preview widget and the PDF. Coordinates are points (1/72 inch)
// from the page's top left corner; the caller scales the painter to its
// device. Every page carries the document's title and "Seite n von m"; a
// form's title never stands alone at the foot of a page.
class ElsterDocumentPainter
{
public:
    explicit ElsterDocumentPainter(const ElsterDocument& document);

    static QSizeF pageSize();  // A4 in points
    int pageCount() const { return m_pages; }
    void paintPage(QPainter* painter, int page) const;

private:
    enum class Kind { Title, HeadLine, Remark, FormTitle, Section, Row };
    struct Line
    {
        Kind kind;
        QString label;
        QString value;
        int page;
        qreal y;  // baseline
    };

    void layout();

    ElsterDocument m_document;
    QList<Line> m_lines;
    int m_pages = 1;
};
