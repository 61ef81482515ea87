#include "steuer/mainfilter.h"

#include "kvoservices/notavailable/notavailable.h"

// Least form: the main filter's node rules are not built yet.
bool isFilterNodeVisible(int)
{
    KvoServices::vn_notAvailable(QStringLiteral("isFilterNodeVisible"), KvoServices::NotAvailableNotice::LogOnly);
    return true;
}
