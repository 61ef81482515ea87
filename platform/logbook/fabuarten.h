#pragma once

#include <QStringList>

// The logbook's fixed kind tables, by the value stored (fabudb.h); a value
// outside a table means its entry 0.
namespace FabuArten {

QStringList fahrten();
QStringList fahrzeuge();
QStringList anschaffung();
QStringList kosten();
QStringList orte();
// The text of a stored kind.
QString text(const QStringList& arten, int wert);

} // namespace FabuArten
