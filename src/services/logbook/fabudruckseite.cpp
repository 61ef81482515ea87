#include "interview/formularinhalt.h"
#include "logbook/fabuarten.h"
#include "logbook/fabuglobal.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString germanDate(const QString& stored)
{
    const QDate date = QDate::fromString(stored, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : stored;
}

// "Start – Ziel", with the place between when there is one.
QString route(const QSqlQuery& trip)
{
    QString text = trip.value(QStringLiteral("Start")).toString();
    const QString via = trip.value(QStringLiteral("Ueber")).toString();
    if (!via.isEmpty())
        text += QStringLiteral(" – ") + via;
    return text + QStringLiteral(" – ") + trip.value(QStringLiteral("Ziel")).toString();
}

// The print page "Fahrtenbuch": the trips of each vehicle in the order
// driven (deleted trips of a protected vehicle left out), among the general
// annexes of the logbook mode; nothing while the logbook has no trip.
FormDocumentForm logbookPage(ProjektIndex slot, BesitzerType owner)
{
    FormDocumentForm form;
    FabuGlobal* logbook = owner == BesitzerBeide ? GetFabuGlobalExternal(slot.slot()) : nullptr;
    if (!logbook)
        return form;
    QSqlQuery trip(logbook->GetDBConnectFabu_Ptr());
    trip.setForwardOnly(true);
    if (!trip.exec(QStringLiteral(
            "SELECT f.FahrzeugID, v.Kennzeichen, f.Art, f.Start, f.Ueber, f.Ziel, f.Geschaeftspartner, f.Zweck, "
            "f.DatumAbfahrt, f.KilometerstandAbfahrt, f.KilometerstandAnkunft "
            "FROM fabuFahrten f LEFT JOIN fabuFahrzeuge v ON v.FahrzeugID = f.FahrzeugID WHERE f.geloescht = 0 "
            "ORDER BY f.FahrzeugID, f.DatumAbfahrt, f.ZeitAbfahrt, f.KilometerstandAbfahrt")))
        return form;
    const QStringList kinds = FabuArten::fahrten();
    qint64 vehicle = -1;
    while (trip.next()) {
        if (trip.value(0).toLongLong() != vehicle) {
            vehicle = trip.value(0).toLongLong();
            const QString plate = trip.value(QStringLiteral("Kennzeichen")).toString();
            form.rows.append({true, plate.isEmpty() ? QStringLiteral("Fahrzeug") : QStringLiteral("Fahrzeug %1").arg(plate),
                              QString()});
        }
        QStringList what{FabuArten::text(kinds, trip.value(QStringLiteral("Art")).toInt())};
        for (const char* column : {"Geschaeftspartner", "Zweck"}) {
            const QString text = trip.value(QLatin1String(column)).toString();
            if (!text.isEmpty())
                what.append(text);
        }
        const qint64 distance = trip.value(QStringLiteral("KilometerstandAnkunft")).toLongLong()
                                - trip.value(QStringLiteral("KilometerstandAbfahrt")).toLongLong();
        // The route and the kind on lines of their own: a line is cut where
        // the page ends.
        form.rows.append({false,
                          QStringLiteral("%1 %2").arg(germanDate(trip.value(QStringLiteral("DatumAbfahrt")).toString()),
                                                      route(trip)),
                          QStringLiteral("%L1 km").arg(distance)});
        form.rows.append({false, QStringLiteral("    ") + what.join(QStringLiteral(", ")), QString()});
    }
    return form;
}

const bool registered = [] {
    FormularType::registerPersonSeite(QStringLiteral("fahrtenbuch"), logbookPage);
    return true;
}();

} // namespace
