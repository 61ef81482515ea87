#pragma once

#include <QString>

// The pre-filled data of the developer test runs.
class kvoBelegabrufAssistent_
{
public:
    // Takes every receipt file ("*.json", the inbox format of
    // elster/taxoffice/taxofficereceipt.h) of the folder that belongs to a
    // person of the active case over into the case, as the retrieval does
    // (VaStRetrieval), without a window; each file skipped is a warning
    // line. The number of receipts taken over; -1 without a case.
    static int testCalcVaSt(const QString& folder);
};
