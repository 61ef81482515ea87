// The main window's operations of the association's web portal.
#include "mainapp/fenu.h"

#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "steuer/qlhwebportal/qlhwebportal.h"
#include "steuer/qlhwebportal/qlhwebportalbmgdruck.h"

#include <QPushButton>

namespace {

// The open form's "Übernehmen" button gets the focus back after a portal
// operation, so that the user can store what it changed.
void focusStoreButton()
{
    Verwaltung* stack = GetFensterStack(1);
    zWinDialog* top = stack ? stack->GetTop() : nullptr;
    if (QPushButton* store = top ? top->findChild<QPushButton*>(QStringLiteral("formStore")) : nullptr)
        store->setFocus(Qt::OtherFocusReason);
}

} // namespace

void vnFhoMainWindow::importQLHWebPortal()
{
    KVO_QlhWebPortal portal;
    portal.importMitglied();
    focusStoreButton();
}

void vnFhoMainWindow::exportQLHWebPortal()
{
    KVO_QlhWebPortal portal;
    portal.exportMitglied();
    focusStoreButton();
}

void vnFhoMainWindow::bmgQLHWebPortal()
{
    KVO_QlhWebPortalBmgDruck::show();
}
