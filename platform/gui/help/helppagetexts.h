#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace KVO {

// Our texts of one generated help page (a form's or a topic's): HTML of the
// program, one paragraph each; empty when the table gives none.
struct HelpPageText
{
    // What the page is for; for a topic what it covers.
    QString introduction;
    // Where the entries stand in the official 2017 forms; "-" for a page of
    // the program that belongs to no official form.
    QString officialForm;
    // The legal rule in one paragraph.
    QString law;
};

// The table of those texts (resources/help/seitentexte.txt). The rest of a
// form's page (title, fields, hints) comes from the form catalogue, so that
// each fact has one home. Format (UTF-8, one statement a line):
//
//   # a comment
//   [<dialog path>]        a form as the catalogue writes it ("N[M]\N0001",
//                          "AA[M]\KI0000\KI0001{n}") or a navigation node
//                          ("AA[B]", "SA[M]\SA0017")
//   Einleitung: <text>
//   Vordruck: <text>
//   Recht: <text>
//
// Blocks compare without regard to letter case; a concrete entry number
// ("{2}") finds the block written with "{n}".
class HelpPageTexts
{
public:
    // The program's table, read on first use; errors are logged and the
    // blocks read so far kept.
    static const HelpPageTexts& instance();
    // Reads a table; each problem goes to *errors as "<line>: <text>".
    static HelpPageTexts read(const QByteArray& text, QStringList* errors);

    // Null when the table has no block for the path.
    const HelpPageText* find(const QString& dlgPath) const;
    // The paths of the blocks as written, in the order of the table.
    const QStringList& paths() const { return m_paths; }

private:
    static QString key(const QString& dlgPath);

    QHash<QString, HelpPageText> m_texts;
    QStringList m_paths;
};

} // namespace KVO
