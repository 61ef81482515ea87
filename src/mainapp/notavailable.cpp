#include "mainapp/notavailable.h"

#include "base/log/vnlog.h"

#include <QSet>

void vn_notAvailable(const QString& operation)
{
    static QSet<QString> reported;
    if (reported.contains(operation))
        return;
    reported.insert(operation);
    vn_logInfo(QStringLiteral("%1 ist in dieser Ausbaustufe nicht verfügbar").arg(operation));
}
