#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace KVO {

// One sample letter: its id and kind (letter group), title and where its
// text is (a resource of the program or a file of a letters folder).
struct Musterbrief
{
    int id = 0;
    int kind = 0;
    QString title;
    QString source;
};

// The sample letters and their folders.
//
// Folder rule (getMusterbriefDirectory): the letters directory, where the
// user's letters are saved, is the folder "Musterbriefe" inside the client
// folder when one is given, else inside the writable home directory; the
// adapted-templates directory, where adapted and the help association's own
// templates lie, is the template folder when one is given, else the folder
// "Musterbriefvorlagen" inside the writable home directory. Paths use "/".
class HelpMBriefe
{
public:
    // The kinds from this one on are a help association's own letters.
    static constexpr int kAssociationKind = 30;

    // Fills the two folders by the rule above; with create they are made
    // when missing (only the user may open them). True when both exist.
    static bool getMusterbriefDirectory(QString& lettersDir, QString& templatesDir, bool create, const QString& clientDir,
                                        const QString& templateDir);
    // The program's letters (":/letters/letters.tsv"), in table order.
    static QList<Musterbrief> programLetters();
    // The letters of a folder: its "*.html" files by name, ids from 1, the
    // title from the file name.
    static QList<Musterbrief> folderLetters(const QString& folder, int kind);
};

} // namespace KVO

// Opens the letter of the id and kind read-only: kinds below 30 from the
// program's letters, after the program's letterhead, filled with the open
// case's values (an adapted copy of the same file name in the
// adapted-templates directory is taken instead, as written);
// kinds from 30 on from the adapted-templates directory. Letters from the
// folders are shown as written. The
// user can save a copy (into the letters directory by default). False,
// after telling the user, when there is no such letter.
bool musterbriefeActivated(int id, int kind, const QString& lettersDir, const QString& templatesDir, QWidget* parent);
