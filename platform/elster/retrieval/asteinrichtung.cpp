/*
 * Takes persons through registration and unlocking at the tax office and keeps the progress in the
 * account's stored record. registerPersons stores CodesPending together with the key the office
 * returns; unlock sends that key with each code and stores Active once all entries are unlocked.
 * An unknown registration makes unlock store an empty record, from which registering can start
 * again. No status is cached in the object: it is loaded or built anew in each call.
 */
#include "elster/retrieval/asteinrichtung.h"

#include "base/log/vnlog.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "elster/taxoffice/taxofficeretrievalservice.h"

vnAbrufStatus AstEinrichtung::status() const
{
    vnAbrufStatus status;
    vnTolmCloudUtils::loadAbrufStatus(status.key, status.account, status.status, status.entries);
    return status;
}

QList<RetrievalPerson> AstEinrichtung::withStates(QList<RetrievalPerson> persons) const
{
    const vnAbrufStatus current = status();
    for (RetrievalPerson& person : persons) {
        // The default holds unless an entry with the same identification number is found. In the
        // NotSetUp status entries are ignored, so everyone counts as not registered.
        person.state = QStringLiteral("nicht angemeldet");
        for (const vnAbrufStatusEntry& entry : current.entries) {
            if (current.status != vnAbrufStatus::NotSetUp && entry.steuerIdNr == person.idnr)
                person.state = entry.status == unlockedState() ? QStringLiteral("freigeschaltet")
                                                               : QStringLiteral("Freischaltcode fehlt");
        }
    }
    return persons;
}

// *problem is written only on failure, so a text the caller has already put there survives a
// successful save.
bool AstEinrichtung::save(const vnAbrufStatus& status, KvoServices::MessageText* problem) const
{
    if (vnTolmCloudUtils::saveAbrufStatus(status.key, status.account, status.status, status.entries))
        return true;
    *problem = KvoServices::MessageText(QStringLiteral("Der Stand des $TR(TOLMABRUFSERVICE) konnte im Online-Speicher "
                                                       "nicht gespeichert werden."));
    return false;
}

bool AstEinrichtung::registerPersons(const QList<RetrievalPerson>& persons, KvoServices::MessageText* problem)
{
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (!manager->isLoggedIn()) {
        *problem = KvoServices::MessageText(QStringLiteral("Bitte melden Sie sich zuerst im Online-Speicher an."));
        return false;
    }
    QList<TaxOfficeRetrievalService::Person> registered;
    // A fresh record, not the stored one: saving it replaces earlier entries and their unlocked
    // states.
    vnAbrufStatus status;
    status.account = manager->accountId();
    status.status = vnAbrufStatus::CodesPending;
    for (const RetrievalPerson& person : persons) {
        // Persons without a usable number are left out of both lists, so the entries stored match
        // exactly those sent to the office.
        if (!person.canBeMatched())
            continue;
        registered.append({person.idnr, person.name});
        status.entries.append({person.person, person.idnr, requestedState()});
    }
    if (registered.isEmpty()) {
        *problem = KvoServices::MessageText(QStringLiteral("Für keine Person des Falls ist eine gültige "
                                                           "Identifikationsnummer eingetragen."));
        return false;
    }
    QString refusal;
    status.key = TaxOfficeRetrievalService(m_office).registerPersons(status.account, registered, &refusal);
    if (status.key.isEmpty()) {
        *problem = KvoServices::MessageText(QStringLiteral("Das Finanzamt hat die Anmeldung nicht angenommen: %1"))
                       .arg(refusal);
        return false;
    }
    // The record is stored only after the office has answered with a key, so a refusal leaves the
    // earlier record as it was.
    return save(status, problem);
}

AstEinrichtung::UnlockResult AstEinrichtung::unlock(const QMap<QString, QString>& codes)
{
    UnlockResult result;
    vnAbrufStatus current = status();
    if (current.status != vnAbrufStatus::CodesPending) {
        result.problem = KvoServices::MessageText(QStringLiteral("Es wartet keine Anmeldung auf Freischaltcodes."));
        return result;
    }
    const TaxOfficeRetrievalService office(m_office);
    for (vnAbrufStatusEntry& entry : current.entries) {
        // value() gives an empty string for a number not in the map, so a missing code and one of
        // blanks are both skipped below.
        const QString code = codes.value(entry.steuerIdNr).trimmed();
        if (entry.status == unlockedState() || code.isEmpty())
            continue;
        QString refusal;
        switch (office.unlock(current.key, entry.steuerIdNr, code, &refusal)) {
        case TaxOfficeRetrievalService::Unlock::Unlocked:
            entry.status = unlockedState();
            ++result.unlocked;
            break;
        case TaxOfficeRetrievalService::Unlock::WrongCode:
            result.wrong.append(entry.steuerIdNr);
            break;
        case TaxOfficeRetrievalService::Unlock::UnknownRegistration:
            vn_logWarning(QStringLiteral("Abrufservice: Anmeldung %1 ist beim Finanzamt nicht bekannt").arg(current.key));
            result.problem = KvoServices::MessageText(QStringLiteral("%1 Bitte melden Sie die Personen erneut an."))
                                 .arg(refusal);
            // The empty record also drops entries unlocked earlier in this loop, since they belong
            // to the registration the office does not know. The text set above stays unless saving
            // fails.
            save(vnAbrufStatus(), &result.problem);
            return result;
        // The loop goes on with the next entry, so after several failures the last reason is the
        // one reported.
        case TaxOfficeRetrievalService::Unlock::Failed:
            result.problem = KvoServices::MessageText(QStringLiteral("%1")).arg(refusal);
            break;
        }
    }
    bool all = true;
    for (const vnAbrufStatusEntry& entry : current.entries)
        all = all && entry.status == unlockedState();
    if (all)
        current.status = vnAbrufStatus::Active;
    // Partial progress is stored too: with two entries, one unlocked and one wrong code, unlocked
    // is 1, the status stays CodesPending and complete is false. A record without entries would
    // leave all true, but unlocked is then 0 and nothing is saved.
    if (result.unlocked > 0 && save(current, &result.problem))
        result.complete = all;
    return result;
}
