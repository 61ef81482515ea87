/*
 * Enters a single appointment, new or existing, through one form. The constructor prepares it for
 * a new one; calling editTermin() before the dialog runs fills the fields and sets the place to be
 * replaced. accept() has the typed texts checked together, parses them into a fresh vnTermin,
 * hands that to the shared calendar helper and moves the parent calendar to its day.
 */
#include "gui/calendar/terminkalender2.h"

#include "gui/calendar/vncalendardialog.h"
#include "interview/calendar/vncalendarhelper.h"
#include "kvoservices/message/message.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Dates written in this format are read back by vnTermin::parseDate(), so the two have to agree,
// as does the placeholder shown to the user.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

Terminkalender2::Terminkalender2(QWidget* parent, BesitzerType owner)
    : QDialog(parent), m_owner(owner == BesitzerFrau ? BesitzerFrau : BesitzerMann),
      m_date(new QLineEdit(this)), m_time(new QLineEdit(this)), m_title(new QLineEdit(this)),
      m_note(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Terminkalender2"));
    setWindowTitle(QStringLiteral("Eigener Termin"));
    m_date->setObjectName(QStringLiteral("terminDatum"));
    m_time->setObjectName(QStringLiteral("terminUhrzeit"));
    m_title->setObjectName(QStringLiteral("terminTitel"));
    m_note->setObjectName(QStringLiteral("terminNotiz"));
    m_date->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    m_time->setPlaceholderText(QStringLiteral("SS:MM (leer: ganztägig)"));
    m_title->setMaxLength(200);
    const auto* calendar = qobject_cast<const vnCalendarDialog*>(parent);
    m_date->setText((calendar ? calendar->selectedDate() : QDate::currentDate()).toString(kDateFormat));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &Terminkalender2::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Datum:"), m_date);
    form->addRow(QStringLiteral("&Uhrzeit:"), m_time);
    form->addRow(QStringLiteral("&Titel:"), m_title);
    form->addRow(QStringLiteral("&Notiz:"), m_note);
    form->addRow(buttons);
}

void Terminkalender2::editTermin(const vnTermin& termin, int place)
{
    setWindowTitle(QStringLiteral("Termin bearbeiten"));
    // An index into the helper's working copy, not a row of the day list. It is used only in
    // accept(), so it must still point to the same appointment then.
    m_place = place;
    m_date->setText(termin.date.toString(kDateFormat));
    // An appointment without a valid time lasts all day and shows an empty field, as the
    // placeholder explains.
    m_time->setText(termin.time.isValid() ? termin.time.toString(QStringLiteral("HH:mm")) : QString());
    m_title->setText(termin.title);
    m_note->setPlainText(termin.note);
}

void Terminkalender2::accept()
{
    const QString hint = vnTermin::checkEntry(m_date->text(), m_time->text(), m_title->text());
    if (!hint.isEmpty()) {
        KvoServices::Message::message(this, windowTitle(), hint);
        // Returning without QDialog::accept() keeps the form open with everything that was typed.
        return;
    }
    vnTermin termin;
    termin.date = vnTermin::parseDate(m_date->text());
    termin.time = vnTermin::parseTime(m_time->text());
    termin.title = m_title->text().trimmed();
    termin.note = m_note->toPlainText();
    // The owner comes from the dialog; editTermin() does not take over the one of the edited
    // appointment.
    termin.owner = m_owner;
    vnCalendarHelper* helper = vnCalendarHelper::getInstance();
    // Place 0 is a valid index; -1 stands for a new appointment.
    if (m_place >= 0)
        helper->replace(m_place, termin);
    else
        helper->add(termin);
    // The calendar shows the day of the appointment.
    if (auto* calendar = qobject_cast<vnCalendarDialog*>(parentWidget()))
        calendar->setSelectedDate(termin.date);
    emit reloadTermine();
    QDialog::accept();
}
