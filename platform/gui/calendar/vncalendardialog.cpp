/*
 * Shows a month and the appointments of its selected day for one person, using the shared
 * vnCalendarHelper. Selecting a day points the day model to it; turning the page or a change
 * reported by the helper marks the month's days anew. Editing and deleting turn the selected row
 * into a place in the working copy through the day model, while adding is only signalled to the
 * outside. setAppointmentOwner() creates that day model, so it has to run before anything that
 * uses it.
 */
#include "gui/calendar/vncalendardialog.h"

#include "gui/calendar/terminkalender2.h"
#include "interview/calendar/termintagesmodel.h"
#include "interview/calendar/vncalendarhelper.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/message.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

vnCalendarDialog::vnCalendarDialog(QWidget* parent)
    : QDialog(parent), m_calendar(new QCalendarWidget(this)), m_dayList(new QListView(this)),
      m_edit(new QPushButton(QStringLiteral("&Bearbeiten …"), this)),
      m_delete(new QPushButton(QStringLiteral("&Löschen"), this))
{
    setObjectName(QStringLiteral("vnCalendarDialog"));
    setWindowTitle(QStringLiteral("Termine"));
    m_calendar->setObjectName(QStringLiteral("calendarMonth"));
    // Fixed to German, so month and weekday names do not depend on the system's language.
    m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    // The month with its navigation bar, weekdays and six weeks, each two
    // lines high: the window opens with room for the month, not squeezed.
    m_calendar->setMinimumHeight(m_calendar->fontMetrics().height() * 16);
    m_calendar->setMinimumWidth(m_calendar->fontMetrics().averageCharWidth() * 44);
    m_dayList->setObjectName(QStringLiteral("calendarDayList"));
    m_dayList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wide enough for a payment date's title beside its time.
    m_dayList->setMinimumWidth(m_dayList->fontMetrics().averageCharWidth() * 56);

    auto* add = new QPushButton(QStringLiteral("&Neu …"), this);
    auto* presets = new QPushButton(QStringLiteral("&Vorauszahlungstermine …"), this);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    add->setObjectName(QStringLiteral("calendarAdd"));
    m_edit->setObjectName(QStringLiteral("calendarEdit"));
    m_delete->setObjectName(QStringLiteral("calendarDelete"));
    presets->setObjectName(QStringLiteral("calendarPresets"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, m_edit, m_delete, presets})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* day = new QVBoxLayout;
    day->addWidget(new QLabel(QStringLiteral("Termine des Tages:"), this));
    day->addWidget(m_dayList);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_calendar, 2);
    layout->addLayout(day, 2);
    layout->addLayout(buttons);

    // These two connect signal to signal: the window only passes the request on and opens no
    // dialog for it.
    connect(add, &QPushButton::clicked, this, &vnCalendarDialog::eigeneTermineRequested);
    connect(presets, &QPushButton::clicked, this, &vnCalendarDialog::vorgabeTermineRequested);
    connect(m_edit, &QPushButton::clicked, this, &vnCalendarDialog::editSelected);
    connect(m_delete, &QPushButton::clicked, this, &vnCalendarDialog::deleteSelected);
    // The slot takes no index; it works on the list's current row, which the double click has just
    // set.
    connect(m_dayList, &QListView::doubleClicked, this, &vnCalendarDialog::editSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &vnCalendarDialog::dayChanged);
    // markDays() asks the calendar for the page shown instead of taking the signal's year and
    // month, so the helper's signal below can use it as well.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &vnCalendarDialog::markDays);
    connect(vnCalendarHelper::getInstance(), &vnCalendarHelper::termineChanged, this, &vnCalendarDialog::markDays);
    // Comes last because m_dayModel is null until this call and dayChanged() uses it without a
    // check.
    setAppointmentOwner(BesitzerMann);
}

void vnCalendarDialog::setAppointmentOwner(const BesitzerType& owner)
{
    m_owner = owner == BesitzerFrau ? BesitzerFrau : BesitzerMann;
    // Null on the first call, which delete accepts. Later calls drop the old person's model
    // together with its connections.
    delete m_dayModel;
    m_dayModel = new TerminTagesModel(vnCalendarHelper::getInstance(), m_owner, this);
    m_dayList->setModel(m_dayModel);
    // setModel() gives the view a new selection model, so this connection has to follow it and be
    // made again for each new day model.
    connect(m_dayList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_edit->setEnabled(selectedRow() >= 0);
        m_delete->setEnabled(selectedRow() >= 0);
    });
    // A reset clears the current row without currentChanged being emitted, so the buttons are
    // switched off here; otherwise they would stay enabled with no row chosen.
    connect(m_dayModel, &QAbstractItemModel::modelReset, this, [this] {
        m_edit->setEnabled(false);
        m_delete->setEnabled(false);
    });
    // The new model has no day yet and the marks still belong to the previous person, so both are
    // brought up to date.
    dayChanged();
    markDays();
}

void vnCalendarDialog::setPersonName(const QString& name)
{
    m_personName = name;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Termine") : QStringLiteral("Termine: %1").arg(name));
}

QDate vnCalendarDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

void vnCalendarDialog::setSelectedDate(const QDate& date)
{
    m_calendar->setSelectedDate(date);
    // Selecting the date that is selected already does nothing in the calendar, even when the user
    // has paged to another month; setting the page brings the date into view in that case too.
    m_calendar->setCurrentPage(date.year(), date.month());
}

// Days with an appointment are bold on a tinted ground (not by colour alone).
void vnCalendarDialog::markDays()
{
    const int year = m_calendar->yearShown();
    const int month = m_calendar->monthShown();
    const QDate first(year, month, 1);
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setFontUnderline(true);
    marked.setBackground(palette().color(QPalette::AlternateBase));
    const QSet<QDate> days = vnCalendarHelper::getInstance()->tageMitTerminen(year, month, m_owner);
    // Each day of the month gets a format, the plain one included, so the mark of a deleted
    // appointment disappears. The loop ends when the next day falls into another month, as 1 May
    // does after 30 April.
    for (QDate day = first; day.month() == month; day = day.addDays(1))
        m_calendar->setDateTextFormat(day, days.contains(day) ? marked : QTextCharFormat());
}

void vnCalendarDialog::dayChanged()
{
    m_dayModel->setDay(m_calendar->selectedDate());
}

int vnCalendarDialog::selectedRow() const
{
    const QModelIndex current = m_dayList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void vnCalendarDialog::editSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // With this window as parent, the dialog can select the day of the changed appointment when it
    // is accepted.
    Terminkalender2 dialog(this, m_owner);
    // The row counts within the chosen day, the place within the whole working copy; replacing
    // needs the place.
    dialog.editTermin(m_dayModel->termin(row), m_dayModel->place(row));
    KvoServices::runModalDialog(dialog);
}

void vnCalendarDialog::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const int answer = KvoServices::Message::yesNoQuestion(
        this, QStringLiteral("Termin löschen"),
        KvoServices::MessageText(QStringLiteral("Den Termin \"%1\" löschen?")).arg(m_dayModel->termin(row).title));
    // Any other answer leaves the appointment in place.
    if (answer == KVO::DialogButton::Yes)
        vnCalendarHelper::getInstance()->remove(m_dayModel->place(row));
}
