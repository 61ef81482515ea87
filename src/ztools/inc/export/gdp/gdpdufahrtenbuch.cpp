#include "ztools/inc/export/gdp/gdpdufahrtenbuch.h"

#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"

#include "core/data/datentyp.h"
#include "core/database/vndatasource.h"
#include "logbook/fabuarten.h"
#include "logbook/fabuglobal.h"

namespace {

GdpduColumn col(const char* name, const char* type, const char* field, GdpduForm form,
                const QStringList& kinds = QStringList())
{
    return {QLatin1String(name), QLatin1String(type), QLatin1String(field), form, kinds};
}

// "(<field>>=<1 January> AND <field><=<31 December>)".
QString yearRange(const QString& field, int year)
{
    return QStringLiteral("(%1>=%2 AND %1<=%3)")
        .arg(field, vnDataSource::toSqlStr(DatenTyp(QDate(year, 1, 1))), vnDataSource::toSqlStr(DatenTyp(QDate(year, 12, 31))));
}

QSqlDatabase logbookDatabase()
{
    FabuGlobal* logbook = GetFabuGlobalExternal(1);
    return logbook ? logbook->GetDBConnectFabu_Ptr() : QSqlDatabase();
}

} // namespace

QList<GdpduQueryTable> gdpduFahrtenbuchTables(int year)
{
    using F = GdpduForm;
    const char* const N = "Numeric";
    const char* const A = "AlphaNumeric";
    const char* const D = "Date";
    const char* const N2 = "Numeric>Accuracy:2";
    QList<GdpduQueryTable> tables;
    tables.append({QStringLiteral("Fahrten"), QString(),
                   QStringLiteral("SELECT FahrtID, a.FahrzeugID as fzgID, b.FahrzeugID, b.geschuetzt, FahrerID, a.Art as myArt, "
                                  "Start, Ziel, Ueber, Geschaeftspartner, Zweck, DatumAbfahrt, ZeitAbfahrt, "
                                  "KilometerstandAbfahrt, DatumAnkunft, ZeitAnkunft, KilometerstandAnkunft, Erfassungsdatum, "
                                  "geloescht, LetzteAenderung  FROM fabuFahrten as a, fabuFahrzeuge as b "
                                  "  WHERE (a.FahrzeugID=b.FahrzeugID AND b.geschuetzt=1) AND %1   ORDER BY FahrtID ")
                       .arg(yearRange(QStringLiteral("DatumAbfahrt"), year)),
                   {col("FahrtID", N, "FahrtID", F::Plain), col("FahrzeugID", N, "fzgID", F::Plain),
                    col("FahrerID", N, "FahrerID", F::Plain), col("Art", A, "myArt", F::Kind, FabuArten::fahrten()),
                    col("Start", A, "Start", F::Quoted), col("Ziel", A, "Ziel", F::Quoted),
                    col("Ueber", A, "Ueber", F::Quoted), col("Geschaeftspartner", A, "Geschaeftspartner", F::Quoted),
                    col("Zweck", A, "Zweck", F::Quoted), col("DatumAbfahrt", D, "DatumAbfahrt", F::Date),
                    col("ZeitAbfahrt", A, "ZeitAbfahrt", F::Quoted),
                    col("KilometerstandAbfahrt", N, "KilometerstandAbfahrt", F::Plain),
                    col("DatumAnkunft", D, "DatumAnkunft", F::Date), col("ZeitAnkunft", A, "ZeitAnkunft", F::Quoted),
                    col("KilometerstandAnkunft", N, "KilometerstandAnkunft", F::Plain),
                    col("Erfassungsdatum", D, "Erfassungsdatum", F::Date), col("geloescht", N, "geloescht", F::Plain),
                    col("LetzteAenderung", D, "LetzteAenderung", F::Date)}});
    tables.append({QStringLiteral("Fahrer"), QString(),
                   QStringLiteral("SELECT FahrerID, Name, Vorname, Strasse, Plz, Ort    FROM fabuFahrer ORDER BY FahrerID "),
                   {col("FahrerID", N, "FahrerID", F::Plain), col("Name", A, "Name", F::Quoted),
                    col("Vorname", A, "Vorname", F::Quoted), col("Strasse", A, "Strasse", F::Quoted),
                    col("Plz", A, "Plz", F::Quoted), col("Ort", A, "Ort", F::Quoted)}});
    // The fourth column's name keeps its leading blank: auditors' scripts
    // written for earlier exports know it so.
    tables.append({QStringLiteral("Fahrzeuge"), QString(),
                   QStringLiteral("SELECT FahrzeugID, Kennzeichen, Art,  Marke, Listenpreis, Vorsteuerabzug, Leasing, Datum, "
                                  "Kosten, Dauer, Rate, HalterID, StandardFahrerID, geschuetzt, Anfangskilometerstand, "
                                  "umsatzsteuerpflichtig, Anschaffungsart, Treibstoffart1, Treibstoffeinheit1, Treibstoffart2, "
                                  "Treibstoffeinheit2    FROM fabuFahrzeuge ORDER BY FahrzeugID "),
                   {col("FahrzeugID", N, "FahrzeugID", F::Plain), col("Kennzeichen", A, "Kennzeichen", F::Quoted),
                    col("Art", A, "Art", F::Kind, FabuArten::fahrzeuge()), col(" Marke", A, "Marke", F::Quoted),
                    col("Listenpreis", N2, "Listenpreis", F::Cents), col("Vorsteuerabzug", N, "Vorsteuerabzug", F::Plain),
                    col("Leasing", N, "Leasing", F::Plain), col("Datum", D, "Datum", F::Date),
                    col("Kosten", N2, "Kosten", F::Cents), col("Dauer", N, "Dauer", F::Plain),
                    col("Rate", N2, "Rate", F::Cents), col("HalterID", N, "HalterID", F::Plain),
                    col("StandardFahrerID", N, "StandardFahrerID", F::Plain), col("geschuetzt", N, "geschuetzt", F::Plain),
                    col("Anfangskilometerstand", N, "Anfangskilometerstand", F::Plain),
                    col("umsatzsteuerpflichtig", N, "umsatzsteuerpflichtig", F::Plain),
                    col("Anschaffungsart", A, "Anschaffungsart", F::Kind, FabuArten::anschaffung()),
                    col("Treibstoffart1", A, "Treibstoffart1", F::Quoted),
                    col("Treibstoffeinheit1", A, "Treibstoffeinheit1", F::Quoted),
                    col("Treibstoffart2", A, "Treibstoffart2", F::Quoted),
                    col("Treibstoffeinheit2", A, "Treibstoffeinheit2", F::Quoted)}});
    tables.append({QStringLiteral("Geschaeftspartner"), QString(),
                   QStringLiteral("SELECT GeschaeftspartnerID, Name, OrtID    FROM fabuGeschaeftspartner ORDER BY "
                                  "GeschaeftspartnerID"),
                   {col("GeschaeftspartnerID", N, "GeschaeftspartnerID", F::Plain), col("Name", A, "Name", F::Quoted),
                    col("OrtID", N, "OrtID", F::Plain)}});
    tables.append({QStringLiteral("Kostentenarten"), QString(),
                   QStringLiteral("SELECT KostenartID, Bezeichnung, Steuersatz, Art    FROM fabuKostenarten ORDER BY KostenartID"),
                   {col("KostenartID", N, "KostenartID", F::Plain), col("Bezeichnung", A, "Bezeichnung", F::Quoted),
                    col("Steuersatz", N, "Steuersatz", F::Plain), col("Art", A, "Art", F::Kind, FabuArten::kosten())}});
    tables.append({QStringLiteral("Kosten"), QString(),
                   QStringLiteral("SELECT KostenID, FahrzeugID, Datum, KostenartID, Belegnummer, Buchungstext, Betrag, "
                                  "Steuersatz, Kilometerstand, Zusatzinfo  FROM fabuKosten   WHERE %1   ORDER BY KostenID")
                       .arg(yearRange(QStringLiteral("Datum"), year)),
                   {col("KostenID", N, "KostenID", F::Plain), col("FahrzeugID", N, "FahrzeugID", F::Plain),
                    col("Datum", D, "Datum", F::Date), col("KostenartID", N, "KostenartID", F::Plain),
                    col("Belegnummer", A, "Belegnummer", F::Quoted), col("Buchungstext", A, "Buchungstext", F::Quoted),
                    col("Betrag", N2, "Betrag", F::Cents), col("Steuersatz", N, "Steuersatz", F::Plain),
                    col("Kilometerstand", N, "Kilometerstand", F::Plain), col("Zusatzinfo", A, "Zusatzinfo", F::Quoted)}});
    tables.append({QStringLiteral("Orte"), QString(),
                   QStringLiteral("SELECT OrtID, Bezeichnung, Art    FROM fabuOrte ORDER BY OrtID"),
                   {col("OrtID", N, "OrtID", F::Plain), col("Bezeichnung", A, "Bezeichnung", F::Quoted),
                    col("Art", A, "Art", F::Kind, FabuArten::orte())}});
    tables.append({QStringLiteral("Routen"), QString(),
                   QStringLiteral("SELECT RouteID, Start, Ziel, Ueber, Entfernung    FROM fabuRouten ORDER BY RouteID"),
                   {col("RouteID", N, "RouteID", F::Plain), col("Start", N, "Start", F::Plain),
                    col("Ziel", N, "Ziel", F::Plain), col("Ueber", A, "Ueber", F::Quoted),
                    col("Entfernung", N, "Entfernung", F::Plain)}});
    tables.append({QStringLiteral("Tanken"), QString(),
                   QStringLiteral("SELECT TankenID, FahrzeugID, Datum, Kilometerstand, Menge, Betrag, Steuersatz, Vollgetankt, "
                                  "Treibstoffart  FROM fabuTanken   WHERE %1   ORDER BY TankenID")
                       .arg(yearRange(QStringLiteral("Datum"), year)),
                   {col("TankenID", N, "TankenID", F::Plain), col("FahrzeugID", N, "FahrzeugID", F::Plain),
                    col("Datum", D, "Datum", F::Date), col("Kilometerstand", N, "Kilometerstand", F::Plain),
                    col("Menge", N2, "Menge", F::Cents), col("Betrag", N2, "Betrag", F::Cents),
                    col("Steuersatz", N, "Steuersatz", F::Plain), col("Vollgetankt", N, "Vollgetankt", F::Plain),
                    col("Treibstoffart", A, "Treibstoffart", F::Quoted)}});
    tables.append({QStringLiteral("Zwecke"), QString(),
                   QStringLiteral("SELECT ZweckID, Zweck    FROM fabuZwecke ORDER BY ZweckID"),
                   {col("ZweckID", N, "ZweckID", F::Plain), col("Zweck", A, "Zweck", F::Quoted)}});
    return tables;
}

int listGdpduFahrtenbuchYears(QStringList& years)
{
    const QSqlDatabase db = logbookDatabase();
    if (!db.isValid())
        return 0;
    vnDataSource source(db, QStringLiteral("SELECT DISTINCT substr(DatumAbfahrt, 1, 4) AS Jahr FROM fabuFahrten "
                                           "WHERE DatumAbfahrt <> '' ORDER BY Jahr DESC"));
    int count = 0;
    while (source.fetch()) {
        const QString year = source.fields()[QStringLiteral("Jahr")].text();
        if (!years.contains(year)) {
            years.append(year);
            ++count;
        }
    }
    return count;
}

int writeGdpduFahrtenbuch(GdpduExportSelection& selection, int yearIndex, GdpduProgress& progress,
                          vnDomDocumentExportTree& tree)
{
    const QSqlDatabase db = logbookDatabase();
    if (!db.isValid() || yearIndex >= selection.years.size() || !prepareGdpduWriteFolder(selection))
        return 0;
    const int year = selection.years.at(yearIndex).year;
    const QString suffix = QString::number(year - 2000);
    GdpduTableFileWriter& writer = GdpduTableFileWriter::logbook();
    writer.clearRemember();
    const QList<GdpduQueryTable> tables = gdpduFahrtenbuchTables(year);
    GdpduDatabaseCopy database(db);
    int count = 0;
    for (int i = 0; i < tables.size() && i < selection.tables.size(); ++i) {
        if (selection.tables.at(i).selected == 1)
            count += writer.writeQueryTable(selection, database, tables.at(i), suffix, tree, progress);
    }
    return count;
}
