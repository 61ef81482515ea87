#include "gui/letters/basedocx.h"

#include "kvoservices/notavailable/notavailable.h"

void createBaseDocx()
{
    KvoServices::vn_notAvailable(QStringLiteral("createBaseDocx"));
}

void restoreBaseDocx()
{
    KvoServices::vn_notAvailable(QStringLiteral("restoreBaseDocx"));
}

void editBaseDocx()
{
    KvoServices::vn_notAvailable(QStringLiteral("editBaseDocx"));
}
