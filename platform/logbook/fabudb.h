#pragma once

#include "core/case/caseworkingcopy.h"

// The vehicle logbook's database of one case, kept in the case file like the
// accounts database (core/case/casefileformat.h) and worked on as a private
// working copy in memory while the case is open.
//
// Every column is an INTEGER or a TEXT and never NULL. Amounts are integer
// cents, quantities of fuel hundredths of the unit; dates are texts
// "yyyy-MM-dd" ('' for none), times "hh:mm"; flags are 0 or 1; kinds index
// the fixed kind tables (a value outside gives entry 0).
//
//   fabuFahrzeuge(FahrzeugID, Kennzeichen, Art, Marke, Listenpreis,
//                 Vorsteuerabzug, Leasing, Datum, Kosten, Dauer, Rate,
//                 HalterID, StandardFahrerID, geschuetzt,
//                 Anfangskilometerstand, umsatzsteuerpflichtig,
//                 Anschaffungsart, Treibstoffart1, Treibstoffeinheit1,
//                 Treibstoffart2, Treibstoffeinheit2)
//       the vehicles: Art 0 Pkw .. 5 Fahrrad; Listenpreis gross; Leasing 1
//       for a leased vehicle with Kosten (special payment), Dauer (months)
//       and Rate; Datum the day of acquisition; HalterID and
//       StandardFahrerID drivers; geschuetzt 1: a protected logbook (trips
//       are only marked deleted, and only such trips go to the tax
//       office's export); Anschaffungsart 0 gekauft, 1 geleast, 2 gemietet
//   fabuFahrer(FahrerID, Name, Vorname, Strasse, Plz, Ort)
//   fabuFahrten(FahrtID, FahrzeugID, FahrerID, Art, Start, Ziel, Ueber,
//               Geschaeftspartner, Zweck, DatumAbfahrt, ZeitAbfahrt,
//               KilometerstandAbfahrt, DatumAnkunft, ZeitAnkunft,
//               KilometerstandAnkunft, Erfassungsdatum, geloescht,
//               LetzteAenderung)
//       the trips: Art 0 Dienstreise .. 8 Privatfahrt (mit Details); the
//       places, partner and purpose as texts; Erfassungsdatum the day it
//       was entered (set once), LetzteAenderung the day of its last change;
//       geloescht 1 for a trip of a protected vehicle that was deleted
//   fabuGeschaeftspartner(GeschaeftspartnerID, Name, OrtID)
//   fabuKostenarten(KostenartID, Bezeichnung, Steuersatz, Art)
//       Steuersatz in percent; Art 0 nicht gesetzt .. 10 Miete
//   fabuKosten(KostenID, FahrzeugID, Datum, KostenartID, Belegnummer,
//              Buchungstext, Betrag, Steuersatz, Kilometerstand, Zusatzinfo)
//   fabuOrte(OrtID, Bezeichnung, Art)
//       Art 0 nicht spezifiziert, 1 Arbeitsstätte, 2 Wohnort
//   fabuRouten(RouteID, Start, Ziel, Ueber, Entfernung)
//       Start and Ziel places (OrtID), Entfernung in kilometres
//   fabuTanken(TankenID, FahrzeugID, Datum, Kilometerstand, Menge, Betrag,
//              Steuersatz, Vollgetankt, Treibstoffart)
//   fabuZwecke(ZweckID, Zweck)
//   fabuRegelmaessig(RegelmaessigID, Bezeichnung, FahrzeugID, KostenartID,
//                    Betrag, Steuersatz, Intervall, Naechste, Ende, Erinnern)
//       recurring costs: due every Intervall months from Naechste (the next
//       day due; '' once past Ende); Erinnern 1 only reminds, 0 enters a
//       row of fabuKosten when due (faburegelmaessig.h)
class FabuDB : public CaseWorkingCopy
{
public:
    FabuDB();
};
