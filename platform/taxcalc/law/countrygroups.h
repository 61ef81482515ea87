#pragma once

#include <QString>
#include <QVector>

// § 33a Abs. 1 Satz 6 EStG: for a supported person living abroad the
// maximum and the allowance of own income shrink by the country group of
// the state of residence. The table holds the states whose group this
// program knows; for any other the user chooses the group.

namespace TaxCalc {

struct CountryGroupRow
{
    const char* code; // ISO 3166-1 alpha-2
    int group;        // 1 to 4
};

// Every state the table knows, in no particular order.
const QVector<CountryGroupRow>& countryGroupTable();

// The group of a state of residence; 0 where the table does not hold it.
// Germany, as the home country, is group 1.
int countryGroup(const QString& code);

// The quarters of the full amounts a group keeps: 4, 3, 2 or 1; a group
// outside 1 to 4 keeps the least (1).
int countryGroupQuarters(int group);

} // namespace TaxCalc
