#pragma once

#include "accounts/konten/umsatzuebernahme.h"
#include "imports/booking/hbsqifbuchung.h"

// The imported bookings as turnovers of the profit determination's
// bookkeeping (eurUmsatz): source "import-<type>", the booking's account
// and identity as its keys there (so a second import of the same data adds
// nothing), and the tax category the banking rules propose, which decides
// the account it is posted to. The number converted.
int convertHbsQif2STB(const HbsQifBuchungListe& bookings, QList<UmsatzSatz>& records, int importType);
