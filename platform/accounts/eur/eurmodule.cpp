/*
 * Routes the accounts library's free functions to the installed window module, or to a built-in
 * one when none is installed. Each free function asks current() anew, so a module installed later
 * takes effect with the next call. The base class bodies log the name of the operation and return
 * a value that stands for nothing done, so the library can run without windows.
 */
#include "accounts/eur/eurmodule.h"

#include "accounts/konten/eurstartassi.h"
#include "base/log/vnlog.h"

namespace {

// Not owned: whoever installs a module must keep it alive until another install() replaces it.
EurModule* installed = nullptr;

} // namespace

void EurModule::withoutWindows(const char* operation)
{
    vn_logWarning(QStringLiteral("%1: die Fenster der Buchhaltung sind nicht geladen").arg(QLatin1String(operation)));
}

int EurModule::showYearEndDialog(QWidget*)
{
    withoutWindows("ShowEUEJADialog");
    return 0;
}

int EurModule::yearEndClosing(int, const QString&)
{
    withoutWindows("vn_eurJahresabschluss");
    return 0;
}

int EurModule::lockBookings(QWidget*)
{
    withoutWindows("kvo_eurFestschreibung");
    return 0;
}

int EurModule::postInvoices()
{
    withoutWindows("vn_rebRechnungenVerbuchenAssi");
    return 0;
}

bool EurModule::takeOverForMoss()
{
    withoutWindows("vn_uebernahmeFuerMOSSErklaerungGUI");
    return false;
}

int EurModule::startAssistant(int, const QString&, QWidget*)
{
    withoutWindows("vn_eurStartAssi");
    return kEurStartAssiDidNotRun;
}

void EurModule::editOpeningBalances(KontoGlobal&, int)
{
    withoutWindows("KontoGlobal::saldoVortraegeNachtragen");
}

QList<qint64> EurModule::chooseDueTemplates(const QList<qint64>&, const QStringList&)
{
    withoutWindows("KontoGlobal::regelmaessigBuchen");
    return {};
}

bool EurModule::countCash(QDate*, qint64*)
{
    // date and cents stay as the caller set them, so they hold a result only after true.
    withoutWindows("KontoGlobal::kassenabschluss");
    return false;
}

bool EurModule::choosePeriod(const QString&, QDate*, QDate*)
{
    withoutWindows("KontoGlobal::exportKassenbuchungen");
    return false;
}

void EurModule::showReminders()
{
    withoutWindows("KontoGlobal::regelmaessigBuchen");
}

EurModule& EurModule::current()
{
    // Made on first use, so it does not depend on the order in which static objects are
    // initialised.
    static EurModule builtIn;
    return installed ? *installed : builtIn;
}

EurModule* EurModule::install(EurModule* module)
{
    // Handing back the former module lets a caller such as a test restore it with a second
    // install().
    EurModule* before = installed;
    installed = module;
    return before;
}

int ShowEUEJADialog(QWidget* parent)
{
    return EurModule::current().showYearEndDialog(parent);
}

int vn_eurJahresabschluss(int steps, const QString& text)
{
    return EurModule::current().yearEndClosing(steps, text);
}

int kvo_eurFestschreibung(QWidget* parent)
{
    return EurModule::current().lockBookings(parent);
}

int vn_rebRechnungenVerbuchenAssi()
{
    return EurModule::current().postInvoices();
}

bool vn_uebernahmeFuerMOSSErklaerungGUI()
{
    return EurModule::current().takeOverForMoss();
}
