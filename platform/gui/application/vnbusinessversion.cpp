#include "gui/application/vnbusinessversion.h"

#include "core/options/vnoptionsglobal.h"

bool vn_isBusinessversion()
{
    return vnOptionsGlobal::isProg(QStringLiteral("*BUSINESS*"));
}
