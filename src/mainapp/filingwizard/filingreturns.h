#pragma once

#include "core/model/besitzertype.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"

#include <QList>

class QWidget;

// The returns of the active case as the filing makes them, for the print
// dialog's filing and the filing wizards alike.
namespace FilingReturns {

// The owners whose returns a filing for the owner files: both persons'
// separate returns when they file separately, else the owner's one.
QList<int> ownersOf(BesitzerType owner);
// What keeps the owner's returns from the tax office, each reason a plain
// text (the office's folder and why it cannot be used are values): this
// installation, the office, a case without forms to file, entries the
// input check marks as blocking. None when they can be filed.
QStringList obstacles(BesitzerType owner);
// The owner's return with every form holding values; signed returns carry
// the owner's data as the certificate needs them.
kvoElsterJahressteuerData returnOf(int owner, bool withCertificate);
// Puts the return on the ELSTER batch: the row's id; empty after an error
// box.
QString storeOnBatch(QWidget* parent, const kvoElsterJahressteuerData& data);

} // namespace FilingReturns
