#include "services/finance/overview/bookingsearchpattern.h"

#include "core/data/eurotype.h"

#include <QDate>
#include <QTime>
#include <QVarLengthArray>

#include <algorithm>

namespace KVO {

namespace {

// The folded unit at i, as QStringMatcher folds it.
inline uint foldedAt(const QChar* text, int i)
{
    const ushort unit = text[i].unicode();
    if (unit < 0x80)
        return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit;
    uint ucs4 = unit;
    if (QChar::isLowSurrogate(unit) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode()))
        ucs4 = QChar::surrogateToUcs4(text[i - 1], text[i]);
    return QChar::toCaseFolded(ucs4);
}

void writeTwoDigits(int value, QChar* at)
{
    at[0] = QLatin1Char(char('0' + value / 10));
    at[1] = QLatin1Char(char('0' + value % 10));
}

// "aa.bb." or "aa:bb:", the start of a date's or a time's text.
void writeTwoGroups(int first, int second, char separator, QChar* at)
{
    writeTwoDigits(first, at);
    at[2] = QLatin1Char(separator);
    writeTwoDigits(second, at + 3);
    at[5] = QLatin1Char(separator);
}

// The pieces, with the separator between them when there is one.
template <typename Pieces>
QVarLengthArray<QChar, 256> joined(const Pieces& pieces, QStringView separator = QStringView())
{
    QVarLengthArray<QChar, 256> text;
    bool first = true;
    for (QStringView piece : pieces) {
        if (!first && !separator.isEmpty())
            text.append(separator.data(), int(separator.size()));
        first = false;
        if (!piece.isEmpty())
            text.append(piece.data(), int(piece.size()));
    }
    return text;
}

} // namespace

void BookingSearchPattern::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    m_folded.resize(pattern.size());
    for (int i = 0; i < pattern.size(); ++i)
        m_folded[i] = foldedAt(pattern.constData(), i);
    m_figures = std::all_of(pattern.cbegin(), pattern.cend(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('-');
    });
    const QString amountChars = QStringLiteral("0123456789-., ") + EuroStatic::GetSymbol();
    m_amountChars = std::all_of(pattern.cbegin(), pattern.cend(), [&](QChar c) { return amountChars.contains(c); });
    m_shared.fill(Shared());
}

bool BookingSearchPattern::foundIn(QStringView text) const
{
    const int length = m_folded.size();
    if (length == 0)
        return true;
    const int last = int(text.size()) - length;
    const QChar* chars = text.data();
    const uint* folded = m_folded.constData();
    for (int at = 0; at <= last; ++at) {
        if (foldedAt(chars, at) != folded[0])
            continue;
        int k = 1;
        while (k < length && foldedAt(chars, at + k) == folded[k])
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

bool BookingSearchPattern::foundInJoined(std::initializer_list<QStringView> pieces) const
{
    const QVarLengthArray<QChar, 256> text = joined(pieces);
    return foundIn(QStringView(text.constData(), text.size()));
}

bool BookingSearchPattern::foundInLines(const QStringList& lines) const
{
    const QVarLengthArray<QChar, 256> text = joined(lines, u" ");
    return foundIn(QStringView(text.constData(), text.size()));
}

bool BookingSearchPattern::foundInShared(const QString& text)
{
    // Pool texts are separate allocations: the address's middle bits spread them.
    const quintptr address = quintptr(text.constData());
    Shared& slot = m_shared[(address >> 4 ^ address >> 12) % m_shared.size()];
    // The slot's reference keeps the data alive and unchanged (a change
    // detaches), so the same address and length are the same text.
    if (slot.text.constData() == text.constData() && slot.text.size() == text.size())
        return slot.found;
    slot.text = text;
    slot.found = foundIn(text);
    return slot.found;
}

bool BookingSearchPattern::foundInDate(const QDate& date) const
{
    if (!m_figures)
        return false;
    const int year = date.year();
    if (!date.isValid() || year < 1000 || year > 9999)
        return foundIn(date.toString(QStringLiteral("dd.MM.yyyy")));
    QChar text[10];
    writeTwoGroups(date.day(), date.month(), '.', text);
    writeTwoDigits(year / 100, text + 6);
    writeTwoDigits(year % 100, text + 8);
    return foundIn(QStringView(text, 10));
}

bool BookingSearchPattern::foundInTime(const QTime& time) const
{
    if (!m_figures)
        return false;
    if (!time.isValid())
        return foundIn(time.toString(QStringLiteral("hh:mm:ss")));
    QChar text[8];
    writeTwoGroups(time.hour(), time.minute(), ':', text);
    writeTwoDigits(time.second(), text + 6);
    return foundIn(QStringView(text, 8));
}

bool BookingSearchPattern::foundInAmount(const EuroType& amount) const
{
    if (!m_amountChars)
        return false;
    QChar text[kAmountChars];
    return foundIn(QStringView(text, writeAmount(amount, text)));
}

int BookingSearchPattern::writeAmount(const EuroType& amount, QChar* text)
{
    if (amount.isNull())
        return 0;
    const qint64 cents = amount.cents();
    quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    // Backwards from the currency sign: "-1.234,56 €".
    QChar reversed[kAmountChars];
    int n = 0;
    const QString symbol = EuroStatic::GetSymbol();
    for (int i = int(symbol.size()) - 1; i >= 0; --i)
        reversed[n++] = symbol.at(i);
    reversed[n++] = QLatin1Char(' ');
    reversed[n++] = QLatin1Char(char('0' + magnitude % 10));
    magnitude /= 10;
    reversed[n++] = QLatin1Char(char('0' + magnitude % 10));
    magnitude /= 10;
    reversed[n++] = QLatin1Char(',');
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed[n++] = QLatin1Char('.');
        reversed[n++] = QLatin1Char(char('0' + magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (cents < 0)
        reversed[n++] = QLatin1Char('-');
    std::reverse_copy(reversed, reversed + n, text);
    return n;
}

} // namespace KVO
