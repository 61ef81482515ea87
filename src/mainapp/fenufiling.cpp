// The window's forwarders of the e-filing: the filing wizards and the filing
// through the user account (FilingEntryPoints), the office's notes and the
// send reports (ElsterInfoSlots).
#include "mainapp/fenu.h"

#include "elster/filing/kvooxutaxgui.h"
#include "mainapp/elsterinfoslots.h"
#include "mainapp/filingentrypoints.h"

void vnFhoMainWindow::startOXU(QString p_person)
{
    FilingEntryPoints(*this).startOXU(p_person);
}

bool vnFhoMainWindow::checkOXUPossible(BesitzerType owner)
{
    return FilingEntryPoints(*this).checkOXUPossible(owner);
}

void vnFhoMainWindow::checkOXUPending(QString p_person)
{
    FilingEntryPoints(*this).checkOXUPending(p_person);
}

void vnFhoMainWindow::startOXUEinrichtung()
{
    ::startOXUEinrichtung(this, OXUEinrichtungHauptfenster);
}

KVO::Wizard* vnFhoMainWindow::createWizzard(int kind, const QString& name, BesitzerType owner)
{
    return FilingEntryPoints(*this).createWizzard(kind, name, owner);
}

void vnFhoMainWindow::showElsterNichtMoeglich()
{
    ElsterInfoSlots(*this).showNotPossible();
}

void vnFhoMainWindow::showElsterInfo()
{
    ElsterInfoSlots(*this).showInfo(false);
}

void vnFhoMainWindow::showElsterInfoGatte()
{
    ElsterInfoSlots(*this).showInfo(true);
}

void vnFhoMainWindow::showElsterSendebericht(int i)
{
    ElsterInfoSlots(*this).showSendReport(i);
}

void vnFhoMainWindow::showElsterStapel()
{
    ElsterInfoSlots(*this).showBatch();
}

void vnFhoMainWindow::showElsterStapelSuccessMessage()
{
    ElsterInfoSlots(*this).showBatchSuccess();
}
