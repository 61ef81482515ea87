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
};

// The rows by field key, in key order.
using DiffDataMap = QMap<QString, DIFFDATA>;
