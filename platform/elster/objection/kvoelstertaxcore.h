#pragma once

#include "elster/objection/kvoelstereinspruchdata.h"

#include <QStringList>

// The e-filing functions without windows for an objection: its preview
// renders the reasons ("Allgemein", one per deviation, "Abschluss") as the
// tax office will see them into a PDF of a private temporary folder and
// hands it to the data as its preview item. A preview that cannot be made
// (no tax number, no reason, the file not writable) gives error lines,
// which the data keeps for kvoElsterTaxGui::showError.
class kvoElsterTaxCore
{
public:
    bool preview(kvoElsterEinspruchData& data);
    // Deletes the PDFs of a preview or printout, and each one's folder once
    // it is empty.
    static void removePreview(const QList<kvoElsterPDFPrintItem>& items);
};
