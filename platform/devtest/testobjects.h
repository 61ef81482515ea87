#pragma once

#include "devtest/comparetestbase.h"

// The compares of the developer test runs over the record groups of the
// profit determination and its takeovers, the determination return and
// the payroll (comparetestbase.h has the files and options). Each takes
// over or computes first, then compares the group's values:
//   KontTest   "Kont_[M]"  the Anlage EÜR's key figures, sums and profit and
//                          each account's balance from the bookkeeping
//   EurTest    "Kont_[M]"  the takeover into the Anlage EÜR (1223)
//   GstTest    "Gst_[M]"   the takeover into the trade-tax return (1222)
//   UstTest    "Ust_[M]"   the takeover into the VAT return (1221)
//   UstVaTest  "Va_[M]"    the takeover into the advance VAT return (1220)
//   VaTest     "Va_[M]"    "MOSS_Test": the MOSS turnovers of each quarter
//                          (the countries per quarter); "ZM_Test": the
//                          takeover into the EC sales list (1219)
//   GefTest    "Gef_[M]"   the determination return's values as stored
//   GehaltTest "Pl_[M]"    the payroll's values as stored
// A takeover into a case without bookkeeping is a warning, and the test
// answers false.
class KontTest : public CompareTestBase
{
public:
    KontTest();

protected:
    bool computedLines(Steuer& steuer, const Options& options, QStringList* lines) override;
};

// A takeover of the profit determination into a form (command id) first.
class TakeoverTest : public CompareTestBase
{
protected:
    TakeoverTest(const QString& name, const QString& groupPath, int takeoverId);
    bool computedLines(Steuer& steuer, const Options& options, QStringList* lines) override;

private:
    int m_takeoverId;
};

class EurTest : public TakeoverTest
{
public:
    EurTest();
};

class GstTest : public TakeoverTest
{
public:
    GstTest();
};

class UstTest : public TakeoverTest
{
public:
    UstTest();
};

class UstVaTest : public TakeoverTest
{
public:
    UstVaTest();
};

class VaTest : public CompareTestBase
{
public:
    VaTest();

protected:
    bool computedLines(Steuer& steuer, const Options& options, QStringList* lines) override;
};

class GefTest : public CompareTestBase
{
public:
    GefTest();
};

class GehaltTest : public CompareTestBase
{
public:
    GehaltTest();
};
