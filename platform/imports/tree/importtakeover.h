#pragma once

#include "imports/booking/hbsqifbuchung.h"

#include <QString>

// The imported bookings that carry a form go into the active case's
// bookings record (Ad_[M]\Sks0001_) under the source "fenu-import", with
// their account among the chosen ones, and are marked as used by their
// form, so the booking overview and the forms' information pane show them.
// No widget.
namespace ImportTakeover {

inline QString source() { return QStringLiteral("fenu-import"); }

// The number of bookings taken over (those with a form); -1 with the
// reason when the case has no bookings record.
int takeOver(const HbsQifBuchungListe& bookings, QString* error = nullptr);

} // namespace ImportTakeover
