#pragma once

#include "interview/bundesland.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Town and federal state of German postcodes, from the table
// ":/postcodes/postleitzahlen.tsv" (resources/postcodes/, source and licence
// in its README). A postcode is five digits.

// Looks the postcode up: town receives the first town of the postcode (the one
// given in town is kept when it is among them), country "D", state the
// postcode's state; towns (may be null) all towns of the postcode; the map and
// the whisper list (may be null) are not filled. False (state KEINBUNDESLAND,
// the rest unchanged) for an unknown postcode.
bool GetOrtUndLandFromPostleitzahl(const QString& postcode, QString& town, QString& country, bundeslandTYPE& state,
                                   QStringList* towns, QMap<QString, QString>* map, QStringList* whisper);
// The state of a postcode together with its town: KEINBUNDESLAND when the
// postcode is unknown or the town (compared without regard to case) is not one
// of its towns. The widget arguments are not read.
bundeslandTYPE fillOrtWithPlz(const QString& postcode, void* postcodeEdit, const QString& town, void* townEdit);
