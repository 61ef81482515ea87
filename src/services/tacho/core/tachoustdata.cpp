#include "services/tacho/core/tachoustdata.h"

#include "core/model/datenbase.h"
#include "services/tacho/core/tachopage.h"
#include "taxobjects/businessreturns.h"

namespace KVO {

TachoUstData::TachoUstData() : TachoReturnData("TACHOUSTDATA", "services/tacho/core/tachoustdata") {}

TachoUstData* TachoUstData::instance()
{
    static TachoUstData meter;
    return &meter;
}

DatenBase* TachoUstData::record(DatenBase* caseRoot) const
{
    return Ust_::record(caseRoot);
}

bool TachoUstData::resultDue(const DatenBase& record, QString* amountText) const
{
    const EuroType balance = Ust_::getSaldo(record);
    *amountText = TachoPage::amount(balance.abs(), 2);
    return balance > EuroType(0.0);
}

} // namespace KVO
