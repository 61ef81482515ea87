#pragma once

#include <QList>
#include <QString>

class QProgressBar;

namespace KVO {

// The program's help files.
class FenuHelp
{
public:
    // Help-file ids.
    enum HelpFileId { ProgramHelp = 1604, SpecialistHelp = 1605 };

    // The file name of a help file for a program mode: the base name of the
    // id, the short name of the mode after "_" (none for a mode of 0 or
    // less), ".xml" ("fachhilfe_est.xml"). An unknown id is logged and gives
    // an empty name.
    static QString getHelpFileName(int id, long mode);

    // Opens a page of the program's help (":/help/<page>", e.g.
    // "tech/musterfall.html") in the main window's help, as the link
    // "help:///<page>" does. The help file and the kind of call (2: a page
    // of the file) choose nothing more here: the program has one help. False
    // when the page was not opened.
    static bool call(const QString& helpFile, int kind, const QString& page);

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
