#include "services/tacho/core/tachogstdata.h"

#include "core/model/datenbase.h"
#include "services/tacho/core/tachopage.h"
#include "taxobjects/businessreturns.h"

namespace KVO {

TachoGstData::TachoGstData() : TachoReturnData("TACHOGSTDATA", "services/tacho/core/tachogstdata") {}

TachoGstData* TachoGstData::instance()
{
    static TachoGstData meter;
    return &meter;
}

DatenBase* TachoGstData::record(DatenBase* caseRoot) const
{
    return Gst_::record(caseRoot);
}

bool TachoGstData::resultDue(const DatenBase& record, QString* amountText) const
{
    *amountText = TachoPage::amount(Gst_::getErgebnis(record, 3), 2);
    return Gst_::getErgebnis(record, 1) - Gst_::getErgebnis(record, 2) > EuroType(0.0);
}

} // namespace KVO
