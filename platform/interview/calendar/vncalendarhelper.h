#pragma once

#include "interview/calendar/vntermin.h"

#include <QObject>
#include <QSet>

// The working copy of the appointments that the calendar window shows and
// edits (one for the program). The main window hands it the active case's
// list when the calendar opens; every change made here reports
// termineChanged, on which the main window writes the list back into the
// case.
class vnCalendarHelper : public QObject
{
    Q_OBJECT

public:
    static vnCalendarHelper* getInstance();

    // Takes a list without reporting a change (the list came from the case).
    virtual void setTerminList(const vnTerminList& list);
    virtual vnTerminList getTerminList() const { return m_list; }

    // The owner's appointments on the day, in the order of their times; with
    // their places in the whole list (for replace and remove).
    vnTerminList termineAm(const QDate& day, BesitzerType owner, QList<int>* places = nullptr) const;
    // The days of the month that hold an appointment of the owner.
    QSet<QDate> tageMitTerminen(int year, int month, BesitzerType owner) const;

    // Each reports termineChanged. add skips an appointment the list holds
    // already (false then); replace and remove take a place from termineAm.
    bool add(const vnTermin& termin);
    void replace(int place, const vnTermin& termin);
    void remove(int place);

signals:
    void termineChanged();

private:
    vnCalendarHelper() = default;

    vnTerminList m_list;
};
