#pragma once

#include "core/case/projektindex.h"
#include "taxcalc/assessment/assessmentresult.h"
#include "taxobjects/caseinputreader.h"

#include <QDate>
#include <QString>

// What the calculators and overviews of "Extras" work on: the case of a slot
// read as the tax computation reads it, and its computation. Made anew for
// each tool, so that a tool always shows the case as it stands.
struct ToolCase
{
    ProjektIndex slot;
    CaseInputReader::Result read;
    TaxCalc::CaseResult result;

    static ToolCase of(ProjektIndex slot);

    const TaxCalc::CaseInput& input() const { return read.input; }
    const TaxCalc::AssessmentResult& main() const { return result.main; }
    // Whether the case holds the spouse's data (a second column of figures).
    bool couple() const { return result.couple; }
    // A value of the case's records by data path and value name (the
    // spouse's record when person is 1 and the path is written with "[M]");
    // 0 when the case has none.
    double caseValue(const QString& recordPath, const QString& name, int person = 0) const;
    QString caseText(const QString& recordPath, const QString& name, int person = 0) const;
    // Invalid when the case has none.
    QDate caseDate(const QString& recordPath, const QString& name, int person = 0) const;
};

// An amount as the tools show it: "1.234,56 €".
QString toolAmountText(TaxCalc::Cents amount);
