#include "core/text/datehelper.h"

#include "core/global/globalinst.h"

#include <QHash>

QString DateHelper::getString(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return QString();
    return date.toString(format.isEmpty() ? defaultFormat() : format);
}

namespace {

// The fields of a numeric form by their letter; false when the text does not
// follow the form.
bool readNumericForm(QStringView text, QLatin1String form, QHash<QChar, int>& fields)
{
    int at = 0;
    for (int f = 0; f < form.size();) {
        const QChar letter = form.at(f);
        int width = 1;
        while (f + width < form.size() && form.at(f + width) == letter)
            ++width;
        f += width;
        if (!QLatin1String("yMdHms").contains(letter)) {
            for (int i = 0; i < width; ++i, ++at) {
                if (at >= text.size() || text.at(at) != letter)
                    return false;
            }
            continue;
        }
        int value = 0;
        for (int digit = 0; digit < width; ++digit, ++at) {
            if (at >= text.size() || text.at(at) < QLatin1Char('0') || text.at(at) > QLatin1Char('9'))
                return false;
            value = value * 10 + text.at(at).unicode() - '0';
        }
        fields.insert(letter, value);
    }
    return at == text.size();
}

} // namespace

QDate DateHelper::dateFromNumericForm(QStringView text, QLatin1String form)
{
    QHash<QChar, int> fields;
    if (!readNumericForm(text, form, fields))
        return QDate();
    return QDate(fields.value(QLatin1Char('y'), 1900), fields.value(QLatin1Char('M'), 1), fields.value(QLatin1Char('d'), 1));
}

QTime DateHelper::timeFromNumericForm(QStringView text, QLatin1String form)
{
    QHash<QChar, int> fields;
    if (!readNumericForm(text, form, fields))
        return QTime();
    return QTime(fields.value(QLatin1Char('H')), fields.value(QLatin1Char('m')), fields.value(QLatin1Char('s')));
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
