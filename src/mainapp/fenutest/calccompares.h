#pragma once

#include <QString>

class vnFhoMainWindow;

// The compares of the regression run's test chain over the test objects
// (devtest/testobjects.h) and the input check (devtest/plausitest.h), each
// with the case file and test type 3, chosen by the sub-mode's prefix:
//   CalcGeht     the payroll ("modus" "detail" with ".Details", else
//                "compact"); the case ends after it
//   CalcPlausi   the input check's findings (mask 0x3FF801); the case ends
//   CalcEue      the profit determination (KontTest), the profit against
//                the postings, the bookings' balance
//   EUR_Uebernahme_<EUR|MOSS|ZM|USTVA|UST|GST> with ".EUR"  the takeovers of
//                the profit determination, in that order (a sub-mode of
//                USTVA begins with UST too and runs both)
//   CalcGef      the determination return, only in its mode
// The profit determination's compares assert its mode (0x200) and run
// anyway.
class CalcCompares
{
public:
    // The takeovers of the profit determination, in the chain's order.
    enum class Takeover { EUR, MOSS, ZM, USTVA, UST, GST };
    static constexpr Takeover kTakeovers[] = {Takeover::EUR,   Takeover::MOSS, Takeover::ZM,
                                              Takeover::USTVA, Takeover::UST,  Takeover::GST};

    CalcCompares(vnFhoMainWindow& window, const QString& subMode);

    // "EUR", "MOSS", ...: the part of the sub-mode, the test's hint and its
    // reference file name (Sub_Test_Name "<name>_UEB").
    static QString takeoverName(Takeover takeover);
    // Clears the test flags, asserts the profit mode (and goes on) and
    // compares the takeover of the active case with the case file's
    // reference; true when they are equal.
    static bool compareTakeover(Takeover takeover, const QString& caseFile);

    // The families that end the case; true when one ran.
    bool runCaseEnding();
    // The families of the chain that goes on.
    void runInChain();

private:
    bool starts(const char* prefix) const { return m_subMode.startsWith(QLatin1String(prefix)); }
    static void assertProfitMode();
    void calcEue();
    void eurTakeovers();

    vnFhoMainWindow& m_window;
    QString m_subMode;
    QString m_case;
};
