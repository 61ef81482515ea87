/*
 * Finds the tax office for a tax number or a state in an embedded table that is read on first use
 * and then kept in memory. Lookups go by the four office digits, which the tax number class
 * extracts.
 */
#include "core/tax/finanzamt.h"

#include "base/log/vnlog.h"
#include "core/tax/steuernummer.h"

#include <QFile>
#include <QStringList>

const QList<FinanzamtInfo>& FinanzamtInfo::all()
{
    static const QList<FinanzamtInfo> offices = [] {
        QList<FinanzamtInfo> read;
        QFile file(QStringLiteral(":/taxoffices/finanzaemter.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logWarning(QStringLiteral("Tabelle der Finanzämter fehlt"));
            return read;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList f = line.split(QLatin1Char('\t'));
            // The exact count keeps f[0] to f[12] in range. The fields are assigned by position,
            // so the file's columns must follow the member order of FinanzamtInfo.
            if (f.size() != 13) {
                vn_logWarning(QStringLiteral("Finanzamtstabelle: Zeile nicht lesbar: %1").arg(line));
                continue;
            }
            read.append({f[0], f[1].toInt(), f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]});
        }
        return read;
    }();
    return offices;
}

FinanzamtInfo FinanzamtInfo::find(const QString& elsterSteuernummer, int bundesland)
{
    return findByNummer(KVO_Steuernummer::getFinanzamtsnummer(elsterSteuernummer), bundesland);
}

FinanzamtInfo FinanzamtInfo::findByNummer(const QString& nummer, int bundesland)
{
    for (const FinanzamtInfo& office : all()) {
        if (!nummer.isEmpty() && office.nummer == nummer)
            return office;
    }
    // Reached for an empty number as well as for one that no office has; the state's first entry
    // in the table wins.
    for (const FinanzamtInfo& office : all()) {
        if (office.bundesland == bundesland)
            return office;
    }
    return FinanzamtInfo();
}

bool GetFinanzamtBezirkUnterscheidungAusStNr(const QString& steuernummer, int bundesland, QString& finanzamtsnummer)
{
    QString nummer = KVO_Steuernummer::getFinanzamtsnummer(steuernummer);
    QString elster;
    // Only a number that is not in ELSTER form is tried as a paper number: "146/218/40573" in
    // state 9 becomes "9146021840573", which gives "9146".
    if (nummer.isEmpty() && KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(steuernummer, bundesland, elster))
        nummer = KVO_Steuernummer::getFinanzamtsnummer(elster);
    if (nummer.isEmpty())
        return false;
    finanzamtsnummer = nummer;
    return true;
}
