#pragma once

// Whose data a record or path belongs to: the taxpayer ([M] in a data path),
// the spouse ([F]) or both ([B]); the numbers are the owner codes the
// program passes around.
enum BesitzerType : int {
    BesitzerKeiner = 0,
    BesitzerMann = 1,
    BesitzerFrau = 2,
    BesitzerBeide = 3
};

class QString;

namespace Besitzer {
// "Beide", "Frau" or "Mann" (as written); anything else is no owner.
BesitzerType fromString(const QString& text);
} // namespace Besitzer
