#pragma once

#include "services/tacho/core/tachoreturndata.h"

namespace KVO {

// The trade-tax meter: the figures of the case's trade-tax return (record
// "Gst_[M]") from the definition "TACHOGSTDATA"; the result row reads
// "Nachzahlung" when the tax exceeds the prepayments, else "Erstattung",
// with the difference of both without its sign.
class TachoGstData : public TachoReturnData
{
public:
    TachoGstData();
    static TachoGstData* instance();

protected:
    DatenBase* record(DatenBase* caseRoot) const override;
    bool resultDue(const DatenBase& record, QString* amountText) const override;
};

} // namespace KVO
