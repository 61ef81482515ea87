#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class psTable;
class psRow;

// A colour of a print text (red, green, blue, alpha); the default one is
// "none" (no background).
class vnColor
{
public:
    vnColor() = default;
    vnColor(int red, int green, int blue, int alpha = 255) : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}

    bool isValid() const { return m_red >= 0; }
    // "#rrggbb"; empty for none.
    QString name() const;
    QString toString() const;

private:
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    int m_alpha = -1;
};

// A print text: what a printout of the program's own says, written as an RTF
// subset, with tables between its paragraphs. Lengths are millimetres of an
// A4 page's text width of 170 mm.
//
// The subset (text appended with append is the program's own; values go in
// with appendText, which escapes "\", "{" and "}"):
//   \b \b0          bold on, off
//   \fN             font N: 0 the text font, 4 the symbol font, in which
//                   "J" is a smiling and "L" a sad face
//   \fsN            font size in half points
//   \tab            to the next tab stop (setTab); a line's pieces between
//                   tabs stand at their stops, the piece of a right-aligned
//                   stop ends there
//   \line           line feed
//   \header{...}    the page header: printed above the text; its field
//                   "Seite %pgn" is the page number, which every page of a
//                   printout carries anyway, so it is left out there
//   \hline          a horizontal rule (starthline ... endline)
// Every call is recorded (operations()) so that a test sees what a printout
// was built from.
//
// toString() writes the whole text as an RTF document for other programs:
//   {\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f4\fnil Wingdings;}}
//   <text> }
// with every character outside ASCII as \uN? (N the UTF-16 unit, negative
// above 32767). A table is one group per row:
//   {\trowd\trgaphP\trleftI[\trhdr]\cellxX1\cellxX2... \pard\intbl[\fsS]
//    <cell>\cell <cell>\cell ... \row}
// P the padding and I the indent, X the right edge of each cell from the
// layout's widths, all in twips (56.7 to the millimetre); \trhdr marks the
// header row, S the table's font size (left out for 0: the text's size);
// a cell of a bold row (style 1 or 2) stands in {\b ...}. Bold and font
// size set before a table hold in its rows. Programs read it; the preview
// draws the recorded blocks (toHtml).
class zPrintString
{
public:
    void doctitle(const QString& title);
    QString title() const { return m_title; }
    // Program text in the subset.
    void append(const QString& text);
    // A value: shown as written.
    void appendText(const QString& value);
    static QString escape(const QString& value);
    // A new paragraph: tab stops cleared.
    void resetPar();
    // A tab stop at millimetres; alignment 0 left, 1 right.
    void setTab(int millimetres, int alignment);
    void font(int size, int fontName);
    void bold(bool on);
    void tab(int count = 1);
    void linefeed(int count = 1);
    // A horizontal rule from here to the end point (the line's end for
    // (-1, -1)); the numbers are its thickness.
    void starthline(int thickness);
    void endline(int thickness, const QPoint& end);
    // The program's page header: opens it with stops at 2 and 40 mm and a
    // right-aligned one at the text's end (170 mm), in the 8-point text font;
    // closes it with a rule across the page under its lines.
    void beginPageHeader();
    void endPageHeaderWithRule();
    // Adds the table after the text so far (psTable::toPrintString).
    void appendTable(const psTable& table);

    const QStringList& operations() const { return m_operations; }
    // The header's lines as plain text.
    QStringList headerLines() const;
    // The text (without the header) as HTML for a text document.
    QString toHtml() const;
    // The text as an RTF document (see above).
    QString toString() const;

private:
    // Text of the subset, or a table.
    struct Block
    {
        QString text;
        std::shared_ptr<const psTable> table;
    };
    void record(const QString& operation);
    void write(const QString& text);

    QString m_title;
    QVector<Block> m_blocks;
    QStringList m_operations;
};

// A row of a print table: its layout (cells as alignment letter L or R and
// width in millimetres: "L1,L81,R27"; a left-aligned text runs on into the
// empty cells after it), its background, two style numbers
// (the first: 0 normal, 1 bold, 2 bold header; the second, 1 for rows set
// off from the next, is kept but not drawn) and its cells (program text of the subset; values escaped by the
// caller).
class psRow
{
public:
    psRow(const QString& layout, const vnColor& background = vnColor(), int style = 0, int lines = 0,
          const vnColor& second = vnColor(), int flags = 0);

    void setCells(const QStringList& cells) { m_cells = cells; }
    const QStringList& cells() const { return m_cells; }
    QString layout() const { return m_layout; }
    vnColor background() const { return m_background; }
    int style() const { return m_style; }
    int lines() const { return m_lines; }
    QString toString() const;

private:
    QString m_layout;
    vnColor m_background;
    int m_style;
    int m_lines;
    QStringList m_cells;
};

// A table of a print text: a header row and rows, each with its own layout.
// The numbers after the layout: font size in half points, indent in
// millimetres, border width and cell padding in points.
class psTable
{
public:
    psTable(const QString& layout, int fontSize = 15, int indent = 0, int border = 1, int padding = 3);

    void setHeader(const psRow& row);
    void appendRow(const psRow& row);
    int rowCount() const { return m_rows.size(); }
    // Writes the table into the print text.
    void toPrintString(zPrintString& text) const;

    QString layout() const { return m_layout; }
    const QVector<psRow>& rows() const { return m_rows; }
    bool hasHeader() const { return m_hasHeader; }
    int fontSize() const { return m_fontSize; }
    int indent() const { return m_indent; }
    int padding() const { return m_padding; }
    int border() const { return m_border; }

private:
    QString m_layout;
    int m_fontSize;
    int m_indent;
    int m_border;
    int m_padding;
    bool m_hasHeader = false;
    QVector<psRow> m_rows;
};
