#pragma once

#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

// The form adjustment: how far the printout of the form pages moves on one
// printer, to the right (x) and down (y), in millimetres, so that the pages
// meet the paper where a printer draws off its mark. From -20 to +20 mm in
// steps of 0.5 mm. Kept in the option file, section "Formularjustierung",
// one key per printer (its name percent-encoded, as printer names may hold
// any character), the value "x;y" in millimetres with a decimal point
// ("1.5;-2"). A printer without a key prints unshifted.
namespace FormAdjustment {

struct Offset
{
    double x = 0;
    double y = 0;
    bool operator==(const Offset& other) const { return x == other.x && y == other.y; }
};

constexpr double kLimitMm = 20.0;
constexpr double kStepMm = 0.5;

// A value as the user types it ("2", "-1,5", "0.5", "+3"): the millimetres
// when it is a number within the limits on a step; none otherwise.
std::optional<double> parseMillimetres(const QString& text);
// The stored offset of the printer (none stored, or unreadable: 0, 0).
Offset offset(const QString& printer);
// Stores the offset of the printer; false (nothing stored) when a value is
// outside the limits or off a step.
bool store(const QString& printer, const Offset& offset);
// The offset in points (1/72 inch), the unit of the form pages' drawing.
QPointF inPoints(const Offset& offset);

// Draws the test page on a whole A4 page in points: a 10 mm grid with
// labelled lines every 50 mm and a note of the offset, shifted by it.
void paintTestPage(QPainter& painter, const Offset& offset);

} // namespace FormAdjustment
