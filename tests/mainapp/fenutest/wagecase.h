#pragma once

#include "elster/taxoffice/taxofficereceipt.h"

#include <QString>

// The taxpayer's wage of the developer test runs' cases, and a wage-tax
// receipt of the local tax office's format for the identification number
// those cases carry.
namespace WageCase {

inline const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
inline const QString kWageTax = QStringLiteral("N_[M]\\N0001_\\n1_Lohnsteuer");

inline QByteArray receipt(const QString& wage)
{
    TaxOfficeReceipt made;
    made.id = QStringLiteral("LSTB-1");
    made.kind = QStringLiteral("Lohnsteuerbescheinigung");
    made.year = 2017;
    made.idnr = QStringLiteral("86095742719");
    made.values = {{kWage, wage}, {kWageTax, QStringLiteral("6000.00")}};
    return made.toFileContent();
}

} // namespace WageCase
