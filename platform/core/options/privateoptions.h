#pragma once

#include "core/data/datentyp.h"

#include <QString>

// The options of the section "Private", where the program keeps its own
// state across its parts: read and written by key.
DatenTyp privateOption(const QString& key);
void setPrivateOption(const QString& key, const DatenTyp& value);

// The mark "KeinFallAngelegt" has three states: not set (the program has not
// started a case or the start page yet), not 0 (no case made yet: the start
// page shows) and 0 (a case is open).
bool noCaseYet();
bool caseIsOpen();
