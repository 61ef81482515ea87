#include "mainapp/fenutest/devdialogtests.h"

#include "mainapp/fenu.h"
#include "mainapp/filter/themefilter.h"

#include "gui/application/vncommonapplication.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/notavailable/notavailable.h"

DevDialogTests::DevDialogTests(vnFhoMainWindow& window) : m_window(window) {}

bool DevDialogTests::handles(int code)
{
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
    case 110:
        themeFilter();
        break;
    default:
        // The frame dialog, flyout and overview page tests are not built yet.
        KvoServices::vn_notAvailable(QStringLiteral("vnFhoMainWindow::debugHistory"), &m_window);
        break;
    }
}

void DevDialogTests::themeFilter()
{
    // Accepting stores the choice as the case's main filter, as it would
    // from the case's own command.
    KVO::ThemeFilter dialog(vnCommonApplication::appMainWidget(false), true);
    KvoServices::runModalDialog(dialog);
}
