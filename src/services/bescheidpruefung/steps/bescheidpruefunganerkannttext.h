#pragma once

#include <QString>

class EuroType;

namespace KVO {

// The "Alles anerkannt!" text of a notice that agrees with the program: the
// comparing sentence, then the refund (green) or back payment (red) with the
// office's amount; outside the business edition a sentence before it. The
// amount goes in after the macros, as it stands.
QString bescheidAnerkanntText(const QString& vergleich, bool refund, const EuroType& amount);

} // namespace KVO
