/*
 * Backs the logbook's editable tables of vehicles, drivers and trips with one class that holds no
 * table knowledge itself. Each call on it is passed to a function in the record m_art refers to,
 * and the three records at the end tie together the functions that list, describe, read, save and
 * delete one kind of row. Values travel as texts keyed by field name: reading turns ISO dates and
 * cents into what the user sees, saving checks the texts and turns them back. An id of 0 means a
 * new row when reading and when saving. A save returns its messages per field and a deletion
 * returns one text, each empty on success.
 */
#include "logbook/fabutabellen.h"

#include "logbook/fabuarten.h"
#include "logbook/fabudb.h"
#include "logbook/fabufelder.h"
#include "logbook/fabulisten.h"

#include "core/case/workingcopyrecords.h"

#include <QSqlQuery>
#include <QTime>

using namespace FabuFelder;

QString FabuTabelle::titel() const
{
    return m_art.titel;
}

QVector<DatenTabelle::Spalte> FabuTabelle::spalten() const
{
    return m_art.spalten;
}

QVector<DatenTabelle::Zeile> FabuTabelle::zeilen() const
{
    return m_art.zeilen(*this);
}

QVector<DatenTabelle::Feld> FabuTabelle::felder() const
{
    return m_art.felder(*this);
}

DatenTabelle::Werte FabuTabelle::lesen(qint64 id) const
{
    return m_art.lesen(*this, id);
}

// The id is a reference all the way down to WorkingCopyRecords::store, so a save function must
// pass on the caller's variable and not a copy. An empty FeldFehler means the row was stored.
FeldFehler FabuTabelle::speichern(qint64& id, const Werte& werte)
{
    return m_art.speichern(*this, id, werte);
}

// Returns an empty string on success, otherwise the sentence that tells the user why the row
// stays.
QString FabuTabelle::loeschen(qint64 id)
{
    return m_art.loeschen(*this, id);
}

// The only entry of the record that may be null: a table whose fields do not depend on each other
// leaves it out, and an empty map then changes nothing.
DatenTabelle::Werte FabuTabelle::folgewerte(const QString& feld, const Werte& werte) const
{
    return m_art.folgewerte ? m_art.folgewerte(*this, feld, werte) : Werte{};
}

QVector<DatenTabelle::Auswahl> FabuTabelle::fahrzeugAuswahl() const
{
    return auswahl(m_db, QStringLiteral("SELECT FahrzeugID, Kennzeichen FROM fabuFahrzeuge ORDER BY Kennzeichen"));
}

// With a text in keiner the list starts with the value "0", which the save functions store as the
// driver's id for "nobody". Without it only real drivers can be chosen. The label is "Name,
// Vorname", or the name alone when Vorname is empty.
QVector<DatenTabelle::Auswahl> FabuTabelle::fahrerAuswahl(const QString& keiner) const
{
    QVector<Auswahl> choices;
    if (!keiner.isEmpty())
        choices.append({QStringLiteral("0"), keiner});
    return choices
           + auswahl(m_db, QStringLiteral("SELECT FahrerID, Name || CASE WHEN Vorname = '' THEN '' ELSE ', ' || Vorname END "
                                          "FROM fabuFahrer ORDER BY Name, Vorname"));
}

QVector<DatenTabelle::Auswahl> FabuTabelle::kostenartAuswahl() const
{
    return auswahl(m_db, QStringLiteral("SELECT KostenartID, Bezeichnung FROM fabuKostenarten ORDER BY Bezeichnung"));
}

// Table and column are pasted into the statement, since names cannot be bound as values; callers
// must pass fixed names and no user input.
QDate FabuTabelle::neuesDatum(const QString& table, const QString& column) const
{
    // Without a case year, or while that year is running, today is the natural default. For any
    // other year today would lie outside the case.
    if (m_jahr == 0 || m_heute.year() == m_jahr)
        return m_heute;
    // ISO dates sort as text in calendar order, which is why MAX and BETWEEN work on the stored
    // strings. With m_jahr 2023 and today in 2025, a latest entry of 2023-11-08 gives that day.
    const QDate last = QDate::fromString(
        m_db.value(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 BETWEEN ? AND ?").arg(column, table),
                   {iso(QDate(m_jahr, 1, 1)), iso(QDate(m_jahr, 12, 31))})
            .toString(),
        Qt::ISODate);
    // MAX over no rows is NULL, which becomes an empty text and then an invalid date; the year's
    // first day, such as 2023-01-01, takes over.
    return last.isValid() ? last : QDate(m_jahr, 1, 1);
}

namespace {

using Auswahl = DatenTabelle::Auswahl;
using Feld = DatenTabelle::Feld;
using FeldArt = DatenTabelle::FeldArt;
using Werte = DatenTabelle::Werte;
using Zeile = DatenTabelle::Zeile;

// --- Fahrzeuge

// The vehicle's fields as the window edits them, in the table's order;
// amounts in cents, the flags and kinds as numbers.
const QStringList& fahrzeugNamen()
{
    // The order is binding, because fahrzeugeSpeichern builds its values by position: the first 15
    // names are matched one by one by converted values, and the four fuel names at the end are
    // filled in as plain text by a loop. A new field that needs converting goes in front of the
    // fuel names, at the same place in both lists.
    static const QStringList names{
        QStringLiteral("Kennzeichen"),     QStringLiteral("Art"),
        QStringLiteral("Marke"),           QStringLiteral("Listenpreis"),
        QStringLiteral("Vorsteuerabzug"),  QStringLiteral("Anschaffungsart"),
        QStringLiteral("Datum"),           QStringLiteral("Kosten"),
        QStringLiteral("Dauer"),           QStringLiteral("Rate"),
        QStringLiteral("HalterID"),        QStringLiteral("StandardFahrerID"),
        QStringLiteral("geschuetzt"),      QStringLiteral("Anfangskilometerstand"),
        QStringLiteral("umsatzsteuerpflichtig"), QStringLiteral("Treibstoffart1"),
        QStringLiteral("Treibstoffeinheit1"), QStringLiteral("Treibstoffart2"),
        QStringLiteral("Treibstoffeinheit2")};
    return names;
}

// These columns hold cents, while the form shows amounts as text. Reading and saving both loop
// over this list, so a new amount field needs its name here as well as in fahrzeugNamen.
const QStringList kBetragsfelder{QStringLiteral("Listenpreis"), QStringLiteral("Kosten"), QStringLiteral("Rate")};

// Value and label are the same, because the chosen text itself is stored and not a key.
QVector<DatenTabelle::Auswahl> angebot(const QStringList& texts)
{
    QVector<DatenTabelle::Auswahl> choices;
    for (const QString& text : texts)
        choices.append({text, text});
    return choices;
}

// The cells of each row follow the column order of the Fahrzeuge record below; changing one
// without the other puts values under the wrong heading.
QVector<Zeile> fahrzeugeZeilen(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    const QStringList kinds = FabuArten::fahrzeuge();
    QSqlQuery query = db.query();
    // A failed query gives an empty table rather than an error, as in the other row functions.
    if (!db.exec(query, QStringLiteral("SELECT FahrzeugID, Kennzeichen, Art, Marke, Anfangskilometerstand, geschuetzt "
                                       "FROM fabuFahrzeuge ORDER BY Kennzeichen")))
        return rows;
    while (query.next()) {
        rows.append({query.value(0).toLongLong(),
                     {query.value(1).toString(), FabuArten::text(kinds, query.value(2).toInt()), query.value(3).toString(),
                      query.value(4).toString(), query.value(5).toInt() == 1 ? QStringLiteral("ja") : QStringLiteral("nein")}});
    }
    return rows;
}

// The keys given to feld must be names from fahrzeugNamen, since reading and saving look values up
// by them. The order here is only that of the form.
QVector<Feld> fahrzeugeFelder(const FabuTabelle& tabelle)
{
    const QVector<Auswahl> drivers = tabelle.fahrerAuswahl(QStringLiteral("(keiner)"));
    // Fuels and units are suggestions: saving trims whatever text is in the field and does not
    // compare it with these lists.
    const QVector<Auswahl> fuels = angebot({QStringLiteral("Benzin"), QStringLiteral("Diesel"), QStringLiteral("Autogas (LPG)"),
                                            QStringLiteral("Erdgas (CNG)"), QStringLiteral("Strom")});
    const QVector<Auswahl> units = angebot({QStringLiteral("l"), QStringLiteral("kg"), QStringLiteral("kWh")});
    return {feld(QStringLiteral("Kennzeichen"), QStringLiteral("Kennzeichen")),
            feld(QStringLiteral("Art"), QStringLiteral("Art"), FeldArt::Auswahl, artAuswahl(FabuArten::fahrzeuge())),
            feld(QStringLiteral("Marke"), QStringLiteral("Marke")),
            feld(QStringLiteral("Listenpreis"), QStringLiteral("Bruttolistenpreis"), FeldArt::Betrag, {},
                 QStringLiteral("Inländischer Listenpreis bei Erstzulassung einschließlich Sonderausstattung und Umsatzsteuer")),
            feld(QStringLiteral("Vorsteuerabzug"), QStringLiteral("Vorsteuerabzug"), FeldArt::Haken),
            feld(QStringLiteral("umsatzsteuerpflichtig"), QStringLiteral("Umsatzsteuerpflichtig genutzt"), FeldArt::Haken),
            feld(QStringLiteral("Anschaffungsart"), QStringLiteral("Anschaffung"), FeldArt::Auswahl, artAuswahl(FabuArten::anschaffung())),
            feld(QStringLiteral("Datum"), QStringLiteral("Anschaffungsdatum"), FeldArt::Datum),
            feld(QStringLiteral("Kosten"), QStringLiteral("Leasing: Sonderzahlung"), FeldArt::Betrag),
            feld(QStringLiteral("Dauer"), QStringLiteral("Leasing: Laufzeit in Monaten"), FeldArt::Zahl),
            feld(QStringLiteral("Rate"), QStringLiteral("Leasing: monatliche Rate"), FeldArt::Betrag),
            feld(QStringLiteral("HalterID"), QStringLiteral("Halter"), FeldArt::Auswahl, drivers),
            feld(QStringLiteral("StandardFahrerID"), QStringLiteral("Standardfahrer"), FeldArt::Auswahl, drivers),
            feld(QStringLiteral("Anfangskilometerstand"), QStringLiteral("Anfangskilometerstand"), FeldArt::Zahl),
            feld(QStringLiteral("Treibstoffart1"), QStringLiteral("Treibstoff"), FeldArt::Vorschlag, fuels),
            feld(QStringLiteral("Treibstoffeinheit1"), QStringLiteral("Einheit"), FeldArt::Vorschlag, units),
            feld(QStringLiteral("Treibstoffart2"), QStringLiteral("Zweiter Treibstoff"), FeldArt::Vorschlag, fuels),
            feld(QStringLiteral("Treibstoffeinheit2"), QStringLiteral("Einheit des zweiten Treibstoffs"), FeldArt::Vorschlag, units),
            feld(QStringLiteral("geschuetzt"), QStringLiteral("Geschütztes Fahrtenbuch"), FeldArt::Haken, {},
                 QStringLiteral("Fahrten eines geschützten Fahrtenbuchs werden beim Löschen nur als gelöscht markiert."))};
}

// A new vehicle gets its defaults without a database query. The protected logbook is switched on
// from the start, so its trips are marked when deleted unless the user unticks it.
Werte fahrzeugeLesen(const FabuTabelle& tabelle, qint64 id)
{
    if (id == 0) {
        return {{QStringLiteral("Art"), QStringLiteral("0")}, {QStringLiteral("Anschaffungsart"), QStringLiteral("0")},
                {QStringLiteral("Anfangskilometerstand"), QStringLiteral("0")}, {QStringLiteral("HalterID"), QStringLiteral("0")},
                {QStringLiteral("StandardFahrerID"), QStringLiteral("0")}, {QStringLiteral("geschuetzt"), QStringLiteral("1")},
                {QStringLiteral("Treibstoffeinheit1"), QStringLiteral("l")}};
    }
    // The same list supplies the selected columns and the keys of the result, so every value ends
    // up under its own name whatever the order.
    Werte werte = WorkingCopyRecords::read(
        tabelle.db(), QStringLiteral("SELECT %1 FROM fabuFahrzeuge WHERE FahrzeugID = ?").arg(fahrzeugNamen().join(QLatin1Char(','))), id,
        fahrzeugNamen());
    // The database holds ISO dates and cents; from here on the map carries the display forms that
    // fahrzeugeSpeichern parses again.
    werte.insert(QStringLiteral("Datum"), anzeige(werte.value(QStringLiteral("Datum"))));
    for (const QString& name : kBetragsfelder)
        werte.insert(name, betragText(werte.value(name).toLongLong()));
    return werte;
}

// All checks run before the first return, so the user sees every wrong field at once. Nothing is
// written while there is a message in fehler.
FeldFehler fahrzeugeSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    const QString plate = pflichttext(werte, QStringLiteral("Kennzeichen"), QStringLiteral("Bitte geben Sie das Kennzeichen ein."), &fehler);
    QDate bought;
    datum(werte, QStringLiteral("Datum"), &bought, &fehler, true);
    qint64 start = 0, months = 0;
    kilometer(werte, QStringLiteral("Anfangskilometerstand"), &start, &fehler);
    ganzeZahl(werte, QStringLiteral("Dauer"), 1200, &months, &fehler,
              QStringLiteral("Bitte geben Sie die Laufzeit in ganzen Monaten ein."));
    QMap<QString, qint64> amounts;
    for (const QString& name : kBetragsfelder) {
        qint64 cents = 0;
        betrag(werte, name, &cents, &fehler);
        amounts.insert(name, cents);
    }
    if (!fehler.isEmpty())
        return fehler;
    // Kept in a variable because it feeds two columns, Anschaffungsart and the Leasing flag
    // derived from it.
    const int acquisition = art(werte, QStringLiteral("Anschaffungsart"), FabuArten::anschaffung());
    // Position counts here: entry i belongs to fahrzeugNamen().at(i). A value inserted or swapped
    // without the same change there would be stored in a neighbouring column without any error.
    QVariantList values{plate,
                        art(werte, QStringLiteral("Art"), FabuArten::fahrzeuge()),
                        werte.value(QStringLiteral("Marke")).trimmed(),
                        amounts.value(QStringLiteral("Listenpreis")),
                        haken(werte, QStringLiteral("Vorsteuerabzug")) ? 1 : 0,
                        acquisition,
                        iso(bought),
                        amounts.value(QStringLiteral("Kosten")),
                        months,
                        amounts.value(QStringLiteral("Rate")),
                        werte.value(QStringLiteral("HalterID")).toLongLong(),
                        werte.value(QStringLiteral("StandardFahrerID")).toLongLong(),
                        haken(werte, QStringLiteral("geschuetzt")) ? 1 : 0,
                        start,
                        haken(werte, QStringLiteral("umsatzsteuerpflichtig")) ? 1 : 0};
    // Fills in the remaining names as trimmed text. The list holds 15 values at this point, so i
    // runs from 15 (Treibstoffart1) to 18 (Treibstoffeinheit2), and afterwards values and names
    // both have 19 entries.
    for (int i = values.size(); i < fahrzeugNamen().size(); ++i)
        values.append(werte.value(fahrzeugNamen().at(i)).trimmed());
    // Leasing is no field of the form but follows from the acquisition kind: 1 for kind 1,
    // otherwise 0. It is appended to a copy after the loop, so that the shared name list and the
    // positions above stay as they are.
    QStringList columns = fahrzeugNamen();
    columns.append(QStringLiteral("Leasing"));
    values.append(acquisition == 1 ? 1 : 0);
    // Messages are kept by field name, so a failure of the whole row is reported at its first
    // field.
    if (!WorkingCopyRecords::store(tabelle.db(), QStringLiteral("fabuFahrzeuge"), QStringLiteral("FahrzeugID"), id, columns, values))
        fehler.insert(QStringLiteral("Kennzeichen"), QStringLiteral("Das Fahrzeug konnte nicht gespeichert werden."));
    return fehler;
}

// A vehicle with trips stays, because the trips refer to it by id. Trips that are only marked as
// deleted count too: their rows still exist and still need the vehicle.
QString fahrzeugeLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    if (db.value(QStringLiteral("SELECT COUNT(*) FROM fabuFahrten WHERE FahrzeugID = ?"), {id}).toLongLong() > 0)
        return QStringLiteral("Zu diesem Fahrzeug sind Fahrten erfasst; es bleibt erhalten.");
    return WorkingCopyRecords::remove(db, QStringLiteral("fabuFahrzeuge"), QStringLiteral("FahrzeugID"), id)
               ? QString()
               : QStringLiteral("Das Fahrzeug konnte nicht gelöscht werden.");
}

// --- Fahrer

const QStringList& fahrerNamen()
{
    // The SELECT in fahrerLesen spells out the same columns in the same order; both have to change
    // together.
    static const QStringList names{QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Strasse"),
                                   QStringLiteral("Plz"), QStringLiteral("Ort")};
    return names;
}

QVector<Zeile> fahrerZeilen(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    QSqlQuery query = db.query();
    if (db.exec(query, QStringLiteral("SELECT FahrerID, Name, Vorname, Strasse, Plz, Ort FROM fabuFahrer ORDER BY Name, Vorname"))) {
        // Column 0 is the id that identifies the row, and the five texts after it are the visible
        // cells.
        while (query.next())
            rows.append({query.value(0).toLongLong(), rowTexts(query, 1, 5)});
    }
    return rows;
}

// The table is not needed, as no driver field offers choices; the parameter is there because the
// record expects this signature.
QVector<Feld> fahrerFelder(const FabuTabelle&)
{
    return {feld(QStringLiteral("Name"), QStringLiteral("Name")), feld(QStringLiteral("Vorname"), QStringLiteral("Vorname")),
            feld(QStringLiteral("Strasse"), QStringLiteral("Straße")), feld(QStringLiteral("Plz"), QStringLiteral("PLZ")),
            feld(QStringLiteral("Ort"), QStringLiteral("Ort"))};
}

Werte fahrerLesen(const FabuTabelle& tabelle, qint64 id)
{
    // A new driver has no defaults, so the form starts empty.
    if (id == 0)
        return {};
    return WorkingCopyRecords::read(tabelle.db(), QStringLiteral("SELECT Name, Vorname, Strasse, Plz, Ort FROM fabuFahrer WHERE FahrerID = ?"),
                                    id, fahrerNamen());
}

FeldFehler fahrerSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    // Called only for its check: the loop below takes the name from werte like the other texts and
    // trims it there.
    pflichttext(werte, QStringLiteral("Name"), QStringLiteral("Bitte geben Sie den Namen ein."), &fehler);
    if (!fehler.isEmpty())
        return fehler;
    QVariantList values;
    for (const QString& name : fahrerNamen())
        values.append(werte.value(name).trimmed());
    if (!WorkingCopyRecords::store(tabelle.db(), QStringLiteral("fabuFahrer"), QStringLiteral("FahrerID"), id, fahrerNamen(), values))
        fehler.insert(QStringLiteral("Name"), QStringLiteral("Der Fahrer konnte nicht gespeichert werden."));
    return fehler;
}

// A driver can be referred to in three ways: by a trip, as a vehicle's standard driver or as its
// keeper. The two counts are added up, so someone with no trips who keeps one vehicle gives 0 + 1
// and is not deleted. The id is bound three times, once per placeholder.
QString fahrerLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    if (db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM fabuFahrten WHERE FahrerID = ?) + "
                                "(SELECT COUNT(*) FROM fabuFahrzeuge WHERE StandardFahrerID = ? OR HalterID = ?)"),
                 {id, id, id})
            .toLongLong()
        > 0)
        return QStringLiteral("Dieser Fahrer ist bei Fahrten oder Fahrzeugen eingetragen; er bleibt erhalten.");
    return WorkingCopyRecords::remove(db, QStringLiteral("fabuFahrer"), QStringLiteral("FahrerID"), id)
               ? QString()
               : QStringLiteral("Der Fahrer konnte nicht gelöscht werden.");
}

// --- Fahrten

const QStringList& fahrtTexte()
{
    // The trip's free texts, whose column names are also the form's field names. fahrtenLesen and
    // fahrtenSpeichern both go through this list, so a further text column needs adding only here
    // and in fahrtenFelder.
    static const QStringList names{QStringLiteral("Start"), QStringLiteral("Ziel"), QStringLiteral("Ueber"),
                                   QStringLiteral("Geschaeftspartner"), QStringLiteral("Zweck")};
    return names;
}

QVector<Zeile> fahrtenZeilen(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    const QStringList kinds = FabuArten::fahrten();
    QSqlQuery query = db.query();
    // The LEFT JOINs keep trips whose driver is "(keiner)", stored as 0, in the list with an empty
    // cell; a plain JOIN would drop them. Trips marked as deleted are filtered out. The id comes
    // last in the order so that trips with the same date and time keep a fixed sequence.
    if (!db.exec(query, QStringLiteral("SELECT t.FahrtID, t.DatumAbfahrt, t.ZeitAbfahrt, v.Kennzeichen, d.Name, t.Art, t.Start, "
                                       "t.Ziel, t.KilometerstandAbfahrt, t.KilometerstandAnkunft "
                                       "FROM fabuFahrten t LEFT JOIN fabuFahrzeuge v ON v.FahrzeugID = t.FahrzeugID "
                                       "LEFT JOIN fabuFahrer d ON d.FahrerID = t.FahrerID WHERE t.geloescht = 0 "
                                       "ORDER BY t.DatumAbfahrt, t.ZeitAbfahrt, t.FahrtID")))
        return rows;
    while (query.next()) {
        const QString time = query.value(2).toString();
        // The time is optional; without it the cell shows the date alone, with no trailing space.
        const QString departed = anzeige(query.value(1).toString()) + (time.isEmpty() ? QString() : QStringLiteral(" ") + time);
        const qint64 from = query.value(8).toLongLong();
        const qint64 to = query.value(9).toLongLong();
        // The distance is worked out from the two readings: 12500 to 12548 shows 48. The nine
        // texts follow the columns of the Fahrten record.
        rows.append({query.value(0).toLongLong(),
                     {departed, query.value(3).toString(), query.value(4).toString(),
                      FabuArten::text(kinds, query.value(5).toInt()), query.value(6).toString(), query.value(7).toString(),
                      QString::number(from), QString::number(to), QString::number(to - from)}});
    }
    return rows;
}

QVector<Feld> fahrtenFelder(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    const QVector<Auswahl> places = texte(db, QStringLiteral("SELECT Bezeichnung FROM fabuOrte ORDER BY Bezeichnung"));
    // The value "0" stands for no route and is what fahrtenLesen presets for a new trip.
    QVector<Auswahl> routes{{QStringLiteral("0"), QStringLiteral("(keine)")}};
    QSqlQuery query = db.query();
    // A route stores its start and destination as ids of fabuOrte. The inner joins leave out a
    // route when either place is not found, since it could not be labelled.
    if (db.exec(query, QStringLiteral("SELECT r.RouteID, s.Bezeichnung, z.Bezeichnung, r.Ueber, r.Entfernung FROM fabuRouten r "
                                      "JOIN fabuOrte s ON s.OrtID = r.Start JOIN fabuOrte z ON z.OrtID = r.Ziel "
                                      "ORDER BY s.Bezeichnung, z.Bezeichnung, r.Ueber"))) {
        while (query.next()) {
            const QString via = query.value(3).toString();
            // Gives labels such as "A – B über C (30 km)", or "A – B (30 km)" without a way point.
            // One arg call with all four texts replaces the markers in a single pass, so a percent
            // sign in a place name is not taken for a marker.
            routes.append({query.value(0).toString(),
                           QStringLiteral("%1 – %2%3 (%4 km)")
                               .arg(query.value(1).toString(), query.value(2).toString(),
                                    via.isEmpty() ? QString() : QStringLiteral(" über ") + via, query.value(4).toString())});
        }
    }
    // RouteID is an aid for filling in the form and not part of the trip: fahrtenFolgewerte reads
    // it, while fahrtenSpeichern does not store it and fahrtenLesen does not return it for a saved
    // trip.
    return {feld(QStringLiteral("FahrzeugID"), QStringLiteral("Fahrzeug"), FeldArt::Auswahl, tabelle.fahrzeugAuswahl()),
            feld(QStringLiteral("FahrerID"), QStringLiteral("Fahrer"), FeldArt::Auswahl, tabelle.fahrerAuswahl(QStringLiteral("(keiner)"))),
            feld(QStringLiteral("Art"), QStringLiteral("Art der Fahrt"), FeldArt::Auswahl, artAuswahl(FabuArten::fahrten())),
            feld(QStringLiteral("RouteID"), QStringLiteral("Route"), FeldArt::Auswahl, routes,
                 QStringLiteral("Eine Route übernimmt Start, Ziel, Weg und Entfernung.")),
            feld(QStringLiteral("Start"), QStringLiteral("Start"), FeldArt::Vorschlag, places),
            feld(QStringLiteral("Ziel"), QStringLiteral("Ziel"), FeldArt::Vorschlag, places),
            feld(QStringLiteral("Ueber"), QStringLiteral("Über"), FeldArt::Vorschlag, places),
            feld(QStringLiteral("Geschaeftspartner"), QStringLiteral("Geschäftspartner"), FeldArt::Vorschlag,
                 texte(db, QStringLiteral("SELECT Name FROM fabuGeschaeftspartner ORDER BY Name"))),
            feld(QStringLiteral("Zweck"), QStringLiteral("Zweck"), FeldArt::Vorschlag,
                 texte(db, QStringLiteral("SELECT Zweck FROM fabuZwecke ORDER BY Zweck"))),
            feld(QStringLiteral("DatumAbfahrt"), QStringLiteral("Abfahrt am"), FeldArt::Datum),
            feld(QStringLiteral("ZeitAbfahrt"), QStringLiteral("Abfahrtszeit"), FeldArt::Text, {}, QStringLiteral("Uhrzeit wie 08:30")),
            feld(QStringLiteral("KilometerstandAbfahrt"), QStringLiteral("Kilometerstand bei Abfahrt"), FeldArt::Zahl),
            feld(QStringLiteral("DatumAnkunft"), QStringLiteral("Ankunft am"), FeldArt::Datum),
            feld(QStringLiteral("ZeitAnkunft"), QStringLiteral("Ankunftszeit"), FeldArt::Text, {}, QStringLiteral("Uhrzeit wie 17:45")),
            feld(QStringLiteral("KilometerstandAnkunft"), QStringLiteral("Kilometerstand bei Ankunft"), FeldArt::Zahl)};
}

// Returns just the fields that follow from the chosen route. For any other field, a failed query
// or an id with no route the map is empty, so what the user has typed stays.
Werte fahrtenFolgewerte(const FabuTabelle& tabelle, const QString& name, const Werte& werte)
{
    FabuDB& db = tabelle.db();
    if (name != QLatin1String("RouteID"))
        return {};
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT s.Bezeichnung, z.Bezeichnung, r.Ueber, r.Entfernung FROM fabuRouten r "
                                       "JOIN fabuOrte s ON s.OrtID = r.Start JOIN fabuOrte z ON z.OrtID = r.Ziel "
                                       "WHERE r.RouteID = ?"),
                 {werte.value(name).toLongLong()})
        || !query.next())
        return {};
    Werte route{{QStringLiteral("Start"), query.value(0).toString()},
                {QStringLiteral("Ziel"), query.value(1).toString()},
                {QStringLiteral("Ueber"), query.value(2).toString()}};
    bool departureRead = false;
    // The arrival reading is proposed only when the departure reading is a whole number: 12500
    // with a route of 30 km gives 12530. An empty field or "12.500" does not parse, and the
    // arrival is then left out of the result rather than counted from 0.
    const qint64 departure = werte.value(QStringLiteral("KilometerstandAbfahrt")).trimmed().toLongLong(&departureRead);
    if (departureRead)
        route.insert(QStringLiteral("KilometerstandAnkunft"), QString::number(departure + query.value(3).toLongLong()));
    return route;
}

Werte fahrtenLesen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    if (id == 0) {
        // A new trip continues the first vehicle's last one.
        const QVector<Auswahl> vehicles = tabelle.fahrzeugAuswahl();
        // The choices are sorted by plate, so this is the first plate in the alphabet. Without any
        // vehicle the text is empty, its id becomes 0, and the odometer below comes out as 0.
        const QString vehicle = vehicles.isEmpty() ? QString() : vehicles.first().wert;
        // The inner MAX finds the highest arrival reading of the trips not marked as deleted, and
        // the outer one compares it with the vehicle's initial reading. COALESCE covers a vehicle
        // without trips, whose NULL would otherwise swallow the comparison. An initial 10000 gives
        // 10000 with no trips and 12548 once a trip has ended there.
        const qint64 odometer =
            db.value(QStringLiteral("SELECT MAX(COALESCE((SELECT MAX(KilometerstandAnkunft) FROM fabuFahrten "
                                    "WHERE FahrzeugID = ? AND geloescht = 0), 0), Anfangskilometerstand) "
                                    "FROM fabuFahrzeuge WHERE FahrzeugID = ?"),
                     {vehicle.toLongLong(), vehicle.toLongLong()})
                .toLongLong();
        // The date goes through iso first because anzeige expects the stored text form and not a
        // QDate.
        const QString date = anzeige(iso(tabelle.neuesDatum(QStringLiteral("fabuFahrten"), QStringLiteral("DatumAbfahrt"))));
        return {{QStringLiteral("FahrzeugID"), vehicle},
                {QStringLiteral("FahrerID"), QStringLiteral("0")},
                {QStringLiteral("Art"), QStringLiteral("0")},
                {QStringLiteral("RouteID"), QStringLiteral("0")},
                {QStringLiteral("DatumAbfahrt"), date},
                {QStringLiteral("DatumAnkunft"), date},
                {QStringLiteral("KilometerstandAbfahrt"), QString::number(odometer)},
                {QStringLiteral("KilometerstandAnkunft"), QString::number(odometer)}};
    }
    // Used both as the column list and as the keys of the result, so the two cannot drift apart.
    QStringList names{QStringLiteral("FahrzeugID"), QStringLiteral("FahrerID"), QStringLiteral("Art")};
    names += fahrtTexte();
    names << QStringLiteral("DatumAbfahrt") << QStringLiteral("ZeitAbfahrt") << QStringLiteral("KilometerstandAbfahrt")
          << QStringLiteral("DatumAnkunft") << QStringLiteral("ZeitAnkunft") << QStringLiteral("KilometerstandAnkunft");
    Werte werte = WorkingCopyRecords::read(
        db, QStringLiteral("SELECT %1 FROM fabuFahrten WHERE FahrtID = ?").arg(names.join(QLatin1Char(','))), id, names);
    werte.insert(QStringLiteral("DatumAbfahrt"), anzeige(werte.value(QStringLiteral("DatumAbfahrt"))));
    werte.insert(QStringLiteral("DatumAnkunft"), anzeige(werte.value(QStringLiteral("DatumAnkunft"))));
    return werte;
}

// Checks in two rounds: first whether each field can be read, then whether the values agree with
// each other. The second round needs usable values, hence the return between them. The trip is
// written after both have passed.
FeldFehler fahrtenSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FabuDB& db = tabelle.db();
    FeldFehler fehler;
    const qint64 vehicle = werte.value(QStringLiteral("FahrzeugID")).toLongLong();
    // Serves two purposes: an invalid result shows that no existing vehicle is chosen, and a valid
    // one is the lower limit for the departure reading further down.
    const QVariant startOdometer =
        db.value(QStringLiteral("SELECT Anfangskilometerstand FROM fabuFahrzeuge WHERE FahrzeugID = ?"), {vehicle});
    if (!startOdometer.isValid())
        fehler.insert(QStringLiteral("FahrzeugID"), QStringLiteral("Bitte wählen Sie ein Fahrzeug."));
    QDate departed, arrived;
    QTime departedAt, arrivedAt;
    qint64 kmFrom = 0, kmTo = 0;
    datum(werte, QStringLiteral("DatumAbfahrt"), &departed, &fehler, false);
    datum(werte, QStringLiteral("DatumAnkunft"), &arrived, &fehler, true);
    zeit(werte, QStringLiteral("ZeitAbfahrt"), &departedAt, &fehler);
    zeit(werte, QStringLiteral("ZeitAnkunft"), &arrivedAt, &fehler);
    // Both readings are checked, so that every wrong field is named at once.
    const bool kmFromRead = kilometer(werte, QStringLiteral("KilometerstandAbfahrt"), &kmFrom, &fehler);
    const bool kmToRead = kilometer(werte, QStringLiteral("KilometerstandAnkunft"), &kmTo, &fehler);
    const bool kmRead = kmFromRead && kmToRead;
    if (!fehler.isEmpty())
        return fehler;
    // The arrival date may be left blank and then counts as the day of departure. This has to come
    // before the comparison, which would otherwise work with an invalid date.
    if (!arrived.isValid())
        arrived = departed;
    // Times matter only when both are given and the days are equal. Leaving at 22:30 and arriving
    // at 01:15 the next day is accepted; the same times on one day are refused, while two equal
    // times pass.
    if (arrived < departed)
        fehler.insert(QStringLiteral("DatumAnkunft"), QStringLiteral("Die Ankunft liegt vor der Abfahrt."));
    else if (arrived == departed && departedAt.isValid() && arrivedAt.isValid() && arrivedAt < departedAt)
        fehler.insert(QStringLiteral("ZeitAnkunft"), QStringLiteral("Die Ankunft liegt vor der Abfahrt."));
    // Equal readings are allowed here and in the next check, so a trip may start at the initial
    // reading and may have a distance of 0.
    if (kmRead && kmFrom < startOdometer.toLongLong())
        fehler.insert(QStringLiteral("KilometerstandAbfahrt"),
                      QStringLiteral("Der Kilometerstand liegt unter dem Anfangskilometerstand des Fahrzeugs (%1 km).")
                          .arg(startOdometer.toLongLong()));
    if (kmRead && kmTo < kmFrom)
        fehler.insert(QStringLiteral("KilometerstandAnkunft"),
                      QStringLiteral("Der Kilometerstand bei Ankunft liegt unter dem bei Abfahrt."));
    if (!fehler.isEmpty())
        return fehler;

    // Columns and values are two lists matched by position; whatever is added to one below must be
    // added to the other at the same point.
    QStringList columns{QStringLiteral("FahrzeugID"), QStringLiteral("FahrerID"), QStringLiteral("Art")};
    QVariantList values{vehicle, werte.value(QStringLiteral("FahrerID")).toLongLong(),
                        art(werte, QStringLiteral("Art"), FabuArten::fahrten())};
    for (const QString& name : fahrtTexte()) {
        columns.append(name);
        values.append(werte.value(name).trimmed());
    }
    columns << QStringLiteral("DatumAbfahrt") << QStringLiteral("ZeitAbfahrt") << QStringLiteral("KilometerstandAbfahrt")
            << QStringLiteral("DatumAnkunft") << QStringLiteral("ZeitAnkunft") << QStringLiteral("KilometerstandAnkunft")
            << QStringLiteral("LetzteAenderung");
    // Times are written as "hh:mm" with leading zeros, so that sorting the text in fahrtenZeilen
    // gives the order of the clock. LetzteAenderung is set to today on every save.
    values << iso(departed) << (departedAt.isValid() ? departedAt.toString(QStringLiteral("hh:mm")) : QString()) << kmFrom
           << iso(arrived) << (arrivedAt.isValid() ? arrivedAt.toString(QStringLiteral("hh:mm")) : QString()) << kmTo
           << iso(tabelle.heute());
    // The day of entry is written once, for a new trip, and later edits leave it alone. The
    // explicit 0 in geloescht is what makes the trip appear, as the list and the odometer default
    // select on it.
    if (id == 0) {
        columns << QStringLiteral("Erfassungsdatum") << QStringLiteral("geloescht");
        values << iso(tabelle.heute()) << 0;
    }
    if (!WorkingCopyRecords::store(db, QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID"), id, columns, values)) {
        fehler.insert(QStringLiteral("FahrzeugID"), QStringLiteral("Die Fahrt konnte nicht gespeichert werden."));
        return fehler;
    }
    const auto text = [&werte](const char* name) { return werte.value(QLatin1String(name)).trimmed(); };
    // Runs only once the trip is stored, so a rejected or failed entry hands nothing on. The
    // distance passed is the driven one, arrival minus departure.
    FabuListen(db).ausFahrt(text("Start"), text("Ziel"), text("Ueber"), text("Geschaeftspartner"), text("Zweck"), kmTo - kmFrom);
    return fehler;
}

// The vehicle's geschuetzt flag decides: in a protected logbook the row stays and is only marked,
// otherwise it is removed from the table.
QString fahrtenLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    const bool protectedLog =
        db.value(QStringLiteral("SELECT v.geschuetzt FROM fabuFahrten t JOIN fabuFahrzeuge v ON v.FahrzeugID = t.FahrzeugID "
                                "WHERE t.FahrtID = ?"),
                 {id})
            .toInt()
        == 1;
    if (!protectedLog) {
        return WorkingCopyRecords::remove(db, QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID"), id)
                   ? QString()
                   : QStringLiteral("Die Fahrt konnte nicht gelöscht werden.");
    }
    // Only the mark and the day of change are passed, so the trip's own data stay as entered. The
    // row disappears from the list but still counts in fahrzeugeLoeschen and fahrerLoeschen, which
    // keeps its vehicle and driver in place.
    return WorkingCopyRecords::store(db, QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID"), id,
                                     {QStringLiteral("geloescht"), QStringLiteral("LetzteAenderung")}, {1, iso(tabelle.heute())})
               ? QString()
               : QStringLiteral("Die Fahrt konnte nicht gelöscht werden.");
}

} // namespace

// The rows of the tables this file holds: title, columns, and what each does.
const FabuTabelle::Art FabuTabelle::Fahrzeuge{QStringLiteral("Fahrzeuge"),
    {{QStringLiteral("Kennzeichen")}, {QStringLiteral("Art")}, {QStringLiteral("Marke")},
     {QStringLiteral("Anfangskilometerstand"), true}, {QStringLiteral("Geschützt")}},
    fahrzeugeZeilen, fahrzeugeFelder, fahrzeugeLesen, fahrzeugeSpeichern, fahrzeugeLoeschen, nullptr};

// The headings follow the order of the SELECT in fahrerZeilen. The closing nullptr means that no
// driver field fills in others; FabuTabelle::folgewerte checks for it.
const FabuTabelle::Art FabuTabelle::Fahrer{QStringLiteral("Fahrer"),
    {{QStringLiteral("Name")}, {QStringLiteral("Vorname")}, {QStringLiteral("Straße")}, {QStringLiteral("PLZ")},
     {QStringLiteral("Ort")}},
    fahrerZeilen, fahrerFelder, fahrerLesen, fahrerSpeichern, fahrerLoeschen, nullptr};

// The only one of the three records with follow-on values, because choosing a route fills in other
// fields. The nine headings must match the nine cells of fahrtenZeilen, and the flag true stands
// on the columns that hold figures.
const FabuTabelle::Art FabuTabelle::Fahrten{QStringLiteral("Fahrten"),
    {{QStringLiteral("Abfahrt")},          {QStringLiteral("Fahrzeug")},       {QStringLiteral("Fahrer")},
     {QStringLiteral("Art")},              {QStringLiteral("Start")},          {QStringLiteral("Ziel")},
     {QStringLiteral("km Abfahrt"), true}, {QStringLiteral("km Ankunft"), true}, {QStringLiteral("Strecke"), true}},
    fahrtenZeilen, fahrtenFelder, fahrtenLesen, fahrtenSpeichern, fahrtenLoeschen, fahrtenFolgewerte};
