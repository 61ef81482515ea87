#pragma once

#include "elster/taxoffice/taxofficefolder.h"
#include "elster/taxoffice/taxofficereceipt.h"

#include <QList>

class FormCatalog;

// One file of the tax office's inbox: the receipt, or why it cannot be one
// (then the receipt holds what could be read of it).
struct TaxOfficeInboxEntry
{
    TaxOfficeReceipt receipt;
    bool valid = false;
    KvoServices::MessageText problem;
};

// Reads the receipts in the tax office's inbox: every "*.json" file, in the
// order of the names. A file too large, unreadable, not a receipt, naming an
// unknown field or repeating the id of an earlier file is an invalid entry.
class TaxOfficeInbox
{
public:
    static QList<TaxOfficeInboxEntry> read(const TaxOfficeFolder& folder, const FormCatalog& catalog);
    // The same over the "*.json" files of any folder (test receipts beside
    // a case).
    static QList<TaxOfficeInboxEntry> readFolder(const QString& folder, const FormCatalog& catalog);
};
