#include "mainapp/filter/filterdlgpur.h"

#include "kvoservices/notavailable/notavailable.h"

bool filterDlgPur(QWidget* parent, PROGRAM_MODE, bool& accepted, bool, bool)
{
    accepted = false;
    KvoServices::vn_notAvailable(
        QStringLiteral("filterDlgPur"), parent,
        KvoServices::MessageText(QStringLiteral("Der Themenfilter ist in dieser Programmversion noch nicht verfügbar.")));
    return false;
}
