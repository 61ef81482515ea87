#pragma once

#include <QString>
#include <QStringList>

// A decimal number of at most 15 significant digits, exact in its digits
// (0,1 + 0,2 is 0,3): a mantissa and the number of its decimal places.
class Dezimalzahl
{
public:
    static constexpr int kMaxDigits = 15;

    Dezimalzahl() = default;
    // Text with a decimal comma (or point), "-" in front for a negative
    // number, no thousands separators; false for anything else or more
    // than 15 digits.
    static bool parse(const QString& text, Dezimalzahl* number);

    // False when the result's integer part has more than 15 digits or
    // for a division by 0; digits after the 15th are rounded half away
    // from zero.
    bool add(const Dezimalzahl& other, Dezimalzahl* result) const;
    bool subtract(const Dezimalzahl& other, Dezimalzahl* result) const;
    bool multiply(const Dezimalzahl& other, Dezimalzahl* result) const;
    bool divide(const Dezimalzahl& other, Dezimalzahl* result) const;

    bool isZero() const { return m_mantissa == 0; }
    // German form: thousands dots, decimal comma, only the places it has
    // ("2.500", "0,3"); plain: without the dots ("2500", "0,3").
    QString toText(bool thousands = true) const;

private:
    // An exact value made to fit the 15 digits; false when it cannot.
    static bool fit(__int128 mantissa, int scale, Dezimalzahl* result);

    qint64 m_mantissa = 0;
    int m_scale = 0;  // decimal places
};

// The title bar's calculator without its window: keys in, display and
// tape out. Operators + - * / work in the order they come (as on a desk
// calculator); "%" takes the entry as per cent of the running result when
// an operator waits (a + b % = a plus b per cent of a), else as hundredths.
// An error (division by 0, a result over 15 digits) shows "Fehler" until
// the next clear or digit.
class Taschenrechner
{
public:
    // One key: '0'..'9', ',' or '.', '+', '-', '*', '/', '%', '=' (or
    // Enter), 'b' backspace, 'c' clear all, 'e' clear the entry, 's' sign.
    void press(QChar key);
    void pressAll(const QString& keys);

    QString display() const;
    // The result shown, or false while "Fehler" shows.
    bool result(Dezimalzahl* number) const;
    // The lines of the tape: each operand with its operator, each result
    // after "=".
    const QStringList& tape() const { return m_tape; }

private:
    bool applyPending();
    void fail();
    // Clears all but the tape.
    void reset();
    Dezimalzahl current() const;

    QString m_entry;            // digits being typed; empty: none
    Dezimalzahl m_accumulator;  // the running result
    Dezimalzahl m_shown;        // the value on display when no entry is typed
    QChar m_pending;            // the operator waiting for its operand
    bool m_error = false;
    QStringList m_tape;
};
