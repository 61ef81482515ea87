#pragma once

#include <QString>

class DatenTyp;

// The options of the section "Private", where the program keeps its own
// state across its parts: read and written by key.
DatenTyp privateOption(const QString& key);
void setPrivateOption(const QString& key, const DatenTyp& value);

// Private options that speak of the open case (a form the user opened from
// one of its pages, to come back to): every change of the active case
// empties them, so that the next case never acts on the last one's.
void registerCaseBoundPrivateOption(const QString& key);
void clearCaseBoundPrivateOptions();

// The mark "KeinFallAngelegt" has three states: not set (the program has not
// started a case or the start page yet), not 0 (no case made yet: the start
// page shows) and 0 (a case is open).
bool noCaseYet();
bool caseIsOpen();
