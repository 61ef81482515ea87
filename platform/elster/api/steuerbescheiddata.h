#pragma once

#include "core/data/eurotype.h"
#include "elster/api/elstererror.h"
#include "elster/api/steuerbescheidrecord.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace ElsterAPI {

// The values of an assessment notice: records by number and the tax
// office's explanations, those of this notice ("speziell") and the general
// ones ("allgemein").
//
// The notice record format (a "Bescheiddatensatz", file ending .00n) is
// text, one entry a line; blank lines and lines beginning with "#" are
// skipped, a line may end in "\r\n":
//
//   <number>|<type>|<value>   a record: number 10 digits, each number once;
//                             type and value:
//                               B amount        "-1234.56" or "-1234,56"
//                               G whole number  "12", "-3"
//                               D date          "15.06.2018"
//                               Z point in time "15.06.2018 10:30:00"
//                               T text          the rest of the line (may
//                                               hold "|")
//   ES|<text>                 an explanation of this notice
//   EA|<text>                 a general explanation
//
// Numbers the program reads itself:
//   0100000001 T  the tax number in its ELSTER form (13 digits)
//   0100000002 D  the date of the notice
//   0100000003 Z  when the tax office sent the notice
//   0100000004 B  the amount assessed: positive to pay, negative refunded
//   0680000853 G  number of changes: 4 and more mark a changed notice
// Every other number is passed on as it is (the comparison with the return
// reads them by number).
//
// A text that holds a replacement character (U+FFFD: bytes that did not
// decode) is refused as a whole, so that a caller may read the file again in
// another encoding; so is a malformed line, a record number given twice, a
// text of more than kMaxTextLength characters and a text without records.
// Each error comes with its German text.
class SteuerbescheidData
{
public:
    static constexpr int kMaxTextLength = 256 * 1024;

    static const QString kSteuernummer;
    static const QString kBescheiddatum;
    static const QString kUebermittlungsZeitpunkt;
    static const QString kFestsetzungsbetrag;
    static const QString kAenderungszaehler;

    // Parses the record format; on failure the result is empty and error
    // says why.
    static SteuerbescheidData fromString(const QString& text, Error* error);
    // The record format of the data (fromString reads it back).
    QString toString() const;

    // The form inside the notice's JSON (steuerbescheid.h); false and a
    // reason when the object is no notice data.
    QJsonObject toJsonObject() const;
    static bool fromJsonObject(const QJsonObject& object, SteuerbescheidData* data, QString* reason);

    bool isEmpty() const { return m_records.isEmpty(); }
    // The record of that number; an empty record when there is none.
    SteuerbescheidRecord getRecord(const QString& number) const;
    // In the order they were read.
    const QList<SteuerbescheidRecord>& getRecords() const { return m_records; }
    // Replaces the record of the same number or adds it.
    void setRecord(const SteuerbescheidRecord& record);

    QStringList getErlaeuterungenSpeziellList() const { return m_speziell; }
    QStringList getErlaeuterungenAllgemeinList() const { return m_allgemein; }
    // Both: this notice's first, then the general ones.
    QStringList getErlaeuterungenList() const { return m_speziell + m_allgemein; }
    void setErlaeuterungen(const QStringList& speziell, const QStringList& allgemein);

    QString getSteuerNr() const;
    QDate getBescheiddatum() const;
    QDateTime getUebermittlungsZeitpunkt() const;
    // ok false (and a null amount) when the notice holds no amount.
    EuroType getFestsetzungsbetrag(bool* ok) const;

    bool operator==(const SteuerbescheidData& o) const
    {
        return m_records == o.m_records && m_speziell == o.m_speziell && m_allgemein == o.m_allgemein;
    }

private:
    QList<SteuerbescheidRecord> m_records;
    QHash<QString, int> m_index;
    QStringList m_speziell;
    QStringList m_allgemein;
};

} // namespace ElsterAPI
