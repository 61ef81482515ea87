#pragma once

#include <QString>

// The accounts library's answer to a query of the script function getKont
// and the macro $GETKONT (accounts/konten/kontparser.h): in the profit
// determination (mode 0x200) the active case's bookkeeping answers and sets
// the type; in any other mode the answer is "0", a number.
QString callKontParser(const QString& query, bool macro, int& type);
