#pragma once

#include "elster/objection/kvoelstereinspruchdata.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "interview/formdocument.h"

#include <QStringList>

#include <functional>

// The e-filing functions without windows: the check of a return, and for an
// objection its preview, which renders the reasons ("Allgemein", one per
// deviation, "Abschluss") as the tax office will see them into a PDF of a
// private temporary folder and hands it to the data as its preview item. A preview that cannot be made
// (no tax number, no reason, the file not writable) gives error lines,
// which the data keeps for kvoElsterTaxGui::showError.
class kvoElsterTaxCore
{
public:
    // The input check's error texts of the owner's return in the case of the
    // slot; the input check (a library above this one) installs it.
    using InputCheck = std::function<QStringList(ProjektIndex slot, int owner)>;
    // Installs the input check; returns the one before (tests put it back).
    static InputCheck setInputCheck(InputCheck check);
    // Whether the return can be filed: it holds a form with values and the
    // input check finds no error; else false with the errors.
    static bool validate(const kvoElsterJahressteuerData& data, QStringList* errors);

    bool preview(kvoElsterEinspruchData& data);
    // Why the objection cannot be previewed or sent; empty when it can.
    static QStringList check(const kvoElsterEinspruchData& data);
    // The objection as the office prints it, as a document of one HTML page.
    static FormDocument document(const kvoElsterEinspruchData& data);
    // Deletes the PDFs of a preview or printout, and each one's folder once
    // it is empty.
    static void removePreview(const QList<kvoElsterPDFPrintItem>& items);
};
