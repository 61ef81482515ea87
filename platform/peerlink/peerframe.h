#pragma once

#include "peerlink/peerinfo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace KvoPlatformApi {
namespace PeerLink {

// The wire format of the peer link (ours).
//
// A frame is a 4-byte unsigned length in network byte order followed by that
// many bytes: one JSON object in UTF-8. A frame body holds at most
// kMaxFrameBytes; a text at most kMaxTextBytes of UTF-8; every number is an
// integer from 0 to 4294967295. Keys other than those below make a frame
// malformed.
//
//   request  {"id": n, "message": "<registered name>", "w": n, "l": n, "text": "..."}
//            w and l default to 0; text is optional.
//   role     {"id": n, "role": "instance" | "connector" | "mv" | "tool"}
//   reply    {"id": n, "result": n, "value": n}        value is optional
//   notice   {"notify": "<message name>", "w": n, "l": n, "text": "..."}
//            sent by the program to the peers of a role; no reply.
//
// A peer sends requests and role frames and reads replies (in the order of
// its requests) and notices. Only message names travel, never a native
// message number, and only values, never an address of either process.
constexpr int kMaxFrameBytes = 64 * 1024;
constexpr int kMaxTextBytes = 4096;
constexpr int kLengthBytes = 4;
// The most a reader ever holds of one connection: one whole frame.
constexpr int kFrameCapacity = kLengthBytes + kMaxFrameBytes;

struct Request
{
    quint32 id = 0;
    // Exactly one of message and role is set.
    QString message;
    QString role;
    quint32 w = 0;
    quint32 l = 0;
    std::optional<QString> text;
    // Who sent it: set by the server from the connection, never read from or
    // written to the wire.
    PeerInfo sender;

    bool namesRole() const { return !role.isEmpty(); }
    QJsonObject toJson() const;
};

struct Reply
{
    quint32 id = 0;
    quint32 result = 0;
    std::optional<quint32> value;

    QJsonObject toJson() const;
};

struct Notification
{
    QString message;
    quint32 w = 0;
    quint32 l = 0;
    std::optional<QString> text;

    QJsonObject toJson() const;
};

// How a received frame is taken: malformed frames end the connection;
// refused ones (a native message number) are answered with result 0.
enum class FrameVerdict { Accepted, Refused, Malformed };

struct ParsedRequest
{
    FrameVerdict verdict = FrameVerdict::Malformed;
    Request request;
    QString reason;
};

ParsedRequest parseRequest(const QJsonObject& object);
// False with the reason for a malformed reply or notice.
bool parseReply(const QJsonObject& object, Reply* reply, QString* reason);
bool parseNotification(const QJsonObject& object, Notification* notification, QString* reason);
bool isNotification(const QJsonObject& object);

// The frame of a JSON object: length prefix and compact UTF-8 JSON.
QByteArray encodeFrame(const QJsonObject& object);

// Cuts frames out of the bytes read from a socket.
class FrameReader
{
public:
    enum class Status { NeedMore, Frame, Error };

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // Bytes of a frame not yet complete.
    int bufferedBytes() const { return m_buffer.size(); }
    // The next frame's object, or NeedMore, or Error with the reason (the
    // connection is to be closed then; the reader stays in error).
    Status next(QJsonObject* object, QString* reason);

private:
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace PeerLink
} // namespace KvoPlatformApi
