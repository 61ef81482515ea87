#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QString>

class DatenTyp;

// One variable of a tax computation (TSteuer, TLohnsteuerBeide): a name from
// the variable catalogue, a type code and a value of that type. Group nodes
// ("Sonderausgaben.Aktuell") are variables of the generic type without a
// value. A value nobody set is empty: an amount is then EuroType::null,
// which differs from 0.
class SteuerVariable
{
public:
    // Type codes (getTyp).
    enum Typ { Betrag = 100, Zahl = 73, Datum = 68, Text = 83, LangText = 85, Gruppe = 71 };

    SteuerVariable() = default;
    SteuerVariable(const QString& name, int typ) : m_name(name), m_typ(typ) {}

    const QString& getName() const { return m_name; }
    int getTyp() const { return m_typ; }
    bool isArithmetisch() const { return m_typ == Betrag || m_typ == Zahl; }
    bool isGenericType() const { return m_typ == Gruppe; }
    bool isEmptyValue() const;

    // Numbers: the value (an amount in euros); other types 0 with *ok false.
    double toDouble(bool* ok = nullptr) const;
    EuroType toEuro() const { return m_typ == Betrag ? m_euro : EuroType::null; }
    // Display text: amounts with two decimals and a decimal comma (a format
    // gives the decimals, EuroType::calcNachkommastellen), numbers as digits,
    // dates dd.MM.yyyy; empty for an empty value.
    QString toQString(int flags = 0, const QString& format = QString()) const;

    // Writing keeps the type: an amount takes a number or an amount, a text
    // any value's text. A value that does not fit leaves the variable empty.
    void SetValue(const DatenTyp& value);
    SteuerVariable& operator=(const DatenTyp& value)
    {
        SetValue(value);
        return *this;
    }
    void setEuro(const EuroType& amount) { m_euro = amount; }
    void setZahl(qint64 number)
    {
        m_zahl = number;
        m_hatZahl = true;
    }
    void setText(const QString& text) { m_text = text; }
    void clear();

private:
    QString m_name;
    int m_typ = Gruppe;
    EuroType m_euro = EuroType::null;
    qint64 m_zahl = 0;
    bool m_hatZahl = false;
    QString m_text;
    QDate m_datum;
};
