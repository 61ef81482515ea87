#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class DlgInfoFrame;
class vnEvent;
class zWinDialog;

// The window stack of one case slot: the open input dialogs, the last opened
// on top.
class Verwaltung
{
public:
    void push(zWinDialog* dialog);
    // The top dialog; null when none is open.
    zWinDialog* GetTop() const;
    // The dialog path of the top dialog; empty when none is open.
    QString topDlgPath() const;
    // The topmost dialog that edits data of the case (a form with a
    // record); null when there is none.
    zWinDialog* GetEditTop() const;
    int count() const;

    // Lets the top dialog take over its input (zWinDialog::saveInput); false
    // when it refuses (the caller then drops what it was about to do). True
    // without a dialog. The four flags are not read.
    bool saveTop(bool = false, bool = false, bool = false, bool = false);
    // The user leaves the top dialog (for another form or page): it stores,
    // or asks to correct or discard an entry that fails its check
    // (zWinDialog::leave); false when the user stays to correct it. True
    // without a dialog.
    bool leaveTop();
    // Before the case is left: every dialog of the stack keeps its entries
    // (zWinDialog::keepEntriesForLeaving); false when the user stays to
    // correct one that fails its check. The dialogs stay.
    bool keepEntriesForLeaving();
    // Closes every dialog of the stack, top first, without asking; each
    // keeps what passes its checks.
    void KillAll(vnEvent* evt = nullptr);

    // The frame of the topmost dialog that shows in a frame of that window
    // mode (dlgframe.h); null when none does.
    DlgInfoFrame* findDlgInfoFrame(int winMode) const;
    // The frame of the top dialog; null when it shows in the work area.
    DlgInfoFrame* getTopDlgInfoFrame() const;

private:
    void prune() const;

    mutable QList<QPointer<zWinDialog>> m_dialogs;
};

// The window stack of a case slot, made on first use; -1 releases every stack
// and answers null.
Verwaltung* GetFensterStack(int slot);
