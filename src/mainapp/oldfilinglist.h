#pragma once

#include <QString>

class DatenBase;
class vnOptionsDict;

// The list of earlier filings ("AbgabeAbgabeliste": entries separated by
// "#", fields by ",") of cases created by the versions "22." and "5.":
// entries with fewer than 11 fields go, and so do those whose field 7 is 22
// (*dropped22 then tells so). The kept entries stay in their order, the
// newest last.
QString vn_cleanedFilingList(const QString& list, bool* dropped22);

// Cleans the case properties' filing list when "FallErstelltMitVersion"
// starts with "22." or "5." (case-sensitive). When an entry with 22 went,
// the filing, receipt-retrieval and assessment-notice properties ("Abgabe…",
// "Belegabruf…", "…bescheid…"; the list itself stays) and the version are
// cleared and the case (steuer, may be null) is marked changed. True when
// that happened.
bool vn_cleanOldFilingList(vnOptionsDict& properties, DatenBase* steuer);
