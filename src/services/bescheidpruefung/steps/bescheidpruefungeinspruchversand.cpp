// The objection step going forward: the objection is printed, mailed or sent
// through ELSTER, its PDFs go to the case's filings (letter and e-mail) and
// the user may keep copies; then the chapter "Nach der Abgabe" opens.

#include "core/data/datentyp.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepeinspruch.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/objection/elstereinspruchfiling.h"
#include "elster/api/kvoelstercertificateinfo.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/prt.h"
#include "elster/notices/elsterbds.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/links/vnmailto.h"
#include "gui/mainwindow/vnprojectmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/vnprinterlist.h"
#include "kvoservices/cursor/nowaitcursor.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "services/bescheidpruefung/steps/bescheidpruefungeinspruchmessages.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungeinspruchdokument.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/combo/combobox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QTextDocument>

namespace KVO {

namespace {

const QString kNachDerAbgabe = QStringLiteral("NB[B]");
const QString kFehler = QStringLiteral("Fehler");
const QString kVersendet = QStringLiteral("<p><font style=\"font-size:16px;\">$SEMIBOLD_ON()Ihr Einspruch wurde "
                                          "erfolgreich versendet$SEMIBOLD_OFF()</font>");
const QString kErstellt = QStringLiteral("<p><font style=\"font-size:16px;\">$SEMIBOLD_ON()Ihr Einspruch wurde "
                                         "erstellt$SEMIBOLD_OFF()</font>");

// The case's file: the main window's, else the stored location of the case.
QString fallSpeicherort()
{
    if (auto* window = dynamic_cast<vnProjectMainWindow*>(vnCommonApplication::commonMainWidget()))
        return window->getFName(0);
    return vnOptionsGlobal::getOptionData(QStringLiteral("FallSpeicherort"), OptionSection::FileProperties).toQString();
}

QString programmVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString()
                             : QStringLiteral("%1 (%2)").arg(QCoreApplication::applicationName(), version);
}

} // namespace

bool BescheidpruefungStepEinspruch::checkInput(WizardStepDirections direction)
{
    if (direction != WizardForward)
        return true;
    for (const char* key : {"return_to_helppage", "return_to_helppage_for"})
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), QLatin1String(key), OptionSection::Private);
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData) {
        finalStep();
        return true;
    }
    switch (static_cast<EinspruchVersandart>(wizardData->getVersandart())) {
    case EinspruchVersandart::BRIEF: return versendeBrief();
    case EinspruchVersandart::EMAIL: return versendeEmail();
    case EinspruchVersandart::ELSTER: return versendeElster();
    default: finalStep(); return true;
    }
}

bool BescheidpruefungStepEinspruch::versendeBrief()
{
    const QString printer = m_printerCombo ? m_printerCombo->currentText() : QString();
    if (!vnPrinterList::printers().contains(printer)) {
        kvoMessageError(this, QStringLiteral("Der gewählte Drucker wurde nicht gefunden."), false, kFehler);
        return false;
    }
    std::unique_ptr<QTextDocument> letter = buildBrief(false);
    if (vnPrinterList::isPdfPrinter(printer)) {
        const QString file = vnFileDialog::getSaveFileName(this, vn_replaceMacroText(QStringLiteral("PDF $TR(speichern)...")),
                                                           data()->getPdfDateiname(false, 0), QStringLiteral("*.pdf"));
        if (file.isEmpty() || KvoServices::refuseOpenCaseFile(this, file))
            return false;
        KvoPlatformApi::WriteError error;
        if (!BescheidpruefungEinspruchDokument::writePdf(*letter, file, data()->getPdfDateiname(true, 0), &error)) {
            kvoMessageError(this,
                            KvoServices::MessageText(QStringLiteral("Das PDF konnte nicht geschrieben werden. %1"))
                                .arg(KvoPlatformApi::WholeFileWriter::describe(error))
                                .withFileName(file),
                            false, kFehler);
            return false;
        }
    } else {
        // The page set-up the user made for this printer, else a fresh one.
        QPrinter fresh(QPrinter::HighResolution);
        QPrinter& device = m_pageSetup && m_pageSetup->printerName() == printer ? *m_pageSetup : fresh;
        device.setPrinterName(printer);
        device.setDocName(data()->getPdfDateiname(true, 0));
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageMargins(QMarginsF(25, 20, 20, 20), QPageLayout::Millimeter);
        letter->setPageSize(device.pageRect(QPrinter::DevicePixel).size());
        letter->print(&device);
    }
    savePDFFileToAbgabedaten();
    showSuccess(QStringLiteral("Einspruch erstellt"), kErstellt);
    finalStep();
    return true;
}

bool BescheidpruefungStepEinspruch::versendeEmail()
{
    // The mail program took the mail and the user confirmed it meanwhile.
    if (std::exchange(m_mailConfirmed, false))
        return mailSent();
    const QString subject = QStringLiteral("Einspruch");
    const QString recipient = data()->getFinanzamtEmail().trimmed();
    std::unique_ptr<QTextDocument> mail = buildBrief(true);
    const QString body = mail ? mail->toPlainText() : QString();
    mail.reset();
    const int kind = m_mailCombo ? m_mailCombo->currentData().toInt() : kMailKopieren;
    KvoServices::DarkenWidgetRAII darken;
    if (kind == kMailAutomatisch) {
        // Without the office's address the mail program would get a mail
        // without recipient.
        if (recipient.isEmpty()) {
            kvoMessageError(this,
                            QStringLiteral("<p>Für Ihr Finanzamt ist keine E-Mail-Adresse bekannt.</p><p>Bitte wählen Sie "
                                           "\"E-Mail-Bestandteile kopieren\" und tragen Sie die Adresse selbst ein, oder "
                                           "senden Sie den Einspruch als Brief.</p>"),
                            false, kFehler);
            return false;
        }
        // A mail under way is not made twice.
        if (m_mailMessage)
            return false;
        // The window stays usable while the mail program takes the mail.
        m_mailMessage = new BescheidpruefungEinspruchMessage(this);
        m_mailMessage->setAttribute(Qt::WA_DeleteOnClose);
        m_mailMessage->show();
        const auto waiting = std::make_shared<bool>(true);
        vn_mailTo(subject, body, QString(), recipient, this, [this, waiting](bool handedOver) {
            // The step was left meanwhile: nothing more to ask.
            if (!closeMailMessage())
                return;
            m_mailConfirmed = mailConfirmed(handedOver);
            // An answer that came after the click goes on as the click would.
            if (m_mailConfirmed && !*waiting && wizard())
                wizard()->showNextStep();
        });
        *waiting = false;
        return std::exchange(m_mailConfirmed, false) && mailSent();
    }
    BescheidpruefungEinspruchMailKopierenDialog dialog(
        recipient, subject, body, m_printItems.isEmpty() ? QString() : m_printItems.first().pdfDateiname, this);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return false;
    savePDFFileToAbgabedaten();
    showSuccess(QStringLiteral("Einspruch erstellt"), kErstellt);
    finalStep();
    return true;
}

bool BescheidpruefungStepEinspruch::closeMailMessage()
{
    const QPointer<Dialog> message = std::exchange(m_mailMessage, nullptr);
    if (message)
        message->close();
    return message;
}

bool BescheidpruefungStepEinspruch::mailConfirmed(bool handedOver)
{
    KvoServices::DarkenWidgetRAII darken;
    if (!handedOver) {
        kvoMessageError(this,
                        vn_replaceMacroText(
                            QStringLiteral("<p>Die E-Mail mit Ihrem Einspruch wurde nicht versendet.<p><p>Mögliche "
                                           "Gründe:<ul><li>Es wurde kein E-Mail-Programm gefunden.</li><li>Sie haben "
                                           "das Versenden der E-Mail abgebrochen.</li></ul>")
                            + QStringLiteral("<p>Wenn das E-Mail-Programm nicht gefunden wurde, starten Sie es bitte "
                                             "manuell und kopieren Sie die Bestandteile für den Einspruch in eine "
                                             "neue E-Mail.</p>")),
                        false, kFehler);
        return false;
    }
    const kvoMessageQuestion question(
        this,
        vn_replaceMacroText(QStringLiteral("<p>$TR(Der_PROGNAMEJAHR) hat eine E-Mail mit dem Einspruch erzeugt und "
                                           "an Ihr E-Mail-Programm übergeben.</p><p>Sie müssen die E-Mail nun nur "
                                           "noch über Ihr E-Mail-Programm absenden.</p><p>Konnten Sie die E-Mail "
                                           "erfolgreich versenden?</p>")),
        false, QStringLiteral("E-Mail wurde erstellt"));
    return question.isYes();
}

bool BescheidpruefungStepEinspruch::mailSent()
{
    savePDFFileToAbgabedaten();
    showSuccess(QStringLiteral("Einspruch versendet"), kVersendet);
    finalStep();
    return true;
}

bool BescheidpruefungStepEinspruch::versendeElster()
{
    if (m_signatureCombo && m_signatureCombo->currentIndex() == 0) {
        kvoMessageError(this, QStringLiteral("<p>Bitte wählen Sie ein Zertifikat aus.</p>"), false, kFehler);
        return false;
    }
    // A send that failed or was cancelled has said why; the user stays on
    // the step with every choice to try again.
    if (!sendElster())
        return false;
    showSuccess(QStringLiteral("Einspruch versendet"), kVersendet);
    finalStep();
    return true;
}

bool BescheidpruefungStepEinspruch::sendElster()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return false;
    kvoElsterEinspruchData einspruch = wizardData->buildElsterEinspruchData(nullptr);
    if (const ElsterBDS* notice = BescheidpruefungWizardData::currentNotice(wizardData->getBesitzer()))
        einspruch.setBescheidTicket(notice->getSteuerbescheid().getInfo().getTransferTicket());
    QString problem;
    if (!ElsterEinspruchFiling::canFile(einspruch, &problem)) {
        kvoMessageError(this, KvoServices::MessageText(problem), false, kFehler);
        return false;
    }
    // The case keeps the preview the user saw.
    einspruch.setPreviewPDFItemList(m_printItems);
    // A sample case's objection, like one under the user's test switch, goes
    // as a test the office does not process.
    einspruch.setTestversand(wizardData->isElsterTestversand()
                             || vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties));
    const ElsterAPI::CertificateConfiguration certificate = kvoElsterCertificateInfo::getCertificateConfigurationFromOptions();
    return kvoElsterTaxGui(vnCommonApplication::appMainWidget(false)).send(einspruch, certificate, true, false);
}

void BescheidpruefungStepEinspruch::showSuccess(const QString& title, const QString& html)
{
    KvoServices::DarkenWidgetRAII darken;
    KvoServices::NoWaitCursor cursor;
    BescheidpruefungEinspruchSuccessMessage message(title, vn_replaceMacroText(html), this);
    connect(&message, &BescheidpruefungEinspruchSuccessMessage::savePDFFile, this,
            &BescheidpruefungStepEinspruch::savePDFFile);
    KvoServices::runModalDialog(message);
}

void BescheidpruefungStepEinspruch::finalStep()
{
    // Queued: opening the chapter replaces the page the wizard is on.
    if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(mainWidget, "openDialog", Qt::QueuedConnection, Q_ARG(QString, kNachDerAbgabe));
}

void BescheidpruefungStepEinspruch::savePDFFileToAbgabedaten()
{
    BescheidpruefungWizardData* wizardData = data();
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!wizardData || !steuer)
        return;
    // An objection is kind 9 whichever way it went.
    kvoAbgabeDaten record(kvoAbgabeDaten::EinspruchElster, wizardData->getBesitzer());
    const QDateTime now = QDateTime::currentDateTime();
    record.setZeitpunkt(now);
    record.setDescription(ElsterEinspruchFiling::title(now));
    record.setElsterSteuernummer(wizardData->getElsterSteuernummer());
    record.setFallSpeicherort(fallSpeicherort());
    record.setProgrammVersion(programmVersion());
    int stored = 0;
    QStringList failed;
    for (int index = 0; index < m_printItems.size(); ++index) {
        const kvoElsterPDFPrintItem& item = m_printItems.at(index);
        if (record.saveFile(kvoAbgabeDaten::EinspruchDokument, item.pdfDateiname, index, record.getDescription())) {
            ++stored;
        } else {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("l_done Einspruch-PDF konnte nicht im Fall gespeichert werden"));
            failed.append(item.titel);
        }
    }
    if (stored > 0) {
        record.setStatus(2);
        steuer->Prt()->update(record, wizardData->getBesitzer());
        steuer->SetSichernNoetig();
    }
    if (!failed.isEmpty())
        kvoMessageWarnung(this,
                          KvoServices::MessageText(QStringLiteral("<p>Das PDF Ihres Einspruchs konnte nicht im Fall "
                                                                  "gespeichert werden:</p><p>%1</p><p>Bitte speichern "
                                                                  "Sie eine Kopie für Ihre eigenen Unterlagen.</p>"))
                              .arg(failed.join(QLatin1Char('\n'))));
}

void BescheidpruefungStepEinspruch::savePDFFile()
{
    BescheidpruefungWizardData* wizardData = data();
    if (!wizardData)
        return;
    const bool numbered = m_printItems.size() > 1;
    for (int index = 0; index < m_printItems.size(); ++index) {
        const QString target = vnFileDialog::getSaveFileName(
            this, vn_replaceMacroText(QStringLiteral("Kopie für eigene Unterlagen als PDF $TR(speichern)")),
            wizardData->getPdfDateiname(false, numbered ? index + 1 : 0), QStringLiteral("*.pdf"));
        if (target.isEmpty())
            return;
        if (KvoServices::refuseOpenCaseFile(this, target))
            continue;
        // Written beside the target and renamed over it: a copy that fails
        // leaves the file that was there.
        KvoPlatformApi::WriteError error;
        if (!KvoPlatformApi::UserFile::copy(m_printItems.at(index).pdfDateiname, target, &error))
            kvoMessageError(this,
                            KvoServices::MessageText(QStringLiteral("Die Kopie für die eigenen Unterlagen konnte nicht "
                                                                    "$TR(gespeichert) werden: $FILETABLE(%1) %2"))
                                .arg(QDir::toNativeSeparators(target))
                                .arg(KvoPlatformApi::WholeFileWriter::describe(error)),
                            false, kFehler);
    }
}

} // namespace KVO
