#pragma once

#include <QtGlobal>

// What this program writes into the header of a case file and what it
// accepts when reading one.
namespace CaseFileVersion {

// Layout of the case file (tables and header keys). A file with a higher
// number cannot be read by this program.
constexpr int kFormatVersion = 1;

// Program id of this program's case files.
constexpr quint32 kProgramId = 0x10111;
// Program id of the separate profit-determination program of the product
// family, whose case files this program loads as well.
constexpr quint32 kProfitProgramId = 0x10180;

// Version of this program; files of a later version are "too new".
constexpr int kMajorVersion = 18;
constexpr int kMinorVersion = 0;
constexpr int kBuildVersion = 1;
// A pre-release build marks its files, so release builds can refuse them.
constexpr bool kPreRelease = false;
// The developer test flag (vn_getTestFlags) under which a release build still
// opens a pre-release file, with a log line and a hint.
constexpr quint32 kOpenPreReleaseTestFlag = 4;

// The tax year this program is made for; files of earlier years are taken
// over, not opened.
constexpr int kTaxYear = 2017;

} // namespace CaseFileVersion
