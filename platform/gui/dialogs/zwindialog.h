#pragma once

#include "core/flags/vnstatusflags.h"

#include <QWidget>

class vnCommandEvt;

// An input dialog of the framework: one form of a case, addressed by its
// dialog path ("AA[M]\AA0001"). While it is open it is on the window stack of
// its case slot.
class zWinDialog : public QWidget, public vnStatusFlags
{
    Q_OBJECT

public:
    zWinDialog(const QString& dlgPath, int childId, QWidget* parent = nullptr);

    QString getDlgPath() const { return m_dlgPath; }
    // The kind of dialog; its meaning belongs to the dialog's builder.
    int childId() const { return m_childId; }

    // Dialog-level commands; 0 = not handled.
    virtual int command(vnCommandEvt* evt);
    // Takes the user's input over into the case; false when the input is not
    // acceptable and the dialog must stay open.
    virtual bool saveInput();

private:
    QString m_dlgPath;
    int m_childId;
};
