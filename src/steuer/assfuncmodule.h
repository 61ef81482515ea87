#pragma once

#include <QString>

// The answers of the add-on libraries to the queries of scripts and report
// texts; the flag says that a report text asks. Both start with the empty
// text and the type 0.

// The accounts library (KontoGlobal::kontParser of the active case, queries
// in accounts/konten/kontparser.h) in the profit determination (mode
// 0x200); in any other mode "0", type 1.
QString callKontParser(const QString& query, bool flag, int& type);
// The vehicle logbook (FabuGlobal::fabuParser of the active case); without
// its module "ANZAHL" and "FAHRER" give "0" with type 1, anything else the
// empty text with type 0.
QString callFabuParser(const QString& query, bool flag, int& type);
