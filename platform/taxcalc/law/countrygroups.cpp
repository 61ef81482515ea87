#include "taxcalc/law/countrygroups.h"

namespace TaxCalc {

// After the country-group table of the Federal Ministry of Finance in force
// from 1 January 2017 (the same for 2018): group 1 full amounts, group 2 three
// quarters, group 3 half, group 4 a quarter. Only the states whose group
// is certain are listed; the form offers "anderer Staat" with a choice of
// the group for the rest.
const QVector<CountryGroupRow>& countryGroupTable()
{
    static const QVector<CountryGroupRow> table = {
        {"DE", 1}, {"AU", 1}, {"BE", 1}, {"DK", 1}, {"FI", 1}, {"FR", 1}, {"IE", 1}, {"IS", 1}, {"IT", 1},
        {"JP", 1}, {"CA", 1}, {"LI", 1}, {"LU", 1}, {"MC", 1}, {"NL", 1}, {"NO", 1}, {"AT", 1}, {"SE", 1},
        {"CH", 1}, {"SG", 1}, {"US", 1}, {"GB", 1},
        {"GR", 2}, {"PT", 2}, {"CZ", 2},
        {"BR", 3}, {"BG", 3}, {"CN", 3}, {"MX", 3}, {"PL", 3}, {"RO", 3}, {"RU", 3}, {"TR", 3},
        {"AF", 4}, {"BD", 4}, {"IN", 4}, {"NG", 4}, {"PK", 4}, {"UA", 4}, {"VN", 4},
    };
    return table;
}

int countryGroup(const QString& code)
{
    for (const CountryGroupRow& row : countryGroupTable()) {
        if (code == QLatin1String(row.code))
            return row.group;
    }
    return 0;
}

int countryGroupQuarters(int group)
{
    return group >= 1 && group <= 4 ? 5 - group : 1;
}

} // namespace TaxCalc
