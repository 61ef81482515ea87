#include "ztools/zapp/zapph/vnevent.h"

#include "base/log/vnlog.h"

vnEvent::vnEvent(QObject* target, unsigned short id)
    : QEvent(EventType), m_target(target), m_message(WM_COMMAND_MESSAGE), m_id(id),
      m_parameter(0), m_secondParameter(0), m_LParamType(0)
{
}

vnEvent::vnEvent(QObject* target, int id, int parameter)
    : QEvent(EventType), m_target(target), m_message(WM_COMMAND_MESSAGE),
      m_id(static_cast<std::uint32_t>(id)), m_parameter(static_cast<std::uint32_t>(parameter)),
      m_secondParameter(0), m_LParamType(0)
{
}

vnEvent::vnEvent(QObject* target, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    : QEvent(EventType), m_target(target), m_message(message), m_id(wParam), m_parameter(lParam),
      m_secondParameter(0), m_LParamType(0)
{
}

vnEvent::~vnEvent() = default;

void vnEvent::setStringValue(const QString& value)
{
    m_stringValue = value;
    m_LParamType = HAS_STRING_VALUE;
}

QString vnEvent::stringValue() const
{
    if (m_LParamType != HAS_STRING_VALUE)
        kvo_logAssert("ztools/zapp/zapph/vnevent", 97,
                      QStringLiteral("HAS_STRING_VALUE == m_LParamType Kein Stringwert gesetzt."));
    return m_stringValue;
}

vnCommandEvt::~vnCommandEvt() = default;
