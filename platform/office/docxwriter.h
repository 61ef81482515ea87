#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

class QTextBlock;
class QTextDocument;

// The page of a DOCX file, in millimetres (default: A4 portrait, margins
// left 25, top 20, right 20, bottom 20).
struct DocxPageLayout
{
    QSizeF size{210.0, 297.0};
    QMarginsF margins{25.0, 20.0, 20.0, 20.0};
};

// Writes a text document as an Office Open XML word-processing file (DOCX)
// the user can open and edit in a word processor: its paragraphs in order
// with their alignment, line breaks and tabs, a horizontal rule as the
// paragraph's bottom border, and the text's bold, italic, underline and
// size. Pictures, tables and colours are left out; a table's cells come as
// paragraphs.
class DocxWriter
{
public:
    // The file is written completely beside the target and then replaces
    // it; on failure (reason in error) the target stays as it was.
    static bool write(const QTextDocument& document, const QString& path, const DocxPageLayout& layout,
                      QString* error);
    // The package's "word/document.xml".
    static QByteArray documentXml(const QTextDocument& document, const DocxPageLayout& layout);
    // The whole package (a ZIP archive).
    static QByteArray package(const QTextDocument& document, const DocxPageLayout& layout);
    // The runs of a block ("w:r" elements, prefix "w"): its text as XML
    // text with bold, italic, underline and, where set or given (not 0),
    // the size.
    static QString runsXml(const QTextBlock& block, qreal defaultSize = 0);
    // One plain run of the text; empty for an empty text.
    static QString textRun(const QString& text);
};
