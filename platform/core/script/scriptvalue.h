#pragma once

#include "core/script/checkergtype.h"

#include <QDate>
#include <QString>

class DatenTyp;

// One value while a script is evaluated.
class ScriptValue
{
public:
    enum Kind { Empty, Number, Text, Date };

    ScriptValue() = default;
    // An empty value; ergType tells what kind of value is missing.
    static ScriptValue empty(int ergType = CheckErgType::erg_unbekannt);
    static ScriptValue number(double value);
    static ScriptValue truth(bool value) { return number(value ? 1 : 0); }
    static ScriptValue text(const QString& value);
    static ScriptValue date(const QDate& value);
    // A function result: its text read as its type code says (0: classified
    // from the text).
    static ScriptValue fromResult(const QString& text, int ergType);
    static ScriptValue fromDatenTyp(const DatenTyp& value);

    Kind kind() const { return m_kind; }
    int ergType() const;
    // Numbers in the plain form with up to six decimals, dates in the default form.
    QString toText() const;
    // Numbers: not 0; dates: valid; texts: not empty and not "0".
    bool toBool() const;
    // The value as an int result of a statement: numbers truncated, others
    // by their truth.
    int toInt() const;
    // Empty counts 0; a text only when it is a number.
    bool toNumber(double& out) const;

    // Three-way comparison: two empty values are equal; where a date takes part
    // the other side is read as a date; where both sides read as numbers (empty
    // as 0) numbers are compared; otherwise texts, exactly.
    static int compare(const ScriptValue& a, const ScriptValue& b);

private:
    Kind m_kind = Empty;
    int m_emptyType = CheckErgType::erg_unbekannt;
    double m_number = 0;
    QString m_text;
    QDate m_date;
};
