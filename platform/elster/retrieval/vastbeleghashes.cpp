/*
 * Finds which receipts of a case's latest retrieval hold values for a given record or for records
 * below it. Both public functions go through hashesOf(), which climbs from the record to its case,
 * parses each receipt again and compares the case paths of its values with the record's path.
 */
#include "elster/retrieval/vastbeleghashes.h"

#include "core/case/steuer.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "interview/formcatalog.h"
#include "kvoservices/message/messagetext.h"

namespace {

QStringList hashesOf(const DatenBase* record, bool previousYear)
{
    QStringList hashes;
    const DatenBase* root = record ? record->GetRootPtr() : nullptr;
    auto* steuer = const_cast<Steuer*>(dynamic_cast<const Steuer*>(root));
    if (!steuer)
        return hashes;
    // The closing backslash keeps the match to whole path parts: a record A\B matches A\B\X but
    // not A\BC\X. Both sides are in upper case, so case does not matter.
    const QString prefix = record->GetPath().toUpper() + QLatin1Char('\\');
    const FormCatalog& catalog = FormCatalog::instance();
    Prt_* history = steuer->Prt();
    const kvoVaStDaten daten = previousYear ? history->getLastVaStDatenVorjahr() : history->getLastVaStDaten();
    for (const kvoVaStBeleg& beleg : daten.getBelegeList()) {
        TaxOfficeReceipt receipt;
        KvoServices::MessageText ignored;
        // A receipt that cannot be parsed is left out without a message.
        if (!TaxOfficeReceipt::fromJson(beleg.getData(), catalog, &receipt, &ignored))
            continue;
        for (const auto& value : receipt.values) {
            // The receipt's person goes into the path, so the same field can lead to different
            // records for taxpayer and spouse.
            if (TaxOfficeReceipt::casePath(catalog, value.first, beleg.getPerson()).toUpper().startsWith(prefix)) {
                hashes.append(beleg.getHashwert());
                // One matching value is enough; stopping here adds the hash once per receipt,
                // however many values match.
                break;
            }
        }
    }
    return hashes;
}

} // namespace

QStringList getVaStBelegHashList(const DatenBase* record)
{
    return hashesOf(record, false);
}

QStringList getVaStBelegHashVorjahrList(const DatenBase* record)
{
    return hashesOf(record, true);
}
