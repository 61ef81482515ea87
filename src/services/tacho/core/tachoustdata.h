#pragma once

#include "services/tacho/core/tachoreturndata.h"

namespace KVO {

// The VAT meter: the figures of the case's VAT return (record "Ust_[M]") from the
// definition "TACHOUSTDATA"; the result row reads "Nachzahlung" when the
// return's balance is above zero, else "Erstattung", with the balance
// without its sign.
class TachoUstData : public TachoReturnData
{
public:
    TachoUstData();
    static TachoUstData* instance();

protected:
    DatenBase* record(DatenBase* caseRoot) const override;
    bool resultDue(const DatenBase& record, QString* amountText) const override;
};

} // namespace KVO
