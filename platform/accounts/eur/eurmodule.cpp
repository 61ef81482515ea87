#include "accounts/eur/eurmodule.h"

#include "kvoservices/notavailable/notavailable.h"

namespace {

const KvoServices::MessageText kLater(QStringLiteral("Die Buchhaltung der Einnahmen-Überschuss-Rechnung ist in dieser "
                                                     "Programmversion noch nicht verfügbar."));

EurModule* installed = nullptr;

} // namespace

int EurModule::showYearEndDialog(QWidget* parent)
{
    KvoServices::vn_notAvailable(QStringLiteral("ShowEUEJADialog"), parent, kLater);
    return 0;
}

int EurModule::yearEndClosing(int, const QString&)
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_eurJahresabschluss"), nullptr, kLater);
    return 0;
}

int EurModule::lockBookings(QWidget* parent)
{
    KvoServices::vn_notAvailable(QStringLiteral("kvo_eurFestschreibung"), parent, kLater);
    return 0;
}

int EurModule::postInvoices()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_rebRechnungenVerbuchenAssi"), nullptr, kLater);
    return 0;
}

bool EurModule::takeOverForMoss()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_uebernahmeFuerMOSSErklaerungGUI"), nullptr, kLater);
    return false;
}

EurModule& EurModule::current()
{
    static EurModule builtIn;
    return installed ? *installed : builtIn;
}

EurModule* EurModule::install(EurModule* module)
{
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
