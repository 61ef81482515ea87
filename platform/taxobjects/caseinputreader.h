#pragma once

#include "core/case/projektindex.h"
#include "taxcalc/assessment/caseinput.h"

#include <QSet>

// Reads the inputs of the income-tax computation from the records of the case
// in a slot, by the data paths of the form catalogue
// (resources/forms/*.forms; the variable catalogue names which paths feed
// which variable). Missing values count as zero.
//
// Read: personal data, family status and assessment choice (through the
// person list), wages with withheld taxes and social insurance, income-
// related expenses with the commuting distance, wage replacement benefits
// and foreign income under the progression, pensions, capital income,
// profits with their extraordinary parts and the trade-tax base amount (of
// the case's trade-tax return where it holds one), rental objects, other
// income, insurance, church tax, donations, special expenses, the loss
// carried forward, extraordinary burdens with the carer's lump sum,
// maintenance, household services, prepayments, children and disabilities.
// The fields of the forms that feed nothing on purpose are listed with
// their reasons in the catalogue walk (tests/taxobjects).
namespace CaseInputReader {

struct Result
{
    TaxCalc::CaseInput input;
    int filedKind = 1;  // 1 single, 2 joint, 8 individual
    // For each child of the input its entry number in the children's list.
    QVector<int> childEntries;
    // The persons' wage-tax classes (0 when none is entered).
    int taxClass[2] = {0, 0};
    // The employer's tax-free subsidy to each person's private health and
    // care premiums a year (the input holds the premiums after it).
    TaxCalc::Cents privateHealthSubsidy[2] = {0, 0};
    // The month in which the wage-tax reduction is applied for (1 to 11).
    int applicationMonth = 1;
};

// The state of the persons' form by its official number (1 to 16);
// Unknown for any other.
TaxCalc::FederalState federalState(int code);

// `pathsRead`, when given, receives every data path the read looked at
// (those of list entries with their numbers).
Result read(ProjektIndex slot, QSet<QString>* pathsRead = nullptr);

} // namespace CaseInputReader
