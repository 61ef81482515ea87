#pragma once

#include "imports/plh/diffdata.h"

#include <QString>

class Steuer;

// Writes the accepted rows (take-over flag DIFFDATA::kAccepted) of a portal
// import into the case, field by field, and keeps what depends on them in
// line (client number, place and state of the postcode, the partner's
// address, the marital status when a partner is first written, the bank
// account's IBAN data and holder). Partner fields need the taxpayer: without
// the taxpayer's record they are left out and *message tells the user so.
// False, writing nothing, without a case, without rows or without message.
bool vn_qlhWriteMitgliedToFall(Steuer* steuer, const DiffDataMap& rows, QString* message);
// Writes one field from the accepted rows; true when a variable was written
// (for "BInh" also when the holder is the taxpayer and nothing needed writing).
bool vn_qlhWriteFieldToFall(Steuer* steuer, const QString& key, const DiffDataMap& accepted);
