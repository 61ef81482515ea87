#pragma once

#include "core/case/caseworkingcopy.h"

// The accounts database of one case: the bookkeeping of the profit
// determination. The case file holds its tables (core/case/casefileformat.h
// creates them); while the case is open the bookkeeping works on a private
// working copy in memory, which the case store fills inside every load and
// writes back inside every save (CaseStore::addTableHook, kontoglobal.cpp).
//
// Every column is an INTEGER or a TEXT and never NULL. Amounts are integer
// cents; dates are texts "yyyy-MM-dd" ('' for none); flags are 0 or 1.
//
//   eurEinstellung(Schluessel, Wert)  the bookkeeping's settings, by key:
//       "Kontenplan"      name of the chart of accounts ("EKR03"); the
//                         bookkeeping is set up once it has one
//       "Steuerjahr"      the booking year (decimal)
//       "UstPflicht"      "1": liable to VAT, "0": small business (§ 19 UStG)
//       "Kassenkonto"     the cash account of the cash book (0: none)
//       "KasseExportiert" "1" while the cash book is exported to another
//                         place ("Export von Kassen") and not released
//       "Jahresabschluss" "0" open, "1" closed (before 2010 by the old
//                         closing's toggle, from 2010 by the last step of
//                         the year-end closing; getKont(JAHRESABSCHLUSS))
//       "JahresabschlussSchritte"  the steps of the year-end closing done,
//                         bits as vn_eurJahresabschluss names them
//       "VAZeitraum"      "1" monthly or "3" quarterly advance VAT returns
//       "UStIdNr"         the business's VAT identification number
//   eurKontenplan(Nummer, Bezeichnung, Art, Kategorie, Kennzahl,
//                 Steuerschluessel, Aktiv, Eigen)
//       the chart of accounts: Art 1 income, 2 expenses, 0 neither (money,
//       private, fixed assets); Kategorie the category of the chart;
//       Kennzahl the key figure of the Anlage EÜR the balance goes to;
//       Steuerschluessel the default tax key; Aktiv 1 when offered for
//       bookings; Eigen 1 for an account the user added
//   eurSteuerschluessel(Steuerschluessel, Bezeichnung, Satz, Art,
//                       Steuerkonto, Kennzahl, KennzahlSteuer)
//       the tax keys: Satz in hundredths of a percent (1900); Art 0 no tax,
//       1 output tax, 2 input tax, 3 tax-free or not taxable; Steuerkonto the
//       account the tax is booked on; the key figures of the advance VAT
//       return for the base and the tax. A line with key 999999 counts as 0.
//   eurVerbucht(Buchungsnummer, Buchungsdatum, Belegdatum, Belegnummer,
//               Buchungstext, Storno, Storniert, StornoVon, Herkunft,
//               KundeID, Erfasst)
//       the journal, one row a booking: Buchungsdatum the day it counts for
//       (in the booking year; what the lock date compares), Belegdatum the
//       receipt's; Storno 1 for a reversal (StornoVon the booking it
//       reverses), Storniert 1 for a reversed booking; Herkunft where it
//       came from ("", "umsatz", "vorlage", "rechnung", "kasse", "abschluss",
//       "liste": the form list of older files); Erfasst when it was entered
//       (ISO date and time)
//   eurVerbuchtBuchungszeilen(ID, Buchungsnummer, Konto, Gegenkonto, Haben,
//                             Betrag, Steuerschluessel, Buchungstext)
//       the lines of each booking: Haben 0 debit, 1 credit; Betrag positive;
//       the tax key on the line of the income or expense account and on the
//       tax line it made. The lines of a booking balance.
//   eurBankverbindung(BankverbindungID, Bezeichnung, Kontonummer, Bank, BLZ,
//                     IBAN, BIC, Kartennummer, Benutzername, KontoArt,
//                     LetzterImportZY, LetzterImportZYID, OnlineArt, Konto,
//                     Quelle, QuelleKontoID)
//       the bank connections: Konto the account of the chart they are
//       booked on (1200 ...); Quelle and QuelleKontoID the case's bank
//       account (booking store) whose bookings they take
//   eurUmsatz(UmsatzID, BankverbindungID, Datum, Betrag, Gegenseite,
//             Verwendungszweck, KategorieID, Quelle, QuelleBuchungID,
//             Buchungsnummer)
//       the bank turnovers taken in: Betrag signed (a payment negative);
//       KategorieID the banking category; Quelle and QuelleBuchungID the
//       booking of the case's bank bookings (each once); Buchungsnummer the
//       booking that posted it (0: not posted yet)
//   eurBuchungsvorlage(VorlageID, Bezeichnung, Konto, Gegenkonto, Betrag,
//                      Steuerschluessel, Buchungstext, Intervall, Naechste,
//                      Ende, Ausfuehrung)
//       booking templates, "Konto an Gegenkonto": Intervall in months (0:
//       none), Naechste the next due day, Ende the last day (''), Ausfuehrung
//       0 a template only, 1 posted when due, 2 a reminder when due
//   eurSaldovortrag(ID, Jahr, Konto, Betrag)
//       opening balances of the booking year, debit positive
//   eurAnlage(AnlageID, Bezeichnung, Konto, AfaKonto, Anschaffung, Kosten,
//             Nutzungsdauer, Abgang)
//       fixed assets, written off linearly by month over Nutzungsdauer
//       years from Anschaffung (Kosten net); Abgang the day it left ('')
//   eurFahrzeug(FahrzeugID, Bezeichnung, Kennzeichen, Listenpreis,
//               Privatnutzung, Monate)
//       vehicles: Listenpreis the gross list price; Privatnutzung 1 for the
//       private use at 1 % of it a month (§ 6 Abs. 1 Nr. 4 Satz 2 EStG) for
//       Monate months of the year
//   eurKunde(KundeID, Name, Strasse, PLZ, Ort, Land, UStIdNr, Email)
//       customers; Land the ISO country code ("DE")
//   eurRechnung(RechnungID, Rechnungsnummer, KundeID, Rechnungsdatum,
//               Faellig, Betrag, Konto, Steuerschluessel, Text, Bezahlt,
//               Zahlungskonto, Buchungsnummer)
//       invoices written: Betrag gross; Bezahlt the day of payment ('' open)
//       onto Zahlungskonto; Buchungsnummer the booking that posted it (0)
//   eurRechnungsart(RechnungsartID, Bezeichnung, Konto, Steuerschluessel,
//                   Zahlungsziel)
//       invoice kinds: the revenue account and tax key of an invoice of the
//       kind and its payment term in days (rechnungsarten.h)
//   eurErinnerung(ErinnerungID, Art, BezugID, Faellig, Text, Erledigt)
//       reminders: Art 1 a template due (BezugID the template), 2 an
//       overdue invoice (BezugID the invoice)
//   eurKassenabschluss(AbschlussID, Konto, Datum, Bestand)
//       cash closings: the counted balance of the cash account on a day
//
// The working copy adds indexes for the joins (lines by booking and by
// account, turnovers by their booking of the bank, invoices by customer).
class KontoDB : public CaseWorkingCopy
{
public:
    KontoDB();

    QString setting(const QString& key) const;
    int settingInt(const QString& key) const { return setting(key).toInt(); }
    void setSetting(const QString& key, const QString& value);
};
