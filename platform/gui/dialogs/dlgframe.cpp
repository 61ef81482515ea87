/*
 * Stacks dialogs in one window: DlgFrame shows the newest and hides those before it, and
 * DlgInfoFrame gives the window and the modal run. Deleted dialogs turn null in the QPointer list
 * and are skipped.
 */
#include "gui/dialogs/dlgframe.h"

#include "gui/dialogs/zwindialog.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QStatusBar>
#include <QVBoxLayout>

DlgFrame::DlgFrame(DlgInfoFrame* frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("DlgFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void DlgFrame::addDialog(zWinDialog* dialog)
{
    if (!dialog)
        return;
    for (const QPointer<zWinDialog>& shown : qAsConst(m_dialogs)) {
        if (shown)
            shown->hide();
    }
    dialog->setParent(this);
    layout()->addWidget(dialog);
    dialog->show();
    m_dialogs.append(dialog);
}

zWinDialog* DlgFrame::getTop() const
{
    for (auto it = m_dialogs.crbegin(); it != m_dialogs.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

DlgInfoFrame* DlgFrame::infoFrame() const
{
    // Relies on the parent given in the constructor; under another parent this is null and modal
    // returns Rejected.
    return qobject_cast<DlgInfoFrame*>(parentWidget());
}

int DlgFrame::modal()
{
    DlgInfoFrame* frame = infoFrame();
    return frame ? frame->execAndClose() : QDialog::Rejected;
}

DlgInfoFrame::DlgInfoFrame(int winMode, bool withStatusbar, QWidget* parent)
    : QDialog(parent), m_winMode(winMode), m_frame(new DlgFrame(this))
{
    setObjectName(QStringLiteral("DlgInfoFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame, 1);
    if (withStatusbar) {
        m_statusBar = new QStatusBar(this);
        layout->addWidget(m_statusBar);
    }
    resize(760, 600);
}

// Works from the newest down and stops at keep; with null it closes all. Data is stored before the
// dialog goes, and the delete makes getTop move on, which ends the loop.
void DlgInfoFrame::closeDialogs(zWinDialog* keep)
{
    while (zWinDialog* top = m_frame->getTop()) {
        if (top == keep)
            break;
        top->storeData();
        top->close();
        delete top;
    }
}

int DlgInfoFrame::execAndClose()
{
    const int result = KvoServices::runModalDialog(*this);
    // What the frame's dialogs stored is in the case; the frame is done.
    delete this;
    return result;
}

void KVO::Dialog::setWindowTitle(QWidget* frame, const QString& title)
{
    if (frame)
        frame->setWindowTitle(title);
}
