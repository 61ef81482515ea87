#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class FormCatalog;

// Reads the product database's source tables from the resource folder,
// checks them and writes the database. Errors are "<file>:<line>: <text>",
// file names relative to the resource folder's parent.
//
// The database (SQLite):
//   Bescheidpruefungstexte(var TEXT, condition TEXT, text TEXT,
//       schlagwort TEXT, mbid TEXT)         the reason texts, in file order
//   DialogEinsprung_Steuerbescheid(steuervariable TEXT, pfad TEXT,
//       titel TEXT, condition TEXT)          the form jumps, in file order
//   MBriefe(Id INTEGER PRIMARY KEY, Beschreibung TEXT NOT NULL,
//       Art INTEGER NOT NULL, Lebenssachverhalt INTEGER NOT NULL,
//       RangLebenssachverhalt INTEGER NOT NULL, Teaser TEXT NOT NULL)
//                                            every model letter: title, kind
//                                            (MBArt), life situation
//                                            (MBLebenssachverhalt), its rank
//                                            there and a short teaser
//   Musterbriefe(Id INTEGER NOT NULL, Nr INTEGER NOT NULL, Brief TEXT NOT
//       NULL, Condition TEXT NOT NULL, PRIMARY KEY (Id, Nr))
//                                            its text: Nr 150 for one
//                                            person, 160 for spouses filing
//                                            jointly (HTML, condition "#html":
//                                            the export skips them); Nr 1 the
//                                            single wording as the letter's
//                                            small RTF (condition empty), Nr 2
//                                            the joint one ("abgabeGemeinsam")
//   MBArt(ID INTEGER PRIMARY KEY, Art TEXT)  the kinds of letters
//   MBLebenssachverhalt(ID INTEGER PRIMARY KEY, Thema TEXT)
//                                            the letters' life situations
//   MBDokumente(Dateiname TEXT PRIMARY KEY, Lebenssachverhalt INTEGER,
//       Art INTEGER, RangLebenssachverhalt INTEGER, Titel TEXT, Teaser TEXT)
//                                            the PDF documents beside the
//                                            letters (folder "dokumente/")
//   Videos(Lebenssachverhalt INTEGER, Art INTEGER, RangLebenssachverhalt
//       INTEGER, Titel TEXT, VideoID TEXT, Beschreibung TEXT, Dateiname
//       TEXT, HQ_STD INTEGER)                the explanatory videos (none ship)
//   VDLebenssachverhalt(ID INTEGER PRIMARY KEY, Thema TEXT)
//                                            the videos' life situations
// The catalogue tables come from resources/letters/mb*.tsv and vd*.tsv.
class ProductDatabaseWriter
{
public:
    ProductDatabaseWriter(const QString& resourceDir, const FormCatalog& forms);

    // Reads and checks everything; false with errors().
    bool read();
    // Writes the database (into a file beside it first, renamed when
    // complete); false with errors().
    bool write(const QString& path);
    const QStringList& errors() const { return m_errors; }

private:
    struct Row
    {
        QStringList fields;
        int line = 0;
    };
    struct Letter
    {
        int id = 0;
        int kind = 0;
        QString title;
        QString single;
        QString joint;
        int situation = 0;
        int rank = 0;
        QString teaser;
    };

public:
    // A letter page (HTML of paragraphs, level-3 headings and line breaks,
    // macros kept) as the letter's small RTF.
    static QString letterRtf(const QString& html);

private:

    // The rows of a tab-separated table (comments and blank lines skipped);
    // rows without the field count are errors.
    QList<Row> readTable(const QString& relative, int fields);
    QString readFile(const QString& relative);
    void error(const QString& relative, int line, const QString& text);
    void readNames();
    void readLetters();
    void checkTexts();
    void checkJumps();
    void readCatalogue();

    QString m_dir;
    const FormCatalog& m_forms;
    QStringList m_errors;
    QSet<QString> m_noticeVariables;
    QSet<QString> m_taxVariables;
    QList<Letter> m_letters;
    QList<Row> m_texts;
    QList<Row> m_jumps;
    QList<Row> m_kinds;
    QList<Row> m_situations;
    QList<Row> m_documents;
    QList<Row> m_videoSituations;
};
