#pragma once

#include "core/case/projektindex.h"
#include "taxcalc/assessment/caseinput.h"

// Reads the inputs of the income-tax computation from the records of the case
// in a slot, by the data paths of the form catalogue
// (resources/forms/*.forms; the variable catalogue names which paths feed
// which variable). Missing values count as zero.
//
// Read: personal data, family status and assessment choice (through the
// person list), wages with withheld taxes and social insurance, income-
// related expenses with the commuting distance, wage replacement benefits,
// pensions, profits, rental objects, other income, insurance, church tax,
// donations, extraordinary burdens, maintenance, household services,
// prepayments, children and disabilities. Not read, because the
// computation leaves them out: capital income (withholding tax), maintenance
// paid (Realsplitting), own first training, pension payments under § 10
// Abs. 1a Nr. 2.
namespace CaseInputReader {

struct Result
{
    TaxCalc::CaseInput input;
    int filedKind = 1;  // 1 single, 2 joint, 8 individual
    // For each child of the input its entry number in the children's list.
    QVector<int> childEntries;
    // The persons' wage-tax classes (0 when none is entered).
    int taxClass[2] = {0, 0};
};

Result read(ProjektIndex slot);

} // namespace CaseInputReader
