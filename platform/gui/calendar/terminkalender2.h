#pragma once

#include "interview/calendar/vntermin.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

// The form for one own deadline of a person: date, time (optional), title
// and note. "OK" checks the entry (a hint, nothing stored, when the date
// does not exist or the title is missing) and adds the appointment to the
// calendar's working copy, or replaces the one being edited; then reports
// reloadTermine.
class Terminkalender2 : public QDialog
{
    Q_OBJECT

public:
    // The date starts at the day chosen in the calendar window when that is
    // the parent, else today.
    Terminkalender2(QWidget* parent, BesitzerType owner);

    // Edits an appointment of the working copy at its place.
    void editTermin(const vnTermin& termin, int place);

    void accept() override;

signals:
    void reloadTermine();

private:
    BesitzerType m_owner;
    int m_place = -1;
    QLineEdit* m_date;
    QLineEdit* m_time;
    QLineEdit* m_title;
    QPlainTextEdit* m_note;
};
