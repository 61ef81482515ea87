#pragma once

#include "core/cloud/abrufstatus.h"

#include <QList>
#include <QString>

class Steuer;
class kvoVaStBeleg;

// The retrieval status that last year's pre-filled receipts carry into the
// storage account of the new case: the key and account of their retrieval
// and, per tax identification number, its person (0 taxpayer, 1 spouse)
// with the status "genehmigt".
class VaStRetrievalCarry
{
public:
    using Entry = vnAbrufStatusEntry;

    // Walks the receipts; false (nothing to save) when one came from another
    // source than the retrieval service, when they carry different keys, or
    // when key, account or entries stay empty.
    bool collect(const QList<kvoVaStBeleg>& receipts);

    QString key() const { return m_key; }
    QString account() const { return m_account; }
    const QList<Entry>& entries() const { return m_entries; }

    // While the logged-in storage account has no retrieval set up (status 0),
    // collects from last year's retrieval of the case's e-filing history and
    // saves the status 2 with what it found into the account.
    static void carry(Steuer* steuer);

private:
    QString m_key;
    QString m_account;
    QList<Entry> m_entries;
};
