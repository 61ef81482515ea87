#pragma once

#include "elster/api/certificateconfiguration.h"
#include "elster/checks/elstererrorzeile.h"
#include "elster/objection/kvoelstereinspruchdata.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "gui/print/kvoprintjoboptions.h"
#include "interview/formdocument.h"

#include <QStringList>

#include <functional>
#include <memory>

// The e-filing functions without windows: the check of a return, and for an
// objection its preview, which renders the reasons ("Allgemein", one per
// deviation, "Abschluss") as the tax office will see them into a PDF of a
// private temporary folder and hands it to the data as its preview item. A preview that cannot be made
// (no tax number, no reason, the file not writable) gives error lines,
// which the data keeps for kvoElsterTaxGui::showError.
//
// For an annual return the same without any window: check, preview, file
// with the local tax office and print. Each call replaces the error lines of
// the one before (getErrorLines), one line per reason, for the return's
// owner; the values in them are literals.
class kvoElsterTaxCore
{
public:
    kvoElsterTaxCore() = default;
    // Removes the folders its previews and sends made, once the trash
    // emptied them.
    virtual ~kvoElsterTaxCore();
    kvoElsterTaxCore(const kvoElsterTaxCore&) = delete;
    kvoElsterTaxCore& operator=(const kvoElsterTaxCore&) = delete;

    // The input check (validate below); the flag is not read.
    virtual bool validate(kvoElsterJahressteuerData& data, bool);
    // Writes the return as PDF into a private temporary folder (its files
    // registered with the temporary-file trash, type 0) and makes it the
    // data's one item.
    virtual bool preview(kvoElsterJahressteuerData& data);
    // Files the return with the local tax office (ElsterFiling) after the
    // check of the office's folder; with a certificate signed with the PIN
    // the configuration brings (without one it cannot sign here). The
    // data's one item then holds the reception's answer (its files in a
    // private temporary folder). Nothing is filed on failure.
    virtual bool send(kvoElsterJahressteuerData& data, const ElsterAPI::CertificateConfiguration& certificate);
    // Prints the return with the options (copies, printer). A print leaves
    // the page tree of the package printed with the data (getPrintResult):
    // one page per form of the return, marked.
    virtual bool print(kvoElsterJahressteuerData& data, const kvoPrintJobOptions& options);
    // That page tree: the return's title over its forms, by dialog path.
    static std::unique_ptr<vnFviewTreeNode> packageTree(const kvoElsterJahressteuerData& data);
    QList<ElsterErrorZeile> getErrorLines() const { return m_errorLines; }
    // Prints the document's copies with the options; false with the reason.
    static bool printDocument(FormDocument document, const kvoPrintJobOptions& options, QString* problem);

    // The input check's error texts of the owner's return in the case of the
    // slot; the input check (a library above this one) installs it.
    using InputCheck = std::function<QStringList(ProjektIndex slot, int owner)>;
    // Installs the input check; returns the one before (tests put it back).
    static InputCheck setInputCheck(InputCheck check);
    // Whether the return can be filed: it holds a form with values and the
    // input check finds no error (a return of another data type: it names
    // the tax number); else false with the errors.
    static bool validate(const kvoElsterJahressteuerData& data, QStringList* errors);

    bool preview(kvoElsterEinspruchData& data);
    // Why the objection cannot be previewed or sent; empty when it can.
    static QStringList check(const kvoElsterEinspruchData& data);
    // The objection as the office prints it, as a document of one HTML page.
    static FormDocument document(const kvoElsterEinspruchData& data);
    // Deletes the PDFs of a preview or printout, and each one's folder once
    // it is empty.
    static void removePreview(const QList<kvoElsterPDFPrintItem>& items);

protected:
    // Replaces the error lines with the reason (may be empty: none).
    void setError(const QString& reason, int besitzer);

private:
    // A new private folder for the files of one call; empty when it cannot
    // be made.
    QString newFolder(const QString& prefix);

    QList<ElsterErrorZeile> m_errorLines;
    QStringList m_folders;
};
