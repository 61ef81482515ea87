#pragma once

#include <QString>

namespace ElsterAPI {

// The tax office's service: which data it takes. The local tax office takes
// the income-tax return (EPA_::Einkommensteuer), the VAT advance declaration
// and its permanent extension (EPA_::UStVoranmeldung,
// EPA_::Dauerfristverlaengerung) back to 2014: the return up to the
// program's tax year, the declarations up to the year after it (their
// mode's year); no other data type.
class Service
{
public:
    static bool isDataTypeSupported(int dataType, int taxYear);
    // A VAT advance declaration or its permanent extension: the office files
    // it without a notice.
    static bool isVatDeclaration(int dataType);
};

} // namespace ElsterAPI

class kvoElsterCoreHelper
{
public:
    // The name of an ELSTER data type (EPA_::ElsterSteuerart), "Datenart <n>"
    // for an unknown one; the flag is not read.
    static QString toString(int dataType, bool);
};
