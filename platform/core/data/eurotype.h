#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

// An amount of money in euros, kept exactly as a whole number of cents, so
// that sums and comparisons never drift the way binary fractions do.
// A value type registered as the meta type "EuroType".
//
// Besides its amounts the type has a null value, "no amount" (a figure that
// does not exist, a text that is no amount), which differs from 0. In
// arithmetic null counts as 0; a sum or difference is null only when both
// operands are null, so a sum that starts at null stays null until an
// amount is added. Its text is empty.
class EuroType
{
public:
    // Text forms of getText; flags combine. Without flags: "-1234,56".
    enum TextFlag {
        Grouped = 4,        // thousands separated by "." ("-1.234,56")
        CurrencySign = 8,   // " €" after the number ("-1.234,56 €" with Grouped)
        Plain = 16,         // machine form "-1234.56"; Grouped and CurrencySign are ignored
    };

    // No amount (not 0).
    static const EuroType null;

    // The amount 0.
    EuroType() = default;
    // Rounded to the cent as roundedCents does; a value that is not a
    // finite number gives null.
    explicit EuroType(double euro);
    // The one rule for a double of euros: the shortest decimal that reads
    // back as it, rounded to the cent with halves away from zero (1.005
    // gives 101 though the double lies just below 1.005). Whole cents as a
    // double; beyond the cents a double holds, the nearest.
    static double roundedCents(double euro);
    static EuroType fromCents(qint64 cents);
    // Reads "1234.56", "-1234,5", "1.234,56", "+12" and the Plain form; at most
    // two decimals, no exponent, no currency sign. ok (when given) says
    // whether the text was an amount; an invalid text gives null.
    static EuroType fromText(const QString& text, bool* ok = nullptr);
    // Only the Plain form ("-1234.56", "7", "0.5"), as stored files write it.
    static EuroType fromPlainText(QStringView text, bool* ok = nullptr);

    // Null counts as 0 here.
    qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    // True for null only (0 is an amount).
    bool isNull() const { return m_null; }
    bool isZero() const { return !m_null && m_cents == 0; }
    bool isNegative() const { return m_cents < 0; }
    EuroType abs() const { return m_null ? *this : fromCents(m_cents < 0 ? -m_cents : m_cents); }

    // decimals 0 to 2 round commercially to that many places; more decimals
    // add zeros. Null gives an empty text.
    QString getText(int decimals = 2, int flags = 0) const;
    // The number of decimals a format text asks for: a number ("0", "2") is
    // that number; a pattern counts the places after its decimal separator,
    // the comma of a German pattern ("#.##0,00": 2), else a point that is
    // not followed by three places ("0.0": 1; "#.##0": 0); an empty text
    // gives 2. At most 9.
    static int calcNachkommastellen(const QString& format);

    // Rounding to 0, 1 or 2 decimals: commercially (halves away from zero),
    // up (towards plus infinity) or down (towards minus infinity).
    EuroType Runden(int decimals) const;
    EuroType RundenAuf(int decimals) const;
    EuroType RundenAb(int decimals) const;

    EuroType operator-() const { return m_null ? *this : fromCents(-m_cents); }
    EuroType operator+(const EuroType& other) const { return combined(other, m_cents + other.m_cents); }
    EuroType operator-(const EuroType& other) const { return combined(other, m_cents - other.m_cents); }
    EuroType& operator+=(const EuroType& other) { return *this = *this + other; }
    EuroType& operator-=(const EuroType& other) { return *this = *this - other; }

    // Null equals only null.
    bool operator==(const EuroType& other) const { return m_null == other.m_null && m_cents == other.m_cents; }
    bool operator!=(const EuroType& other) const { return !(*this == other); }
    bool operator<(const EuroType& other) const { return m_cents < other.m_cents; }
    bool operator<=(const EuroType& other) const { return m_cents <= other.m_cents; }
    bool operator>(const EuroType& other) const { return m_cents > other.m_cents; }
    bool operator>=(const EuroType& other) const { return m_cents >= other.m_cents; }

private:
    enum class Rounding { Commercial, Up, Down };
    EuroType rounded(int decimals, Rounding rounding) const;
    EuroType combined(const EuroType& other, qint64 cents) const
    {
        return m_null && other.m_null ? *this : fromCents(cents);
    }
    static EuroType makeNull();

    qint64 m_cents = 0;
    bool m_null = false;
};

Q_DECLARE_METATYPE(EuroType)

// The currency of the program's amounts.
class EuroStatic
{
public:
    // "€"
    static QString GetSymbol() { return QStringLiteral("\u20AC"); }
};
