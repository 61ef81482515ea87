#include "steuer/mainfilter.h"

#include "kvoservices/notavailable/notavailable.h"

bool isFilterNodeVisible(int)
{
    KvoServices::vn_notAvailable(QStringLiteral("isFilterNodeVisible"));
    return true;
}
