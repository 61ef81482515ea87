#pragma once

#include <QMetaType>
#include <QString>

// An amount of money in euros, kept exactly as a whole number of cents, so
// that sums and comparisons never drift the way binary fractions do.
// A value type registered as the meta type "EuroType".
class EuroType
{
public:
    // Text forms of getText; flags combine. Without flags: "-1234,56".
    enum TextFlag {
        Grouped = 4,        // thousands separated by "." ("-1.234,56")
        CurrencySign = 8,   // " €" after the number ("-1.234,56 €" with Grouped)
        Plain = 16,         // machine form "-1234.56"; Grouped and CurrencySign are ignored
    };

    // The zero amount.
    static const EuroType null;

    EuroType() = default;
    // Rounded to the cent, halves away from zero.
    explicit EuroType(double euro);
    static EuroType fromCents(qint64 cents);
    // Reads "1234.56", "-1234,5", "1.234,56", "+12" and the Plain form; at most
    // two decimals, no exponent, no currency sign. ok (when given) says
    // whether the text was an amount; an invalid text gives null.
    static EuroType fromText(const QString& text, bool* ok = nullptr);
    // Only the Plain form ("-1234.56", "7", "0.5"), as stored files write it.
    static EuroType fromPlainText(const QString& text, bool* ok = nullptr);

    qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    bool isNull() const { return m_cents == 0; }
    bool isNegative() const { return m_cents < 0; }
    EuroType abs() const { return fromCents(m_cents < 0 ? -m_cents : m_cents); }

    // decimals 0 to 2 round commercially to that many places; more decimals
    // add zeros.
    QString getText(int decimals = 2, int flags = 0) const;

    // Rounding to 0, 1 or 2 decimals: commercially (halves away from zero),
    // up (towards plus infinity) or down (towards minus infinity).
    EuroType Runden(int decimals) const;
    EuroType RundenAuf(int decimals) const;
    EuroType RundenAb(int decimals) const;

    EuroType operator-() const { return fromCents(-m_cents); }
    EuroType operator+(const EuroType& other) const { return fromCents(m_cents + other.m_cents); }
    EuroType operator-(const EuroType& other) const { return fromCents(m_cents - other.m_cents); }
    EuroType& operator+=(const EuroType& other) { m_cents += other.m_cents; return *this; }
    EuroType& operator-=(const EuroType& other) { m_cents -= other.m_cents; return *this; }

    bool operator==(const EuroType& other) const { return m_cents == other.m_cents; }
    bool operator!=(const EuroType& other) const { return m_cents != other.m_cents; }
    bool operator<(const EuroType& other) const { return m_cents < other.m_cents; }
    bool operator<=(const EuroType& other) const { return m_cents <= other.m_cents; }
    bool operator>(const EuroType& other) const { return m_cents > other.m_cents; }
    bool operator>=(const EuroType& other) const { return m_cents >= other.m_cents; }

private:
    enum class Rounding { Commercial, Up, Down };
    EuroType rounded(int decimals, Rounding rounding) const;

    qint64 m_cents = 0;
};

Q_DECLARE_METATYPE(EuroType)
