#pragma once

#include <QString>
#include <QTime>

// A time of day as the program shows it beside a date ("14:05"). The
// invalid time (badTime) stands for a time that is not known.
class zTime
{
public:
    zTime() = default;
    explicit zTime(const QTime& time) : m_time(time) {}

    static zTime badTime() { return zTime(); }
    bool operator==(const zTime& other) const { return m_time == other.m_time; }
    bool operator!=(const zTime& other) const { return !(*this == other); }

    QTime toQTime() const { return m_time; }
    // Hours and minutes ("14:05"); empty for the invalid time.
    QString getString() const { return m_time.isValid() ? m_time.toString(QStringLiteral("hh:mm")) : QString(); }

private:
    QTime m_time;
};
