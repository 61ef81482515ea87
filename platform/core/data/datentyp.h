#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class TabListeSum;

// One typed value of the data model and of the option store.
// The type is a letter code (getTyp): 'I' int, 'L' unsigned, 'B' bool,
// 'W' amount (Euro, two decimals), 'F' double, 'S' text, 'U' long text,
// 'D' date, 'T' table (core/data/tabliste.h), 'G' generic (no value yet).
class DatenTyp
{
public:
    enum Typ : char {
        Generic = 'G', Int = 'I', Unsigned = 'L', Bool = 'B', Amount = 'W',
        Double = 'F', Text = 'S', LongText = 'U', Date = 'D', Table = 'T'
    };

    DatenTyp() = default;
    explicit DatenTyp(int value);
    explicit DatenTyp(unsigned value);
    explicit DatenTyp(bool value);
    explicit DatenTyp(double value);
    explicit DatenTyp(const QString& value);
    explicit DatenTyp(const char* value);
    explicit DatenTyp(const QDate& value);
    static DatenTyp amount(double euro);
    static DatenTyp longText(const QString& value);
    static DatenTyp table(const TabListeSum& value);
    // An empty value of the given type.
    static DatenTyp ofType(Typ typ);

    char getTyp() const { return m_typ; }
    bool isArithmetisch() const;
    bool isGenericType() const { return m_typ == Generic; }
    bool isText() const { return m_typ == Text || m_typ == LongText; }
    bool isEmptyValue() const;
    bool isNotEmptyValue() const { return !isEmptyValue(); }

    int toInt() const;
    unsigned toUnsigned() const;
    bool toBool() const;
    double toDouble(bool* ok = nullptr) const;
    QDate toDate() const;
    // The table of a table value; an empty table for any other value.
    TabListeSum toTable() const;
    // Display text: German number format ("1234,56" for amounts), dates as
    // dd.MM.yyyy; a non-empty format is a QDate format for dates and the
    // number of decimals for numbers.
    QString toQString(int flags = 0, const QString& format = QString()) const;

    // Keeps the type and takes the value (converted to the type).
    void SetValue(const DatenTyp& other);
    void SetValue(const QString& text) { DatenTypFromString(text, QString()); }
    // Parses display text into this value's type; false (value unchanged) when
    // the text does not fit the type. A generic value becomes a text.
    bool DatenTypFromString(const QString& text, const QString& format);
    QString DatenTyp2TextString(const QString& format, int flags) const { return toQString(flags, format); }

    // Locale-free text used by the stores ("1234.56", "2017-12-31").
    QString toStorageText() const;
    // The value of a stored text; an empty value of the type when the text
    // does not fit it.
    static DatenTyp fromStorageText(char typ, const QString& text);
    // Whether typ is one of the type letters above.
    static bool isTypeLetter(QChar typ);
    // The largest amount in euros, either way, that a stored text may hold
    // (2^45): below it adjacent doubles lie less than half a cent apart, so
    // every amount is kept to the cent, well above the 10^13 the tax
    // computation holds its sums to. Beyond it a value would not be saved
    // back as it was read.
    static constexpr double kMaxStoredEuros = 35184372088832.0;

    // The value of a stored text, or false (value unchanged) when the text is
    // no stored value of the type (the empty text fits every type; a generic
    // value has no other; an amount beyond kMaxStoredEuros is none).
    static bool parseStorageText(char typ, const QString& text, DatenTyp* value);
    // The same for a text in UTF-8 (as a store reads it): a number in its
    // plain form is read from the bytes without a string in between.
    static bool parseStorageText(char typ, const char* utf8, int size, DatenTyp* value);

    bool operator==(const DatenTyp& other) const;
    bool operator!=(const DatenTyp& other) const { return !(*this == other); }

private:
    DatenTyp(Typ typ, const QVariant& value) : m_typ(typ), m_value(value) {}

    Typ m_typ = Generic;
    QVariant m_value;
};
