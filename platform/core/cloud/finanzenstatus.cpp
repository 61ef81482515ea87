#include "core/cloud/finanzenstatus.h"

QString FinanzenStatus::sourceToString(int source)
{
    switch (source) {
    case KontolupeSource:
        return QStringLiteral("KONTOLUPE");
    case FileImportSource:
        return QStringLiteral("DATEIIMPORT");
    }
    return QString();
}
