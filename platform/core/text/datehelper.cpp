#include "core/text/datehelper.h"

#include "core/global/globalinst.h"

#include <array>

QString DateHelper::getString(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return QString();
    return date.toString(format.isEmpty() ? defaultFormat() : format);
}

namespace {

const QLatin1String kFieldLetters("yMdHms");

// The fields a text gave, by their letter's place in kFieldLetters; -1 for
// a field the form does not hold. (A load reads two for each booking: no
// allocation.)
class NumericFields
{
public:
    NumericFields() { m_values.fill(-1); }
    void set(QChar letter, int value) { m_values[size_t(kFieldLetters.indexOf(letter))] = value; }
    int value(char letter, int absent) const
    {
        const int read = m_values[size_t(kFieldLetters.indexOf(QLatin1Char(letter)))];
        return read < 0 ? absent : read;
    }

private:
    std::array<int, 6> m_values;
};

// How often the letter at f repeats from there on ("yyyy" at 0: 4).
template <typename Form>
int runLength(Form form, int f)
{
    int width = 1;
    while (f + width < form.size() && form.at(f + width) == form.at(f))
        ++width;
    return width;
}

// Whether the form holds only numeric fields ("yyyy"; "d", "dd", "M", "MM",
// "H", "HH", "m", "mm", "s", "ss") and separators that are no letters.
bool isNumericForm(QStringView form)
{
    for (int f = 0; f < form.size();) {
        const QChar letter = form.at(f);
        const int width = runLength(form, f);
        f += width;
        if (kFieldLetters.contains(letter)) {
            if (letter == QLatin1Char('y') ? width != 4 : width > 2)
                return false;
        } else if (letter.isLetter() || letter == QLatin1Char('\'')) {
            return false;
        }
    }
    return true;
}

// The fields of a numeric form by their letter; false when the text does not
// follow the form. A doubled letter takes exactly two digits, a single one
// one or two, "yyyy" four, as Qt's parser reads them.
template <typename Form>
bool readNumericForm(QStringView text, Form form, NumericFields& fields)
{
    int at = 0;
    for (int f = 0; f < form.size();) {
        const QChar letter = form.at(f);
        const int width = runLength(form, f);
        f += width;
        if (!kFieldLetters.contains(letter)) {
            for (int i = 0; i < width; ++i, ++at) {
                if (at >= text.size() || text.at(at) != letter)
                    return false;
            }
            continue;
        }
        const auto isDigit = [&text](int i) {
            return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
        };
        const int digits = width == 1 && isDigit(at) && isDigit(at + 1) ? 2 : width;
        int value = 0;
        for (int digit = 0; digit < digits; ++digit, ++at) {
            if (!isDigit(at))
                return false;
            value = value * 10 + text.at(at).unicode() - '0';
        }
        fields.set(letter, value);
    }
    return at == text.size();
}

template <typename Form>
QDate dateFrom(QStringView text, Form form)
{
    NumericFields fields;
    if (!readNumericForm(text, form, fields))
        return QDate();
    return QDate(fields.value('y', 1900), fields.value('M', 1), fields.value('d', 1));
}

template <typename Form>
QTime timeFrom(QStringView text, Form form)
{
    NumericFields fields;
    if (!readNumericForm(text, form, fields))
        return QTime();
    return QTime(fields.value('H', 0), fields.value('m', 0), fields.value('s', 0));
}

} // namespace

QDate DateHelper::dateFromNumericForm(QStringView text, QLatin1String form)
{
    return dateFrom(text, form);
}

QTime DateHelper::timeFromNumericForm(QStringView text, QLatin1String form)
{
    return timeFrom(text, form);
}

QDate DateHelper::dateFromForm(const QString& text, const QString& form)
{
    return isNumericForm(form) ? dateFrom(text, QStringView(form)) : QDate::fromString(text, form);
}

QTime DateHelper::timeFromForm(const QString& text, const QString& form)
{
    return isNumericForm(form) ? timeFrom(text, QStringView(form)) : QTime::fromString(text, form);
}

QDate DateHelper::fromString(const QString& text)
{
    return dateFromForm(text.trimmed(), QStringLiteral("d.M.yyyy"));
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
