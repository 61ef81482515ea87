#pragma once

#include <QString>

namespace TaxCalc {
struct AssessmentResult;
}

// What a result says that the computation held at its bound: the sums the
// case's amounts came to against the bound it computed with; empty while
// the result is exact. The input check and the computation's pages say it
// in these words.
QString computationRangeNote(const TaxCalc::AssessmentResult& result);
