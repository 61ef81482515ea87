/*
 * Converts tax numbers between the paper form and the ELSTER form by matching them against one
 * table of patterns. A match yields the variable digits, which are then filled into the other
 * pattern of the same row. The state, the office number and the comparison of two numbers rest on
 * the same matching, so a changed row affects them all.
 */
#include "core/tax/steuernummer.h"

namespace {

bool isLetter(QChar c)
{
    return c == QLatin1Char('F') || c == QLatin1Char('B') || c == QLatin1Char('U') || c == QLatin1Char('P');
}

// The pattern without its separators.
QString digitsPattern(const char* pattern)
{
    QString result;
    for (const char* c = pattern; *c; ++c) {
        if (*c != '/' && *c != ' ')
            result += QLatin1Char(*c);
    }
    return result;
}

// The letters' digits of a number that fits the pattern (fixed digits
// equal, letters digits); false when it does not fit.
bool takeDigits(const QString& number, const QString& pattern, QString* digits)
{
    if (number.size() != pattern.size())
        return false;
    QString taken;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Fixed digits are compared but not taken. In state 6 the paper number "01381508153" fits
        // "0FFBBBUUUUP" and yields "1381508153" without its leading 0; filled into the ELSTER
        // pattern this gives "2613081508153".
        if (isLetter(pattern.at(i)))
            taken += c;
        else if (pattern.at(i) != c)
            return false;
    }
    *digits = taken;
    return true;
}

// The pattern with its letters replaced by the digits in order.
QString fillDigits(const char* pattern, const QString& digits)
{
    QString result;
    int next = 0;
    for (const char* c = pattern; *c; ++c) {
        const QChar ch = QLatin1Char(*c);
        // The digits must be at least as many as the pattern's letters, or at() runs past the end.
        // Both patterns of a row therefore need the same number of letters in the same order.
        result += isLetter(ch) ? digits.at(next++) : ch;
    }
    return result;
}

const KVO_Steuernummer::Format* formatOfElster(const QString& elster, QString* digits)
{
    // At most one row can match, because no ELSTER prefix in the table is the beginning of
    // another; a new row must keep this. The returned pointer stays valid because the table is
    // static.
    for (const KVO_Steuernummer::Format& format : KVO_Steuernummer::formats()) {
        if (takeDigits(elster, QString::fromLatin1(format.elster), digits))
            return &format;
    }
    return nullptr;
}

} // namespace

const QVector<KVO_Steuernummer::Format>& KVO_Steuernummer::formats()
{
    static const QVector<Format> table = {
        {1, "FF BBB UUUUP", "21FF0BBBUUUUP"},   {2, "FF/BBB/UUUUP", "22FF0BBBUUUUP"},
        {3, "FF/BBB/UUUUP", "23FF0BBBUUUUP"},   {4, "FF BBB UUUUP", "24FF0BBBUUUUP"},
        {5, "FFF/BBBB/UUUP", "5FFF0BBBBUUUP"},  {6, "0FF BBB UUUUP", "26FF0BBBUUUUP"},
        {7, "FF/BBB/UUUU/P", "27FF0BBBUUUUP"},  {8, "FFBBB/UUUUP", "28FF0BBBUUUUP"},
        {9, "FFF/BBB/UUUUP", "9FFF0BBBUUUUP"},  {10, "0FF/BBB/UUUUP", "10FF0BBBUUUUP"},
        {11, "FF/BBB/UUUUP", "11FF0BBBUUUUP"},  {12, "0FF/BBB/UUUUP", "30FF0BBBUUUUP"},
        {13, "0FF/BBB/UUUUP", "40FF0BBBUUUUP"}, {14, "2FF/BBB/UUUUP", "32FF0BBBUUUUP"},
        {15, "1FF/BBB/UUUUP", "31FF0BBBUUUUP"}, {16, "1FF/BBB/UUUUP", "41FF0BBBUUUUP"},
    };
    return table;
}

bool KVO_Steuernummer::getPapierSteuernummerFromElsterSteuernummer(const QString& elster, QString& paper)
{
    QString digits;
    const Format* format = formatOfElster(elster.trimmed(), &digits);
    if (!format)
        return false;
    paper = fillDigits(format->paper, digits);
    return true;
}

bool KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(const QString& paper, int state, QString& elster)
{
    QString number = paper;
    // Separators are dropped without checking where they stood; any other extra character makes
    // the number fail the pattern.
    number.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    for (const Format& format : formats()) {
        QString digits;
        if (format.state == state && takeDigits(number, digitsPattern(format.paper), &digits)) {
            elster = fillDigits(format.elster, digits);
            return true;
        }
    }
    return false;
}

bool KVO_Steuernummer::isSameNumber(const QString& entered, const QString& elster)
{
    const QString number = entered.trimmed();
    const QString wanted = elster.trimmed();
    if (number == wanted)
        return true;
    // Several states share a paper pattern, so the state is taken from the ELSTER number. If that
    // fits no pattern, the state is 0, no row matches and the answer is false.
    QString converted;
    return getElsterSteuernummerFromPapierSteuernummer(number, getBundeslandFromElsterSteuernummer(wanted), converted)
           && converted == wanted;
}

int KVO_Steuernummer::getBundeslandFromElsterSteuernummer(const QString& elster)
{
    QString digits;
    const Format* format = formatOfElster(elster.trimmed(), &digits);
    return format ? format->state : 0;
}

QString KVO_Steuernummer::getFinanzamtsnummer(const QString& elster)
{
    QString digits;
    // Four characters suffice for every row: the prefix has two digits before FF, or one before
    // FFF in states 5 and 9.
    return formatOfElster(elster.trimmed(), &digits) ? elster.trimmed().left(4) : QString();
}
