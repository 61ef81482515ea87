// The case's calendar (one window for the taxpayer or the spouse) and its
// two deadline dialogs; the calendar's working copy goes back into the case
// on every change.
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"

#include "base/log/vnlog.h"
#include "core/case/hortelprojectinfoprogramdata.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "gui/calendar/terminkalender.h"
#include "gui/calendar/terminkalender2.h"
#include "gui/calendar/vncalendardialog.h"
#include "interview/calendar/termine.h"
#include "interview/calendar/vncalendarhelper.h"
#include "interview/personenlist.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"

namespace {

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

// "Last, First", or the first name alone when there is no last name.
QString personName(const Steuer* steuer)
{
    const HortelProjectInfoProgramData data(steuer);
    if (data.getNachname().isEmpty())
        return data.getVorname();
    return data.getNachname() + QStringLiteral(", ") + data.getVorname();
}

// The record of a deadline dialog in the case's group of the program's own
// records ("Pl_"): one slot for the spouse, one for every other owner.
QString plSlot(const QString& dataObjectName, BesitzerType owner)
{
    return QStringLiteral("Pl_[M]\\") + dataObjectName
           + (owner == BesitzerFrau ? QStringLiteral("[F]") : QStringLiteral("[M]"));
}

int bundeslandOf(BesitzerType owner)
{
    PersonenList persons(ProjektIndex::activeIndex());
    persons.setAllData();
    const Person* person = persons.getPerson(owner == BesitzerFrau ? 1 : 0);
    return person ? person->getBundesland() : 0;
}

} // namespace

void vnFhoMainWindow::openKalender(BesitzerType owner)
{
    if (d->m_calendarWindow) {
        d->m_calendarWindow->show();
        d->m_calendarWindow->raise();
        d->m_calendarWindow->activateWindow();
        return;
    }
    Steuer* steuer = activeCase();
    if (!steuer) {
        vn_logWarning(QStringLiteral("openKalender: kein Fall offen"));
        return;
    }
    vnCalendarHelper* helper = vnCalendarHelper::getInstance();
    helper->setTerminList(getTerminList(steuer));
    auto* window = new vnCalendarDialog(this);
    d->m_calendarWindow = window;
    d->calendarCase = steuer->treeId();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAppointmentOwner(owner);
    connect(this, &vnFhoMainWindow::modeAboutToChanged, window, &QWidget::close);
    // The calendar shows one case: closing it, or loading another, ends it.
    connect(this, &vnFhoMainWindow::dateiClosed, window, &QWidget::close);
    connect(this, &vnFhoMainWindow::signal_rebuildNaviView, window, [this] {
        const Steuer* shown = activeCase();
        if (d->m_calendarWindow && (!shown || shown->treeId() != d->calendarCase))
            d->m_calendarWindow->close();
    });
    // Made with the window and gone with it: one connection per window.
    connect(helper, &vnCalendarHelper::termineChanged, window, [this] { setTermine(); });
    connect(window, &vnCalendarDialog::vorgabeTermineRequested, this, &vnFhoMainWindow::slot_openVorgTermin);
    connect(window, &vnCalendarDialog::eigeneTermineRequested, this, &vnFhoMainWindow::slot_openIndiTermin);
    window->setPersonName(personName(steuer));
    window->show();
}

void vnFhoMainWindow::setTermine()
{
    if (!d->m_calendarWindow) {
        // Without the calendar its working copy may be empty or another
        // case's: nothing is written. The menu entry opens the calendar.
        vn_logInfo(QStringLiteral("setTermine: kein Kalender offen, nichts eingetragen"));
        openKalender(BesitzerMann);
        return;
    }
    Steuer* steuer = activeCase();
    if (!steuer || steuer->treeId() != d->calendarCase) {
        vn_logWarning(QStringLiteral("setTermine: der Kalender gehört zu einem anderen Fall, nichts eingetragen"));
        d->m_calendarWindow->close();
        return;
    }
    const vnTerminList list = vnCalendarHelper::getInstance()->getTerminList();
    if (list == getTerminList(steuer))
        return;
    setTerminList(steuer, list);
    steuer->SetSichernNoetig();
}

void vnFhoMainWindow::slot_openVorgTermin()
{
    if (!d->m_calendarWindow)
        openKalender(BesitzerMann);
    vnCalendarDialog* calendar = d->m_calendarWindow;
    Steuer* steuer = activeCase();
    if (!calendar || !steuer)
        return;
    const BesitzerType owner = calendar->appointmentOwner();
    Terminkalender dialog(calendar, owner, steuer->taxYear(), bundeslandOf(owner),
                          steuer->GetDB(plSlot(QStringLiteral("Terminkalender_"), owner), true));
    connect(&dialog, &Terminkalender::reloadTermine, this, &vnFhoMainWindow::setTermine);
    KvoServices::DarkenWidgetRAII darken;
    dialog.resize(dialog.sizeHint());
    KvoServices::runModalDialog(dialog);
}

void vnFhoMainWindow::slot_openIndiTermin()
{
    if (!d->m_calendarWindow)
        openKalender(BesitzerMann);
    vnCalendarDialog* calendar = d->m_calendarWindow;
    if (!calendar)
        return;
    Terminkalender2 dialog(calendar, calendar->appointmentOwner());
    connect(&dialog, &Terminkalender2::reloadTermine, this, &vnFhoMainWindow::setTermine);
    KvoServices::DarkenWidgetRAII darken;
    const QSize hint = dialog.sizeHint();
    dialog.resize(hint.width(), hint.height() + 80);
    KvoServices::runModalDialog(dialog);
}
