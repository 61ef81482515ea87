#pragma once

#include "peerlink/peerinfo.h"

#include <QEvent>
#include <QString>
#include <cstdint>

class QObject;

// A framework event that can carry a text; every command is one. Window
// messages other than a command (273) use the third constructor: the message
// number, wParam in the id word and lParam in the parameter. Such a message
// carries values only; where a handler answers with a value besides its
// result (what the sender would read from its own memory), it sets the reply
// value, which the peer link sends back. A message from a peer names its
// sender; any other event has the program itself as its sender.
class vnEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1001);
    static constexpr std::uint32_t WM_COMMAND_MESSAGE = 273;
    // Parameter type of an event whose string value is set.
    static constexpr int HAS_STRING_VALUE = 6;

    vnEvent(QObject* target, unsigned short id);
    vnEvent(QObject* target, int id, int parameter);
    vnEvent(QObject* target, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam);
    ~vnEvent() override;

    QObject* target() const { return m_target; }
    std::uint32_t message() const { return m_message; }
    // The command number: the low 16 bits of the id word.
    unsigned short id() const { return static_cast<unsigned short>(m_id & 0xFFFFu); }
    std::uint32_t idWord() const { return m_id; }
    void setId(unsigned short id) { m_id = id; }
    std::uint32_t parameter() const { return m_parameter; }
    // The words of a window message other than a command.
    std::uint32_t wParam() const { return m_id; }
    std::uint32_t lParam() const { return m_parameter; }
    std::uint32_t secondParameter() const { return m_secondParameter; }
    int paramType() const { return m_LParamType; }
    bool hasStringValue() const { return m_LParamType == HAS_STRING_VALUE; }
    // Sets the text and marks the event as carrying one.
    void setStringValue(const QString& value);
    // The text; logs an assertion when the event carries none.
    QString stringValue() const;

    // The message's answer value besides the handler's result.
    void setReplyValue(std::uint32_t value)
    {
        m_replyValue = value;
        m_hasReplyValue = true;
    }
    bool hasReplyValue() const { return m_hasReplyValue; }
    std::uint32_t replyValue() const { return m_replyValue; }

    const KvoPlatformApi::PeerLink::PeerInfo& sender() const { return m_sender; }
    void setSender(const KvoPlatformApi::PeerLink::PeerInfo& sender) { m_sender = sender; }

private:
    QObject* m_target;
    std::uint32_t m_message;
    std::uint32_t m_id;
    std::uint32_t m_parameter;
    std::uint32_t m_secondParameter;
    QString m_stringValue;
    int m_LParamType;
    std::uint32_t m_replyValue = 0;
    bool m_hasReplyValue = false;
    KvoPlatformApi::PeerLink::PeerInfo m_sender;
};

class vnCommandEvt : public vnEvent
{
public:
    using vnEvent::vnEvent;
    ~vnCommandEvt() override;
};
