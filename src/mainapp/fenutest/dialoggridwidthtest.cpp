// The GUI test of the developer menu's grid width check (code 21): every
// form of the catalogue, built offscreen on a scratch case, must fit 1024
// pixels at its minimum width; each one that does not is logged as an
// assertion (the developer's log file collects them). Pages with nothing to
// enter have no grid and are left out; among them are the pages that are a
// wizard the window makes (the assessment check's), which would ask the user.
#include "base/log/vnlog.h"
#include "core/unittest/scratchcaseunittest.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "interview/formcatalog.h"

#include <memory>

namespace {

constexpr int kMaximumMinimumWidth = 1024;

class DialogGridWidthTest : public ScratchCaseUnitTest
{
public:
    DialogGridWidthTest() : ScratchCaseUnitTest("GUITEST.est.dialogGridMinimumWidth", "GUITEST", __FILE__, "T4000") {}

private:
    void runOnScratchCase() override
    {
        for (const auto& form : FormCatalog::instance().forms()) {
            if (form->isReadOnly())
                continue;
            const QString dlgPath = FormCatalog::dialogPathFor(*form, form->owner, 1);
            std::unique_ptr<QWidget> dialog(vnDialogFactory::getDialogFactory()->buildDialog(dlgPath, nullptr));
            if (!dialog)
                continue;
            dialog->setAttribute(Qt::WA_DontShowOnScreen);
            dialog->ensurePolished();
            const int width = dialog->minimumSizeHint().width();
            if (width <= kMaximumMinimumWidth)
                continue;
            const QString text = QStringLiteral("%1: Mindestbreite %2 Pixel, mehr als %3").arg(dlgPath).arg(width).arg(kMaximumMinimumWidth);
            kvo_logAssert("mainapp\\fenutest", __LINE__, text);
            fail(text);
        }
    }
};

DialogGridWidthTest s_dialogGridWidthTest;

} // namespace
