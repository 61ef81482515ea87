#include "gui/dialogs/verwaltung.h"

#include "gui/dialogs/dlgframe.h"
#include "gui/dialogs/formundo.h"
#include "gui/dialogs/zwindialog.h"

#include <QTimer>

#include <map>
#include <memory>

void Verwaltung::push(zWinDialog* dialog)
{
    if (dialog) {
        m_dialogs.append(dialog);
        // A page over a form (an overview in its frame) leaves the form
        // the one undo acts on again when it closes; told once the page is
        // gone from the stack.
        QObject::connect(dialog, &QObject::destroyed, [] { QTimer::singleShot(0, [] { FormUndo::report(); }); });
    }
    // The title bar's undo and redo follow the form on screen.
    FormUndo::report();
}

void Verwaltung::prune() const
{
    m_dialogs.removeAll(QPointer<zWinDialog>());
}

zWinDialog* Verwaltung::GetTop() const
{
    prune();
    return m_dialogs.isEmpty() ? nullptr : m_dialogs.last().data();
}

QString Verwaltung::topDlgPath() const
{
    const zWinDialog* top = GetTop();
    return top ? top->getDlgPath() : QString();
}

zWinDialog* Verwaltung::GetEditTop() const
{
    prune();
    for (auto it = m_dialogs.crbegin(); it != m_dialogs.crend(); ++it) {
        // Found without making its record: telling the undo state must not
        // add an empty record to the case.
        if (it->data()->editsRecord())
            return it->data();
    }
    return nullptr;
}

int Verwaltung::count() const
{
    prune();
    return m_dialogs.size();
}

bool Verwaltung::saveTop(bool, bool, bool, bool)
{
    zWinDialog* top = GetTop();
    return !top || top->saveInput();
}

bool Verwaltung::leaveTop()
{
    zWinDialog* top = GetTop();
    return !top || top->leave();
}

bool Verwaltung::keepEntriesForLeaving()
{
    prune();
    // A kept entry may close or open dialogs through the window's hooks.
    const QList<QPointer<zWinDialog>> dialogs = m_dialogs;
    for (const QPointer<zWinDialog>& dialog : dialogs) {
        if (dialog && !dialog->keepEntriesForLeaving())
            return false;
    }
    return true;
}

void Verwaltung::KillAll(vnEvent*)
{
    prune();
    while (!m_dialogs.isEmpty()) {
        QPointer<zWinDialog> dialog = m_dialogs.takeLast();
        if (dialog) {
            dialog->close();
            delete dialog.data();
        }
    }
    FormUndo::report();
}

DlgInfoFrame* Verwaltung::findDlgInfoFrame(int winMode) const
{
    prune();
    for (auto it = m_dialogs.crbegin(); it != m_dialogs.crend(); ++it) {
        DlgFrame* frame = (*it)->parentDlgFrame();
        DlgInfoFrame* info = frame ? frame->infoFrame() : nullptr;
        if (info && info->winMode() == winMode)
            return info;
    }
    return nullptr;
}

DlgInfoFrame* Verwaltung::getTopDlgInfoFrame() const
{
    zWinDialog* top = GetTop();
    DlgFrame* frame = top ? top->parentDlgFrame() : nullptr;
    return frame ? frame->infoFrame() : nullptr;
}

Verwaltung* GetFensterStack(int slot)
{
    static std::map<int, std::unique_ptr<Verwaltung>> stacks;
    if (slot == -1) {
        stacks.clear();
        return nullptr;
    }
    std::unique_ptr<Verwaltung>& stack = stacks[slot];
    if (!stack)
        stack = std::make_unique<Verwaltung>();
    return stack.get();
}
