#pragma once

#include "gui/dialogs/zwindialog.h"

#include <QPointer>

namespace KVO {

class Wizard;

// A wizard as the work-area page of its navigation node: the page takes the
// wizard over and runs it from its first step. A finished wizard opens the
// navigation's node above the page (its chapter); leaving the page ends the
// wizard with it.
class WizardPage : public zWinDialog
{
    Q_OBJECT

public:
    WizardPage(const QString& dlgPath, int childId, Wizard* wizard, QWidget* parent = nullptr);

    // Null once the wizard ended.
    Wizard* wizard() const { return m_wizard; }

private:
    QPointer<Wizard> m_wizard;
};

} // namespace KVO
