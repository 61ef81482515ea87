#include "services/tacho/core/tachoreturndata.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/data/tabliste.h"
#include "core/params/testmode.h"
#include "core/script/vnexecute.h"
#include "services/tacho/core/tachopage.h"

namespace KVO {

namespace {

constexpr quint32 kShowEverything = 0x800;
constexpr int kColumns = 3;

using namespace TachoPage;

bool isTextType(char typ)
{
    // The type code 85 of a text value: our text letters.
    return typ == DatenTyp::Text || typ == DatenTyp::LongText;
}

// What a value name gives: a text, a number, or nothing.
struct CellValue
{
    enum Kind { Nothing, Text, Number } kind = Nothing;
    QString text;
    double number = 0;
};

CellValue valueOf(const DatenTyp& value)
{
    CellValue cell;
    if (isTextType(value.getTyp())) {
        cell.kind = CellValue::Text;
        cell.text = value.toQString(0, QString());
    } else {
        cell.kind = CellValue::Number;
        cell.number = value.toDouble();
    }
    return cell;
}

CellValue tableCell(const TabListeSum& table, int row, int column)
{
    if (column < 0)
        return CellValue();
    if (row == -1)
        return valueOf(table.getSumZeile().data(column));
    if (row < 0 || row >= table.getNumRows())
        return CellValue();
    return valueOf(table.zeile(row).data(column));
}

} // namespace

TachoReturnData::TachoReturnData(const char* definition, const char* source)
    : TachoData(definition, {}, {TachoElement::ResultRow}), m_source(source)
{
}

QString TachoReturnData::toXML()
{
    rereadWhenAsked();
    const quint32 testFlags = vn_getTestFlags();
    DatenBase* data = record(GetSteuerPtr(ProjektIndex::activeIndex()));
    if (!data) {
        return begin(QStringLiteral("Zuduzuruzar"))
            + label(QStringLiteral("label_fehler"), 0, 0, semibold(QStringLiteral("Sie haben noch keine Daten erfasst.")))
            + end();
    }
    QString xml = begin(QStringLiteral("Zuduzuruzar"));
    int row = 0;
    bool hidden = false;
    for (const TachoElement& element : elements) {
        switch (element.kind) {
        case TachoElement::BlockStart: {
            const QString condition = element.text(TachoElement::Condition);
            hidden = !(condition.isEmpty() || vn_execute(condition, nullptr) != 0) && !(testFlags & kShowEverything);
            break;
        }
        case TachoElement::BlockEnd:
            if (!hidden && element.flag(TachoElement::DrawHairline)) {
                xml += hairline(row, kColumns);
                ++row;
                xml += hairlineSeparator(row, kColumns);
                ++row;
            }
            hidden = false;
            break;
        case TachoElement::Headline:
            if (!hidden) {
                xml += label(QStringLiteral("label_headline%1_text").arg(row), row, 0, semibold(element.text(TachoElement::Caption)),
                             Align::None, kColumns);
                ++row;
            }
            break;
        case TachoElement::SumLine:
        case TachoElement::Line:
        case TachoElement::AccountBlock:
            if (!hidden) {
                const QString written = valueRow(element, *data, row);
                if (!written.isEmpty()) {
                    xml += written;
                    ++row;
                }
            }
            break;
        case TachoElement::ResultRow: {
            // The result's hairline has no separator.
            xml += hairline(row, kColumns);
            ++row;
            QString amountText;
            const bool due = resultDue(*data, &amountText);
            xml += label(QStringLiteral("label_erg_text"), row, 0,
                         semibold(due ? QStringLiteral("Nachzahlung") : QStringLiteral("Erstattung")), Align::None, 2);
            xml += label(QStringLiteral("label_erg_aktuell"), row, 2, nowrap(semibold(amountText)), Align::Right);
            ++row;
            break;
        }
        default: break;
        }
    }
    return xml + end();
}

QString TachoReturnData::valueRow(const TachoElement& element, DatenBase& record, int row) const
{
    const bool showEverything = vn_getTestFlags() & kShowEverything;
    bool shown = element.flag(TachoElement::ForceShow) || showEverything;
    const int decimals = element.flag(TachoElement::TwoDecimals) ? 2 : 0;
    const bool sum = element.kind == TachoElement::SumLine;
    const QString prefix = sum ? QStringLiteral("$SEMIBOLD_ON()") : QString();
    const QString suffix = sum ? QStringLiteral("$SEMIBOLD_OFF()") : QString();
    QString name = element.text(TachoElement::ValueName);
    int tableRow = 0;
    int tableColumn = 0;
    if (element.flag(TachoElement::TableValue)) {
        const QStringList parts = name.split(QLatin1Char(','));
        if (parts.size() == 3) {
            name = parts.at(0);
            tableRow = parts.at(1).toInt();
            tableColumn = parts.at(2).toInt();
        } else {
            kvo_logAssert(m_source, __LINE__, QStringLiteral("Ungültige Anzahl an Parametern!"));
        }
    }
    CellValue value;
    if (Variable* variable = name.isEmpty() ? nullptr : record.getVar(name, QString(), false)) {
        const DatenTyp stored = variable->getDatenTyp();
        value = stored.getTyp() == DatenTyp::Table ? tableCell(stored.toTable(), tableRow, tableColumn) : valueOf(stored);
    }
    QString valueText;
    if (value.kind == CellValue::Text) {
        valueText = literal(value.text);
        shown = shown || !value.text.isEmpty();
    } else if (value.kind == CellValue::Number) {
        double number = value.number;
        shown = shown || number != 0;
        if (element.flag(TachoElement::ShowNegative))
            number = -number;
        valueText = element.flag(TachoElement::PercentValue) ? QStringLiteral("%1 %").arg(number, 0, 'g', -1)
                                                              : amount(number, decimals);
    }
    if (!shown)
        return QString();
    return label(QStringLiteral("label_sumline%1_text").arg(row), row, 0, prefix + element.text(TachoElement::Caption) + suffix,
                 Align::None, 2)
        + label(QStringLiteral("label_aktuellval%1_text").arg(row), row, 2, nowrap(prefix + valueText + suffix), Align::Right);
}

} // namespace KVO
