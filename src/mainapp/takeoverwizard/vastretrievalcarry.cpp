/*
 * Derives one retrieval status from last year's receipts and saves it in the storage account.
 * carry stops when there is no case history or the account already has a retrieval set up;
 * otherwise it fills a local object through collect and saves only if collect accepts the
 * receipts.
 */
#include "mainapp/takeoverwizard/vastretrievalcarry.h"

#include "core/case/steuer.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "core/cloud/vntolmcloudutils.h"

#include <QStringList>

namespace {

// Receipts retrieved through an account of the retrieval service.
constexpr int kRetrievalServiceSource = 3;
constexpr int kTaxpayerType = 2;
constexpr int kSpouseType = 3;

} // namespace

bool VaStRetrievalCarry::collect(const QList<kvoVaStBeleg>& receipts)
{
    // Emptied first so that a second call does not mix in earlier receipts; after a false result
    // the fields may be partly filled.
    m_key.clear();
    m_account.clear();
    m_entries.clear();
    QStringList numbers;
    for (const kvoVaStBeleg& receipt : receipts) {
        if (receipt.getDataSource() != kRetrievalServiceSource)
            return false;
        if (!m_key.isEmpty() && m_key != receipt.getPublicKey())
            return false;
        m_key = receipt.getPublicKey();
        if (!receipt.getAccountName().isEmpty())
            m_account = receipt.getAccountName();
        // Spaces go before the comparison, so "12 345" and "12345" are one number and give one
        // entry.
        const QString number = QString(receipt.getSteuerIdNr()).remove(QLatin1Char(' '));
        if (numbers.contains(number))
            continue;
        if (receipt.getPersonType() == kTaxpayerType || receipt.getPersonType() == kSpouseType)
            m_entries.append({receipt.getPersonType() == kTaxpayerType ? 0 : 1, number, QStringLiteral("genehmigt")});
        // Recorded for other person types too, so a later receipt with that number adds no entry.
        numbers.append(number);
    }
    return !m_entries.isEmpty() && !m_key.isEmpty() && !m_account.isEmpty();
}

void VaStRetrievalCarry::carry(Steuer* steuer)
{
    Prt_* history = steuer ? steuer->Prt() : nullptr;
    if (!history || vnTolmCloudUtils::getAbrufstatus() != vnAbrufStatus::NotSetUp)
        return;
    VaStRetrievalCarry carried;
    if (carried.collect(history->getLastVaStDatenVorjahr().getBelegeList()))
        vnTolmCloudUtils::saveAbrufStatus(carried.key(), carried.account(), vnAbrufStatus::Active, carried.entries());
}
