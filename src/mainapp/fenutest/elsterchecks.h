#pragma once

class vnFhoMainWindow;

// The ELSTER check and test send of the "Calculation" family (sub-tests
// "ElsterCheckOhne": the check without sending, else "ElsterCheckVersand":
// the test send), run once per return of the case with the test flags 512
// (also as the ini value "TestFlags") and the option "Printer" /
// "ERiCSchemaValidierung" on; afterwards the option is as before, the ini
// value holds the flags of before and the test flags are 0.
//   income tax, determination, VAT and trade-tax returns (0x101BD): once
//   advance VAT returns or profit determination (0x20200): with the profit
//     determination once per ELSTER data type the form contents take (4 the
//     VAT return, 6 the trade-tax return, 2 the Anlage EÜR; the type's flag
//     set in the contents' flags), then once for the declaration of the
//     form "Umsatzsteuer-Voranmeldung" ("Va_[M]\Va0001_") when it holds
//     values, and once per advance VAT declaration under "Va_[M]\Va0010_",
//     "Va0020_", "Va0031_", "Va0040_" (each with its ELSTER record
//     "Va0000_", made when missing)
//   household mini-jobs (0x100000): once per declaration under
//     "Zmm_[M]\Va0020_(16)"
//   any other mode: the warning that the module is not supported.
// Each run is ElsterTestRun's (elstertestsend.h) over the e-filing core.
class ElsterChecks
{
public:
    explicit ElsterChecks(vnFhoMainWindow& window) : m_window(window) {}
    void run(bool withoutSending);

private:
    void dispatch(bool withoutSending);

    vnFhoMainWindow& m_window;
};
