/*
 * Opens dialogs of the program for trying out, chosen by code in run. Apart from the takeover
 * wizard, which the main window starts, they are built here and run through runModalDialog. Most
 * are owned by their method and gone when it returns, while the modeless test leaves the deletion
 * to Qt. Both frame dialog tests take their dialog from makeFrameDialog, so buttons, resizing and
 * help are the same in both.
 */
#include "mainapp/fenutest/devdialogtests.h"

#include "mainapp/fenu.h"
#include "mainapp/filter/themefilter.h"

#include "gui/application/vncommonapplication.h"
#include "kvoservices/interaction/userinteraction.h"
#include "core/global/globalinst.h"
#include "gui/help/fenuhelp.h"
#include "gui/links/vnlinkaction.h"
#include "kvoservices/dialog/flyouttestschalter.h"
#include "kvoservices/dialog/kvoframedialog.h"
#include "kvoservices/overview/kvooverviewpagetest.h"

#include <memory>

DevDialogTests::DevDialogTests(vnFhoMainWindow& window) : m_window(window) {}

bool DevDialogTests::handles(int code)
{
    // These are the numbers run has a case for; a new test needs an entry in both places.
    switch (code) {
    case 97: case 98: case 101: case 102: case 103: case 104: case 110:
        return true;
    default:
        return false;
    }
}

void DevDialogTests::run(int code)
{
    switch (code) {
    case 104:
        // The takeover wizard without a file: it asks for one itself.
        m_window.prepareAfterDatenuebernahmeDialog(QString());
        break;
    case 97:
        modelessFrameDialog();
        break;
    case 98:
        modalFrameDialog();
        break;
    case 101:
    case 102:
        // Both codes share one method: 101 passes false for the plain flyouts, 102 true for the
        // Plausi ones.
        flyoutTest(code == 102);
        break;
    case 103:
        overviewPageTest();
        break;
    case 110:
        themeFilter();
        break;
    default:
        break;
    }
}

namespace {

// The frame dialogs of the test: three buttons, resizable, with a help page.
std::unique_ptr<KvoServices::KvoFrameDialog> makeFrameDialog(const QString& title)
{
    // Handed out in a unique_ptr so that the caller settles the lifetime: modalFrameDialog keeps
    // it, modelessFrameDialog releases it.
    auto dialog = std::make_unique<KvoServices::KvoFrameDialog>(title, QList<int>{4, 5, 6}, true, nullptr);
    dialog->enableResizing(true);
    dialog->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    dialog->setHelpPath(QStringLiteral("tech/zusammenfuehren_auswahl.html"), QString());
    // The dialog is also the context object, so the connection ends with it.
    QObject::connect(dialog.get(), &KVO::Dialog::helpClicked, dialog.get(),
                     [](const QString& page) { KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, page); });
    return dialog;
}

} // namespace

void DevDialogTests::modelessFrameDialog()
{
    // Shown first, then run; it deletes itself when closed.
    KvoServices::KvoFrameDialog* dialog = makeFrameDialog(QStringLiteral("modeless Dialog")).release();
    // Needs a heap object without another owner, hence the release above: Qt deletes the dialog on
    // closing, and a unique_ptr still holding it would delete it again.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->updateGeometry();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    KvoServices::runModalDialog(*dialog);
}

void DevDialogTests::modalFrameDialog()
{
    auto dialog = makeFrameDialog(QStringLiteral("Modaler Dialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->updateGeometry();
    // No delete-on-close is set here, as the unique_ptr frees the dialog once the modal run has
    // returned.
    KvoServices::runModalDialog(*dialog);
}

void DevDialogTests::flyoutTest(bool plausi)
{
    // The flag picks the title here and goes on to the content widget below, so the two match.
    KvoServices::KvoFrameDialog dialog(plausi ? QStringLiteral("Test Plausi-Flyouts") : QStringLiteral("Test Flyouts"),
                                       {4, 5}, true, nullptr);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setContent(new KvoServices::FlyoutTestSchalter(plausi, &m_window));
    KvoServices::runModalDialog(dialog);
}

void DevDialogTests::overviewPageTest()
{
    KvoServices::KvoOverviewPageTest dialog(QStringLiteral("AA[M]"), &m_window);
    // The link handler is no QObject: a functor carries the link to it.
    QObject::connect(&dialog, &KvoServices::KvoOverviewPageTest::doLinkAction, &dialog,
                     [](const QString& link) { vnLinkAction::getSingleInstanz()->doLinkAction(link); });
    KvoServices::runModalDialog(dialog);
}

void DevDialogTests::themeFilter()
{
    // Accepting stores the choice as the case's main filter, as it would
    // from the case's own command.
    KVO::ThemeFilter dialog(vnCommonApplication::appMainWidget(false), true);
    KvoServices::runModalDialog(dialog);
}
