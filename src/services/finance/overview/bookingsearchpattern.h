#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <array>
#include <initializer_list>

class EuroType;
class QDate;
class QTime;

namespace KVO {

// A plain search text, found in a booking's texts as QStringMatcher finds it
// ignoring case (each UTF-16 unit folded by QChar::toCaseFolded, a low
// surrogate together with its high one), but cheaply enough for 200,000
// rows a search: the pattern is folded once, ASCII without a table look-up,
// nothing is allocated, and a text that many bookings share (one copy from
// the store's pool) is searched once per pattern.
class BookingSearchPattern
{
public:
    void setPattern(const QString& pattern);
    const QString& pattern() const { return m_pattern; }
    bool isEmpty() const { return m_folded.isEmpty(); }
    bool contains(QChar c) const { return m_pattern.contains(c); }

    bool foundIn(QStringView text) const;
    // In the pieces read as one text.
    bool foundInJoined(std::initializer_list<QStringView> pieces) const;
    // In the lines read as one text, a space between each two.
    bool foundInLines(const QStringList& lines) const;
    // The same for a text whose data bookings share: the answer is kept with
    // a reference to the data, so the same data gives the same answer.
    bool foundInShared(const QString& text);
    // In the texts the overview shows for a date ("dd.MM.yyyy"), a time
    // ("hh:mm:ss") and an amount (EuroType::getText(2, Grouped |
    // CurrencySign)); looked at only when the pattern holds nothing but what
    // such a text can hold.
    bool foundInDate(const QDate& date) const;
    bool foundInTime(const QTime& time) const;
    bool foundInAmount(const EuroType& amount) const;

    // The amount's text as the overview shows it, written into text (at
    // least kAmountChars long); its length.
    static constexpr int kAmountChars = 40;
    static int writeAmount(const EuroType& amount, QChar* text);

private:
    QString m_pattern;
    QVector<uint> m_folded;
    bool m_figures = false;      // digits, points, colons and minus signs only
    bool m_amountChars = false;  // what an amount's text holds only
    struct Shared
    {
        QString text;
        bool found = false;
    };
    std::array<Shared, 256> m_shared;
};

} // namespace KVO
