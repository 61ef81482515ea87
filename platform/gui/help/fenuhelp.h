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
    // file (GlobalInst::Getfenu_hlp), the kind (2: a page of the program's
    // own help, ":/help/<page>") and the page ("tech/planspielmodus.html").
    // False when it was not opened (logged): a help file that is not a plain
    // name of the help folder, no such page, another kind.
    static bool call(const QString& helpFile, int kind, const QString& page);

    // A help file lies in the program's help folder: a plain file name,
    // without a folder separator and without "..".
    static bool isHelpFileName(const QString& name);
    // A page of the program's help: a relative path of letters, digits, "_"
    // and "-" ending in ".html" that exists below ":/help/".
    static bool isHelpPage(const QString& page);
    // The start page of the help.
    static QString startPage() { return QStringLiteral("tech/index.html"); }

    // One place of the help where a search word was found.
    struct Hit
    {
        QString title;
        QString file;
    };
    // Searches the help for the word and fills the list; the flags choose
    // which help files take part, the bar shows the progress, the text
    // narrows the search. No help index is built yet: the list stays empty
    // (logged once) and the answer is 0 hits.
    static int find(const QString& word, QList<Hit>* results, bool programHelp, bool specialistHelp,
                    bool wholeWords, QProgressBar* progress, const QString& text);
};

} // namespace KVO

// The help for a help command id (1601 to 1605, 1615, 1616, 1679, 1681,
// 1682) in a program mode: the start page of the specialist help (1605) or
// of the program's help (every other id), in the help file of the mode.
// False when it was not shown.
bool vn_fenuHelp(QWidget* parent, int id, long mode);
