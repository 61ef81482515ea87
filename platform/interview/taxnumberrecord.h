#pragma once

#include <QString>

class DatenBase;

// The case's record of tax numbers and tax offices "Ad_[M]\Ad0031_": the
// sub-value "Beide" holds the joint or the taxpayer's own data, "Mann" the
// taxpayer's where the spouses file apart, "Frau" the spouse's.
namespace Ad0031_ {

// The taxpayer's sub-value: "Mann" once it holds a tax number, else "Beide".
QString taxpayerSide(const DatenBase& record);

// Writes the tax office of the four office digits (else the state's office)
// into the owner's side: owner 1 the taxpayer, 2 the spouse. False, the
// record untouched, when no office is known.
bool getFADaten(DatenBase* record, const QString& finanzamtsnummer, int bundesland, int besitzer);

} // namespace Ad0031_
