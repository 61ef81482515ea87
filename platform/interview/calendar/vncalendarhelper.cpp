#include "interview/calendar/vncalendarhelper.h"

#include <algorithm>

vnCalendarHelper* vnCalendarHelper::getInstance()
{
    static vnCalendarHelper helper;
    return &helper;
}

void vnCalendarHelper::setTerminList(const vnTerminList& list)
{
    m_list = list;
    std::stable_sort(m_list.begin(), m_list.end());
}

vnTerminList vnCalendarHelper::termineAm(const QDate& day, BesitzerType owner, QList<int>* places) const
{
    vnTerminList found;
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list[i].date == day && m_list[i].owner == owner) {
            found.append(m_list[i]);
            if (places)
                places->append(i);
        }
    }
    return found;
}

QSet<QDate> vnCalendarHelper::tageMitTerminen(int year, int month, BesitzerType owner) const
{
    QSet<QDate> days;
    for (const vnTermin& termin : m_list) {
        if (termin.owner == owner && termin.date.year() == year && termin.date.month() == month)
            days.insert(termin.date);
    }
    return days;
}

bool vnCalendarHelper::add(const vnTermin& termin)
{
    if (m_list.contains(termin))
        return false;
    m_list.insert(int(std::upper_bound(m_list.begin(), m_list.end(), termin) - m_list.begin()), termin);
    emit termineChanged();
    return true;
}

void vnCalendarHelper::replace(int place, const vnTermin& termin)
{
    if (place < 0 || place >= m_list.size())
        return;
    m_list.removeAt(place);
    m_list.insert(int(std::upper_bound(m_list.begin(), m_list.end(), termin) - m_list.begin()), termin);
    emit termineChanged();
}

void vnCalendarHelper::remove(int place)
{
    if (place < 0 || place >= m_list.size())
        return;
    m_list.removeAt(place);
    emit termineChanged();
}
