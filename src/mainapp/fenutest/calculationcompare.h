#pragma once

#include <QFileInfo>
#include <QString>

class TSteuer;
class vnFhoMainWindow;

// The "Calculation" family of the regression run: the DOM tree of the
// income-tax computation of the open case (the current year, or with
// "Vorjahr"/"VorVorjahr" a kept earlier year's) written as the reference
// ("Prepare") or compared with it ("Compare"; "Details" compares the detail
// tree too, "Tax" only the taxes). The words are matched case-sensitively
// anywhere in the sub-mode.
class CalculationCompare
{
public:
    CalculationCompare(vnFhoMainWindow& window, const QString& subMode);
    void run();

private:
    void earlierYear(int yearsBack);
    void currentYear();
    bool has(const char* word) const { return m_subMode.contains(QLatin1String(word)); }

    vnFhoMainWindow& m_window;
    QString m_subMode;
    QFileInfo m_case;
};
