/*
 * Exports the customers by running the query first and opening the file only when it succeeded, so
 * a failed read does not touch the path. Rows are then written one by one and counted.
 */
#include "accounts/konten/kundencsv.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "core/text/bufferedtextwriter.h"
#include "core/text/spreadsheetcell.h"

#include <QSqlQuery>
#include <QStringList>

int KundenCsv::write(KontoGlobal& accounts, const QString& path, QString* error)
{
    KontoDB* db = accounts.bookkeeping();
    if (!db) {
        *error = QStringLiteral("Die Buchhaltung ist nicht eingerichtet.");
        return -1;
    }
    QSqlQuery query = db->query();
    if (!db->exec(query, QStringLiteral("SELECT Name, Strasse, PLZ, Ort, Land, UStIdNr, Email FROM eurKunde "
                                        "ORDER BY Name, KundeID"))) {
        *error = QStringLiteral("Die Kunden können nicht gelesen werden.");
        return -1;
    }
    BufferedTextWriter out(path, BufferedTextWriter::Target::Whole);
    if (!out.open()) {
        *error = out.errorString();
        return -1;
    }
    // The header's seven titles must keep the order of the SELECT columns, which the loop below
    // writes by index.
    out.write(QStringLiteral("\uFEFF\"Name\";\"Straße\";\"PLZ\";\"Ort\";\"Land\";\"USt-IdNr.\";\"E-Mail\"\r\n"));
    int count = 0;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << csvTextCell(query.value(i).toString());
        out.write(fields.join(QLatin1Char(';')) + QStringLiteral("\r\n"));
        ++count;
    }
    // Writing is buffered, so a failure may show only on closing; the count is returned only after
    // that has succeeded.
    if (!out.close()) {
        *error = out.errorString();
        return -1;
    }
    return count;
}
