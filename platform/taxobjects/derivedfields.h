#pragma once

#include "taxobjects/caseinputreader.h"

class DatenBase;
class TSteuer;

// Writes the fields of the form catalogue marked "derived" that the
// computation fills (commuting allowance and sum of income-related
// expenses, taxable share of pensions, income per rental object, reasonable
// own burden, the children's allowances, the disability and survivors'
// lump sums the forms' summaries show), the validity of the tax numbers and
// the taxpayer's joined street and house number into the case. They are written
// without marking the case as changed (DatenBase::setDerivedValue): they
// follow from what was entered.
void writeDerivedFields(DatenBase* caseRoot, const CaseInputReader::Result& read, const TSteuer& computation);
