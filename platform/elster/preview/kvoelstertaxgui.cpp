/*
 * Puts message boxes, a PIN prompt, a file dialog and a viewer around e-filing work done
 * elsewhere: kvoElsterTaxCore checks and prints, ElsterFiling and ElsterEinspruchFiling file,
 * NoticeFetch reads the inbox. The methods that take a return stop first on empty data. Both sends
 * and the download then run the version check and build the TaxOfficeFolder from the same options.
 * Each send lets unlock fill signer and PIN and overwrites the PIN right after the filing call.
 * Both previews end in show and both public prints in the private one, so a return and an
 * objection differ only in how their document is made.
 */
#include "elster/preview/kvoelstertaxgui.h"

#include "base/dirs/directories.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/notices/noticefetch.h"
#include "elster/objection/elstereinspruchfiling.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "gui/print/vnprinterlist.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "elster/filing/elsterfiling.h"
#include "gui/print/formdocumentpdf.h"
#include "gui/print/formdocumentview.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/viewer/viewertype.h"
#include "gui/widgets/backgroundread.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagelist.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Besides heading the hint about empty data, this text starts the title of a separate preview
// window.
const QString kPreviewTitle = QStringLiteral("ELSTER-Vorschau");
const QString kDownloadTitle = QStringLiteral("ELSTER-Steuerbescheid herunterladen");
const QString kCheckTitle = QStringLiteral("ELSTER-Prüfung");
// The error kinds of an objection that cannot be previewed or that the
// office did not take.
constexpr int kEinspruchVorschauFehler = -9969;
// The number reaches the user through showError: a failed filing reads "(Fehler -9970)", a refused
// preview "(Fehler -9969)".
constexpr int kEinspruchFehler = -9970;

// True means that the hint has been shown and the caller has to stop. Callers test it before any
// other step, so no PIN prompt or file dialog opens for a return without values.
bool tellNothingToShow(QWidget* parent, const kvoElsterJahressteuerData& data)
{
    if (!data.isEmpty())
        return false;
    kvoMessageHinweis(parent, QStringLiteral("Es ist kein Formular mit Angaben für die Erklärung ausgewählt."), false,
                      kPreviewTitle);
    return true;
}

// Makes the view the only content of the viewer's widget.
void showIn(QWidget* container, QWidget* view)
{
    // A layout constructed with the container as its parent installs itself there, so the next
    // call finds it again and this branch runs once per container.
    QLayout* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Index 0 is right each time because the remaining items move up; takeAt returns null once the
    // layout is empty. Taking an item does not delete its widget, so both are deleted here. For an
    // item without a widget, widget() is null and that delete does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Adding the view makes the container its parent, which from then on owns it. The next preview
    // deletes it in the loop above.
    layout->addWidget(view);
    view->show();
}

// The office's rejections with their reasons: one lead and one line per
// reason (with its ticket when there are several).
KvoServices::MessageText rejectionText(const QList<TaxOfficeAnswer>& rejections)
{
    // The ticket stands in the lead for a single rejection and in front of each reason otherwise,
    // so it is always clear which filing a reason belongs to. first() is evaluated only in the
    // single case and so never on an empty list.
    const bool one = rejections.size() == 1;
    KvoServices::MessageList reasons;
    for (const TaxOfficeAnswer& rejection : rejections) {
        // The lead counts rejections while the list counts reasons: two rejections with three and
        // one reasons give "2 Erklärungen" above four lines.
        for (const QString& reason : rejection.reasons)
            reasons.append(one ? KvoServices::MessageText(QStringLiteral("%1")).arg(reason)
                               : KvoServices::MessageText(QStringLiteral("Transferticket %1: %2")).arg(rejection.ticket).arg(reason));
    }
    reasons.logUnshown(QStringLiteral("Ablehnung des Finanzamts"));
    return reasons.lines(one ? KvoServices::MessageText(QStringLiteral("Das Finanzamt hat die Erklärung mit dem "
                                                                       "Transferticket %1 abgelehnt:"))
                                   .arg(rejections.first().ticket)
                             : KvoServices::MessageText(QStringLiteral("Das Finanzamt hat %1 Erklärungen abgelehnt:"))
                                   .arg(QString::number(rejections.size())));
}

// The inbox files not taken, each with its reason.
KvoServices::MessageText refusedText(const QList<TaxOfficeAnswer>& refused)
{
    KvoServices::MessageList files;
    for (const TaxOfficeAnswer& answer : refused)
        files.append(KvoServices::MessageText(QStringLiteral("%1: %2")).arg(answer.fileName).arg(answer.problem));
    files.logUnshown(QStringLiteral("Steuerbescheid herunterladen: nicht übernommen"));
    return files.lines(QStringLiteral("Nicht übernommene Dateien im Posteingang des Finanzamts:"));
}

// One pointer for all kvoElsterTaxGui objects, returned by reference so that show can assign to
// it. QPointer turns null when its widget is destroyed, so a preview the user has closed is not
// touched again.
QPointer<QWidget>& previewWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

kvoElsterTaxGui::kvoElsterTaxGui(QWidget* parent) : m_parent(parent)
{
}

// The failure text needs one %1, which takes the reason. The PIN is not verified here: the filing
// call gets it as typed. *pin is written only on success.
bool kvoElsterTaxGui::unlock(const ElsterAPI::CertificateConfiguration& certificate, const QString& failure,
                             ElsterCertificate* signer, QString* pin)
{
    QString problem;
    // Reading the file comes before the prompt, so nobody types a PIN for a certificate that
    // cannot be read.
    if (!ElsterCertificate::readFile(certificate.getPath(), signer, &problem)) {
        kvoMessageError(m_parent, KvoServices::MessageText(failure).arg(problem).withFileName(certificate.getPath()));
        return false;
    }
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Password;
    request.parent = m_parent;
    request.title = QStringLiteral("PIN des Zertifikats");
    request.text = QStringLiteral("Bitte geben Sie die PIN des Zertifikats \"%1\" ein:").arg(certificate.getName());
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    // Only a prompt without an answer counts as cancelled. An answer with empty text passes and
    // goes on to the filing call.
    if (!answer.given) {
        kvoMessageHinweis(m_parent,
                          KvoServices::MessageText(failure).arg(QStringLiteral("Die Eingabe der PIN wurde abgebrochen.")));
        return false;
    }
    *pin = answer.text;
    return true;
}

// False has two meanings: the return has errors, or it has no form with values and was not checked
// at all. tellWhenValid affects the success case only; errors are shown either way.
bool kvoElsterTaxGui::validate(const kvoElsterJahressteuerData& data, bool tellWhenValid)
{
    if (tellNothingToShow(m_parent, data))
        return false;
    QStringList errors;
    if (kvoElsterTaxCore::validate(data, &errors)) {
        if (tellWhenValid)
            kvoMessageHinweis(m_parent, QStringLiteral("Die Prüfung hat in der Erklärung keine Fehler gefunden."), false,
                              kCheckTitle);
        return true;
    }
    const KvoServices::MessageList found = KvoServices::MessageList::ofValues(errors);
    found.logUnshown(kCheckTitle);
    const KvoServices::MessageText message =
        KvoServices::MessageText(QStringLiteral("<p>Die Erklärung enthält Fehler:</p>")).followedBy(found.htmlList(), QString());
    kvoMessageError(m_parent, message, false, kCheckTitle);
    return false;
}

// The view is created without a parent, and each of the two ways below gives it an owner: the
// viewer's container, or m_parent together with delete on close.
void kvoElsterTaxGui::show(const FormDocument& document)
{
    auto* view = new FormDocumentView(document);
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr;
    // A missing main window, controller or viewer widget each yields null here and leads to the
    // separate window below.
    if (QWidget* container = controller ? controller->getViewerWidget(true, DocumentViewer) : nullptr) {
        showIn(container, view);
        controller->selectViewer(DocumentViewer, nullptr, nullptr, false, true);
        return;
    }
    // The old window must be closed before the pointer is set to the new view further down; in the
    // other order the new preview would close itself and the old one would stay open.
    if (previewWindow())
        previewWindow()->close();
    // Qt::Window keeps the view a top-level window although it has a parent; without it the view
    // would be embedded in m_parent. Setting a parent also hides a widget, so show() has to come
    // later.
    view->setParent(m_parent, Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("%1: %2").arg(kPreviewTitle, document.title));
    view->resize(820, 980);
    view->show();
    previewWindow() = view;
}

bool kvoElsterTaxGui::preview(const kvoElsterJahressteuerData& data, int)
{
    if (tellNothingToShow(m_parent, data))
        return false;
    show(data.document());
    return true;
}

bool kvoElsterTaxGui::preview(kvoElsterEinspruchData& data, int)
{
    // This is why data is not const: the result of the check replaces the error lines in the
    // caller's object, where they can still be read after a refusal. An empty result also clears
    // lines left by an earlier attempt.
    data.setErrorLines(kvoElsterTaxCore::check(data));
    if (!data.getErrorLines().isEmpty()) {
        showError(kEinspruchVorschauFehler, data, false);
        return false;
    }
    show(kvoElsterTaxCore::document(data));
    return true;
}

bool kvoElsterTaxGui::print(const kvoElsterJahressteuerData& data, const kvoPrintJobOptions& options)
{
    if (tellNothingToShow(m_parent, data))
        return false;
    return print(data.document(), options);
}

// This method does not call kvoElsterTaxCore::check itself; the refusal of an objection with error
// lines belongs to preview.
bool kvoElsterTaxGui::print(const kvoElsterEinspruchData& data, const kvoPrintJobOptions& options)
{
    return print(kvoElsterTaxCore::document(data), options);
}

// Taking the document by value lets the callers' temporaries be moved through to printDocument.
// After that call the document is moved from, so the messages below draw on the options alone.
bool kvoElsterTaxGui::print(FormDocument document, const kvoPrintJobOptions& options)
{
    QString problem;
    if (kvoElsterTaxCore::printDocument(std::move(document), options, &problem))
        return true;
    const FormularDruck::Target& target = options.printer();
    // A PDF printer writes to a file, so its error names the path; for any other printer the
    // printer's name is what helps the user.
    if (vnPrinterList::isPdfPrinter(target.printer))
        kvoMessageError(m_parent, KvoServices::MessageText(QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden."))
                                      .withFileName(target.pdfPath));
    else
        kvoMessageError(m_parent, KvoServices::MessageText(QStringLiteral("Der Drucker %1 hat den Ausdruck nicht angenommen."))
                                      .arg(target.printer));
    return false;
}

bool kvoElsterTaxGui::exportElsterPDF(const kvoElsterJahressteuerData& data)
{
    if (tellNothingToShow(m_parent, data))
        return false;
    const QString proposed = QDir(KvoPlatformApi::Directories::saveDir()).filePath(data.fileBaseName() + QStringLiteral(".pdf"));
    QString path = vnFileDialog::getSaveFileName(m_parent, QStringLiteral("Steuererklärung als PDF speichern"), proposed,
                                                 QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty path means the dialog was cancelled. The user knows that, so no message follows.
    if (path.isEmpty())
        return false;
    // The suffix is what follows the last dot. "Muster" becomes "Muster.pdf", while "Muster.v2"
    // already has the suffix "v2" and stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // This has to test the final path, after the suffix is added, and run before write touches the
    // file.
    if (KvoServices::refuseOpenCaseFile(m_parent, path))
        return false;
    KvoPlatformApi::WriteError error;
    if (!FormDocumentPdf::write(data.document(), path, &error)) {
        kvoMessageError(m_parent, KvoServices::MessageText(QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden. %1"))
                                      .arg(KvoPlatformApi::WholeFileWriter::describe(error))
                                      .withFileName(path));
        return false;
    }
    return true;
}

bool kvoElsterTaxGui::send(const kvoElsterJahressteuerData& data, const ElsterAPI::CertificateConfiguration& certificate,
                           bool, bool)
{
    if (tellNothingToShow(m_parent, data))
        return false;
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    // Zero ends the filing without a further message from this method. The check comes before the
    // PIN prompt, so the PIN is asked only when the filing can go ahead.
    if (kvoElsterVersion::checkElster(options, m_parent) == 0)
        return false;
    const TaxOfficeFolder folder(options.taxOfficeRoot);
    ElsterCertificate signer;
    QString pin;
    QString problem;
    // Without a certificate the condition is already false and unlock is not called: no PIN is
    // asked, signer stays unused and the filing call below gets a null signer.
    if (!certificate.isEmpty() && !unlock(certificate, QStringLiteral("Die Erklärung wurde nicht abgegeben. %1"), &signer, &pin))
        return false;
    const kvoAbgabeDaten filing =
        ElsterFiling::file(data, folder, certificate.isEmpty() ? nullptr : &signer, pin, &problem);
    // Overwrites the characters before the result is tested, so it happens after a success and a
    // failure alike. Moving it below the test would skip it on the failure path.
    pin.fill(QLatin1Char('\0'));
    // An empty record is the only sign of failure; problem then holds the reason for the message.
    if (filing.isEmpty()) {
        kvoMessageError(m_parent,
                        KvoServices::MessageText(QStringLiteral("Die Erklärung wurde nicht an das Finanzamt übergeben. %1"))
                            .arg(problem)
                            .withFileName(folder.path(TaxOfficeFolder::Outbox)));
        return false;
    }
    return true;
}

bool kvoElsterTaxGui::download(const kvoElsterSteuerbescheidData& request)
{
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    if (kvoElsterVersion::checkElster(options, m_parent) == 0)
        return false;
    const TaxOfficeFolder folder(options.taxOfficeRoot);
    // NoticeFetch hands its reading step to this lambda, which runs it through runInBackground
    // with the window, title and waiting text. The fetch thus needs no knowledge of widgets.
    const NoticeFetch fetched = NoticeFetch::run(folder, request, ProjektIndex::activeIndex(), [this](const auto& read) {
        runInBackground(m_parent, kDownloadTitle, QStringLiteral("Der Posteingang des Finanzamts wird gelesen …"), read);
    });
    // This outcome and the next are handled before the general text is built, because neither took
    // anything over and added, rejections and refused have nothing to tell.
    if (fetched.cancelled) {
        kvoMessageHinweis(m_parent, QStringLiteral("Das Herunterladen wurde abgebrochen; es wurde nichts übernommen."), false,
                          kDownloadTitle);
        return false;
    }
    if (fetched.tooMany) {
        // Shifting the byte limit right by 20 divides it by 1048576 for the text in MB; a limit of
        // 67108864 bytes would be shown as 64.
        kvoMessageWarnung(m_parent,
                          KvoServices::MessageText(QStringLiteral("Im Posteingang des Finanzamts liegen zu den Abgaben mehr "
                                                                  "als %1 Antworten oder mehr als %2 MB; es wurde nichts "
                                                                  "übernommen."))
                              .arg(QString::number(NoticeFetch::kMaxAnswers))
                              .arg(QString::number(NoticeFetch::kMaxAnswerBytes >> 20))
                              .withFileName(folder.path(TaxOfficeFolder::Notices)),
                          false, kDownloadTitle);
        return false;
    }
    // One box tells the outcome, whatever the office's inbox holds.
    KvoServices::MessageText text =
        fetched.added > 0 ? KvoServices::MessageText(QStringLiteral("<p>Der Steuerbescheid vom %1 wurde heruntergeladen.</p>"))
                                .arg(fetched.latest.toString(QStringLiteral("dd.MM.yyyy")))
        : fetched.rejections.isEmpty() ? KvoServices::MessageText(QStringLiteral("<p>Es liegt kein neuer ELSTER - Steuerbescheid vor.</p>"))
                                       : KvoServices::MessageText();
    // The lead is empty when nothing was added but something was rejected, so the box then starts
    // with the rejection. Refused files do not suppress the lead: with no notice, no rejection and
    // one refused file, the user reads that nothing new is there, followed by that file. However
    // many notices were added, only the latest date is named.
    if (!fetched.rejections.isEmpty())
        text = text.followedBy(rejectionText(fetched.rejections));
    if (!fetched.refused.isEmpty())
        text = text.followedBy(refusedText(fetched.refused));
    // One rejection or refused file is enough for a warning, even when a notice was added in the
    // same run.
    if (fetched.rejections.isEmpty() && fetched.refused.isEmpty())
        kvoMessageHinweis(m_parent, text, false, kDownloadTitle);
    else
        kvoMessageWarnung(m_parent, text, false, kDownloadTitle);
    // A run that brought only rejections returns false although the user was told about them.
    return fetched.added > 0;
}

bool kvoElsterTaxGui::send(const kvoElsterEinspruchData& data, const ElsterAPI::CertificateConfiguration& certificate,
                           bool, bool)
{
    // The filing call takes the active case by reference, so this pointer must be tested before
    // anything else is asked of the user.
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return false;
    // An objection has to be signed, unlike a return, which may go without a certificate.
    if (certificate.isEmpty()) {
        kvoMessageError(m_parent, QStringLiteral("<p>Bitte wählen Sie ein Zertifikat aus.</p>"));
        return false;
    }
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    if (kvoElsterVersion::checkElster(options, m_parent) == 0)
        return false;
    ElsterCertificate signer;
    QString pin;
    if (!unlock(certificate, QStringLiteral("Der Einspruch wurde nicht versendet. %1"), &signer, &pin))
        return false;
    const TaxOfficeFolder folder(options.taxOfficeRoot);
    QString problem;
    const kvoAbgabeDaten record = ElsterEinspruchFiling::file(data, *steuer, folder, signer, pin, &problem);
    pin.fill(QLatin1Char('\0'));
    if (record.isEmpty()) {
        // data is const, so the reason travels to showError in a copy whose error lines are
        // replaced by this one problem. The caller's object keeps the lines it had.
        kvoElsterEinspruchData failed = data;
        failed.setErrorLines({problem});
        showError(kEinspruchFehler, failed, false);
        return false;
    }
    return true;
}

void kvoElsterTaxGui::showError(int kind, const kvoElsterEinspruchData& data, bool)
{
    const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(data.getErrorLines());
    lines.logUnshown(QStringLiteral("Einspruch über ELSTER"));
    kvoMessageError(m_parent, KvoServices::MessageText(QStringLiteral("<p>Der Einspruch kann so nicht über ELSTER gehen "
                                                                      "(Fehler %1):</p>"))
                                  .arg(QString::number(kind))
                                  .followedBy(lines.htmlList(), QString()));
}
