#pragma once

#include <QString>

#include <functional>

// The bookkeeping's links to other programs and services that the program's
// special actions start: the bank turnovers from the banking service, and the
// Outlook synchronisation, which does not exist on this system at all: it
// tells the user, changes nothing and answers "did not happen".

namespace Reb001 {
// Contacts and appointments of the invoices with Outlook: not on this system.
void syncContactsWithOutlook(int flag);
void syncAppointmentsWithOutlook();
} // namespace Reb001

namespace Bank001 {
// Fetches the bookings of the online-banking component (built in: the
// chosen accounts' bookings refreshed from the banking service into the
// turnovers, vn_importKontoLupe); message receives the text for the user:
// the number of new turnovers, or why there are none. True on success.
bool getAllPelmoranzUmsaetze(QString& message);
// Replaces the component (tests); an empty function brings the built-in one
// back.
using BankingComponent = std::function<bool(QString& message)>;
void setBankingComponent(BankingComponent component);
} // namespace Bank001
