#include "gui/dialogs/dbdialog.h"

int vn_getChildId(const QWidget* control)
{
    return control ? control->property("childId").toInt() : 0;
}
