#pragma once

#include "core/data/eurotype.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class KontoGlobal;

// The cash book of the profit determination: the cash account
// (KontoGlobal::getKassenkonto) exchanged with another place as a file of
// ours, its closing on a counted balance, and its release.
//
// The file (UTF-8 XML, written and read with plain Qt file I/O):
//
//   <kassenbuch format="1" jahr="2017">
//     <stammdaten kassenkonto="1000">                  master data (optional)
//       <konto nummer="1000" bezeichnung="Kasse" art="0" kategorie="100"
//              kennzahl="0" steuerschluessel="0"/>     the accounts, repeated
//       <vortrag betrag="150.00"/>                     the cash account's opening
//     </stammdaten>                                   balance (optional)
//     <buchungen von="2017-01-01" bis="2017-03-31">  bookings (optional)
//       <buchung beleg="K-17" datum="2017-01-05" richtung="ausgabe"
//                konto="4930" betrag="11.90" steuerschluessel="9"
//                text="Bürobedarf"/>                  repeated
//     </buchungen>
//   </kassenbuch>
//
// Amounts are plain decimals with a point ("1234.56"), dates "yyyy-MM-dd".
// richtung "einnahme" books the cash account against konto ("Kasse an
// Konto"), "ausgabe" konto against it. art is the account's kind (0 neither,
// 1 income, 2 expenses). beleg, the document number, is unique: a booking
// whose number the journal holds from the cash book already is skipped.
class Kassenbuch
{
public:
    // Files of other programs may be large; a cash book of one year is not.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    enum Umfang { MitStammdaten, Stammdaten, Buchungen };

    // What a file holds.
    struct Datei
    {
        struct KontoDaten
        {
            unsigned nummer = 0;
            QString bezeichnung;
            int art = 0;
            unsigned kategorie = 0;
            int kennzahl = 0;
            int steuerschluessel = 0;
        };
        struct BuchungsDaten
        {
            int zeile = 0;
            QString beleg;
            QDate datum;
            bool einnahme = false;
            unsigned konto = 0;
            EuroType betrag;
            int steuerschluessel = 0;
            QString text;
        };
        int jahr = 0;
        bool hatStammdaten = false;
        unsigned kassenkonto = 0;
        QVector<KontoDaten> konten;
        bool hatVortrag = false;
        EuroType vortrag;
        bool hatBuchungen = false;
        QVector<BuchungsDaten> buchungen;
    };

    explicit Kassenbuch(KontoGlobal& accounts) : m_accounts(accounts) {}

    // The commands of the "Kasse" menu; each asks for its file (and period)
    // itself and tells the result. 1 done, 0 not.
    int exportieren(Umfang umfang);
    int importieren(Umfang umfang);
    int abschluss();
    int freigeben();

    // The file's text for the period (invalid days: the whole year).
    QByteArray schreiben(bool mitStammdaten, const QDate& von, const QDate& bis) const;
    // Reads a file; false with every fault as "Zeile <n>: <text>".
    static bool lesen(const QByteArray& text, Datei* datei, QStringList* fehler);
    // Takes the master data in (accounts the chart lacks become accounts of
    // the user's own; the cash account is set).
    bool stammdatenUebernehmen(const Datei& datei, QStringList* fehler);
    // Books the file's bookings: all or none. added: the number booked;
    // skipped: those the journal held already.
    bool buchungenUebernehmen(const Datei& datei, int* added, int* skipped, QStringList* fehler);

    // The balance of the cash account at the end of the day, and the first
    // day of the booking year on which it was negative up to then (invalid:
    // never).
    EuroType bestand(const QDate& tag, QDate* imMinus) const;
    // Closes the cash book on the day with the counted balance: refused
    // (false with the reason) when it differs from the book or the book went
    // negative before; otherwise recorded and locked up to the day.
    bool abschliessen(const QDate& tag, const EuroType& gezaehlt, QString* fehler);

private:
    KontoGlobal& m_accounts;
};
