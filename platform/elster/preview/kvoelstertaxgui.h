#pragma once

#include "elster/api/certificateconfiguration.h"
#include "elster/notices/kvoelstersteuerbescheiddata.h"
#include "elster/objection/kvoelstereinspruchdata.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"

#include "gui/print/kvoprintjoboptions.h"

class ElsterCertificate;
class QWidget;

// The e-filing functions with windows: the preview of a return and its PDF,
// filing it, and fetching the tax office's notices.
class kvoElsterTaxGui
{
public:
    explicit kvoElsterTaxGui(QWidget* parent);

    // Checks the return (kvoElsterTaxCore::validate): its errors are shown
    // (each as written) and the answer is false; without errors true, and
    // with tellWhenValid a hint says so.
    bool validate(const kvoElsterJahressteuerData& data, bool tellWhenValid);

    // Shows the return read-only in the document viewer (15) of the main
    // window's view controller (its widget takes the preview as its only
    // content); without one, in a window of its own that replaces the previous
    // preview window. False, after a hint, when the data hold no form with
    // values. The viewer type is not read.
    bool preview(const kvoElsterJahressteuerData& data, int viewerType);
    // Asks for a PDF file (through the user-interaction seam) and writes the
    // return there (FormDocumentPdf). False when there is nothing to
    // write (after a hint), the user cancels, or the file cannot be written
    // (after an error naming it; no file is left).
    bool exportElsterPDF(const kvoElsterJahressteuerData& data);
    // Files the return with the local tax office (ElsterFiling) after the check
    // of the tax office's folder; with a certificate it asks for its PIN
    // (through the user-interaction seam, for this signing only) and signs.
    // An error says why it failed; then nothing was filed. True when the
    // office took the return and the case records the filing; the send report
    // names the transfer ticket. The two flags are not read.
    bool send(const kvoElsterJahressteuerData& data, const ElsterAPI::CertificateConfiguration& certificate, bool,
              bool);
    // Prints the return: each copy of the options on their printer. False,
    // after an error naming the printer or file, when it could not print.
    bool print(const kvoElsterJahressteuerData& data, const kvoPrintJobOptions& options);
    // Fetches the office's answers to the request's filings: a notice whose
    // transfer ticket is a filing's and whose identification number is the
    // owner's joins the owner's notices (the case is changed); a rejection
    // is shown with its reasons. It says when nothing is new. True when a
    // notice was added.
    bool download(const kvoElsterSteuerbescheidData& request);

    // Sends the objection to the local tax office for the active case,
    // signed with the certificate (its PIN asked through the user-interaction
    // seam); the case records it (ElsterEinspruchFiling). An error says why
    // it failed; then nothing was sent. The two flags are not read.
    bool send(const kvoElsterEinspruchData& data, const ElsterAPI::CertificateConfiguration& certificate, bool, bool);
    // Shows the objection as the office will print it, where the return's
    // preview is shown; when it cannot be sent, its error lines instead
    // (showError) and false. The viewer type is not read.
    bool preview(kvoElsterEinspruchData& data, int viewerType);
    // Prints the objection (as print of a return).
    bool print(const kvoElsterEinspruchData& data, const kvoPrintJobOptions& options);
    // Shows the error lines a preview or send of the objection left in its
    // data (each as written), under the error kind. The flag is not read.
    void showError(int kind, const kvoElsterEinspruchData& data, bool);

private:
    void show(const FormDocument& document);
    bool print(FormDocument document, const kvoPrintJobOptions& options);
    // Reads the certificate and asks for its PIN; false when it cannot sign,
    // after the failure text with the reason (a cancelled prompt is one).
    bool unlock(const ElsterAPI::CertificateConfiguration& certificate, const QString& failure,
                ElsterCertificate* signer, QString* pin);

    QWidget* m_parent;
};
