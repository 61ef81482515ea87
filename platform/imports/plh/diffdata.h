#pragma once

#include <QMap>
#include <QString>

// One row of the import's difference dialog: a field whose value on the
// other side (a portal, a client database) differs from the case's.
struct DIFFDATA
{
    // The take-over flag of a row the user accepted in the dialog.
    static constexpr qint32 kAccepted = 2;

    QString caption;
    QString portalValue;
    QString caseValue;
    // 0 when built; kAccepted when the user takes the row over.
    qint32 flag = 0;
    // Why the other side's value cannot go into the case (a day the month
    // does not have); empty when it can. Such a row is shown marked and
    // never taken over.
    QString invalidReason;
};

// How a difference dialog shows a value that cannot be taken over, and why.
inline QString invalidDiffValue(const QString& value) { return QStringLiteral("%1 (ungültig)").arg(value); }
inline QString invalidDiffTip(const QString& reason)
{
    return QStringLiteral("Ungültig, wird nicht übernommen: %1").arg(reason);
}

// The rows by field key, in key order.
using DiffDataMap = QMap<QString, DIFFDATA>;
