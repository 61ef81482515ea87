#include "gui/print/formadjustment.h"

#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/print/formdocumentpainter.h"

#include <QLocale>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace FormAdjustment {

namespace {

const QString kSection = QStringLiteral("Formularjustierung");
constexpr double kPointsPerMm = 72.0 / 25.4;

QString keyOf(const QString& printer)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(printer));
}

bool isValid(double mm)
{
    return std::isfinite(mm) && std::abs(mm) <= kLimitMm && std::fmod(std::abs(mm), kStepMm) == 0.0;
}

} // namespace

std::optional<double> parseMillimetres(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.endsWith(QStringLiteral("mm")))
        plain = plain.chopped(2).trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mm = QLocale::c().toDouble(plain, &ok);
    if (!ok || !isValid(mm))
        return std::nullopt;
    return mm == 0.0 ? 0.0 : mm;
}

Offset offset(const QString& printer)
{
    const QStringList parts = vnOptionsGlobal::getOptionData(keyOf(printer), kSection).toQString().split(QLatin1Char(';'));
    if (parts.size() != 2)
        return {};
    const std::optional<double> x = parseMillimetres(parts.at(0));
    const std::optional<double> y = parseMillimetres(parts.at(1));
    if (!x || !y)
        return {};
    return {*x, *y};
}

bool store(const QString& printer, const Offset& offset)
{
    if (!isValid(offset.x) || !isValid(offset.y))
        return false;
    vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("%1;%2").arg(QString::number(offset.x), QString::number(offset.y))),
                                      keyOf(printer), kSection);
    return true;
}

QPointF inPoints(const Offset& offset)
{
    return {offset.x * kPointsPerMm, offset.y * kPointsPerMm};
}

void paintTestPage(QPainter& painter, const Offset& offset)
{
    const QSizeF page = FormDocumentPainter::pageSize();
    painter.save();
    painter.translate(inPoints(offset));
    // Sizes in the painter's unit, the point, as the form pages set them: a
    // point size would be taken at the device's resolution and scaled again.
    QFont font = painter.font();
    font.setPixelSize(7);
    painter.setFont(font);
    for (int mm = 0; mm * kPointsPerMm <= page.width(); mm += 10) {
        const double x = mm * kPointsPerMm;
        painter.setPen(QPen(Qt::black, mm % 50 == 0 ? 0.8 : 0.2));
        painter.drawLine(QPointF(x, 0), QPointF(x, page.height()));
        if (mm % 50 == 0 && mm > 0)
            painter.drawText(QPointF(x + 2, 12), QString::number(mm));
    }
    for (int mm = 0; mm * kPointsPerMm <= page.height(); mm += 10) {
        const double y = mm * kPointsPerMm;
        painter.setPen(QPen(Qt::black, mm % 50 == 0 ? 0.8 : 0.2));
        painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
        if (mm % 50 == 0 && mm > 0)
            painter.drawText(QPointF(2, y - 2), QString::number(mm));
    }
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(QPointF(20 * kPointsPerMm + 4, 30 * kPointsPerMm - 4),
                     QStringLiteral("Testseite Formularjustierung: %1 mm nach rechts, %2 mm nach unten")
                         .arg(QLocale(QLocale::German).toString(offset.x), QLocale(QLocale::German).toString(offset.y)));
    painter.restore();
}

} // namespace FormAdjustment
