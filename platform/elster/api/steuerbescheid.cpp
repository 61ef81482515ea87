#include "elster/api/steuerbescheid.h"

#include "base/log/vnlog.h"
#include "core/text/checkedreader.h"

#include <QJsonObject>

namespace ElsterAPI {

namespace {

const QString kFormat = QStringLiteral("fenu-steuerbescheid");
constexpr int kVersion = 1;

void setFailed(QJsonParseError* error, QJsonParseError::ParseError kind)
{
    if (error) {
        error->error = kind;
        error->offset = 0;
    }
}

} // namespace

Steuerbescheid::Steuerbescheid(const SteuerbescheidData& data, const SteuerbescheidInfo& info, const MetaData& meta,
                               const Error& error)
    : m_data(data), m_info(info), m_meta(meta), m_error(error)
{
}

void Steuerbescheid::setBescheiddatum(const QDate& date)
{
    m_data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kBescheiddatum, 'D', date));
}

void Steuerbescheid::setUebermittlungsZeitpunkt(const QDateTime& time)
{
    m_data.setRecord(SteuerbescheidRecord(SteuerbescheidData::kUebermittlungsZeitpunkt, 'Z', time));
}

QByteArray Steuerbescheid::toJson(QJsonDocument::JsonFormat format) const
{
    const QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("data"), m_data.toJsonObject()},
        {QStringLiteral("info"),
         QJsonObject{{QStringLiteral("source"), m_info.getSource()},
                     {QStringLiteral("received"), m_info.getReceived().toString(Qt::ISODate)},
                     {QStringLiteral("transferTicket"), m_info.getTransferTicket()}}},
        {QStringLiteral("meta"), QJsonObject::fromVariantMap(m_meta.values())},
        {QStringLiteral("error"),
         QJsonObject{{QStringLiteral("code"), m_error.getCode()}, {QStringLiteral("text"), m_error.getText()}}},
    };
    return QJsonDocument(root).toJson(format);
}

Steuerbescheid Steuerbescheid::fromJson(const QString& text, QJsonParseError* error)
{
    // A character that did not decode would become part of the notice.
    if (text.contains(QChar(0xFFFD))) {
        setFailed(error, QJsonParseError::IllegalUTF8String);
        return Steuerbescheid();
    }
    return fromJson(text.toUtf8(), error);
}

Steuerbescheid Steuerbescheid::fromJson(const QByteArray& utf8, QJsonParseError* error)
{
    // A notice is kept in one row of the case file, which holds at most this.
    QJsonParseError parsed;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(utf8, kMaxJsonBytes, &parsed);
    if (error)
        *error = parsed;
    if (parsed.error != QJsonParseError::NoError)
        return Steuerbescheid();
    if (QString::fromUtf8(utf8).contains(QChar(0xFFFD))) {
        setFailed(error, QJsonParseError::IllegalUTF8String);
        return Steuerbescheid();
    }
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(QStringLiteral("format"));
    if (!document.isObject() || (!format.isUndefined() && format.toString() != kFormat)
        || !root.value(QStringLiteral("data")).isObject()) {
        setFailed(error, QJsonParseError::MissingObject);
        return Steuerbescheid();
    }
    SteuerbescheidData data;
    QString reason;
    if (!SteuerbescheidData::fromJsonObject(root.value(QStringLiteral("data")).toObject(), &data, &reason)) {
        vn_logWarning(QStringLiteral("Steuerbescheid-JSON ohne gültige Bescheiddaten: %1").arg(reason));
        setFailed(error, QJsonParseError::IllegalValue);
        return Steuerbescheid();
    }
    const QJsonObject info = root.value(QStringLiteral("info")).toObject();
    const QJsonObject failure = root.value(QStringLiteral("error")).toObject();
    return Steuerbescheid(data,
                          SteuerbescheidInfo(info.value(QStringLiteral("source")).toString(),
                                             QDateTime::fromString(info.value(QStringLiteral("received")).toString(),
                                                                   Qt::ISODate),
                                             info.value(QStringLiteral("transferTicket")).toString()),
                          MetaData(root.value(QStringLiteral("meta")).toObject().toVariantMap()),
                          Error(failure.value(QStringLiteral("code")).toInt(), failure.value(QStringLiteral("text")).toString()));
}

} // namespace ElsterAPI
