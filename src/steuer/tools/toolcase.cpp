/*
 * Reads the case of a slot, computes it in one go and looks up single values in its records, where
 * the three readers share recordOf and give 0, an empty text or an invalid date if it finds no
 * record.
 */
#include "steuer/tools/toolcase.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/text/stringhelper.h"
#include "taxcalc/assessment/assessment.h"

ToolCase ToolCase::of(ProjektIndex slot)
{
    ToolCase tool{slot, CaseInputReader::read(slot), {}};
    tool.result = TaxCalc::computeCase(tool.read.input);
    return tool;
}

namespace {

// The path is taken by value, so the replacement leaves the caller's text alone; a path without
// "[M]" leads both persons to the same record.
const DatenBase* recordOf(ProjektIndex slot, QString path, int person)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (person == 1)
        path.replace(QLatin1String("[M]"), QLatin1String("[F]"));
    return steuer ? steuer->GetDB(path) : nullptr;
}

} // namespace

double ToolCase::caseValue(const QString& recordPath, const QString& name, int person) const
{
    const DatenBase* record = recordOf(slot, recordPath, person);
    return record ? record->getValue(name).toDouble() : 0;
}

QString ToolCase::caseText(const QString& recordPath, const QString& name, int person) const
{
    const DatenBase* record = recordOf(slot, recordPath, person);
    return record ? record->getValue(name).toQString() : QString();
}

QDate ToolCase::caseDate(const QString& recordPath, const QString& name, int person) const
{
    const DatenBase* record = recordOf(slot, recordPath, person);
    return record ? record->getValue(name).toDate() : QDate();
}

// 123456 cents become 1234.56 and are shown as "1.234,56 €".
QString toolAmountText(TaxCalc::Cents amount)
{
    return StringHelper::getNumWithFlags(double(amount) / 100.0, StringHelper::GermanForm | 2) + QStringLiteral(" €");
}
