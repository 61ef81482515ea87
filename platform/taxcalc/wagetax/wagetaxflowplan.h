#pragma once

#include "taxcalc/money/cents.h"

// The wage tax of one pay period after the official programme flow plans of
// the Federal Ministry of Finance for the machine calculation of wage tax,
// solidarity surcharge and church-tax base, 2017 and 2018 (PAP), with their
// own rounding. Input and output names are the flow plan's; amounts in cents
// as there.

namespace TaxCalc {

struct WageTaxInput
{
    int year = 2017;
    int af = 0;                 // 1: factor procedure (class IV)
    int AJAHR = 0;              // year after the 64th birthday (with ALTER1)
    int ALTER1 = 0;             // 1: 64 completed before the year began
    Cents ENTSCH = 0;           // compensations in VKAPA and VMT
    int fThousandths = 1000;    // factor f with three decimals
    Cents JFREIB = 0;
    Cents JHINZU = 0;
    Cents JRE4 = 0;
    Cents JRE4ENT = 0;
    Cents JVBEZ = 0;
    int KRV = 0;                // 0 pension insured (West ceiling), 1 East ceiling, 2 not insured
    int KVZHundredths = 0;      // additional health contribution rate in percent, two decimals
    int LZZ = 2;                // pay period: 1 year, 2 month, 3 week, 4 day
    Cents LZZFREIB = 0;
    Cents LZZHINZU = 0;
    Cents PKPV = 0;             // private health and care premiums per month
    int PKV = 0;                // 0 statutory, 1 private, 2 private with employer subsidy
    int PVS = 0;                // 1: Saxony's care-insurance split
    int PVZ = 0;                // 1: childless surcharge of the care insurance
    int R = 0;                  // religious community (0 none)
    Cents RE4 = 0;              // wage of the period
    Cents SONSTB = 0;
    Cents SONSTENT = 0;
    Cents STERBE = 0;
    int STKL = 1;
    Cents VBEZ = 0;
    Cents VBEZM = 0;
    Cents VBEZS = 0;
    Cents VBS = 0;
    int VJAHR = 0;
    Cents VKAPA = 0;
    Cents VMT = 0;
    int ZKFTenths = 0;          // child allowance count, one decimal
    int ZMVB = 0;
};

struct WageTaxResult
{
    bool valid = false;         // false: class or pay period out of range, or no flow plan for the year
    Cents LSTLZZ = 0;           // wage tax of the period
    Cents SOLZLZZ = 0;
    Cents BK = 0;               // church-tax base of the period
    Cents STS = 0;              // on other payments
    Cents SOLZS = 0;
    Cents BKS = 0;
    Cents STV = 0;              // on remuneration for several years
    Cents SOLZV = 0;
    Cents BKV = 0;
    Cents VKVLZZ = 0;
    Cents VKVSONST = 0;
    Cents VFRB = 0;
    Cents VFRBS1 = 0;
    Cents VFRBS2 = 0;
    Cents WVFRB = 0;
    Cents WVFRBO = 0;
    Cents WVFRBM = 0;
};

WageTaxResult computeWageTax(const WageTaxInput& input);

} // namespace TaxCalc
