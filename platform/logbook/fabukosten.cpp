/*
 * Supplies the logbook's cost kinds, costs, refuellings and recurring costs as sets of free
 * functions, which the FabuTabelle::Art constants at the end bundle with a title and columns. A
 * set lists the rows, describes the form, loads a record (or the defaults for id 0), checks and
 * stores, deletes and, except for cost kinds, derives values when a field changes. Values travel
 * as text maps keyed by column name: loading turns stored integers and ISO dates into display
 * text, storing parses them back. The functions keep no record state between calls; data goes
 * through the table's FabuDB, and an empty result from storing or deleting means success.
 */
#include "logbook/fabutabellen.h"

#include "logbook/fabuarten.h"
#include "logbook/fabudb.h"
#include "logbook/fabufelder.h"

#include "core/case/workingcopyrecords.h"

#include <QSqlQuery>

using namespace FabuFelder;

// The first text of a pair is the number of months as it is stored in Intervall, the second is
// what the user sees. regelmaessigSpeichern accepts exactly these numbers, so a new interval only
// has to be added here to be offered, accepted and shown by name.
QVector<DatenTabelle::Auswahl> FabuTabelle::intervalle()
{
    return {{QStringLiteral("1"), QStringLiteral("monatlich")},
            {QStringLiteral("3"), QStringLiteral("vierteljährlich")},
            {QStringLiteral("6"), QStringLiteral("halbjährlich")},
            {QStringLiteral("12"), QStringLiteral("jährlich")}};
}

namespace {

using Auswahl = DatenTabelle::Auswahl;
using Feld = DatenTabelle::Feld;
using FeldArt = DatenTabelle::FeldArt;
using Werte = DatenTabelle::Werte;
using Zeile = DatenTabelle::Zeile;

// The rate in percent that a new record starts with when no cost kind supplies one. It is text
// because the form maps hold text.
const QString kVollerSatz = QStringLiteral("19");

// The record's columns as texts, amounts and dates as the window shows them.
DatenTabelle::Werte lesenAnzeige(const FabuDB& db, const QString& table, const QString& key, qint64 id, const QStringList& names,
                                  const QStringList& amounts, const QStringList& dates)
{
    // Table, key and column names are pasted into the SQL and only the id is bound, so callers
    // must pass fixed names and never user input. The map that comes back is keyed by the same
    // names, which are also the field names of the form.
    DatenTabelle::Werte werte = WorkingCopyRecords::read(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(names.join(QLatin1Char(',')), table, key), id, names);
    // Amounts arrive as the digits of a whole number of hundredths and are overwritten in place:
    // 4512 becomes the text for 45,12. A column left out of this list would show its raw integer
    // in the form, and storing would then read it as a hundred times the amount.
    for (const QString& name : amounts)
        werte.insert(name, betragText(werte.value(name).toLongLong()));
    // Dates are replaced the same way, from the stored ISO text to the form the window shows.
    for (const QString& name : dates)
        werte.insert(name, anzeige(werte.value(name)));
    return werte;
}

// Shared last step of the delete functions: an empty string reports success, any other text is the
// message for the user.
QString entfernen(FabuDB& db, const QString& table, const QString& key, qint64 id)
{
    return WorkingCopyRecords::remove(db, table, key, id) ? QString() : QStringLiteral("Der Eintrag konnte nicht gelöscht werden.");
}

// The vehicle a cost or refuelling belongs to; its reason when there is none.
qint64 fahrzeug(const FabuDB& db, const DatenTabelle::Werte& werte, FeldFehler* fehler)
{
    // A missing or non-numeric choice converts to 0 and goes through the same lookup as a real id.
    const qint64 vehicle = werte.value(QStringLiteral("FahrzeugID")).toLongLong();
    // The lookup asks the database instead of trusting the form, so an id whose vehicle has been
    // deleted in the meantime is refused too.
    if (!db.value(QStringLiteral("SELECT 1 FROM fabuFahrzeuge WHERE FahrzeugID = ?"), {vehicle}).isValid())
        fehler->insert(QStringLiteral("FahrzeugID"), QStringLiteral("Bitte wählen Sie ein Fahrzeug."));
    // The id is returned even when the lookup failed; callers must look at fehler before they use
    // it.
    return vehicle;
}

// Preselects the first choice for a new record; with no vehicles or cost kinds yet the field
// starts empty.
QString ersterWert(const QVector<DatenTabelle::Auswahl>& choices)
{
    return choices.isEmpty() ? QString() : choices.first().wert;
}

// Reads KostenartID from the form values and returns a map with the single entry Steuersatz. The
// map is empty when the kind does not exist, which lets kostenLesen and regelmaessigLesen fall
// back to kVollerSatz and makes the Folgewerte functions propose nothing.
DatenTabelle::Werte steuersatzDerArt(const FabuDB& db, const DatenTabelle::Werte& werte)
{
    const QVariant rate = db.value(QStringLiteral("SELECT Steuersatz FROM fabuKostenarten WHERE KostenartID = ?"),
                                   {werte.value(QStringLiteral("KostenartID")).toLongLong()});
    return rate.isValid() ? DatenTabelle::Werte{{QStringLiteral("Steuersatz"), rate.toString()}} : DatenTabelle::Werte{};
}

// --- Kostenarten

QVector<Zeile> kostenartenZeilen(const FabuTabelle& tabelle)
{
    // The table is const here, yet db() hands out a writable database, which is why the store and
    // delete functions can take a const table as well.
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    // The list of kinds is fetched once before the loop; Art is stored as a number and turned into
    // its word row by row.
    const QStringList kinds = FabuArten::kosten();
    QSqlQuery query = db.query();
    if (db.exec(query, QStringLiteral("SELECT KostenartID, Bezeichnung, Art, Steuersatz FROM fabuKostenarten ORDER BY Bezeichnung"))) {
        while (query.next())
            rows.append({query.value(0).toLongLong(),
                       {query.value(1).toString(), FabuArten::text(kinds, query.value(2).toInt()), query.value(3).toString()}});
    }
    // A failed query ends here as well and shows as an empty table, not as a message.
    return rows;
}

// The first argument of a field is the key under which its value appears in the Werte map, so it
// has to match the names used in kostenartenLesen and kostenartenSpeichern.
QVector<Feld> kostenartenFelder(const FabuTabelle&)
{
    return {feld(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung")),
            feld(QStringLiteral("Art"), QStringLiteral("Art"), FeldArt::Auswahl, artAuswahl(FabuArten::kosten())),
            feld(QStringLiteral("Steuersatz"), QStringLiteral("Steuersatz in Prozent"), FeldArt::Zahl)};
}

Werte kostenartenLesen(const FabuTabelle& tabelle, qint64 id)
{
    // Id 0 stands for a record that is not stored yet, so nothing is read and the form gets its
    // starting values.
    if (id == 0)
        return {{QStringLiteral("Art"), QStringLiteral("0")}, {QStringLiteral("Steuersatz"), kVollerSatz}};
    return lesenAnzeige(tabelle.db(), QStringLiteral("fabuKostenarten"), QStringLiteral("KostenartID"), id,
                        {QStringLiteral("Bezeichnung"), QStringLiteral("Art"), QStringLiteral("Steuersatz")}, {}, {});
}

// Stores a new or changed kind. The result maps field names to messages, so that each message can
// be shown at its field; an empty map means the record was written.
FeldFehler kostenartenSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    // The checks all run before the first return, so the user sees every wrong field at once and
    // not one per attempt.
    const QString name = pflichttext(werte, QStringLiteral("Bezeichnung"), QStringLiteral("Bitte geben Sie eine Bezeichnung ein."), &fehler);
    int rate = 0;
    prozent(werte, QStringLiteral("Steuersatz"), &rate, &fehler);
    if (!fehler.isEmpty())
        return fehler;
    // The column names and the values are two parallel lists and must keep the same order. id is
    // handed on by reference, so that a new record's id can reach the caller. A failed write
    // belongs to no single field, so its message is attached to Bezeichnung.
    if (!WorkingCopyRecords::store(tabelle.db(), QStringLiteral("fabuKostenarten"), QStringLiteral("KostenartID"), id,
                                   {QStringLiteral("Bezeichnung"), QStringLiteral("Art"), QStringLiteral("Steuersatz")},
                                   {name, art(werte, QStringLiteral("Art"), FabuArten::kosten()), rate}))
        fehler.insert(QStringLiteral("Bezeichnung"), QStringLiteral("Die Kostenart konnte nicht gespeichert werden."));
    return fehler;
}

QString kostenartenLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    // Adds the uses in both tables that refer to a kind: 3 costs and 1 recurring cost give 4, and
    // anything above 0 blocks the deletion. Without this check those records would point to a kind
    // that no longer exists. The id is bound twice, once for each subquery.
    if (db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM fabuKosten WHERE KostenartID = ?) + "
                                "(SELECT COUNT(*) FROM fabuRegelmaessig WHERE KostenartID = ?)"),
                 {id, id})
            .toLongLong()
        > 0)
        return QStringLiteral("Auf diese Kostenart sind Kosten erfasst; sie bleibt erhalten.");
    return entfernen(db, QStringLiteral("fabuKostenarten"), QStringLiteral("KostenartID"), id);
}

// --- Kosten

const QStringList& kostenNamen()
{
    // Both kostenLesen and kostenSpeichern use this list, so the columns read and written cannot
    // drift apart. Its order is binding for the values list in kostenSpeichern: a column inserted
    // here needs its value at the same position there.
    static const QStringList names{QStringLiteral("FahrzeugID"),  QStringLiteral("Datum"),      QStringLiteral("KostenartID"),
                                   QStringLiteral("Belegnummer"), QStringLiteral("Buchungstext"), QStringLiteral("Betrag"),
                                   QStringLiteral("Steuersatz"),  QStringLiteral("Kilometerstand"), QStringLiteral("Zusatzinfo")};
    return names;
}

QVector<Zeile> kostenZeilen(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    QSqlQuery query = db.query();
    // The left joins keep a cost in the list when its vehicle or kind is gone; those cells are
    // then blank, where an inner join would hide the cost and its amount. Dates are stored as ISO
    // text, so sorting the text sorts by day, and KostenID keeps costs of one day in a fixed
    // order.
    if (!db.exec(query, QStringLiteral("SELECT c.KostenID, c.Datum, v.Kennzeichen, k.Bezeichnung, c.Belegnummer, c.Buchungstext, "
                                       "c.Betrag, c.Steuersatz FROM fabuKosten c "
                                       "LEFT JOIN fabuFahrzeuge v ON v.FahrzeugID = c.FahrzeugID "
                                       "LEFT JOIN fabuKostenarten k ON k.KostenartID = c.KostenartID "
                                       "ORDER BY c.Datum, c.KostenID")))
        return rows;
    while (query.next()) {
        // The first value is the record's id, the braces hold the cells. Their order must match
        // the columns in FabuTabelle::Kosten.
        rows.append({query.value(0).toLongLong(),
                     {anzeige(query.value(1).toString()), query.value(2).toString(), query.value(3).toString(),
                      query.value(4).toString(), query.value(5).toString(), betragText(query.value(6).toLongLong()),
                      query.value(7).toString()}});
    }
    return rows;
}

// The choices for vehicle and kind are queried whenever the fields are built, so newly added ones
// appear the next time the form asks.
QVector<Feld> kostenFelder(const FabuTabelle& tabelle)
{
    return {feld(QStringLiteral("FahrzeugID"), QStringLiteral("Fahrzeug"), FeldArt::Auswahl, tabelle.fahrzeugAuswahl()),
            feld(QStringLiteral("Datum"), QStringLiteral("Datum"), FeldArt::Datum),
            feld(QStringLiteral("KostenartID"), QStringLiteral("Kostenart"), FeldArt::Auswahl, tabelle.kostenartAuswahl()),
            feld(QStringLiteral("Belegnummer"), QStringLiteral("Belegnummer")),
            feld(QStringLiteral("Buchungstext"), QStringLiteral("Buchungstext")),
            feld(QStringLiteral("Betrag"), QStringLiteral("Betrag (brutto)"), FeldArt::Betrag),
            feld(QStringLiteral("Steuersatz"), QStringLiteral("Steuersatz in Prozent"), FeldArt::Zahl),
            feld(QStringLiteral("Kilometerstand"), QStringLiteral("Kilometerstand"), FeldArt::Zahl),
            feld(QStringLiteral("Zusatzinfo"), QStringLiteral("Zusatzinformation"))};
}

Werte kostenLesen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    if (id == 0) {
        // The kind has to be in the map before the next step, because steuersatzDerArt looks it up
        // there.
        Werte werte{{QStringLiteral("FahrzeugID"), ersterWert(tabelle.fahrzeugAuswahl())},
                    {QStringLiteral("KostenartID"), ersterWert(tabelle.kostenartAuswahl())},
                    {QStringLiteral("Datum"), anzeige(iso(tabelle.neuesDatum(QStringLiteral("fabuKosten"), QStringLiteral("Datum"))))}};
        // Takes the rate of the preselected kind. With no kinds at all the lookup returns an empty
        // map and the rate becomes 19.
        werte.insert(QStringLiteral("Steuersatz"), steuersatzDerArt(db, werte).value(QStringLiteral("Steuersatz"), kVollerSatz));
        return werte;
    }
    return lesenAnzeige(db, QStringLiteral("fabuKosten"), QStringLiteral("KostenID"), id, kostenNamen(), {QStringLiteral("Betrag")},
                        {QStringLiteral("Datum")});
}

// Parses the form texts into typed values, collects the messages of all fields and writes only
// when there are none. The locals are filled through pointers by the helpers and count only once
// fehler has proved empty.
FeldFehler kostenSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FabuDB& db = tabelle.db();
    FeldFehler fehler;
    const qint64 vehicle = fahrzeug(db, werte, &fehler);
    QDate day;
    datum(werte, QStringLiteral("Datum"), &day, &fehler, false);
    qint64 amount = 0, odometer = 0;
    betrag(werte, QStringLiteral("Betrag"), &amount, &fehler);
    int rate = 0;
    prozent(werte, QStringLiteral("Steuersatz"), &rate, &fehler);
    kilometer(werte, QStringLiteral("Kilometerstand"), &odometer, &fehler);
    if (!fehler.isEmpty())
        return fehler;
    // In the order of kostenNamen. Free texts are trimmed, so that stray blanks do not end up in
    // the records.
    const QVariantList values{vehicle,
                              iso(day),
                              werte.value(QStringLiteral("KostenartID")).toLongLong(),
                              werte.value(QStringLiteral("Belegnummer")).trimmed(),
                              werte.value(QStringLiteral("Buchungstext")).trimmed(),
                              amount,
                              rate,
                              odometer,
                              werte.value(QStringLiteral("Zusatzinfo")).trimmed()};
    if (!WorkingCopyRecords::store(db, QStringLiteral("fabuKosten"), QStringLiteral("KostenID"), id, kostenNamen(), values))
        fehler.insert(QStringLiteral("Betrag"), QStringLiteral("Die Kosten konnten nicht gespeichert werden."));
    return fehler;
}

QString kostenLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    return entfernen(tabelle.db(), QStringLiteral("fabuKosten"), QStringLiteral("KostenID"), id);
}

// Answers a change in the form: only a new cost kind leads to a proposal, its tax rate. Other
// fields return an empty map, so a rate typed by hand is not replaced when, say, the amount
// changes.
Werte kostenFolgewerte(const FabuTabelle& tabelle, const QString& feld, const Werte& werte)
{
    return feld == QLatin1String("KostenartID") ? steuersatzDerArt(tabelle.db(), werte) : Werte{};
}

// --- Tanken

const QStringList& tankenNamen()
{
    // Shared by tankenLesen and tankenSpeichern; the values list there follows this order.
    static const QStringList names{QStringLiteral("FahrzeugID"), QStringLiteral("Datum"),      QStringLiteral("Kilometerstand"),
                                   QStringLiteral("Menge"),      QStringLiteral("Betrag"),     QStringLiteral("Steuersatz"),
                                   QStringLiteral("Vollgetankt"), QStringLiteral("Treibstoffart")};
    return names;
}

// Proposes the first fuel of the vehicle chosen in the form, as a map with the single entry
// Treibstoffart, or an empty map when there is no such vehicle. The second fuel is offered only
// through the suggestions in tankenFelder.
DatenTabelle::Werte treibstoffDes(const FabuDB& db, const DatenTabelle::Werte& werte)
{
    const QVariant fuel = db.value(QStringLiteral("SELECT Treibstoffart1 FROM fabuFahrzeuge WHERE FahrzeugID = ?"),
                                   {werte.value(QStringLiteral("FahrzeugID")).toLongLong()});
    return fuel.isValid() ? DatenTabelle::Werte{{QStringLiteral("Treibstoffart"), fuel.toString()}} : DatenTabelle::Werte{};
}

QVector<Zeile> tankenZeilen(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT t.TankenID, t.Datum, v.Kennzeichen, t.Kilometerstand, t.Menge, t.Treibstoffart, "
                                       "t.Betrag, t.Vollgetankt FROM fabuTanken t "
                                       "LEFT JOIN fabuFahrzeuge v ON v.FahrzeugID = t.FahrzeugID ORDER BY t.Datum, t.TankenID")))
        return rows;
    while (query.next()) {
        // The quantity goes through betragText like the money, since it too is stored in
        // hundredths. Only a stored 1 counts as a full tank; any other value reads "nein".
        rows.append({query.value(0).toLongLong(),
                     {anzeige(query.value(1).toString()), query.value(2).toString(), query.value(3).toString(),
                      betragText(query.value(4).toLongLong()), query.value(5).toString(), betragText(query.value(6).toLongLong()),
                      query.value(7).toInt() == 1 ? QStringLiteral("ja") : QStringLiteral("nein")}});
    }
    return rows;
}

QVector<Feld> tankenFelder(const FabuTabelle& tabelle)
{
    return {feld(QStringLiteral("FahrzeugID"), QStringLiteral("Fahrzeug"), FeldArt::Auswahl, tabelle.fahrzeugAuswahl()),
            feld(QStringLiteral("Datum"), QStringLiteral("Datum"), FeldArt::Datum),
            feld(QStringLiteral("Kilometerstand"), QStringLiteral("Kilometerstand"), FeldArt::Zahl),
            feld(QStringLiteral("Treibstoffart"), QStringLiteral("Treibstoff"), FeldArt::Vorschlag,
                 texte(tabelle.db(), QStringLiteral("SELECT Treibstoffart1 FROM fabuFahrzeuge WHERE Treibstoffart1 <> '' UNION "
                                            "SELECT Treibstoffart2 FROM fabuFahrzeuge WHERE Treibstoffart2 <> '' ORDER BY 1"))),
            feld(QStringLiteral("Menge"), QStringLiteral("Menge"), FeldArt::Betrag, {}, QStringLiteral("Menge wie 45,12")),
            feld(QStringLiteral("Betrag"), QStringLiteral("Betrag (brutto)"), FeldArt::Betrag),
            feld(QStringLiteral("Steuersatz"), QStringLiteral("Steuersatz in Prozent"), FeldArt::Zahl),
            feld(QStringLiteral("Vollgetankt"), QStringLiteral("Vollgetankt"), FeldArt::Haken)};
}

Werte tankenLesen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    if (id == 0) {
        Werte werte{{QStringLiteral("FahrzeugID"), ersterWert(tabelle.fahrzeugAuswahl())},
                    {QStringLiteral("Datum"), anzeige(iso(tabelle.neuesDatum(QStringLiteral("fabuTanken"), QStringLiteral("Datum"))))},
                    {QStringLiteral("Steuersatz"), kVollerSatz},
                    {QStringLiteral("Vollgetankt"), QStringLiteral("1")}};
        // Runs after the map is built, because the fuel depends on the vehicle preselected in it.
        // Without a vehicle nothing is added and the fuel stays empty.
        werte.insert(treibstoffDes(db, werte));
        return werte;
    }
    return lesenAnzeige(db, QStringLiteral("fabuTanken"), QStringLiteral("TankenID"), id, tankenNamen(),
                        {QStringLiteral("Menge"), QStringLiteral("Betrag")}, {QStringLiteral("Datum")});
}

// Works like kostenSpeichern, with the quantity parsed by the same helper as the amount.
FeldFehler tankenSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FabuDB& db = tabelle.db();
    FeldFehler fehler;
    const qint64 vehicle = fahrzeug(db, werte, &fehler);
    QDate day;
    datum(werte, QStringLiteral("Datum"), &day, &fehler, false);
    qint64 odometer = 0, quantity = 0, amount = 0;
    kilometer(werte, QStringLiteral("Kilometerstand"), &odometer, &fehler);
    betrag(werte, QStringLiteral("Menge"), &quantity, &fehler);
    betrag(werte, QStringLiteral("Betrag"), &amount, &fehler);
    int rate = 0;
    prozent(werte, QStringLiteral("Steuersatz"), &rate, &fehler);
    if (!fehler.isEmpty())
        return fehler;
    // In the order of tankenNamen; the tick is stored as 1 or 0, which tankenZeilen compares with
    // 1.
    const QVariantList values{vehicle, iso(day),    odometer, quantity, amount, rate, haken(werte, QStringLiteral("Vollgetankt")) ? 1 : 0,
                              werte.value(QStringLiteral("Treibstoffart")).trimmed()};
    if (!WorkingCopyRecords::store(db, QStringLiteral("fabuTanken"), QStringLiteral("TankenID"), id, tankenNamen(), values))
        fehler.insert(QStringLiteral("Betrag"), QStringLiteral("Die Tankquittung konnte nicht gespeichert werden."));
    return fehler;
}

QString tankenLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    return entfernen(tabelle.db(), QStringLiteral("fabuTanken"), QStringLiteral("TankenID"), id);
}

// Only a change of vehicle proposes something here. The tax rate has no source to follow, as a
// refuelling has no cost kind.
Werte tankenFolgewerte(const FabuTabelle& tabelle, const QString& feld, const Werte& werte)
{
    return feld == QLatin1String("FahrzeugID") ? treibstoffDes(tabelle.db(), werte) : Werte{};
}

// --- Regelmäßige Kosten

const QStringList& regelmaessigNamen()
{
    // Shared by regelmaessigLesen and regelmaessigSpeichern; the values list there follows this
    // order.
    static const QStringList names{QStringLiteral("Bezeichnung"), QStringLiteral("FahrzeugID"), QStringLiteral("KostenartID"),
                                   QStringLiteral("Betrag"),      QStringLiteral("Steuersatz"), QStringLiteral("Intervall"),
                                   QStringLiteral("Naechste"),    QStringLiteral("Ende"),       QStringLiteral("Erinnern")};
    return names;
}

QVector<Zeile> regelmaessigZeilen(const FabuTabelle& tabelle)
{
    FabuDB& db = tabelle.db();
    QVector<Zeile> rows;
    QMap<QString, QString> intervals;
    // Builds a lookup from months to wording, so that a stored 3 is listed as "vierteljährlich".
    for (const Auswahl& choice : FabuTabelle::intervalle())
        intervals.insert(choice.wert, choice.text);
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT r.RegelmaessigID, r.Bezeichnung, v.Kennzeichen, r.Betrag, r.Intervall, r.Naechste, "
                                       "r.Erinnern FROM fabuRegelmaessig r LEFT JOIN fabuFahrzeuge v ON v.FahrzeugID = r.FahrzeugID "
                                       "ORDER BY r.Bezeichnung, r.RegelmaessigID")))
        return rows;
    while (query.next()) {
        // An empty next date marks an entry that has run out: FabuRegelmaessig::eintragen clears
        // it once the following day would lie after Ende.
        const QString next = anzeige(query.value(5).toString());
        rows.append({query.value(0).toLongLong(),
                     {query.value(1).toString(), query.value(2).toString(), betragText(query.value(3).toLongLong()),
                      intervals.value(query.value(4).toString(), query.value(4).toString()),
                      next.isEmpty() ? QStringLiteral("beendet") : next,
                      query.value(6).toInt() == 1 ? QStringLiteral("erinnern") : QStringLiteral("eintragen")}});
    }
    return rows;
}

QVector<Feld> regelmaessigFelder(const FabuTabelle& tabelle)
{
    return {feld(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung")),
            feld(QStringLiteral("FahrzeugID"), QStringLiteral("Fahrzeug"), FeldArt::Auswahl, tabelle.fahrzeugAuswahl()),
            feld(QStringLiteral("KostenartID"), QStringLiteral("Kostenart"), FeldArt::Auswahl, tabelle.kostenartAuswahl()),
            feld(QStringLiteral("Betrag"), QStringLiteral("Betrag (brutto)"), FeldArt::Betrag),
            feld(QStringLiteral("Steuersatz"), QStringLiteral("Steuersatz in Prozent"), FeldArt::Zahl),
            feld(QStringLiteral("Intervall"), QStringLiteral("Intervall"), FeldArt::Auswahl, FabuTabelle::intervalle()),
            feld(QStringLiteral("Naechste"), QStringLiteral("Nächste Fälligkeit"), FeldArt::Datum),
            feld(QStringLiteral("Ende"), QStringLiteral("Letzte Fälligkeit (leer: ohne Ende)"), FeldArt::Datum),
            feld(QStringLiteral("Erinnern"), QStringLiteral("Nur erinnern, nicht eintragen"), FeldArt::Haken, {},
                 QStringLiteral("Fällige Kosten werden dann unter \"Erinnerungen\" genannt statt in die Kosten eingetragen."))};
}

Werte regelmaessigLesen(const FabuTabelle& tabelle, qint64 id)
{
    FabuDB& db = tabelle.db();
    if (id == 0) {
        Werte werte{{QStringLiteral("FahrzeugID"), ersterWert(tabelle.fahrzeugAuswahl())},
                    {QStringLiteral("KostenartID"), ersterWert(tabelle.kostenartAuswahl())},
                    {QStringLiteral("Intervall"), QStringLiteral("1")},
                    {QStringLiteral("Naechste"), anzeige(iso(tabelle.neuesDatum(QStringLiteral("fabuKosten"), QStringLiteral("Datum"))))},
                    {QStringLiteral("Erinnern"), QStringLiteral("0")}};
        // As for a single cost, the kind must already be in the map for its rate to be found.
        werte.insert(QStringLiteral("Steuersatz"), steuersatzDerArt(db, werte).value(QStringLiteral("Steuersatz"), kVollerSatz));
        return werte;
    }
    return lesenAnzeige(db, QStringLiteral("fabuRegelmaessig"), QStringLiteral("RegelmaessigID"), id, regelmaessigNamen(),
                        {QStringLiteral("Betrag")}, {QStringLiteral("Naechste"), QStringLiteral("Ende")});
}

// Besides the checks of the single fields this one compares two dates and tests the interval
// against the offered list, since the due dates are calculated from all three.
FeldFehler regelmaessigSpeichern(const FabuTabelle& tabelle, qint64& id, const Werte& werte)
{
    FabuDB& db = tabelle.db();
    FeldFehler fehler;
    const QString name = pflichttext(werte, QStringLiteral("Bezeichnung"), QStringLiteral("Bitte geben Sie eine Bezeichnung ein."), &fehler);
    const qint64 vehicle = fahrzeug(db, werte, &fehler);
    qint64 amount = 0;
    betrag(werte, QStringLiteral("Betrag"), &amount, &fehler);
    int rate = 0;
    prozent(werte, QStringLiteral("Steuersatz"), &rate, &fehler);
    QDate next, end;
    datum(werte, QStringLiteral("Naechste"), &next, &fehler, false);
    // Ende may stay empty, which means the entry has no last day; end is then invalid and is
    // stored as such.
    datum(werte, QStringLiteral("Ende"), &end, &fehler, true);
    // The dates are compared only when every field so far was readable, as next may otherwise be
    // invalid. Equal days pass: with both on 1 May the cost falls due exactly once.
    if (fehler.isEmpty() && end.isValid() && end < next)
        fehler.insert(QStringLiteral("Ende"), QStringLiteral("Die letzte Fälligkeit liegt vor der nächsten."));
    // Text that is no number becomes 0, which is not among the offered intervals and so is refused
    // below. FabuRegelmaessig steps forward by this number and relies on it being above 0.
    const int interval = werte.value(QStringLiteral("Intervall")).toInt();
    bool known = false;
    for (const Auswahl& choice : FabuTabelle::intervalle())
        known = known || choice.wert.toInt() == interval;
    if (!known)
        fehler.insert(QStringLiteral("Intervall"), QStringLiteral("Bitte wählen Sie ein Intervall."));
    if (!fehler.isEmpty())
        return fehler;
    const QVariantList values{name,         vehicle,   werte.value(QStringLiteral("KostenartID")).toLongLong(),
                              amount,       rate,      interval,
                              iso(next),    iso(end),  haken(werte, QStringLiteral("Erinnern")) ? 1 : 0};
    if (!WorkingCopyRecords::store(db, QStringLiteral("fabuRegelmaessig"), QStringLiteral("RegelmaessigID"), id, regelmaessigNamen(),
                                   values))
        fehler.insert(QStringLiteral("Bezeichnung"), QStringLiteral("Die regelmäßigen Kosten konnten nicht gespeichert werden."));
    return fehler;
}

QString regelmaessigLoeschen(const FabuTabelle& tabelle, qint64 id)
{
    return entfernen(tabelle.db(), QStringLiteral("fabuRegelmaessig"), QStringLiteral("RegelmaessigID"), id);
}

// Same rule as for single costs: only a new kind brings its tax rate along.
Werte regelmaessigFolgewerte(const FabuTabelle& tabelle, const QString& feld, const Werte& werte)
{
    return feld == QLatin1String("KostenartID") ? steuersatzDerArt(tabelle.db(), werte) : Werte{};
}

} // namespace

// The rows of the tables this file holds: title, columns, and what each does.
const FabuTabelle::Art FabuTabelle::Kostenarten{QStringLiteral("Kostenarten"),
    {{QStringLiteral("Bezeichnung")}, {QStringLiteral("Art")}, {QStringLiteral("Steuersatz %"), true}},
    kostenartenZeilen, kostenartenFelder, kostenartenLesen, kostenartenSpeichern, kostenartenLoeschen, nullptr};

// The columns stand in the order in which kostenZeilen fills its cells; changing one side alone
// puts values under the wrong heading.
const FabuTabelle::Art FabuTabelle::Kosten{QStringLiteral("Kosten"),
    {{QStringLiteral("Datum")},        {QStringLiteral("Fahrzeug")},        {QStringLiteral("Kostenart")},
     {QStringLiteral("Beleg")},        {QStringLiteral("Text")},            {QStringLiteral("Betrag"), true},
     {QStringLiteral("Steuersatz %"), true}},
    kostenZeilen, kostenFelder, kostenLesen, kostenSpeichern, kostenLoeschen, kostenFolgewerte};

const FabuTabelle::Art FabuTabelle::Tanken{QStringLiteral("Tanken"),
    {{QStringLiteral("Datum")},         {QStringLiteral("Fahrzeug")},      {QStringLiteral("Kilometerstand"), true},
     {QStringLiteral("Menge"), true},   {QStringLiteral("Treibstoff")},    {QStringLiteral("Betrag"), true},
     {QStringLiteral("Vollgetankt")}},
    tankenZeilen, tankenFelder, tankenLesen, tankenSpeichern, tankenLoeschen, tankenFolgewerte};

// "Ausführung" shows the Erinnern flag as a word: "erinnern" for entries that only remind,
// "eintragen" for those booked as costs.
const FabuTabelle::Art FabuTabelle::Regelmaessig{QStringLiteral("Regelmäßige Kosten"),
    {{QStringLiteral("Bezeichnung")}, {QStringLiteral("Fahrzeug")}, {QStringLiteral("Betrag"), true},
     {QStringLiteral("Intervall")},   {QStringLiteral("Nächste Fälligkeit")}, {QStringLiteral("Ausführung")}},
    regelmaessigZeilen, regelmaessigFelder, regelmaessigLesen, regelmaessigSpeichern, regelmaessigLoeschen, regelmaessigFolgewerte};
