#pragma once

#include <QList>
#include <QString>

class QProgressBar;
class QWidget;

namespace KVO {

// The program's help files.
class FenuHelp
{
public:
    // Help-file ids: the program's and the specialist help, and the legal
    // texts (laws, court rulings, administrative instructions, rulings of
    // the federal fiscal court).
    enum HelpFileId {
        ProgramHelp = 1604,
        SpecialistHelp = 1605,
        LawsHelp = 1617,
        RulingsHelp = 1637,
        InstructionsHelp = 1639,
        FederalCourtHelp = 1657,
    };

    // The file name of a help file for a program mode: the base name of the
    // id, the short name of the mode after "_" (none for a mode of 0 or
    // less), ".xml" ("fachhilfe_est.xml"). An unknown id is logged and gives
    // an empty name.
    static QString getHelpFileName(int id, long mode);

    // Opens a page of the help in the help window (vnHelpBrowser): the help
    // file (GlobalInst::Getfenu_hlp; empty: the program's help), the kind
    // (2: a page of the program's help, HelpPages) and the page
    // ("tech/planspielmodus.html"; empty: the help file's start page).
    // False when it was not opened (logged): a help file that is not a
    // plain name of the help folder, no such page, another kind.
    static bool call(const QString& helpFile, int kind, const QString& page);

    // A help file lies in the program's help folder: a plain file name,
    // without a folder separator and without "..".
    static bool isHelpFileName(const QString& name);
    // A page of the program's help: a relative path of letters, digits, "_"
    // and "-" ending in ".html" that the help has (HelpPages).
    static bool isHelpPage(const QString& page);
    // The start page of a help file (by its base name: the program's help,
    // the specialist help, the legal texts, the version notes); the
    // program's contents page for any other file.
    static QString startPage(const QString& helpFile = QString());

    // One place of the help where a search word was found.
    struct Hit
    {
        QString title;
        QString file;
    };
    // Searches the help's pages (HelpIndex) for the word and fills the list
    // with the pages, the best first; the flags choose the program's help
    // (its own functions) and the specialist help (tax law, forms, topics)
    // and whole words instead of word beginnings; the bar shows the pages
    // searched; a text, when given, narrows the hits to pages that also
    // hold it. The number of hits.
    static int find(const QString& word, QList<Hit>* results, bool programHelp, bool specialistHelp,
                    bool wholeWords, QProgressBar* progress, const QString& text);
};

} // namespace KVO

// The help of a help command id in a program mode (1601 contents, 1602
// index, 1603 search, 1604 first steps, 1605 the specialist help, 1615 tax
// law, 1616 tax glossary, 1679 ELSTER, 1681 online storage, 1682 support),
// in the help file of the mode. False when it was not shown (an id of no
// help command is logged).
bool vn_fenuHelp(QWidget* parent, int id, long mode);
