#include "core/database/vnresourcetable.h"

#include "base/log/vnlog.h"
#include "core/database/sqlreadonly.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

vnResourceTable::vnResourceTable(const zResId& id)
{
    SqlReadOnlyConnection connection(id.file);
    if (!connection.hasTable(id.table)) {
        vn_logWarning(QStringLiteral("Ressourcentabelle %1 fehlt in %2").arg(id.table, id.file));
        return;
    }
    // The name is one of the file's tables, quoted as an identifier.
    QString quoted = id.table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QSqlQuery query(*connection.database());
    if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted))) {
        vn_logWarning(QStringLiteral("Ressourcentabelle %1 nicht lesbar").arg(id.table));
        return;
    }
    const QSqlRecord columns = query.record();
    while (query.next()) {
        QHash<QString, QString> row;
        for (int i = 0; i < columns.count(); ++i)
            row.insert(columns.fieldName(i), query.value(i).toString());
        m_rows.append(row);
    }
}

QString vnResourceTable::field(int row, const QString& column) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(column) : QString();
}
