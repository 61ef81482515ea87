#include "core/text/datehelper.h"

#include "core/global/globalinst.h"

QString DateHelper::getString(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return QString();
    return date.toString(format.isEmpty() ? defaultFormat() : format);
}

QDate DateHelper::fromString(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
}

namespace {
int& storedDefaultYear()
{
    static int year = GlobalInst::defaultTaxYear;
    return year;
}
} // namespace

QDate DateHelper::incDate(const QDate& date, int days, int months, int years)
{
    return date.addDays(days).addMonths(months).addYears(years);
}

void DateHelper::setDefaultYear(int year)
{
    storedDefaultYear() = year;
}

int DateHelper::defaultYear()
{
    return storedDefaultYear();
}
