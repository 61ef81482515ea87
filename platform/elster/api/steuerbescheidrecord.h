#pragma once

#include <QString>
#include <QVariant>

namespace ElsterAPI {

// One value of an assessment notice, named by its number ("0100000002").
// Its type is one of the letters of the notice record format
// (steuerbescheiddata.h): 'B' amount (a double), 'G' whole number
// (qlonglong), 'D' date (QDate), 'Z' point in time (QDateTime), 'T' text.
// A record the notice lacks is empty.
class SteuerbescheidRecord
{
public:
    SteuerbescheidRecord() = default;
    SteuerbescheidRecord(const QString& id, char type, const QVariant& value);

    // The record of a value as the record format writes it; an empty record
    // when the type is unknown or the text does not fit it.
    static SteuerbescheidRecord fromText(const QString& id, char type, const QString& text);
    static bool isTypeLetter(QChar type);

    bool isEmpty() const { return m_id.isEmpty(); }
    QString getID() const { return m_id; }
    char getType() const { return m_type; }
    QVariant getValue() const { return m_value; }
    // The value as plain text, as the record format writes it: amounts
    // "-1234.56", whole numbers "12", dates "15.06.2018", points in time
    // "15.06.2018 10:30:00", texts as they are.
    QString toString() const;
    // The value as shown to the user: amounts "1.234,56 €", whole numbers
    // grouped "1.234", dates and texts as toString.
    QString toDecoratedString() const;

    bool operator==(const SteuerbescheidRecord& o) const
    {
        return m_id == o.m_id && m_type == o.m_type && m_value == o.m_value;
    }

private:
    QString m_id;
    char m_type = 0;
    QVariant m_value;
};

} // namespace ElsterAPI
