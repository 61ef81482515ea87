#pragma once

#include "services/tacho/core/tachodata.h"

class DatenBase;

namespace KVO {

// What the VAT and the trade-tax meter share: a page of the values their
// definition names, read from the return's record of the active case, and
// a result row of the payment due or the refund. No comparison: the
// varconditions of the definition are not used. A case without the
// return's record gets the no-data page.
//
// A value name is a variable of the record, or with "tableValue" a table
// cell "<table>,<row>,<column>" (row -1: the sum row). A text from the case
// goes into its label as literal text (TachoPage::literal).
class TachoReturnData : public TachoData
{
public:
    QString toXML() override;

protected:
    // Reads the definition, then appends the result row. source names the
    // meter in the assertion log.
    TachoReturnData(const char* definition, const char* source);

    // The return's record in the case; null when there is none.
    virtual DatenBase* record(DatenBase* caseRoot) const = 0;
    // Whether the result row reads "Nachzahlung" (else "Erstattung"), and
    // the amount it shows.
    virtual bool resultDue(const DatenBase& record, QString* amountText) const = 0;

private:
    // The row of a line; empty when it is not shown.
    QString valueRow(const TachoElement& element, DatenBase& record, int row) const;

    const char* m_source;
};

} // namespace KVO
