#pragma once

#include <QDomDocument>
#include <QSet>
#include <QString>

class QSqlDatabase;
class QWidget;

// The developers' documentation of the product's sample letters and videos,
// written below the program folder (KVO_ApplicationDirectories::
// getExecutableDir) from the product database (slot 8):
//   docs/mbtree.xml, docs/vdtree.xml   the tables of contents (life
//                                      situation, kind, document; videos
//                                      without the kind)
//   docs/html/                         a page per letter ("<Id>.html"), PDF
//                                      document ("<name>.html") and video
//                                      ("VIDEO_<id>.html")
//   docs/pdf/                          the PDF documents, copied from the
//                                      program's "dokumente/"
//   docs/docx/                         a word-processor document per letter
//                                      ("<Id>.docx") on the letterhead
//                                      "zusatz/BriefbogenWeb.docx" of the
//                                      developers' working folder
//   docs/css/, docs/script/            the pages' style sheets and scripts
// Each stage logs "exportMBVD - <stage> start" and "... finished"; nothing
// stops the export: what cannot be written is logged and left out.
class SampleLetterExport
{
public:
    explicit SampleLetterExport(QWidget* window) : m_window(window) {}

    // Writes every page, document and tree; how many files could not be
    // written (each named in the log).
    int run();
    // The folder the export writes to.
    static QString folder();

    // The letter's text in the small RTF of the letters: its blocks
    // (Musterbriefe, in the order of Nr) for one person, the inclusions
    // "$INCLUDE(n)" resolved (the fixed blocks 80, 100, 105, 110, 140 and
    // 160, any other number the letter n); the letters 1, 10, 50 and 70 are
    // empty. An inclusion of a letter being assembled appends nothing
    // (logged).
    static QString readMusterbriefText(QSqlDatabase* db, unsigned id);

private:
    struct Folders
    {
        QString docs, html, pdf, docx, css, script;
    };

    static QString readMusterbriefText(QSqlDatabase* db, unsigned id, QSet<unsigned>& assembling);
    void makeFolders();
    void writeLetters(QSqlDatabase* db);
    bool writeDocument(const QString& letterhead, const QString& text, const QString& target);
    void writeDocuments(QSqlDatabase* db);
    void writeStyles();
    void writeLetterTree(QSqlDatabase* db);
    void writeVideoTree(QSqlDatabase* db);
    bool writeText(const QString& path, const QString& text);
    bool copyFile(const QString& from, const QString& to);

    QWidget* m_window;
    Folders m_folders;
    int m_notWritten = 0;
};
