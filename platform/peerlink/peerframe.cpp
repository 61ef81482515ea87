#include "peerlink/peerframe.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QtEndian>

#include <cmath>

namespace KvoPlatformApi {
namespace PeerLink {

namespace {

// A registered message name is an atom: at most 255 characters.
constexpr int kMaxNameLength = 255;

bool onlyKeys(const QJsonObject& object, const QSet<QString>& allowed, QString* reason)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key())) {
            *reason = QStringLiteral("unbekannter Schlüssel \"%1\"").arg(it.key().left(64));
            return false;
        }
    }
    return true;
}

bool readNumber(const QJsonObject& object, const QString& key, bool required, quint32* out, QString* reason)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        if (required)
            *reason = QStringLiteral("\"%1\" fehlt").arg(key);
        return !required;
    }
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 4294967295.0 || std::floor(number) != number) {
        *reason = QStringLiteral("\"%1\" ist keine Zahl von 0 bis 4294967295").arg(key);
        return false;
    }
    *out = quint32(number);
    return true;
}

bool readText(const QJsonObject& object, const QString& key, std::optional<QString>* out, QString* reason)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isString()) {
        *reason = QStringLiteral("\"%1\" ist kein Text").arg(key);
        return false;
    }
    const QString text = value.toString();
    if (text.toUtf8().size() > kMaxTextBytes) {
        *reason = QStringLiteral("\"%1\" ist länger als %2 Bytes").arg(key).arg(kMaxTextBytes);
        return false;
    }
    *out = text;
    return true;
}

bool readName(const QJsonObject& object, const QString& key, QString* out, QString* reason)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty() || value.toString().size() > kMaxNameLength) {
        *reason = QStringLiteral("\"%1\" ist kein Name").arg(key);
        return false;
    }
    *out = value.toString();
    return true;
}

} // namespace

QJsonObject Request::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), double(id)}};
    if (namesRole()) {
        object.insert(QStringLiteral("role"), role);
        return object;
    }
    object.insert(QStringLiteral("message"), message);
    object.insert(QStringLiteral("w"), double(w));
    object.insert(QStringLiteral("l"), double(l));
    if (text)
        object.insert(QStringLiteral("text"), *text);
    return object;
}

QJsonObject Reply::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), double(id)}, {QStringLiteral("result"), double(result)}};
    if (value)
        object.insert(QStringLiteral("value"), double(*value));
    return object;
}

QJsonObject Notification::toJson() const
{
    QJsonObject object{{QStringLiteral("notify"), message}, {QStringLiteral("w"), double(w)},
                       {QStringLiteral("l"), double(l)}};
    if (text)
        object.insert(QStringLiteral("text"), *text);
    return object;
}

ParsedRequest parseRequest(const QJsonObject& object)
{
    ParsedRequest parsed;
    Request& request = parsed.request;
    QString* reason = &parsed.reason;
    if (!onlyKeys(object, {"id", "message", "role", "w", "l", "text"}, reason)
        || !readNumber(object, QStringLiteral("id"), true, &request.id, reason))
        return parsed;
    const bool hasMessage = object.contains(QStringLiteral("message"));
    if (hasMessage == object.contains(QStringLiteral("role"))) {
        *reason = QStringLiteral("genau eines von \"message\" und \"role\" erwartet");
        return parsed;
    }
    if (!hasMessage) {
        if (object.size() != 2) {
            *reason = QStringLiteral("eine Rolle trägt keine Werte");
            return parsed;
        }
        if (readName(object, QStringLiteral("role"), &request.role, reason))
            parsed.verdict = FrameVerdict::Accepted;
        return parsed;
    }
    if (!readNumber(object, QStringLiteral("w"), false, &request.w, reason)
        || !readNumber(object, QStringLiteral("l"), false, &request.l, reason)
        || !readText(object, QStringLiteral("text"), &request.text, reason))
        return parsed;
    if (object.value(QStringLiteral("message")).isDouble()) {
        // Native numbers (19, 26, 36, 256 ...) come only from the framework.
        *reason = QStringLiteral("Nachricht als Zahl %1").arg(object.value(QStringLiteral("message")).toDouble());
        parsed.verdict = FrameVerdict::Refused;
        return parsed;
    }
    if (readName(object, QStringLiteral("message"), &request.message, reason))
        parsed.verdict = FrameVerdict::Accepted;
    return parsed;
}

bool parseReply(const QJsonObject& object, Reply* reply, QString* reason)
{
    if (!onlyKeys(object, {"id", "result", "value"}, reason)
        || !readNumber(object, QStringLiteral("id"), true, &reply->id, reason)
        || !readNumber(object, QStringLiteral("result"), true, &reply->result, reason))
        return false;
    reply->value.reset();
    if (object.contains(QStringLiteral("value"))) {
        quint32 value = 0;
        if (!readNumber(object, QStringLiteral("value"), true, &value, reason))
            return false;
        reply->value = value;
    }
    return true;
}

bool isNotification(const QJsonObject& object)
{
    return object.contains(QStringLiteral("notify"));
}

bool parseNotification(const QJsonObject& object, Notification* notification, QString* reason)
{
    return onlyKeys(object, {"notify", "w", "l", "text"}, reason)
           && readName(object, QStringLiteral("notify"), &notification->message, reason)
           && readNumber(object, QStringLiteral("w"), false, &notification->w, reason)
           && readNumber(object, QStringLiteral("l"), false, &notification->l, reason)
           && readText(object, QStringLiteral("text"), &notification->text, reason);
}

QByteArray encodeFrame(const QJsonObject& object)
{
    const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray frame(kLengthBytes, '\0');
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

FrameReader::Status FrameReader::next(QJsonObject* object, QString* reason)
{
    if (m_failed) {
        *reason = QStringLiteral("Verbindung nach einem Fehler");
        return Status::Error;
    }
    if (m_buffer.size() < kLengthBytes)
        return Status::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    if (length > quint32(kMaxFrameBytes)) {
        m_failed = true;
        *reason = QStringLiteral("Rahmen von %1 Bytes (höchstens %2)").arg(length).arg(kMaxFrameBytes);
        return Status::Error;
    }
    if (m_buffer.size() < kLengthBytes + int(length))
        return Status::NeedMore;
    const QByteArray body = m_buffer.mid(kLengthBytes, int(length));
    m_buffer.remove(0, kLengthBytes + int(length));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_failed = true;
        *reason = error.error != QJsonParseError::NoError
                      ? QStringLiteral("kein JSON: %1").arg(error.errorString())
                      : QStringLiteral("kein JSON-Objekt");
        return Status::Error;
    }
    *object = document.object();
    return Status::Frame;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
