#pragma once

#include <QString>

// Start codes: short names of the program modes that travel on the command
// line ("-start=<code>") and with some mode commands. One table serves both
// directions (startcode.cpp); codes compare without regard to letter case.
//
//   EST  0x1        income-tax return          FB       0x2        wage-tax reduction
//   KOR  0x4        Korvenna income tax        GEF      0x8        determination return
//   UST  0x80       VAT return                 GEW      0x100      trade-tax return
//   EUR  0x200      cash-basis profit          PLAN     0x400      tax planning
//   MAND 0x2000     client list                BN       0x4000     gross-net calculator
//   VOR  0x10000    forecast                   USTVA    0x20000    VAT advance returns
//   ZMZ  0x80000    co-payment exemption       ZMM      0x100000   household mini-jobs
//   MV   0x2000000  client management          FABU     0x4000000  vehicle logbook

// The mode of a start code; 0 for an unknown or empty code.
unsigned long vn_getProgrammmodeForStartcode(const QString& startcode);
// The start code of a mode (one mode bit); empty for a mode without code.
QString vn_getStartcodeForProgrammmode(unsigned long mode);
