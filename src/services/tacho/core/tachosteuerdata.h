#pragma once

#include "services/tacho/core/tachodata.h"

class TSteuer;

namespace KVO {

// The income-tax meter ("Zuduzuruzar"): the case's current computation
// against the remembered one (vn_getGemerkteSteuerberechnung: the case as it
// was when the planning mode began), row by row from the definition
// "TACHOSTEUERDATA". Without a remembered computation the page has one
// column of current values.
//
// Couples: the sub-computations read are the joint assessment
// (MultiSteuerPtr[0]) and the spouses' separate assessments
// (MultiSteuerPtr[3] taxpayer, [4] spouse).
class TachoSteuerData : public TachoData
{
public:
    // The comparison heading, the assessment-type row and the result row,
    // then the definition.
    TachoSteuerData();
    static TachoSteuerData* instance();

    QString toXML() override;

    // One comparison term: left against right (equal or not, within a
    // tolerance of 0.0000001), in the current computation alone or, with a
    // remembered one, in both (both) or in either. An operand is a number
    // written with a decimal point, else the value of the variable of that
    // name (in the joint assessment where there is one); 0 for a name no
    // computation knows.
    static bool compareValue(TSteuer* current, TSteuer* remembered, const QString& left, const QString& right, bool equal,
                             bool both);
};

} // namespace KVO
