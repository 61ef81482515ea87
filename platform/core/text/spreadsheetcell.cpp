#include "core/text/spreadsheetcell.h"

#include "core/text/bufferedtextwriter.h"

namespace {

bool startsFormula(const QString& text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && kFormulaStarts.contains(text.at(0));
}

} // namespace

QString csvTextCell(const QString& text)
{
    return csvQuoted(startsFormula(text) ? QLatin1Char('\'') + text : text);
}
