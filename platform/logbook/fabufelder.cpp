#include "logbook/fabufelder.h"

#include "logbook/fabudb.h"

#include "core/data/eurotype.h"
#include "core/text/datehelper.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace FabuFelder {

DatenTabelle::Feld feld(const QString& name, const QString& titel, DatenTabelle::FeldArt art,
                        const QVector<DatenTabelle::Auswahl>& auswahl, const QString& hinweis)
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

QVector<DatenTabelle::Auswahl> auswahl(const FabuDB& db, const QString& sql)
{
    QVector<DatenTabelle::Auswahl> choices;
    QSqlQuery query = db.query();
    if (db.exec(query, sql)) {
        const int text = query.record().count() > 1 ? 1 : 0;
        while (query.next())
            choices.append({query.value(0).toString(), query.value(text).toString()});
    }
    return choices;
}

QVector<DatenTabelle::Auswahl> texte(const FabuDB& db, const QString& sql)
{
    return auswahl(db, sql);
}

QString anzeige(const QString& iso)
{
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString iso(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString betragText(qint64 cents)
{
    return EuroType::fromCents(cents).getText(2);
}

bool datum(const DatenTabelle::Werte& werte, const QString& feld, QDate* date, FeldFehler* fehler, bool leerErlaubt)
{
    const QString text = werte.value(feld).trimmed();
    *date = DateHelper::dateFromForm(text, QStringLiteral("d.M.yyyy"));
    if (!date->isValid())
        *date = DateHelper::dateFromForm(text, QStringLiteral("dd.MM.yyyy"));
    if (date->isValid() || (text.isEmpty() && leerErlaubt))
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie ein Datum wie 31.01.2017 ein."));
    return false;
}

bool zeit(const DatenTabelle::Werte& werte, const QString& feld, QTime* time, FeldFehler* fehler)
{
    const QString text = werte.value(feld).trimmed();
    *time = DateHelper::timeFromForm(text, QStringLiteral("H:mm"));
    if (time->isValid() || text.isEmpty())
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie eine Uhrzeit wie 08:30 ein."));
    return false;
}

bool ganzeZahl(const DatenTabelle::Werte& werte, const QString& feld, qint64 hoechstens, qint64* zahl, FeldFehler* fehler,
               const QString& grund)
{
    const QString text = werte.value(feld).trimmed();
    bool ok = text.isEmpty();
    *zahl = ok ? 0 : text.toLongLong(&ok);
    if (ok && *zahl >= 0 && *zahl <= hoechstens)
        return true;
    fehler->insert(feld, grund);
    return false;
}

bool kilometer(const DatenTabelle::Werte& werte, const QString& feld, qint64* km, FeldFehler* fehler)
{
    return ganzeZahl(werte, feld, std::numeric_limits<qint64>::max(), km, fehler,
                     QStringLiteral("Bitte geben Sie einen Kilometerstand (ganze Kilometer) ein."));
}

bool betrag(const DatenTabelle::Werte& werte, const QString& feld, qint64* cents, FeldFehler* fehler)
{
    const QString text = werte.value(feld).trimmed();
    bool ok = text.isEmpty();
    const EuroType amount = ok ? EuroType() : EuroType::fromText(text, &ok);
    *cents = amount.cents();
    if (ok && *cents >= 0)
        return true;
    fehler->insert(feld, QStringLiteral("Bitte geben Sie einen Betrag wie 1234,56 ein."));
    return false;
}

bool prozent(const DatenTabelle::Werte& werte, const QString& feld, int* percent, FeldFehler* fehler)
{
    qint64 value = 0;
    const bool read =
        ganzeZahl(werte, feld, 100, &value, fehler, QStringLiteral("Bitte geben Sie einen Steuersatz von 0 bis 100 Prozent ein."));
    *percent = int(value);
    return read;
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

bool haken(const DatenTabelle::Werte& werte, const QString& feld)
{
    return werte.value(feld) == QLatin1String("1");
}

QStringList rowTexts(const QSqlQuery& query, int from, int count)
{
    QStringList texts;
    for (int i = from; i < from + count; ++i)
        texts.append(query.value(i).toString());
    return texts;
}

} // namespace FabuFelder
