#pragma once

// The tax year the program is made for and the program (product) year.
namespace ProgramYear {

constexpr int kTaxYear = 2017;

inline int taxYear() { return kTaxYear; }
inline int productYear() { return kTaxYear + 1; }

} // namespace ProgramYear
