/*
 * Turns what a user typed into a typed value or a German hint, and stored values back into text.
 * check() drives the entry side: it parses by the field's type, applies the range, then the
 * offered choices, then the named format check, and stops at the first refusal. The format
 * validators can also be called alone. The one shared state is the table of installed checks,
 * which has to be filled through installCheck() before a "konto" entry can pass.
 */
#include "interview/fieldcheck.h"

#include "core/data/eurotype.h"
#include "core/text/datehelper.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "taxcalc/money/cents.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Drops inner blanks too, unlike trimmed(), so numbers typed in groups or pasted with tabs compare
// as one run of characters.
QString withoutBlanks(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

QHash<QString, FieldCheck::InstalledCheck>& installedChecks()
{
    // Built on the first call, so a check can be installed even during static initialization.
    // Nothing locks the table: installing must not run beside a check on another thread.
    static QHash<QString, FieldCheck::InstalledCheck> checks;
    return checks;
}

QString rangeHint(const FieldDef& field)
{
    if (!field.minimum.isEmpty() && !field.maximum.isEmpty())
        return QStringLiteral("Bitte geben Sie einen Wert von %1 bis %2 ein.").arg(field.minimum, field.maximum);
    if (!field.minimum.isEmpty())
        return QStringLiteral("Bitte geben Sie einen Wert ab %1 ein.").arg(field.minimum);
    return QStringLiteral("Bitte geben Sie einen Wert bis %1 ein.").arg(field.maximum);
}

// The range of a date field, which the catalogue writes as dates
// ("31.12.2017"): a birth date, for example, lies in the tax year or before.
QString dateRangeHint(const FieldDef& field)
{
    if (!field.minimum.isEmpty() && !field.maximum.isEmpty())
        return QStringLiteral("Bitte geben Sie ein Datum vom %1 bis zum %2 ein.").arg(field.minimum, field.maximum);
    if (!field.minimum.isEmpty())
        return QStringLiteral("Das Datum darf nicht vor dem %1 liegen.").arg(field.minimum);
    return QStringLiteral("Das Datum darf nicht nach dem %1 liegen.").arg(field.maximum);
}

} // namespace

QStringList FieldCheck::checkNames()
{
    // Each name needs its branch in check(): a field naming a check without one would pass with no
    // format test.
    return {QStringLiteral("idnr"), QStringLiteral("iban"), QStringLiteral("bic"), QStringLiteral("plz"), QStringLiteral("konto")};
}

qint64 FieldCheck::maxAmountCents()
{
    return TaxCalc::kMaxInputCents;
}

QString FieldCheck::amountLimitHint(bool negative)
{
    const QString limit = EuroType::fromCents(maxAmountCents()).getText(2, EuroType::Grouped | EuroType::CurrencySign);
    return (negative ? QStringLiteral("Bitte geben Sie einen Betrag von -%1 bis %1 ein: mit größeren Beträgen kann die "
                                      "Steuerberechnung nicht rechnen.")
                     : QStringLiteral("Bitte geben Sie einen Betrag bis %1 ein: mit größeren Beträgen kann die "
                                      "Steuerberechnung nicht rechnen."))
        .arg(limit);
}

void FieldCheck::installCheck(const QString& name, const InstalledCheck& check)
{
    installedChecks().insert(name, check);
}

bool FieldCheck::parseGermanNumber(const QString& text, double* value)
{
    // Dots only as thousands separators in groups of three; one comma.
    static const QRegularExpression german(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    const QString t = text.trimmed();
    if (!german.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = QString(t).remove(QChar('.')).replace(QChar(','), QChar('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool FieldCheck::isValidIdNr(const QString& text)
{
    return idNrProblem(text).isEmpty();
}

QString FieldCheck::idNrProblem(const QString& text)
{
    const QString digits = withoutBlanks(text);
    static const QRegularExpression onlyDigits(QStringLiteral("^\\d*$"));
    if (!onlyDigits.match(digits).hasMatch())
        return QStringLiteral("Die Identifikationsnummer besteht nur aus Ziffern.");
    if (digits.size() != 11)
        return QStringLiteral("Die Identifikationsnummer muss 11 Ziffern haben.");
    if (digits.at(0) == QLatin1Char('0'))
        return QStringLiteral("Die Identifikationsnummer beginnt nie mit 0.");
    const QString invalid = QStringLiteral("Diese Identifikationsnummer gibt es nicht (Prüfziffer oder Ziffernfolge "
                                           "stimmt nicht). Bitte vergleichen Sie sie mit Ihrer Lohnsteuerbescheinigung.");
    // The tests above keep each index within the text and each digit value within 0 to 9, so they
    // must come before the counting.
    int counts[10] = {};
    for (int i = 0; i < 10; ++i)
        ++counts[digits.at(i).digitValue()];
    int repeated = 0;
    for (int digit = 0; digit < 10; ++digit) {
        if (counts[digit] > 3)
            return invalid;
        if (counts[digit] > 1)
            ++repeated;
    }
    // Ten places with exactly one repeated digit: a pair leaves nine different digits, a triple
    // eight. A number using all ten digits once gives 0 and is refused.
    if (repeated != 1)
        return invalid;
    for (int i = 0; i + 2 < 10; ++i) {
        if (digits.at(i) == digits.at(i + 1) && digits.at(i) == digits.at(i + 2))
            return invalid;
    }
    // The running product stays within 1 to 10. With a first digit 8: (8 + 10) % 10 = 8, then 16 %
    // 11 = 5; a following 6 gives 11 % 10 = 1, then 2. A sum of 0 counts as 10, since the product
    // would otherwise become 0.
    int product = 10;
    for (int i = 0; i < 10; ++i) {
        int sum = (digits.at(i).digitValue() + product) % 10;
        if (sum == 0)
            sum = 10;
        product = (sum * 2) % 11;
    }
    // A product of 2 gives check digit 9; a product of 1 gives 10, which is written as 0.
    int checkDigit = 11 - product;
    if (checkDigit == 10)
        checkDigit = 0;
    return checkDigit == digits.at(10).digitValue() ? QString() : invalid;
}

QString FieldCheck::dateProblem(const QString& text)
{
    static const QRegularExpression dateForm(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch match = dateForm.match(text.trimmed());
    if (!match.hasMatch())
        return QStringLiteral("Bitte geben Sie ein gültiges Datum im Format TT.MM.JJJJ ein.");
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int year = match.captured(3).toInt();
    if (month < 1 || month > 12)
        return QStringLiteral("Einen %1. Monat gibt es nicht. Bitte geben Sie das Datum im Format TT.MM.JJJJ ein.").arg(month);
    if (year < 1900 || year > 2099)
        return QStringLiteral("Bitte geben Sie ein Datum zwischen 1900 und 2099 ein.");
    // The month must be in range before this, because an invalid QDate reports 0 days. QDate knows
    // the leap years: 29.2.2000 passes, 29.2.1900 is refused with 28 days.
    const int days = QDate(year, month, 1).daysInMonth();
    if (day < 1 || day > days)
        return QStringLiteral("Den %1 gibt es nicht: der %2 %3 hat %4 Tage.")
            .arg(text.trimmed(), QLocale(QLocale::German, QLocale::Germany).monthName(month), QString::number(year),
                 QString::number(days));
    return QString();
}

QString FieldCheck::formatIdNr(const QString& text)
{
    // Only the number of characters counts here, not whether they are digits; a text of another
    // length comes back untouched.
    const QString digits = withoutBlanks(text);
    if (digits.size() != 11)
        return text;
    return QStringLiteral("%1 %2 %3 %4").arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 3));
}

bool FieldCheck::isValidIban(const QString& text)
{
    const QString iban = withoutBlanks(text).toUpper();
    // This allows 15 to 34 characters in all and leaves only A to Z and 0 to 9 for the arithmetic
    // below.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}\\d{2}[A-Z0-9]{11,30}$"));
    if (!form.match(iban).hasMatch() || (iban.startsWith(QLatin1String("DE")) && iban.size() != 22))
        return false;
    const QString rearranged = iban.mid(4) + iban.left(4);
    // The whole number would overflow an integer, so only its remainder is carried. A letter
    // counts as two digits (A = 10, Z = 35) and shifts by 100: D then E gives 13 * 100 + 14 =
    // 1314, and 1314 % 97 = 53.
    int remainder = 0;
    for (const QChar c : rearranged) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        remainder = (value > 9 ? remainder * 100 + value : remainder * 10 + value) % 97;
    }
    return remainder == 1;
}

bool FieldCheck::isValidBic(const QString& text)
{
    static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return bic.match(withoutBlanks(text).toUpper()).hasMatch();
}

bool FieldCheck::isValidPostcode(const QString& text)
{
    static const QRegularExpression postcode(QStringLiteral("^\\d{5}$"));
    return postcode.match(text.trimmed()).hasMatch();
}

// A refused entry may still carry a value, for example one that parsed but is not among the
// choices, so callers must go by ok.
FieldCheck::Result FieldCheck::check(const FieldDef& field, const QString& text)
{
    Result result;
    result.value = DatenTyp::ofType(field.typ);
    const QString trimmed = text.trimmed();
    // A field may be left blank: such an entry skips range, choices and format check. Text types
    // go on, since typed blanks still count towards their length.
    if (trimmed.isEmpty() && field.typ != DatenTyp::Text && field.typ != DatenTyp::LongText) {
        result.ok = true;
        return result;
    }
    switch (field.typ) {
    case DatenTyp::Date: {
        result.hint = dateProblem(trimmed);
        if (!result.hint.isEmpty())
            return result;
        const QDate date = DateHelper::fromString(trimmed);
        // Both bounds are inclusive and compared as dates; as plain text "2.1.2018" would sort
        // after "10.1.2018".
        if ((!field.minimum.isEmpty() && date < DateHelper::fromString(field.minimum))
            || (!field.maximum.isEmpty() && date > DateHelper::fromString(field.maximum))) {
            result.hint = dateRangeHint(field);
            return result;
        }
        result.value = DatenTyp(date);
        break;
    }
    case DatenTyp::Amount:
    case DatenTyp::Double:
    case DatenTyp::Int:
    case DatenTyp::Unsigned: {
        double number = 0;
        const bool whole = field.typ == DatenTyp::Int || field.typ == DatenTyp::Unsigned;
        // Counts what follows the comma: "1.234,56" gives 2, "1234" gives 0, and "12,345" gives 3,
        // which an amount refuses instead of rounding.
        const bool centsOnly = field.typ != DatenTyp::Amount || trimmed.section(QChar(','), 1).size() <= 2;
        if (!parseGermanNumber(trimmed, &number) || (whole && number != std::trunc(number))
            || (field.typ == DatenTyp::Unsigned && number < 0) || !centsOnly) {
            result.hint = field.typ == DatenTyp::Amount ? QStringLiteral("Bitte geben Sie einen Betrag in Euro ein, z. B. 1.234,56.")
                          : whole                      ? QStringLiteral("Bitte geben Sie eine ganze Zahl ein.")
                                                       : QStringLiteral("Bitte geben Sie eine Zahl ein, z. B. 12,5.");
            return result;
        }
        // Stands before the field's own range, so a huge amount gets the hint about the tax
        // computation. A missing or negative minimum means that negative amounts are taken, and
        // the hint then names both ends.
        if (field.typ == DatenTyp::Amount && std::fabs(number) > double(maxAmountCents()) / 100.0) {
            result.hint = amountLimitHint(field.minimum.isEmpty() || field.minimum.startsWith(QLatin1Char('-')));
            return result;
        }
        // These limits must be tested before the casts below: converting a double that does not
        // fit the target integer is undefined in C++.
        const double limit = field.typ == DatenTyp::Int ? 2147483647.0 : field.typ == DatenTyp::Unsigned ? 4294967295.0 : 1e15;
        if (std::fabs(number) > limit) {
            result.hint = QStringLiteral("Die Zahl ist zu groß.");
            return result;
        }
        // The catalogue writes its bounds as storage text, not as German entries. A number equal
        // to a bound passes.
        if ((!field.minimum.isEmpty() && DatenTyp::fromStorageText(field.typ, field.minimum).toDouble() > number)
            || (!field.maximum.isEmpty() && DatenTyp::fromStorageText(field.typ, field.maximum).toDouble() < number)) {
            result.hint = rangeHint(field);
            return result;
        }
        switch (field.typ) {
        case DatenTyp::Amount: result.value = DatenTyp::amount(number); break;
        case DatenTyp::Double: result.value = DatenTyp(number); break;
        case DatenTyp::Int: result.value = DatenTyp(int(number)); break;
        default: result.value = DatenTyp(unsigned(number)); break;
        }
        break;
    }
    case DatenTyp::Bool:
        result.value = DatenTyp(trimmed != QLatin1String("0"));
        break;
    default: {
        // The length is that of the text as typed, outer blanks included; exactly the maximum
        // still passes.
        const int longest = field.typ == DatenTyp::LongText ? maxLongTextLength : maxTextLength;
        if (text.size() > longest) {
            result.hint = QStringLiteral("Die Eingabe ist zu lang: höchstens %1 Zeichen, hier sind es %2.")
                              .arg(longest)
                              .arg(text.size());
            return result;
        }
        result.value.DatenTypFromString(text, QString());
        break;
    }
    }
    // The entry has to be a choice's code, not the text shown for it. Codes are converted to the
    // field's type first, so values and not spellings are compared. An empty value needs no
    // matching choice.
    if (!field.choices.isEmpty() && result.value.isNotEmptyValue()) {
        bool listed = false;
        for (const auto& choice : field.choices)
            listed = listed || DatenTyp::fromStorageText(field.typ, choice.first) == result.value;
        if (!listed) {
            result.hint = QStringLiteral("Bitte wählen Sie einen der angebotenen Werte.");
            return result;
        }
    }
    // Only "idnr" rewrites the value, into its groups; the other formats just accept or refuse. A
    // valid IBAN, BIC or postcode matches no later branch and reaches ok.
    if (!trimmed.isEmpty()) {
        if (field.check == QLatin1String("idnr")) {
            result.hint = idNrProblem(trimmed);
            if (!result.hint.isEmpty())
                return result;
            result.value = DatenTyp(formatIdNr(trimmed));
        } else if (field.check == QLatin1String("iban") && !isValidIban(trimmed)) {
            result.hint = QStringLiteral("Die IBAN ist nicht gültig (Länge oder Prüfziffer). Bitte prüfen Sie die Eingabe.");
            return result;
        } else if (field.check == QLatin1String("bic") && !isValidBic(trimmed)) {
            result.hint = QStringLiteral("Die BIC hat 8 oder 11 Zeichen, z. B. COBADEFFXXX.");
            return result;
        } else if (field.check == QLatin1String("plz") && !isValidPostcode(trimmed)) {
            result.hint = QStringLiteral("Die Postleitzahl hat 5 Ziffern.");
            return result;
        } else if (field.check == QLatin1String("konto")) {
            // A name not yet installed gives an empty std::function, which tests false and so
            // leads to the refusal.
            const InstalledCheck installed = installedChecks().value(field.check);
            result.hint = installed ? installed(trimmed) : QStringLiteral("Der Kontenrahmen ist nicht geladen; das Konto kann nicht geprüft werden.");
            if (!result.hint.isEmpty())
                return result;
        }
    }
    result.ok = true;
    return result;
}

QString FieldCheck::shownText(const FieldDef& field, const DatenTyp& value)
{
    // Choices come first, so a yes/no field with choices of its own shows their text. A value that
    // matches none falls through to the plain display.
    for (const auto& choice : field.choices) {
        if (DatenTyp::fromStorageText(field.typ, choice.first) == value)
            return choice.second;
    }
    if (field.typ == DatenTyp::Bool && value.isNotEmptyValue())
        return value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    return display(field, value);
}

QString FieldCheck::display(const FieldDef& field, const DatenTyp& value)
{
    if (value.isEmptyValue())
        return QString();
    // An amount of 1234.5 shows as "1.234,50", which parseGermanNumber() reads back; a double has
    // up to 12 significant digits and no padding, so 12.5 shows as "12,5".
    switch (field.typ) {
    case DatenTyp::Amount: return QLocale(QLocale::German, QLocale::Germany).toString(value.toDouble(), 'f', 2);
    case DatenTyp::Double: return QLocale(QLocale::German, QLocale::Germany).toString(value.toDouble(), 'g', 12);
    default: return value.toQString();
    }
}
