/*
 * Sends the outer exec() call through the seam and the nested one to Qt's modal loop; m_inSeam
 * tells them apart.
 */
#include "gui/cloud/vnclouddialog.h"

#include "core/macro/macrotext.h"
#include "kvoservices/interaction/userinteraction.h"

vnCloudDialog::vnCloudDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB)")));
}

int vnCloudDialog::exec()
{
    // Without this branch the nested call would enter the seam again, without end.
    if (m_inSeam)
        return QDialog::exec();
    m_inSeam = true;
    const int result = KvoServices::runModalDialog(*this);
    m_inSeam = false;
    return result;
}
