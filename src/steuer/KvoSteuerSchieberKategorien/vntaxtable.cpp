#include "steuer/KvoSteuerSchieberKategorien/vntaxtable.h"

#include "core/data/eurotype.h"
#include "core/text/stringhelper.h"
#include "gui/style/vnstyle.h"
#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"
#include "widgets/util/linebreak.h"

#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

namespace {

const QString lineMeasure = QStringLiteral("Steuerersparnis");
const QString before = QStringLiteral("Bisher in Ihrer Steuererklärung");
const QString after = QStringLiteral("Durch die Änderung");

QFont captionFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(false);
    return font;
}

} // namespace

vnTaxTable::vnTaxTable(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vnTaxTable"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

vnTaxTable::~vnTaxTable() = default;

QString vnTaxTable::formatEuroAmount(double amount)
{
    return StringHelper::getNumWithFlags(amount, StringHelper::DisplayForm) + QLatin1Char(' ') + EuroStatic::GetSymbol();
}

void vnTaxTable::setCategory(KVO::SteuerSchieberKategorie* category, KVO::SteuerSchieberKategorie* result)
{
    m_category = category;
    m_result = result;
    updateGeometry();
    update();
}

int vnTaxTable::lineHeight() const
{
    return QFontMetrics(captionFont(this)).boundingRect(lineMeasure).height() + 3;
}

QSize vnTaxTable::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    int width = 0;
    if (const QWidget* parent = parentWidget()) {
        const QMargins margins = parent->layout() ? parent->layout()->contentsMargins() : QMargins();
        width = parent->width() - margins.left() - margins.right();
    }
    hint.setHeight(heightForWidth(width));
    return hint;
}

int vnTaxTable::heightForWidth(int width) const
{
    const QFontMetrics amounts(vn_getFont(9));
    const QFontMetrics captions(captionFont(this));
    const QString a1 = formatEuroAmount(m_category ? m_category->baseValue : 0);
    const QString a2 = formatEuroAmount(m_category ? m_category->newValue : 0);
    const int lines1 = vn_lineBreakText(before, captions, width - amounts.horizontalAdvance(a1) - 3).size();
    const int lines2 = vn_lineBreakText(after, captions, width - amounts.horizontalAdvance(a2) - 3).size();
    return (lines1 + lines2 + 2) * lineHeight() + 5;
}

void vnTaxTable::paintEvent(QPaintEvent* event)
{
    if (!m_category || !m_result || event->rect().isNull())
        return;
    QPainter painter(this);
    const int w = painter.window().width();
    const int line = lineHeight();
    const QFont amountFont = vn_getFont(9);
    const QFontMetrics amounts(amountFont);
    const QFontMetrics captions(captionFont(this));
    const QColor text = vn_getColor(QStringLiteral("COLOR_TEXT"));
    painter.setPen(text);
    int y = line;

    // A row: the amount right-aligned on the first line, the caption broken
    // into lines to its left.
    const auto row = [&](const QString& caption, double amount) {
        const QString shown = formatEuroAmount(amount);
        painter.setFont(amountFont);
        painter.drawText(w - amounts.horizontalAdvance(shown), y - 5, shown);
        painter.setFont(captionFont(this));
        for (const QString& part : vn_lineBreakText(caption, captions, w - amounts.horizontalAdvance(shown) - 3)) {
            painter.drawText(0, y - 5, part);
            y += line;
        }
    };
    row(before, m_category->baseValue);
    row(after, m_category->newValue);

    const ResultRow last = resultRow(m_result->delta);
    painter.setFont(amountFont);
    painter.drawText(0, y, last.caption);
    painter.setPen(last.color);
    painter.drawText(w - amounts.horizontalAdvance(last.amount), y, last.amount);
}

vnTaxTable::ResultRow vnTaxTable::resultRow(double change)
{
    if (change < 0)
        return {QStringLiteral("Zusätzliche Steuer"), formatEuroAmount(-change), QColor(QStringLiteral("#940000"))};
    return {QStringLiteral("Steuerersparnis"), formatEuroAmount(change), QColor(QStringLiteral("#417800"))};
}
