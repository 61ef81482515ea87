/*
 * Reads the id from a dynamic property; a value that is not a number also gives 0.
 */
#include "gui/dialogs/dbdialog.h"

#include <QVariant>

int vn_getChildId(const QWidget* control)
{
    return control ? control->property("childId").toInt() : 0;
}
