#pragma once

#include "elster/api/elstererror.h"
#include "elster/api/steuerbescheiddata.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <QVariantMap>

namespace ElsterAPI {

// How a notice came into the case.
class SteuerbescheidInfo
{
public:
    SteuerbescheidInfo() = default;
    SteuerbescheidInfo(const QString& source, const QDateTime& received, const QString& transferTicket = QString())
        : m_source(source), m_received(received), m_transferTicket(transferTicket)
    {
    }

    bool isEmpty() const { return m_source.isEmpty() && !m_received.isValid() && m_transferTicket.isEmpty(); }
    // "Datei" (imported from a file), "Finanzamt" (fetched from the tax office).
    QString getSource() const { return m_source; }
    QDateTime getReceived() const { return m_received; }
    QString getTransferTicket() const { return m_transferTicket; }

    bool operator==(const SteuerbescheidInfo& o) const
    {
        return m_source == o.m_source && m_received == o.m_received && m_transferTicket == o.m_transferTicket;
    }

private:
    QString m_source;
    QDateTime m_received;
    QString m_transferTicket;
};

// Free-form texts kept with a notice (the file it was read from, ...).
class MetaData
{
public:
    MetaData() = default;
    explicit MetaData(const QVariantMap& values) : m_values(values) {}
    bool isEmpty() const { return m_values.isEmpty(); }
    QVariantMap values() const { return m_values; }
    bool operator==(const MetaData& o) const { return m_values == o.m_values; }

private:
    QVariantMap m_values;
};

// Whether the notice data are to be returned electronically after a filing,
// where the tax office may write about it, and the notice PIN the filer
// chose (empty: the office gives one with the notice key).
class SteuerbescheidRequest
{
public:
    explicit SteuerbescheidRequest(bool bescheidRueck = false, const QString& email = QString(), int creationType = 0)
        : m_bescheidRueck(bescheidRueck), m_email(email), m_creationType(creationType)
    {
    }
    bool isBescheidRueck() const { return m_bescheidRueck; }
    QString getEmail() const { return m_email; }
    int getCreationType() const { return m_creationType; }
    QString getPIN() const { return m_pin; }
    void setPIN(const QString& pin) { m_pin = pin; }

private:
    bool m_bescheidRueck;
    QString m_email;
    int m_creationType;
    QString m_pin;
};

// An assessment notice: its values, how it came, meta data and the error of
// its data record (a record that was read with errors still counts as a
// notice).
//
// JSON form (toJson/fromJson; also how the case file keeps it):
//   {
//     "format": "fenu-steuerbescheid", "version": 1,
//     "data":  {"records": [{"number": "0100000002", "type": "D", "value": "15.06.2018"}, ...],
//               "explanationsNotice": ["..."], "explanationsGeneral": ["..."]},
//     "info":  {"source": "Datei", "received": "2018-06-20T10:00:00", "transferTicket": ""},
//     "meta":  {<name>: <text>, ...},
//     "error": {"code": 0, "text": ""}
//   }
// types and values of the records as in the notice record format
// (steuerbescheiddata.h); "info", "meta" and "error" may be left out.
class Steuerbescheid
{
public:
    // The largest JSON text of a notice (the case file's limit of a value).
    static constexpr int kMaxJsonBytes = 1 << 20;

    Steuerbescheid() = default;
    Steuerbescheid(const SteuerbescheidData& data, const SteuerbescheidInfo& info, const MetaData& meta,
                   const Error& error);

    bool isEmpty() const { return m_data.isEmpty(); }
    const SteuerbescheidData& getData() const { return m_data; }
    SteuerbescheidInfo getInfo() const { return m_info; }
    MetaData getMetaData() const { return m_meta; }
    Error getError() const { return m_error; }

    QDate getBescheiddatum() const { return m_data.getBescheiddatum(); }
    void setBescheiddatum(const QDate& date);
    void setUebermittlungsZeitpunkt(const QDateTime& time);

    // UTF-8 JSON text; Indented for files.
    QByteArray toJson(QJsonDocument::JsonFormat format = QJsonDocument::Indented) const;
    // A text that is no JSON, holds characters that did not decode (U+FFFD),
    // or is JSON but no notice (an array, an object without records) gives
    // an empty notice and sets error (MissingObject or IllegalValue for JSON
    // that is no notice, IllegalUTF8String for undecoded characters,
    // DocumentTooLarge over kMaxJsonBytes).
    static Steuerbescheid fromJson(const QByteArray& utf8, QJsonParseError* error);
    static Steuerbescheid fromJson(const QString& text, QJsonParseError* error);

    bool operator==(const Steuerbescheid& o) const
    {
        return m_data == o.m_data && m_info == o.m_info && m_meta == o.m_meta && m_error == o.m_error;
    }

private:
    SteuerbescheidData m_data;
    SteuerbescheidInfo m_info;
    MetaData m_meta;
    Error m_error;
};

} // namespace ElsterAPI
