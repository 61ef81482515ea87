#pragma once

#include "kvoservices/message/messagetext.h"

// The boxes the bookkeeping shows by itself, through the user-interaction
// seam, on the dialog parent of the moment. Values from the case or from
// files go into the text as MessageText values (shown as written).
namespace KontoMeldung {

void hinweis(const KvoServices::MessageText& text);
void fehler(const KvoServices::MessageText& text);
// "Nicht gebucht:" with the bookings refused, one a line, as many as a box
// holds; the others go to the log under the topic.
KvoServices::MessageText nichtGebucht(const QStringList& refused, const QString& topic);
// Yes (true) or No.
bool frage(const QString& title, const KvoServices::MessageText& text);

} // namespace KontoMeldung
