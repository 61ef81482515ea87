#pragma once

#include <QString>

// A street address as one text and as its parts: street, house number, a
// suffix to the number ("a", "- 14") and an address addition after the
// first comma ("Lindenstraße 12a, Hinterhaus").

// Splits the text into its parts; parts it does not hold come back empty.
// The house number is the last group of digits after the street that
// starts a word; a text without one is all street.
void vn_splitFullStreet(const QString& full, QString* street, QString* number, QString* suffix, QString* addition);
// Splits a house number with its suffix ("12a", "12 - 14").
void vn_splitFullStreetNo(const QString& numberAndSuffix, QString* number, QString* suffix);
// The number and its suffix as one text: a letter joins directly ("12a"),
// anything else after a blank ("12 - 14").
QString vn_mergeFullStreetNo(const QString& number, const QString& suffix);
// The parts as one text; empty parts leave no blank or comma behind.
QString vn_mergeFullStreet(const QString& street, const QString& number, const QString& suffix,
                           const QString& addition);
