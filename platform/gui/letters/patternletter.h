#pragma once

#include <QDialog>

class vnHtmlView;
class QTabWidget;

namespace KVO {

// The sample-letter browser.
class PatternLetter
{
public:
    // Shows the browser for the letter group of the kind (all for 0); a
    // name opens the program's letter of that title at once. The text is
    // not read.
    static void call(const QString& name, int kind, const QString& text);
    // Opens the letter of the id and kind (0: any of the program's)
    // read-only over the main window, in the main window's letter folders
    // (its slot musterbriefe_activated(int,int)) when it has them, else in
    // the plain folders; false (the user is told) when there is none.
    static bool open(int id, int kind = 0);
};

// The browser: three pages of the program's sample-letter lists ("$MBR"):
// the letters by group, the templates of the adapted-templates folder (with
// the help association's own letters in its editions) and the variables.
// Their links open a letter read-only; "Briefbogen bearbeiten …" and
// "Briefbogen zurücksetzen …" work on the base document.
class PatternLetterDialog : public QDialog
{
    Q_OBJECT

public:
    PatternLetterDialog(QWidget* parent, int kind);

    int pageCount() const;
    vnHtmlView* page(int index) const;
    // The macro text of each page.
    static QString lettersPage(int kind);
    static QString templatesPage();
    static QString variablesPage();

private:
    QTabWidget* m_tabs;
};

} // namespace KVO
