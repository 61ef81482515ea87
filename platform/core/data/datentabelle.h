#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The reasons an entry was refused, by the name of its field.
using FeldFehler = QMap<QString, QString>;

// One table as its windows show and edit it (the bookkeeping's, the
// logbook's): its columns and rows, the fields of one record as texts, and
// storing a record as the user typed it, refused at the field with the
// reason. The windows (src/services/tabellen) know nothing of the tables; a
// table knows nothing of widgets.
class DatenTabelle
{
public:
    struct Spalte
    {
        QString titel;
        bool zahl = false;  // right-aligned
    };
    struct Zeile
    {
        qint64 id = 0;
        QStringList werte;
        bool hervorheben = false;  // a sum or a reversed booking
    };
    // What a field takes; the window chooses its editor by it. Vorschlag:
    // a text of its own or one of the texts offered.
    enum class FeldArt { Text, Datum, Betrag, Konto, Schluessel, Zahl, Auswahl, Haken, Vorschlag };
    struct Auswahl
    {
        QString wert;
        QString text;
    };
    struct Feld
    {
        QString name;
        QString titel;
        FeldArt art = FeldArt::Text;
        QVector<Auswahl> auswahl;  // Auswahl, Konto, Schluessel
        QString hinweis;
    };
    using Werte = QMap<QString, QString>;

    virtual ~DatenTabelle() = default;

    virtual QString titel() const = 0;
    virtual QVector<Spalte> spalten() const = 0;
    virtual QVector<Zeile> zeilen() const = 0;

    // Editable tables: the fields, a record's texts (id 0: a new record's
    // defaults), storing it (0: a new one; its id into id) and deleting.
    virtual QVector<Feld> felder() const { return {}; }
    bool bearbeitbar() const { return !felder().isEmpty(); }
    virtual Werte lesen(qint64 id) const;
    virtual FeldFehler speichern(qint64& id, const Werte& werte);
    // The reason a record cannot go; empty when it went.
    virtual QString loeschen(qint64 id);
    // Whether records may be added (some tables only change the ones they have).
    virtual bool neuErlaubt() const { return bearbeitbar(); }
    // The fields that follow from the one the user just changed (a route
    // chosen gives its places and distance); empty for none.
    virtual Werte folgewerte(const QString& feld, const Werte& werte) const;

    // Tables shown for one choice (an account, a period): the choices and
    // the one in use.
    virtual QVector<Auswahl> filter() const { return {}; }
    virtual void setFilter(const QString& wert) { m_filter = wert; }
    QString filterWert() const { return m_filter; }

    // The table as an HTML page for printing.
    QString html() const;

protected:
    QString m_filter;
};
