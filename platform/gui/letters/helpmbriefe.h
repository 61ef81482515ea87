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
    // The program's objections and changes to the income-tax notice.
    static constexpr int kNoticeKind = 1;

    // Fills the two folders by the rule above; with create they are made
    // when missing (only the user may open them). True when both exist.
    static bool getMusterbriefDirectory(QString& lettersDir, QString& templatesDir, bool create, const QString& clientDir,
                                        const QString& templateDir);
    // The program's letters (":/letters/letters.tsv"), in table order; in
    // the wage-tax reduction application without those on the notice.
    static QList<Musterbrief> programLetters();
    // The letters of a folder: its "*.html" files by name, ids from 1, the
    // title from the file name. A name that is not a bare file name is left
    // out.
    static QList<Musterbrief> folderLetters(const QString& folder, int kind);
    // The title of a letter group of the program (1 to 3); empty for others.
    static QString groupTitle(int kind);

    // Preparing the folders: each makes the two folders when missing and
    // then, once per folder and session, creates its file when it is
    // missing, never over one the user may have adapted. True when the
    // folders exist and the file is there.
    // The templates: the base document of the letters ("Briefbogen.docx",
    // basedocx.h) in the adapted-templates folder.
    static bool convertMusterbriefTemplate(const QString& lettersDir, const QString& templatesDir);
    // The variables: "Variablen.html", the list of the values the program
    // fills into its letters, in the adapted-templates folder.
    static bool convertMusterbriefVariableList(const QString& lettersDir, const QString& templatesDir);

    // The lists of the sample-letter pages ("$MBR"), program HTML: one
    // <div class="mbrList ..."> whose names are escaped. With links, each
    // letter is a link "mbrbrowser:///<kind>/<id>" that opens it read-only
    // (musterbriefeActivated); without, its title alone.
    //
    // The program's letters (class "mbrLetters"). kind "GROUP": value is
    // the letter group (1 to 3, "0" or "ALL" for all groups, each under its
    // title); kind "TEMPLATE": the same letters, only those of which the
    // adapted-templates folder holds an adapted copy; the letters folder is
    // named beneath, where the letters are saved. extra 1 is a heading,
    // extra 2 the text shown when no letter is listed. Any other kind lists
    // nothing.
    static QString getMusterbriefHtmlList(const QString& kind, const QString& value, const QString& extra1,
                                          const QString& extra2, bool links, const QString& lettersDir,
                                          const QString& templatesDir);
    // The templates of the adapted-templates folder (class "mbrTemplates"):
    // with an association, its own letters (kind 30), else the adapted
    // copies of the program's letters; value "ALL" or a group (1 to 3)
    // restricts the adapted copies; extra 1 is a heading.
    static QString getMusterbriefVorlageHtmlList(const QString& value, const QString& extra1, bool links,
                                                 const QString& templatesDir, const QString& association);
    // The variables (class "mbrVariables"): each value the program fills
    // into its letters with its meaning; with values, the open case's value
    // beside it (as written). The adapted-templates folder, where the list
    // is kept as "Variablen.html", is named beneath.
    static QString getMusterbriefVariableHtmlList(bool values, const QString& templatesDir,
                                                  const QString& association);
    // The letters whose reasons the assessment check takes into an
    // objection (class "mbrImport"): the program's letters 10 to 19.
    static QString getMusterbriefImportHtmlList(bool links);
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
