#pragma once

#include "interview/formdocument.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

// Lays a document of forms out on A4 pages and draws them; the same drawing
// serves the preview widgets, the printer and the PDF. Coordinates are
// points (1/72 inch) from the page's top left corner; the caller scales the
// painter to its device. Every page carries the document's title, its copy
// line and "Seite n von m"; a form's title or a heading never stands alone
// at the foot of a page. A form with an HTML page stays on the sheet when it fits below
// what stands there, else it starts on a sheet of its own and runs over as
// many sheets as it needs.
class FormDocumentPainter
{
public:
    explicit FormDocumentPainter(const FormDocument& document);
    ~FormDocumentPainter();
    FormDocumentPainter(FormDocumentPainter&&) noexcept;
    FormDocumentPainter& operator=(FormDocumentPainter&&) noexcept;

    static QSizeF pageSize();  // A4 in points
    // Breaks an HTML page laid out on sheets of its page size as a printout
    // does: a table row whole onto the next sheet rather than over two, a
    // heading over with its first rows rather than alone at a sheet's foot.
    static void keepTogether(QTextDocument& document);
    int pageCount() const { return m_pages; }
    const FormDocument& document() const { return m_document; }
    void paintPage(QPainter* painter, int page) const;

private:
    enum class Kind { Title, HeadLine, Remark, Group, FormTitle, Section, Row, Html };
    struct Line
    {
        Kind kind;
        QString label;
        QString value;
        int page;
        qreal y;  // baseline; for Html the top of the block on the page
        int html = -1;     // Html: index into m_html
        int htmlPage = 0;  // Html: the page of that HTML document
    };

    void layout();
    // Places the HTML page, after the HTML before it (the document's head, a
    // group's heading), from y on the page; answers where what follows may
    // stand.
    qreal layoutHtml(const FormDocumentForm& form, const QString& before, int page, qreal y);

    FormDocument m_document;
    QList<Line> m_lines;
    std::vector<std::unique_ptr<QTextDocument>> m_html;
    int m_pages = 1;
};
