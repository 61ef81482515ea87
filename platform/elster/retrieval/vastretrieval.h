#pragma once

#include "core/case/projektindex.h"
#include "elster/history/kvovastdaten.h"
#include "elster/taxoffice/taxofficefolder.h"
#include "elster/taxoffice/taxofficereceipt.h"

#include <QList>

class FormCatalog;

// A receipt of the inbox for a person of the case.
struct VaStReceipt
{
    TaxOfficeReceipt receipt;
    int person = 0;           // 0 the taxpayer, 1 the spouse
    bool isNew = true;        // not taken over yet (in this form)
    bool isCorrection = false; // replaces a receipt of the same id taken over before
};

// A file of the inbox that was skipped, and why.
struct VaStProblem
{
    QString fileName;
    KvoServices::MessageText text;
};

struct VaStListing
{
    QList<VaStReceipt> receipts;
    QList<VaStProblem> problems;

    QList<VaStReceipt> newReceipts() const;
};

struct VaStTakeover
{
    bool stored = false;  // false: nothing was changed (see problem)
    KvoServices::MessageText problem;
    int receipts = 0;     // receipts taken over
    int values = 0;       // values written into the case
    QList<kvoVaStDUEHintInfo> hints;
};

// The retrieval of pre-filled tax-office data for a case, without windows:
// which receipts the tax office's inbox holds for the persons of the case
// (by their identification numbers), and taking receipts over into the
// case's forms.
//
// Taking over: the values go into the catalogue's fields of the receipt's
// person. Amounts of several receipts for one field add up (a second
// employer's wage certificate adds to the first); for other fields the
// receipt taken over last counts. A field the user left empty, or that still
// holds what earlier receipts put there, takes the new value. A field in
// which the user entered another value keeps it: the difference becomes a
// hint (kvoVaStDUEHintInfo), kept with the retrieval in the e-filing history
// (Prt_), which also records the receipts taken over. The values' status
// bits (DatenBase::ValueStatus) say what happened: a value written gets
// FromReceipt (and InternalValue where no form shows its field), a user's
// value kept gets KeptAgainstReceipt; each loses the other bits.
class VaStRetrieval
{
public:
    VaStRetrieval(ProjektIndex slot, const TaxOfficeFolder& folder, const FormCatalog& catalog);
    explicit VaStRetrieval(ProjektIndex slot);
    // Over the receipt files of any folder instead of the inbox (the test
    // receipts beside a case).
    static VaStRetrieval overReceiptFolder(ProjektIndex slot, const QString& folder);

    // The receipts of the case's persons, and the files skipped: not a
    // receipt, naming an unknown field or a value that does not fit, or (for
    // a person of the case) of another year than the case.
    VaStListing list() const;
    // Receipts not taken over yet wait in the inbox.
    bool hasNewReceipts() const;
    // Takes the receipts over (see above); the case is changed.
    VaStTakeover takeOver(const QList<VaStReceipt>& receipts);

private:
    ProjektIndex m_slot;
    QString m_receiptFolder;
    const FormCatalog& m_catalog;
};
