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
    CalcCompares(vnFhoMainWindow& window, const QString& subMode);

    // The families that end the case; true when one ran.
    bool runCaseEnding();
    // The families of the chain that goes on.
    void runInChain();

private:
    bool starts(const char* prefix) const { return m_subMode.startsWith(QLatin1String(prefix)); }
    void assertProfitMode() const;
    void calcEue();
    void eurTakeovers();

    vnFhoMainWindow& m_window;
    QString m_subMode;
    QString m_case;
};
