#pragma once

#include <QDialog>
#include <QList>

#include "gui/letters/helpmbriefe.h"

class QListView;
class QStringListModel;

namespace KVO {

// The program's sample letters of one group for the open case.
class PatternLetter
{
public:
    // Lists the letters of the kind (all for 0) in a dialog, from which the
    // user opens one read-only (musterbriefeActivated); a name opens the letter
    // of that title at once. The text is not read.
    static void call(const QString& name, int kind, const QString& text);
    // Opens the program's letter of the id read-only, over the main window;
    // false (the user is told) when there is none.
    static bool open(int id);
};

// The list of letters: a model of their titles and a view that shows it;
// "Öffnen" or a double click opens the chosen letter.
class PatternLetterDialog : public QDialog
{
    Q_OBJECT

public:
    PatternLetterDialog(QWidget* parent, const QList<Musterbrief>& letters);

    QStringList titles() const;
    // Opens the letter in the list's row; false when there is none.
    bool openLetter(int row);

private:
    QList<Musterbrief> m_letters;
    QStringListModel* m_model;
    QListView* m_view;
};

} // namespace KVO
