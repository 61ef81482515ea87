#include "services/tacho/core/tachopage.h"

#include "core/data/eurotype.h"

namespace KVO {

namespace TachoPage {

namespace {

const QString kIndent3 = QStringLiteral("   ");
const QString kIndent6 = QStringLiteral("      ");
const QString kIndent10 = QStringLiteral("          ");

// A CDATA section that holds any text: "]]>" is split across two sections.
QString cdata(const QString& text)
{
    return QStringLiteral("<![CDATA[") + QString(text).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"))
        + QStringLiteral("]]>");
}

QString attribute(const char* name, const QString& value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value.toHtmlEscaped() + QLatin1Char('"');
}

QString attribute(const char* name, int value)
{
    return attribute(name, QString::number(value));
}

// Amount texts: thousands grouped, euro sign (EuroType text flags 4 and 8).
constexpr int kAmountFormat = EuroType::Grouped | EuroType::CurrencySign;

} // namespace

QString begin(const QString& title, int verticalSpacing)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<page spacer=\"false\">\n");
    xml += kIndent3 + QStringLiteral("<title>") + cdata(title) + QStringLiteral("</title>\n");
    xml += kIndent3 + QStringLiteral("<layout>\n");
    xml += kIndent6 + QStringLiteral("<spacing type=\"horizontal\" size=\"20\"/>\n");
    xml += kIndent6 + QStringLiteral("<spacing type=\"vertical\" size=\"%1\"/>\n").arg(verticalSpacing);
    xml += kIndent6 + QStringLiteral("<margin type=\"top\" size=\"10\"/>\n");
    xml += kIndent6 + QStringLiteral("<margin type=\"left\" size=\"0\"/>\n");
    xml += kIndent6 + QStringLiteral("<margin type=\"bottom\" size=\"10\"/>\n");
    xml += kIndent6 + QStringLiteral("<margin type=\"right\" size=\"0\"/>\n");
    xml += kIndent6 + QStringLiteral("<colstretch column=\"0\" stretch=\"1\"/>\n");
    xml += kIndent3 + QStringLiteral("</layout>\n");
    xml += kIndent3 + QStringLiteral("<elements>\n");
    return xml;
}

QString end()
{
    return kIndent3 + QStringLiteral("</elements>\n</page>\n");
}

QString label(const QString& name, int row, int column, const QString& text, Align align, int columnSpan)
{
    QString xml = kIndent6 + QStringLiteral("<label") + attribute("name", name);
    if (align != Align::None)
        xml += attribute("align", align == Align::Right ? QStringLiteral("right") : QStringLiteral("left"));
    xml += attribute("row", row) + attribute("column", column);
    if (columnSpan > 0)
        xml += attribute("columnspan", columnSpan);
    xml += QStringLiteral(">\n") + kIndent10 + QStringLiteral("<text>") + cdata(text) + QStringLiteral("</text>\n");
    return xml + kIndent6 + QStringLiteral("</label>\n");
}

QString hairline(int row, int columnSpan)
{
    return kIndent6 + QStringLiteral("<hairline") + attribute("name", QStringLiteral("hairline%1").arg(row)) + attribute("row", row)
        + attribute("orientation", QStringLiteral("horizontal")) + attribute("weight", 1)
        + attribute("color", QStringLiteral("$COLOR(COLOR_TACHO_HAIRLINE)")) + attribute("column", 0)
        + attribute("columnspan", columnSpan) + QStringLiteral("/>\n");
}

QString separator(const QString& name, int row, const QString& size, int columnSpan)
{
    return kIndent6 + QStringLiteral("<separator") + attribute("name", name) + attribute("row", row)
        + attribute("type", QStringLiteral("space")) + attribute("orientation", QStringLiteral("horizontal"))
        + attribute("size", size) + attribute("column", 0) + attribute("columnspan", columnSpan) + QStringLiteral("/>\n");
}

QString hairlineSeparator(int row, int columnSpan)
{
    return separator(QStringLiteral("sep_hairline%1").arg(row), row, QStringLiteral("$TR(OverviewPage_Seperator_Height)"), columnSpan);
}

QString semibold(const QString& text)
{
    return QStringLiteral("$SEMIBOLD_ON()") + text + QStringLiteral("$SEMIBOLD_OFF()");
}

QString nowrap(const QString& text)
{
    return QStringLiteral("<span style=\"whitespace-nowrap\">") + text + QStringLiteral("</span>");
}

QString important(const QString& text)
{
    return QStringLiteral("<font color=$COLOR(COLOR_IMPORTANT_TEXT)>") + text + QStringLiteral("</font>");
}

QString amount(const EuroType& value, int decimals)
{
    return value.getText(decimals, kAmountFormat);
}

QString amount(double value, int decimals)
{
    return amount(EuroType(value), decimals);
}

QString literal(const QString& caseText)
{
    return caseText.toHtmlEscaped().replace(QLatin1Char('$'), QLatin1String("&#36;"));
}

QString risingIcon()
{
    return QStringLiteral("$IMAGE(ICON_HOCH2%5Bn_s16%5D,16,16)");
}

QString fallingIcon()
{
    return QStringLiteral("$IMAGE(ICON_RUNTER2%5Bn_s16%5D,16,16)");
}

} // namespace TachoPage

} // namespace KVO
