#pragma once

#include "widgets/dialog/kvodialog.h"

#include <QList>

namespace KvoServices {

// A framed dialog of the services library: the kit's dialog with its title
// bar, the buttons given as the services library's button types and a help
// page. The types are positions in the library's button list; the kit's
// DialogButton flags stand for them:
//   0 OK, 1 Abbrechen, 2 Ja, 3 Nein, 4 Wiederholen, 5 Ignorieren,
//   6 Schließen; other types are left out.
class KvoFrameDialog : public KVO::Dialog
{
    Q_OBJECT

public:
    // framed: with the title bar that repeats the title.
    KvoFrameDialog(const QString& title, const QList<int>& buttonTypes, bool framed, QWidget* parent);

    static KVO::DialogButton::ButtonType buttonOfType(int type);

    void enableResizing(bool on) { setResizingEnabled(on); }
    // Shows the help button for the page, which helpClicked names (the
    // anchor is not read).
    void setHelpPath(const QString& path, const QString& anchor);

private:
    int m_buttonFlags;
    int m_defaultButton;
};

} // namespace KvoServices
