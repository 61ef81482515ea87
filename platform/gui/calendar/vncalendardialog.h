#pragma once

#include "core/model/besitzertype.h"

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QListView;
class QPushButton;
class TerminTagesModel;

// The calendar of one person of the case (not modal): a month view that
// marks the days with appointments, the chosen day's appointments, and
// buttons to add, edit and delete them and to open the deadline dialogs
// (which the main window runs: the requests below). Edits go to the
// working copy (vnCalendarHelper).
class vnCalendarDialog : public QDialog
{
    Q_OBJECT

public:
    explicit vnCalendarDialog(QWidget* parent);

    // Set once, before the window is shown.
    void setAppointmentOwner(const BesitzerType& owner);
    BesitzerType appointmentOwner() const { return m_owner; }
    void setPersonName(const QString& name);
    QString personName() const { return m_personName; }

    QDate selectedDate() const;
    void setSelectedDate(const QDate& date);

signals:
    // "Vorauszahlungstermine …", "Neu …" (own deadlines).
    void vorgabeTermineRequested();
    void eigeneTermineRequested();

private:
    void markDays();
    void dayChanged();
    void editSelected();
    void deleteSelected();
    int selectedRow() const;

    BesitzerType m_owner = BesitzerMann;
    QString m_personName;
    QCalendarWidget* m_calendar;
    QListView* m_dayList;
    TerminTagesModel* m_dayModel = nullptr;
    QPushButton* m_edit;
    QPushButton* m_delete;
};
