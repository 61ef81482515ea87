#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QString>
#include <QVector>

class KontoGlobal;

// The booking templates (eurBuchungsvorlage) of a bookkeeping: templates
// for bookings the user makes often, recurring bookings that are posted
// when due, and reminders (eurErinnerung) of templates to remind and of
// overdue invoices.
class Vorlagen
{
public:
    enum Ausfuehrung { NurVorlage = 0, Buchen = 1, Erinnern = 2 };

    struct Vorlage
    {
        qint64 id = 0;
        QString name;
        unsigned konto = 0;
        unsigned gegenkonto = 0;
        EuroType betrag;
        int steuerschluessel = 0;
        QString text;
        int intervall = 0;  // months, 0: none
        QDate naechste;
        QDate ende;
        int ausfuehrung = NurVorlage;
    };
    // One day a template is due on.
    struct Faelligkeit
    {
        qint64 vorlage = 0;
        QDate datum;
        QString text;        // what the user reads
        bool festgeschrieben = false;  // on or before the lock date: not posted
    };

    explicit Vorlagen(KontoGlobal& accounts) : m_accounts(accounts) {}

    QVector<Vorlage> alle() const;
    Vorlage vorlage(qint64 id) const;
    // The days the templates of the kind are due on, up to the day and the
    // end of the booking year, in date order.
    QVector<Faelligkeit> faellig(const QDate& bis, Ausfuehrung ausfuehrung) const;
    // Posts the template on the day and moves its next day on; false with
    // the reason (the journal's).
    bool buchen(qint64 vorlage, const QDate& datum, QString* fehler);

    // KontoGlobal::regelmaessigBuchen (kontoglobal.h).
    int regelmaessigBuchen(int kind, bool interactive);
    // Adds reminders for the templates to remind that are due and for the
    // invoices overdue up to the day; the number of new reminders.
    int erinnerungenFuellen(const QDate& heute);

    // The chart's standard templates appended: their number, 0 when none
    // could be added, -1 when the chart has none.
    int standardvorlagenAnfuegen();
    bool alleLoeschen();

    // The day after the one given by the template's interval.
    static QDate weiter(const QDate& datum, int intervall) { return datum.addMonths(intervall); }

private:
    int hinweisNachLaden(const QDate& heute);
    int buchenNachAuswahl(const QDate& heute, bool interactive);

    KontoGlobal& m_accounts;
};
