#pragma once

#include "interview/calendar/vntermin.h"

#include <QList>
#include <QString>

// One filing or payment date of the year after a tax year, as the preset
// deadline dialog offers it.
struct VorgabeTermin
{
    QString key;     // stable name, kept with the case's choice
    QString title;
    QDate date;      // moved to the next working day where it ends on a
                     // Saturday, Sunday or holiday (§ 108 Abs. 3 AO)
    QString source;  // its legal source

    vnTermin toTermin(BesitzerType owner) const;
};

// The table of ours, for the tax year, with holidays of the state (1 to 16;
// other numbers: weekends only):
//   key               date (before moving)              source
//   "abgabe"          31.05. of the next year (up to     § 149 Abs. 2 AO
//                     tax year 2017), else 31.07.
//   "abgabe_berater"  31.12. of the next year (up to     gleich lautende Erlasse
//                     2017), else the last day of        der Länder (bis 2017),
//                     February of the year after         § 149 Abs. 3 AO
//   "vz1" .. "vz4"    10.03., 10.06., 10.09., 10.12. of  § 37 Abs. 1 EStG
//                     the next year (income-tax
//                     prepayments)
//   "antrag"          31.12. of the fourth year after    § 46 Abs. 2 Nr. 8 EStG,
//                     (last day for an assessment on     § 169 Abs. 2 Satz 1 Nr. 2 AO
//                     application)
QList<VorgabeTermin> vorgabeTermine(int taxYear, int bundesland);
// The prepayment dates of the table ("vz1" .. "vz4").
bool isVorauszahlungstermin(const QString& key);
