/*
 * Serves the Outlook and bank import calls of the program. Both Outlook calls only log and show a
 * notice. Fetching bank transactions goes to a banking component if one is set, otherwise to the
 * account import of the active project.
 */
#include "accounts/booking/bookingservices.h"

#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/project/project.h"
#include "kvoservices/message/message.h"

namespace {

void outlookNotOnThisSystem(const char* operation)
{
    vn_logInfo(QStringLiteral("%1: Outlook gibt es auf diesem System nicht").arg(QLatin1String(operation)));
    KvoServices::Message::message(
        nullptr, QStringLiteral("Hinweis"),
        KvoServices::MessageText(QStringLiteral("Der Abgleich mit Outlook ist auf diesem System nicht verfügbar.")));
}

Bank001::BankingComponent& bankingComponent()
{
    // Built at the first call, so it can be set even during static initialisation. The reference
    // lets setBankingComponent() replace it for the whole process.
    static Bank001::BankingComponent component;
    return component;
}

} // namespace

void Reb001::syncContactsWithOutlook(int)
{
    outlookNotOnThisSystem("Reb001::syncContactsWithOutlook");
}

void Reb001::syncAppointmentsWithOutlook()
{
    outlookNotOnThisSystem("Reb001::syncAppointmentsWithOutlook");
}

bool Bank001::getAllPelmoranzUmsaetze(QString& message)
{
    // A set component decides alone: even when it returns false, the import below is not tried.
    if (bankingComponent())
        return bankingComponent()(message);
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (!accounts || !accounts->bookkeeping() || !KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        message = QStringLiteral("Bankumsätze werden in der Einnahmen-Überschuss-Rechnung abgerufen.");
        return false;
    }
    // Read before the import, because the number reported is the rise of the highest key: 120
    // before and 123 after give 3.
    const qint64 before = getMaxKey(accounts->bookkeeping(), QStringLiteral("eurUmsatz"));
    if (!vn_importKontoLupe(nullptr)) {
        message = QStringLiteral("Für die gewählten Konten gibt es im Buchungsjahr keine Bankbuchungen.");
        return false;
    }
    const qint64 added = getMaxKey(accounts->bookkeeping(), QStringLiteral("eurUmsatz")) - before;
    message = added == 1 ? QStringLiteral("Es wurde ein neuer Bankumsatz abgerufen.")
                         : QStringLiteral("Es wurden %1 neue Bankumsätze abgerufen.").arg(added);
    return true;
}

void Bank001::setBankingComponent(BankingComponent component)
{
    bankingComponent() = std::move(component);
}
