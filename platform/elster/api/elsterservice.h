#pragma once

#include <QString>

namespace ElsterAPI {

// The tax office's service: which data it takes. The local tax office takes
// the income-tax return (EPA_::Einkommensteuer) of the program's tax year
// and of the years before it back to 2014; no other data type.
class Service
{
public:
    static bool isDataTypeSupported(int dataType, int taxYear);
};

} // namespace ElsterAPI

class kvoElsterCoreHelper
{
public:
    // The name of an ELSTER data type (EPA_::ElsterSteuerart), "Datenart <n>"
    // for an unknown one; the flag is not read.
    static QString toString(int dataType, bool);
};
