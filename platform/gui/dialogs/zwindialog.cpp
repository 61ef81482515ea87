#include "gui/dialogs/zwindialog.h"

zWinDialog::zWinDialog(const QString& dlgPath, int childId, QWidget* parent)
    : QWidget(parent), m_dlgPath(dlgPath), m_childId(childId)
{
    setObjectName(QStringLiteral("zWinDialog"));
}

int zWinDialog::command(vnCommandEvt*)
{
    return 0;
}

bool zWinDialog::saveInput()
{
    return true;
}
