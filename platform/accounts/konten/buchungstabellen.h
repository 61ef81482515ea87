#pragma once

#include "accounts/konten/kontentabelle.h"

// The bookings of the journal as tables (kontentabelle.h).

// "Buchen: Einnahmen", "Buchen: Ausgaben" and "Buchen: Journal": the
// bookings of the kind, entered in the simple form. Income is booked from
// the payment account to the income account, an expense from the expense
// account to the payment account; the journal takes any account and
// counter-account. A change of a locked booking reverses it and books it
// anew (journal.h).
class BuchungenTabelle : public KontenTabelle
{
public:
    enum class Art { Einnahmen, Ausgaben, Journal };

    BuchungenTabelle(KontoGlobal& accounts, Art art) : KontenTabelle(accounts), m_art(art) {}

    QString titel() const override;
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;

    // Reverses the booking; the reason when it was refused.
    QString stornieren(qint64 id);

private:
    bool gehoertDazu(const Buchung& booking) const;

    Art m_art;
};

// "Buchen: Buchungsvorlagen": templates and recurring bookings (vorlagen.h).
class VorlagenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Buchungsvorlagen"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
    // Books the template today (in the booking year) or on its next day;
    // the reason when refused.
    QString jetztBuchen(qint64 id, const QDate& datum);
};

// The invoices the business wrote (rechnungen.h).
class RechnungenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Rechnungen"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    QVector<Feld> felder() const override;
    Werte lesen(qint64 id) const override;
    FeldFehler speichern(qint64& id, const Werte& werte) override;
    QString loeschen(qint64 id) override;
};

// The reminders not done yet: templates to remind and overdue invoices.
class ErinnerungenTabelle : public KontenTabelle
{
public:
    using KontenTabelle::KontenTabelle;
    QString titel() const override { return QStringLiteral("Erinnerungen"); }
    QVector<Spalte> spalten() const override;
    QVector<Zeile> zeilen() const override;
    // Marks a reminder done; for a template's reminder it books the template
    // first when buchen is set. The reason when refused.
    QString erledigen(qint64 id, bool buchen);
    // The invoice of an invoice reminder (0 for a template's).
    qint64 rechnungVon(qint64 id) const;
};
