#pragma once

#include <QString>

// The main-filter key of a topic ("EA", "MAINFILTER_EA" or the decimal mask
// itself) as its mask of main-filter bits; 0 for a key that names none.
// "SO" and "MAINFILTER_SO" stand for the other kinds of income together.
unsigned mainFilterKeyMask(const QString& key);
