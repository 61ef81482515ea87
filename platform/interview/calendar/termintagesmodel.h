#pragma once

#include "interview/calendar/vntermin.h"

#include <QAbstractListModel>
#include <QDate>

class vnCalendarHelper;

// The owner's appointments of one day in the calendar's working copy, one
// row each ("09:30  Title" or "ganztägig  Title"; the note as tool tip);
// follows the working copy's changes.
class TerminTagesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    TerminTagesModel(vnCalendarHelper* helper, BesitzerType owner, QObject* parent = nullptr);

    void setDay(const QDate& day);
    QDate day() const { return m_day; }
    // The appointment of a row and its place in the working copy (-1 for none).
    vnTermin termin(int row) const { return m_termine.value(row); }
    int place(int row) const { return m_places.value(row, -1); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void reload();

    vnCalendarHelper* m_helper;
    BesitzerType m_owner;
    QDate m_day;
    vnTerminList m_termine;
    QList<int> m_places;
};
