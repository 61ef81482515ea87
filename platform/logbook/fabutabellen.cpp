#include "logbook/fabutabellen.h"

#include "logbook/fabuarten.h"
#include "logbook/fabudb.h"

#include "core/case/workingcopyrecords.h"

#include <QSqlQuery>
#include <QTime>

namespace {

DatenTabelle::Feld feld(const QString& name, const QString& titel, DatenTabelle::FeldArt art = DatenTabelle::FeldArt::Text,
                        const QVector<DatenTabelle::Auswahl>& auswahl = {}, const QString& hinweis = QString())
{
    return {name, titel, art, auswahl, hinweis};
}

QVector<DatenTabelle::Auswahl> artAuswahl(const QStringList& arten)
{
    QVector<DatenTabelle::Auswahl> choices;
    for (int i = 0; i < arten.size(); ++i)
        choices.append({QString::number(i), arten.at(i)});
    return choices;
}

// Dates are stored "yyyy-MM-dd" and typed "31.01.2017".
QString anzeige(const QString& iso)
{
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString iso(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

bool datum(const DatenTabelle::Werte& werte, const QString& feld, QDate* date, FeldFehler* fehler, bool leerErlaubt)
{
    const QString text = werte.value(feld).trimmed();
    *date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date->isValid())
        *date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (date->isValid() || (text.isEmpty() && leerErlaubt))
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie ein Datum wie 31.01.2017 ein."));
    return false;
}

bool zeit(const DatenTabelle::Werte& werte, const QString& feld, QTime* time, FeldFehler* fehler)
{
    const QString text = werte.value(feld).trimmed();
    *time = QTime::fromString(text, QStringLiteral("H:mm"));
    if (time->isValid() || text.isEmpty())
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie eine Uhrzeit wie 08:30 ein."));
    return false;
}

bool kilometer(const DatenTabelle::Werte& werte, const QString& feld, qint64* km, FeldFehler* fehler)
{
    const QString text = werte.value(feld).trimmed();
    bool ok = text.isEmpty();
    *km = ok ? 0 : text.toLongLong(&ok);
    if (ok && *km >= 0)
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie einen Kilometerstand (ganze Kilometer) ein."));
    return false;
}

int art(const DatenTabelle::Werte& werte, const QString& feld, const QStringList& arten)
{
    const int value = werte.value(feld).toInt();
    return value >= 0 && value < arten.size() ? value : 0;
}

QString pflichttext(const DatenTabelle::Werte& werte, const QString& feld, const QString& grund, FeldFehler* fehler)
{
    const QString text = werte.value(feld).trimmed();
    if (text.isEmpty())
        fehler->insert(feld, grund);
    return text;
}

QStringList rowTexts(const QSqlQuery& query, int from, int count)
{
    QStringList texts;
    for (int i = from; i < from + count; ++i)
        texts.append(query.value(i).toString());
    return texts;
}

// The places, partner, purpose and route a stored trip names join the
// logbook's lists, each once.
class TextListen
{
public:
    explicit TextListen(FabuDB& db) : m_db(db) {}

    void ausFahrt(const QString& start, const QString& ziel, const QString& ueber, const QString& partner,
                  const QString& zweck, qint64 entfernung)
    {
        const qint64 from = ort(start);
        const qint64 to = ort(ziel);
        ort(ueber);
        if (!partner.isEmpty()
            && !m_db.value(QStringLiteral("SELECT 1 FROM fabuGeschaeftspartner WHERE Name = ?"), {partner}).isValid())
            neu(QStringLiteral("fabuGeschaeftspartner"), QStringLiteral("GeschaeftspartnerID"),
                {QStringLiteral("Name"), QStringLiteral("OrtID")}, {partner, to});
        if (!zweck.isEmpty() && !m_db.value(QStringLiteral("SELECT 1 FROM fabuZwecke WHERE Zweck = ?"), {zweck}).isValid())
            neu(QStringLiteral("fabuZwecke"), QStringLiteral("ZweckID"), {QStringLiteral("Zweck")}, {zweck});
        if (from != 0 && to != 0
            && !m_db.value(QStringLiteral("SELECT 1 FROM fabuRouten WHERE Start = ? AND Ziel = ? AND Ueber = ?"), {from, to, ueber})
                    .isValid())
            neu(QStringLiteral("fabuRouten"), QStringLiteral("RouteID"),
                {QStringLiteral("Start"), QStringLiteral("Ziel"), QStringLiteral("Ueber"), QStringLiteral("Entfernung")},
                {from, to, ueber, entfernung});
    }

private:
    // The place's id, added (kind 0) when new; 0 for no place.
    qint64 ort(const QString& name)
    {
        if (name.isEmpty())
            return 0;
        const QVariant known = m_db.value(QStringLiteral("SELECT OrtID FROM fabuOrte WHERE Bezeichnung = ?"), {name});
        return known.isValid() ? known.toLongLong()
                               : neu(QStringLiteral("fabuOrte"), QStringLiteral("OrtID"),
                                     {QStringLiteral("Bezeichnung"), QStringLiteral("Art")}, {name, 0});
    }

    qint64 neu(const QString& table, const QString& key, const QStringList& columns, const QVariantList& values)
    {
        qint64 id = 0;
        WorkingCopyRecords::store(m_db, table, key, id, columns, values);
        return id;
    }

    FabuDB& m_db;
};

} // namespace

QVector<DatenTabelle::Auswahl> FabuTabelle::fahrzeugAuswahl() const
{
    QVector<Auswahl> choices;
    QSqlQuery query = m_db.query();
    if (m_db.exec(query, QStringLiteral("SELECT FahrzeugID, Kennzeichen FROM fabuFahrzeuge ORDER BY Kennzeichen"))) {
        while (query.next())
            choices.append({query.value(0).toString(), query.value(1).toString()});
    }
    return choices;
}

QVector<DatenTabelle::Auswahl> FabuTabelle::fahrerAuswahl(const QString& keiner) const
{
    QVector<Auswahl> choices;
    if (!keiner.isEmpty())
        choices.append({QStringLiteral("0"), keiner});
    QSqlQuery query = m_db.query();
    if (m_db.exec(query, QStringLiteral("SELECT FahrerID, Name, Vorname FROM fabuFahrer ORDER BY Name, Vorname"))) {
        while (query.next()) {
            const QString first = query.value(2).toString();
            choices.append({query.value(0).toString(),
                            first.isEmpty() ? query.value(1).toString() : query.value(1).toString() + QStringLiteral(", ") + first});
        }
    }
    return choices;
}

// --- Fahrzeuge

QString FabuFahrzeugeTabelle::titel() const
{
    return QStringLiteral("Fahrzeuge");
}

QVector<DatenTabelle::Spalte> FabuFahrzeugeTabelle::spalten() const
{
    return {{QStringLiteral("Kennzeichen")}, {QStringLiteral("Art")}, {QStringLiteral("Marke")},
            {QStringLiteral("Anfangskilometerstand"), true}, {QStringLiteral("Geschützt")}};
}

QVector<DatenTabelle::Zeile> FabuFahrzeugeTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const QStringList kinds = FabuArten::fahrzeuge();
    QSqlQuery query = m_db.query();
    if (!m_db.exec(query, QStringLiteral("SELECT FahrzeugID, Kennzeichen, Art, Marke, Anfangskilometerstand, geschuetzt "
                                         "FROM fabuFahrzeuge ORDER BY Kennzeichen")))
        return rows;
    while (query.next()) {
        rows.append({query.value(0).toLongLong(),
                     {query.value(1).toString(), FabuArten::text(kinds, query.value(2).toInt()), query.value(3).toString(),
                      query.value(4).toString(), query.value(5).toInt() == 1 ? QStringLiteral("ja") : QStringLiteral("nein")}});
    }
    return rows;
}

QVector<DatenTabelle::Feld> FabuFahrzeugeTabelle::felder() const
{
    return {feld(QStringLiteral("Kennzeichen"), QStringLiteral("Kennzeichen")),
            feld(QStringLiteral("Art"), QStringLiteral("Art"), FeldArt::Auswahl, artAuswahl(FabuArten::fahrzeuge())),
            feld(QStringLiteral("Marke"), QStringLiteral("Marke")),
            feld(QStringLiteral("Anschaffungsart"), QStringLiteral("Anschaffung"), FeldArt::Auswahl, artAuswahl(FabuArten::anschaffung())),
            feld(QStringLiteral("Datum"), QStringLiteral("Anschaffungsdatum"), FeldArt::Datum),
            feld(QStringLiteral("Anfangskilometerstand"), QStringLiteral("Anfangskilometerstand"), FeldArt::Zahl),
            feld(QStringLiteral("StandardFahrerID"), QStringLiteral("Standardfahrer"), FeldArt::Auswahl,
             fahrerAuswahl(QStringLiteral("(keiner)"))),
            feld(QStringLiteral("geschuetzt"), QStringLiteral("Geschütztes Fahrtenbuch"), FeldArt::Haken, {},
             QStringLiteral("Fahrten eines geschützten Fahrtenbuchs werden beim Löschen nur als gelöscht markiert."))};
}

DatenTabelle::Werte FabuFahrzeugeTabelle::lesen(qint64 id) const
{
    if (id == 0) {
        return {{QStringLiteral("Art"), QStringLiteral("0")}, {QStringLiteral("Anschaffungsart"), QStringLiteral("0")},
                {QStringLiteral("Anfangskilometerstand"), QStringLiteral("0")},
                {QStringLiteral("StandardFahrerID"), QStringLiteral("0")}, {QStringLiteral("geschuetzt"), QStringLiteral("1")}};
    }
    Werte werte = WorkingCopyRecords::read(
        m_db,
        QStringLiteral("SELECT Kennzeichen, Art, Marke, Anschaffungsart, Datum, Anfangskilometerstand, StandardFahrerID, "
                       "geschuetzt FROM fabuFahrzeuge WHERE FahrzeugID = ?"),
        id,
        {QStringLiteral("Kennzeichen"), QStringLiteral("Art"), QStringLiteral("Marke"), QStringLiteral("Anschaffungsart"),
         QStringLiteral("Datum"), QStringLiteral("Anfangskilometerstand"), QStringLiteral("StandardFahrerID"),
         QStringLiteral("geschuetzt")});
    werte.insert(QStringLiteral("Datum"), anzeige(werte.value(QStringLiteral("Datum"))));
    return werte;
}

FeldFehler FabuFahrzeugeTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    const QString plate = pflichttext(werte, QStringLiteral("Kennzeichen"), QStringLiteral("Bitte geben Sie das Kennzeichen ein."), &fehler);
    QDate bought;
    datum(werte, QStringLiteral("Datum"), &bought, &fehler, true);
    qint64 start = 0;
    kilometer(werte, QStringLiteral("Anfangskilometerstand"), &start, &fehler);
    if (!fehler.isEmpty())
        return fehler;
    QStringList columns{QStringLiteral("Kennzeichen"), QStringLiteral("Art"), QStringLiteral("Marke"),
                        QStringLiteral("Anschaffungsart"), QStringLiteral("Leasing"), QStringLiteral("Datum"),
                        QStringLiteral("Anfangskilometerstand"), QStringLiteral("StandardFahrerID"), QStringLiteral("geschuetzt")};
    const int acquisition = art(werte, QStringLiteral("Anschaffungsart"), FabuArten::anschaffung());
    QVariantList values{plate,
                        art(werte, QStringLiteral("Art"), FabuArten::fahrzeuge()),
                        werte.value(QStringLiteral("Marke")).trimmed(),
                        acquisition,
                        acquisition == 1 ? 1 : 0,
                        iso(bought),
                        start,
                        werte.value(QStringLiteral("StandardFahrerID")).toLongLong(),
                        werte.value(QStringLiteral("geschuetzt")) == QLatin1String("1") ? 1 : 0};
    if (id == 0) {
        // What the window does not edit yet starts empty.
        columns << QStringLiteral("Listenpreis") << QStringLiteral("Vorsteuerabzug") << QStringLiteral("Kosten")
                << QStringLiteral("Dauer") << QStringLiteral("Rate") << QStringLiteral("HalterID")
                << QStringLiteral("umsatzsteuerpflichtig") << QStringLiteral("Treibstoffart1")
                << QStringLiteral("Treibstoffeinheit1") << QStringLiteral("Treibstoffart2") << QStringLiteral("Treibstoffeinheit2");
        values << 0 << 0 << 0 << 0 << 0 << 0 << 0 << QString() << QString() << QString() << QString();
    }
    if (!WorkingCopyRecords::store(m_db, QStringLiteral("fabuFahrzeuge"), QStringLiteral("FahrzeugID"), id, columns, values))
        fehler.insert(QStringLiteral("Kennzeichen"), QStringLiteral("Das Fahrzeug konnte nicht gespeichert werden."));
    return fehler;
}

QString FabuFahrzeugeTabelle::loeschen(qint64 id)
{
    if (m_db.value(QStringLiteral("SELECT COUNT(*) FROM fabuFahrten WHERE FahrzeugID = ?"), {id}).toLongLong() > 0)
        return QStringLiteral("Zu diesem Fahrzeug sind Fahrten erfasst; es bleibt erhalten.");
    return WorkingCopyRecords::remove(m_db, QStringLiteral("fabuFahrzeuge"), QStringLiteral("FahrzeugID"), id)
               ? QString()
               : QStringLiteral("Das Fahrzeug konnte nicht gelöscht werden.");
}

// --- Fahrer

namespace {

const QStringList& fahrerFelder()
{
    static const QStringList names{QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Strasse"),
                                   QStringLiteral("Plz"), QStringLiteral("Ort")};
    return names;
}

} // namespace

QString FabuFahrerTabelle::titel() const
{
    return QStringLiteral("Fahrer");
}

QVector<DatenTabelle::Spalte> FabuFahrerTabelle::spalten() const
{
    return {{QStringLiteral("Name")}, {QStringLiteral("Vorname")}, {QStringLiteral("Straße")}, {QStringLiteral("PLZ")},
            {QStringLiteral("Ort")}};
}

QVector<DatenTabelle::Zeile> FabuFahrerTabelle::zeilen() const
{
    QVector<Zeile> rows;
    QSqlQuery query = m_db.query();
    if (m_db.exec(query, QStringLiteral("SELECT FahrerID, Name, Vorname, Strasse, Plz, Ort FROM fabuFahrer ORDER BY Name, Vorname"))) {
        while (query.next())
            rows.append({query.value(0).toLongLong(), rowTexts(query, 1, 5)});
    }
    return rows;
}

QVector<DatenTabelle::Feld> FabuFahrerTabelle::felder() const
{
    return {feld(QStringLiteral("Name"), QStringLiteral("Name")), feld(QStringLiteral("Vorname"), QStringLiteral("Vorname")),
            feld(QStringLiteral("Strasse"), QStringLiteral("Straße")), feld(QStringLiteral("Plz"), QStringLiteral("PLZ")),
            feld(QStringLiteral("Ort"), QStringLiteral("Ort"))};
}

DatenTabelle::Werte FabuFahrerTabelle::lesen(qint64 id) const
{
    if (id == 0)
        return {};
    return WorkingCopyRecords::read(m_db, QStringLiteral("SELECT Name, Vorname, Strasse, Plz, Ort FROM fabuFahrer WHERE FahrerID = ?"),
                                    id, fahrerFelder());
}

FeldFehler FabuFahrerTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    pflichttext(werte, QStringLiteral("Name"), QStringLiteral("Bitte geben Sie den Namen ein."), &fehler);
    if (!fehler.isEmpty())
        return fehler;
    QVariantList values;
    for (const QString& name : fahrerFelder())
        values.append(werte.value(name).trimmed());
    if (!WorkingCopyRecords::store(m_db, QStringLiteral("fabuFahrer"), QStringLiteral("FahrerID"), id, fahrerFelder(), values))
        fehler.insert(QStringLiteral("Name"), QStringLiteral("Der Fahrer konnte nicht gespeichert werden."));
    return fehler;
}

QString FabuFahrerTabelle::loeschen(qint64 id)
{
    if (m_db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM fabuFahrten WHERE FahrerID = ?) + "
                                  "(SELECT COUNT(*) FROM fabuFahrzeuge WHERE StandardFahrerID = ? OR HalterID = ?)"),
                   {id, id, id})
            .toLongLong()
        > 0)
        return QStringLiteral("Dieser Fahrer ist bei Fahrten oder Fahrzeugen eingetragen; er bleibt erhalten.");
    return WorkingCopyRecords::remove(m_db, QStringLiteral("fabuFahrer"), QStringLiteral("FahrerID"), id)
               ? QString()
               : QStringLiteral("Der Fahrer konnte nicht gelöscht werden.");
}

// --- Fahrten

namespace {

const QStringList& fahrtTexte()
{
    static const QStringList names{QStringLiteral("Start"), QStringLiteral("Ziel"), QStringLiteral("Ueber"),
                                   QStringLiteral("Geschaeftspartner"), QStringLiteral("Zweck")};
    return names;
}

} // namespace

QString FabuFahrtenTabelle::titel() const
{
    return QStringLiteral("Fahrten");
}

QVector<DatenTabelle::Spalte> FabuFahrtenTabelle::spalten() const
{
    return {{QStringLiteral("Abfahrt")},          {QStringLiteral("Fahrzeug")},       {QStringLiteral("Fahrer")},
            {QStringLiteral("Art")},              {QStringLiteral("Start")},          {QStringLiteral("Ziel")},
            {QStringLiteral("km Abfahrt"), true}, {QStringLiteral("km Ankunft"), true}, {QStringLiteral("Strecke"), true}};
}

QVector<DatenTabelle::Zeile> FabuFahrtenTabelle::zeilen() const
{
    QVector<Zeile> rows;
    const QStringList kinds = FabuArten::fahrten();
    QSqlQuery query = m_db.query();
    if (!m_db.exec(query, QStringLiteral("SELECT t.FahrtID, t.DatumAbfahrt, t.ZeitAbfahrt, v.Kennzeichen, d.Name, t.Art, t.Start, "
                                         "t.Ziel, t.KilometerstandAbfahrt, t.KilometerstandAnkunft "
                                         "FROM fabuFahrten t LEFT JOIN fabuFahrzeuge v ON v.FahrzeugID = t.FahrzeugID "
                                         "LEFT JOIN fabuFahrer d ON d.FahrerID = t.FahrerID WHERE t.geloescht = 0 "
                                         "ORDER BY t.DatumAbfahrt, t.ZeitAbfahrt, t.FahrtID")))
        return rows;
    while (query.next()) {
        const QString time = query.value(2).toString();
        const QString departed = anzeige(query.value(1).toString()) + (time.isEmpty() ? QString() : QStringLiteral(" ") + time);
        const qint64 from = query.value(8).toLongLong();
        const qint64 to = query.value(9).toLongLong();
        rows.append({query.value(0).toLongLong(),
                     {departed, query.value(3).toString(), query.value(4).toString(),
                      FabuArten::text(kinds, query.value(5).toInt()), query.value(6).toString(), query.value(7).toString(),
                      QString::number(from), QString::number(to), QString::number(to - from)}});
    }
    return rows;
}

QVector<DatenTabelle::Feld> FabuFahrtenTabelle::felder() const
{
    return {feld(QStringLiteral("FahrzeugID"), QStringLiteral("Fahrzeug"), FeldArt::Auswahl, fahrzeugAuswahl()),
            feld(QStringLiteral("FahrerID"), QStringLiteral("Fahrer"), FeldArt::Auswahl, fahrerAuswahl(QStringLiteral("(keiner)"))),
            feld(QStringLiteral("Art"), QStringLiteral("Art der Fahrt"), FeldArt::Auswahl, artAuswahl(FabuArten::fahrten())),
            feld(QStringLiteral("Start"), QStringLiteral("Start")),
            feld(QStringLiteral("Ziel"), QStringLiteral("Ziel")),
            feld(QStringLiteral("Ueber"), QStringLiteral("Über")),
            feld(QStringLiteral("Geschaeftspartner"), QStringLiteral("Geschäftspartner")),
            feld(QStringLiteral("Zweck"), QStringLiteral("Zweck")),
            feld(QStringLiteral("DatumAbfahrt"), QStringLiteral("Abfahrt am"), FeldArt::Datum),
            feld(QStringLiteral("ZeitAbfahrt"), QStringLiteral("Abfahrtszeit"), FeldArt::Text, {}, QStringLiteral("Uhrzeit wie 08:30")),
            feld(QStringLiteral("KilometerstandAbfahrt"), QStringLiteral("Kilometerstand bei Abfahrt"), FeldArt::Zahl),
            feld(QStringLiteral("DatumAnkunft"), QStringLiteral("Ankunft am"), FeldArt::Datum),
            feld(QStringLiteral("ZeitAnkunft"), QStringLiteral("Ankunftszeit"), FeldArt::Text, {}, QStringLiteral("Uhrzeit wie 17:45")),
            feld(QStringLiteral("KilometerstandAnkunft"), QStringLiteral("Kilometerstand bei Ankunft"), FeldArt::Zahl)};
}

DatenTabelle::Werte FabuFahrtenTabelle::lesen(qint64 id) const
{
    if (id == 0) {
        // A new trip continues the first vehicle's last one.
        const QVector<Auswahl> vehicles = fahrzeugAuswahl();
        const QString vehicle = vehicles.isEmpty() ? QString() : vehicles.first().wert;
        const qint64 odometer =
            m_db.value(QStringLiteral("SELECT MAX(COALESCE((SELECT MAX(KilometerstandAnkunft) FROM fabuFahrten "
                                      "WHERE FahrzeugID = ? AND geloescht = 0), 0), Anfangskilometerstand) "
                                      "FROM fabuFahrzeuge WHERE FahrzeugID = ?"),
                       {vehicle.toLongLong(), vehicle.toLongLong()})
                .toLongLong();
        const QString date = anzeige(iso(m_heute));
        return {{QStringLiteral("FahrzeugID"), vehicle},
                {QStringLiteral("FahrerID"), QStringLiteral("0")},
                {QStringLiteral("Art"), QStringLiteral("0")},
                {QStringLiteral("DatumAbfahrt"), date},
                {QStringLiteral("DatumAnkunft"), date},
                {QStringLiteral("KilometerstandAbfahrt"), QString::number(odometer)},
                {QStringLiteral("KilometerstandAnkunft"), QString::number(odometer)}};
    }
    QStringList names{QStringLiteral("FahrzeugID"), QStringLiteral("FahrerID"), QStringLiteral("Art")};
    names += fahrtTexte();
    names << QStringLiteral("DatumAbfahrt") << QStringLiteral("ZeitAbfahrt") << QStringLiteral("KilometerstandAbfahrt")
          << QStringLiteral("DatumAnkunft") << QStringLiteral("ZeitAnkunft") << QStringLiteral("KilometerstandAnkunft");
    Werte werte = WorkingCopyRecords::read(
        m_db, QStringLiteral("SELECT %1 FROM fabuFahrten WHERE FahrtID = ?").arg(names.join(QLatin1Char(','))), id, names);
    werte.insert(QStringLiteral("DatumAbfahrt"), anzeige(werte.value(QStringLiteral("DatumAbfahrt"))));
    werte.insert(QStringLiteral("DatumAnkunft"), anzeige(werte.value(QStringLiteral("DatumAnkunft"))));
    return werte;
}

FeldFehler FabuFahrtenTabelle::speichern(qint64& id, const Werte& werte)
{
    FeldFehler fehler;
    const qint64 vehicle = werte.value(QStringLiteral("FahrzeugID")).toLongLong();
    const QVariant startOdometer =
        m_db.value(QStringLiteral("SELECT Anfangskilometerstand FROM fabuFahrzeuge WHERE FahrzeugID = ?"), {vehicle});
    if (!startOdometer.isValid())
        fehler.insert(QStringLiteral("FahrzeugID"), QStringLiteral("Bitte wählen Sie ein Fahrzeug."));
    QDate departed, arrived;
    QTime departedAt, arrivedAt;
    qint64 kmFrom = 0, kmTo = 0;
    datum(werte, QStringLiteral("DatumAbfahrt"), &departed, &fehler, false);
    datum(werte, QStringLiteral("DatumAnkunft"), &arrived, &fehler, true);
    zeit(werte, QStringLiteral("ZeitAbfahrt"), &departedAt, &fehler);
    zeit(werte, QStringLiteral("ZeitAnkunft"), &arrivedAt, &fehler);
    const bool kmRead = kilometer(werte, QStringLiteral("KilometerstandAbfahrt"), &kmFrom, &fehler)
                        & kilometer(werte, QStringLiteral("KilometerstandAnkunft"), &kmTo, &fehler);
    if (!fehler.isEmpty())
        return fehler;
    if (!arrived.isValid())
        arrived = departed;
    if (arrived < departed)
        fehler.insert(QStringLiteral("DatumAnkunft"), QStringLiteral("Die Ankunft liegt vor der Abfahrt."));
    else if (arrived == departed && departedAt.isValid() && arrivedAt.isValid() && arrivedAt < departedAt)
        fehler.insert(QStringLiteral("ZeitAnkunft"), QStringLiteral("Die Ankunft liegt vor der Abfahrt."));
    if (kmRead && kmFrom < startOdometer.toLongLong())
        fehler.insert(QStringLiteral("KilometerstandAbfahrt"),
                      QStringLiteral("Der Kilometerstand liegt unter dem Anfangskilometerstand des Fahrzeugs (%1 km).")
                          .arg(startOdometer.toLongLong()));
    if (kmRead && kmTo < kmFrom)
        fehler.insert(QStringLiteral("KilometerstandAnkunft"),
                      QStringLiteral("Der Kilometerstand bei Ankunft liegt unter dem bei Abfahrt."));
    if (!fehler.isEmpty())
        return fehler;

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
    values << iso(departed) << (departedAt.isValid() ? departedAt.toString(QStringLiteral("hh:mm")) : QString()) << kmFrom
           << iso(arrived) << (arrivedAt.isValid() ? arrivedAt.toString(QStringLiteral("hh:mm")) : QString()) << kmTo
           << iso(m_heute);
    if (id == 0) {
        columns << QStringLiteral("Erfassungsdatum") << QStringLiteral("geloescht");
        values << iso(m_heute) << 0;
    }
    if (!WorkingCopyRecords::store(m_db, QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID"), id, columns, values)) {
        fehler.insert(QStringLiteral("FahrzeugID"), QStringLiteral("Die Fahrt konnte nicht gespeichert werden."));
        return fehler;
    }
    const auto text = [&werte](const char* name) { return werte.value(QLatin1String(name)).trimmed(); };
    TextListen(m_db).ausFahrt(text("Start"), text("Ziel"), text("Ueber"), text("Geschaeftspartner"), text("Zweck"), kmTo - kmFrom);
    return fehler;
}

QString FabuFahrtenTabelle::loeschen(qint64 id)
{
    const bool protectedLog =
        m_db.value(QStringLiteral("SELECT v.geschuetzt FROM fabuFahrten t JOIN fabuFahrzeuge v ON v.FahrzeugID = t.FahrzeugID "
                                  "WHERE t.FahrtID = ?"),
                   {id})
            .toInt()
        == 1;
    if (!protectedLog) {
        return WorkingCopyRecords::remove(m_db, QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID"), id)
                   ? QString()
                   : QStringLiteral("Die Fahrt konnte nicht gelöscht werden.");
    }
    return WorkingCopyRecords::store(m_db, QStringLiteral("fabuFahrten"), QStringLiteral("FahrtID"), id,
                                     {QStringLiteral("geloescht"), QStringLiteral("LetzteAenderung")}, {1, iso(m_heute)})
               ? QString()
               : QStringLiteral("Die Fahrt konnte nicht gelöscht werden.");
}
