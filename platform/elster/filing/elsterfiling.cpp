/*
 * Files a tax return with the local tax office and records the result in the case. The return's
 * data become a submission, which is signed if there is a certificate and handed to the reception,
 * whose ticket then identifies the filing. With that ticket the report, the cover letter and the
 * notice key are made and stored in the filing record, and only when this has succeeded does the
 * case keep the record. Until then a failure leaves the case's filings as they were and takes the
 * submission out of the outbox again.
 */
#include "elster/filing/elsterfiling.h"

#include "core/case/fallinfoxml.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/print/zprintstring.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficereception.h"
#include "elster/taxoffice/taxofficesubmission.h"
#include "gui/print/formdocumentpdf.h"
#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Gives euros with two decimals and a point, whatever the user's locale: 123456 becomes "1234.56"
// and -5 becomes "-0.05".
QString amountText(qint64 cents)
{
    return QString::number(double(cents) / 100.0, 'f', 2);
}

// The program's computation of the owner's return: a partial one for a
// spouse who files alone.
const TSteuer* computation(const kvoElsterJahressteuerData& data)
{
    ZeigeSteuer* shown = data.slot().getSteuerberechnungPtr();
    TSteuer* steuer = shown ? shown->SteuerBerechnung(true) : nullptr;
    // When both spouses file separately, the partial computation is taken from index 4 for owner 2
    // and from index 3 for the taxpayer. Owner 3 means both together and keeps the whole
    // computation, which is also the fallback when the part is missing. The result is null if the
    // slot has no computation.
    if (steuer && data.isBeideAbgabe() && data.getBesitzer() != 3) {
        if (TSteuer* part = steuer->MultiSteuerPtr[data.getBesitzer() == 2 ? 4 : 3])
            return part;
    }
    return steuer;
}

// Keeps the order of forms and rows. A section row is written with the key "section" alone, and
// another row with "label" and "value", so a reader tells them apart by their keys.
QJsonArray formsJson(const FormDocument& document)
{
    QJsonArray forms;
    for (const FormDocumentForm& form : document.forms) {
        QJsonArray rows;
        for (const FormDocumentRow& row : form.rows) {
            rows.append(row.isSection ? QJsonObject{{QStringLiteral("section"), row.label}}
                                      : QJsonObject{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
        }
        forms.append(QJsonObject{{QStringLiteral("title"), form.title}, {QStringLiteral("rows"), rows}});
    }
    return forms;
}

// Takes the time from the caller instead of the clock, so that the report shows the same moment as
// the filing record. The document's head lines and the number of its forms are listed, but not the
// values in those forms.
FormDocument sendReport(const kvoElsterJahressteuerData& data, const QString& ticket, const QDateTime& time, int kind)
{
    FormDocument report;
    report.title = QStringLiteral("ELSTER Sendebericht");
    report.headLines = QStringList{
        QStringLiteral("Übergeben an das lokale Finanzamt am %1 um %2 Uhr")
            .arg(time.toString(QStringLiteral("dd.MM.yyyy")), time.toString(QStringLiteral("hh:mm"))),
        QStringLiteral("Transferticket: %1").arg(ticket),
        kind == TaxOfficeSubmission::WithCertificate
            ? QStringLiteral("Abgabeart: ELSTER mit Zertifikat (signiert)")
            : QStringLiteral("Abgabeart: ELSTER ohne Zertifikat; die unterschriebene Kurzerklärung geht per Post an das Finanzamt"),
    };
    report.remark = QStringLiteral("Das lokale Finanzamt ist ein Ordner auf diesem Computer; die Erklärung liegt dort "
                                   "in seinem Ausgangsordner.");
    FormDocumentForm form;
    form.title = data.document().title;
    for (const QString& line : data.document().headLines)
        form.rows.append({false, line, QString()});
    form.rows.append({false, QStringLiteral("Formulare"), QString::number(data.document().forms.size())});
    form.rows.append({false, QStringLiteral("Steuerbescheid elektronisch zurück"),
                      data.getSteuerbescheidRequest().isBescheidRueck() ? QStringLiteral("ja") : QStringLiteral("nein")});
    report.forms.append(form);
    return report;
}

// The send report as the filing list keeps it: one bold heading line and
// its value line per fact, in the print texts' RTF subset.
QString sendReportRtf(const kvoElsterJahressteuerData& data, const QString& ticket, const QDateTime& time, int kind)
{
    // Spouses who file together appear in one line, joined as "A und B".
    QStringList names;
    for (const auto& person : data.persons())
        names.append(person.second);
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("Art der Erklärung"), data.document().title},
        {QStringLiteral("Name"), names.join(QStringLiteral(" und "))},
        {QStringLiteral("Steuernummer"), data.steuernummer()},
        {QStringLiteral("Telenummer"), ticket},
        {QStringLiteral("Übermittelt am"), time.toString(QStringLiteral("dd.MM.yyyy hh:mm"))},
        {QStringLiteral("Abgabeart"), kind == TaxOfficeSubmission::WithCertificate ? QStringLiteral("mit Zertifikat")
                                                                                   : QStringLiteral("ohne Zertifikat")},
    };
    QString rtf;
    // Both texts go into one arg call, so a "%1" or "%2" inside a name or title stays as it is;
    // two chained calls would replace it. Only the value is escaped, as the headings are fixed
    // texts without control characters.
    for (const auto& line : lines)
        rtf += QStringLiteral("\\b %1\\b0 \\line %2\\line ").arg(line.first, zPrintString::escape(line.second));
    return rtf;
}

// The cover letter of a filing without certificate: the tax office takes the
// return once it holds this page signed.
FormDocument coverLetter(const kvoElsterJahressteuerData& data, const QString& ticket)
{
    FormDocument letter;
    letter.title = QStringLiteral("%1 - komprimierte Erklärung").arg(data.document().title);
    letter.headLines = data.document().headLines;
    letter.headLines.append(QStringLiteral("Steuernummer: %1").arg(data.steuernummer()));
    letter.headLines.append(QStringLiteral("Transferticket: %1").arg(ticket));
    letter.remark = QStringLiteral("Die Daten dieser Erklärung wurden elektronisch übermittelt. Bitte unterschreiben Sie "
                                   "diese Seite und senden Sie sie an Ihr Finanzamt.");
    FormDocumentForm form;
    form.title = QStringLiteral("Unterschrift");
    // The empty values leave the place, date and signature to be filled in by hand.
    form.rows.append({false, QStringLiteral("Ort, Datum"), QString()});
    form.rows.append({false, QStringLiteral("Unterschrift"), QString()});
    letter.forms.append(form);
    return letter;
}

} // namespace

// Collects what is filed but leaves signature and certificate unset; file() adds them for a signed
// filing. As returnJson uses it too, the exported return and the filed one are built by the same
// steps.
TaxOfficeSubmission ElsterFiling::submission(const kvoElsterJahressteuerData& data, int kind)
{
    TaxOfficeSubmission submission;
    submission.year = data.taxYear();
    submission.kind = kind;
    submission.owner = data.getBesitzer();
    submission.idnr = data.holderIdNr();
    for (const auto& person : data.persons())
        submission.persons.append({person.first, person.second});
    submission.steuernummer = data.steuernummer();
    submission.bescheidRueck = data.getSteuerbescheidRequest().isBescheidRueck();
    submission.noticeEmail = data.getSteuerbescheidRequest().getEmail();
    // The test mark is a global option read at this moment, not a property of the return, so
    // changing the option affects the next submission built.
    submission.test = vnOptionsGlobal::getBoolOption(QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer);
    submission.title = data.document().title;
    submission.values = data.values();
    submission.forms = formsJson(data.document());
    submission.dataType = data.dataType();
    // Only the income-tax return files the computed result.
    const TSteuer* steuer = submission.isVatDeclaration() ? nullptr : computation(data);
    // Without a computation both amounts stay as the submission was created. Otherwise the sign is
    // turned and the euros are rounded to whole cents: an Erstattung of 250.50 becomes -25050
    // cents and is filed as "-250.50", while one of -100, a payment due, is filed as "100.00".
    if (steuer) {
        // The computation's refund is positive; the office writes a refund
        // negative.
        submission.balance = amountText(-qRound64(steuer->Erstattung * 100.0));
        // The variable may be absent from the computation; the tax is then filed as "0.00".
        const SteuerVariable* tax = steuer->findVar(QStringLiteral("FestzusetzendeEinkommensteuer"));
        submission.incomeTax = amountText(tax ? tax->toEuro().cents() : 0);
    }
    return submission;
}

// Gives the return as indented JSON without handing it to the tax office: there is no ticket, and
// the kind is set to the one without certificate because nothing is signed here.
QByteArray ElsterFiling::returnJson(const kvoElsterJahressteuerData& data)
{
    QJsonObject root{{QStringLiteral("format"), TaxOfficeSubmission::kFormat},
                     {QStringLiteral("version"), TaxOfficeSubmission::kVersion},
                     {QStringLiteral("submission"), submission(data, TaxOfficeSubmission::WithoutCertificate).payload()}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

// A file of the reception's answer in the folder (the user's alone); its
// path, or empty when it could not be written.
QString answerFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    // The path is built even for an invalid folder, but the validity test comes before the write,
    // so nothing is written then. An empty result is passed on by answer() as the path, and the
    // remaining files are still tried.
    const QString path = QDir::toNativeSeparators(folder.filePath(name));
    if (!folder.isValid() || !KvoPlatformApi::UserFile::write(path, content))
        return QString();
    // Registered only after a successful write, so the trash gets no path of a file that failed.
    KvoServices::TemporarilyFilesTrash::instance()->addFile(0, path);
    return path;
}

// The reception's answer for the item, its files written.
void answer(kvoElsterJahressteuerItem* item, const kvoAbgabeDaten& filing, const QString& pdfName,
            const ElsterAPI::SteuerbescheidRequest& request)
{
    QTemporaryDir folder(KvoPlatformApi::Directories::tempDir() + QStringLiteral("/elster-XXXXXX"));
    // The paths given to the item are used after this function has returned. With automatic
    // removal the folder and its files would be gone as soon as the local object is destroyed.
    folder.setAutoRemove(false);
    const QString ticket = filing.getElsterTelenummer();
    ElsterAPI::SteuerbescheidKey key;
    // The key pair exists only in a filing that asked for its notice; otherwise the item gets a
    // default key. The contents come from the filing record, so the files written here match what
    // the case keeps.
    if (filing.hasFile(kvoAbgabeDaten::BescheidSchluesselPrivat)) {
        const QByteArray privateKey = filing.getFile(kvoAbgabeDaten::BescheidSchluesselPrivat);
        const QByteArray publicKey = filing.getFile(kvoAbgabeDaten::BescheidSchluesselOeffentlich);
        key = ElsterAPI::SteuerbescheidKey(
            filing.getSteuerBescheidPIN(), privateKey, answerFile(folder, filing.getFileTitle(kvoAbgabeDaten::BescheidSchluesselPrivat), privateKey),
            publicKey,
            answerFile(folder, filing.getFileTitle(kvoAbgabeDaten::BescheidSchluesselOeffentlich), publicKey));
    }
    const QString pdf = answerFile(folder, pdfName + QStringLiteral(".pdf"), filing.getFile(kvoAbgabeDaten::ElsterDokument));
    item->setSendingResponse(ElsterAPI::SendingResponseData(ticket, pdf, filing.getFileTitle(kvoAbgabeDaten::ElsterDokument), key));
    item->setSendeberichtPath(answerFile(folder, QStringLiteral("Sendebericht-%1.pdf").arg(ticket),
                                         filing.getFile(kvoAbgabeDaten::Sendebericht)));
    item->setSteuerbescheidRequest(request);
}

// The notice key pair for a return that asks for its notice, kept in the
// filing. False with the reason.
bool keepNoticeKey(const TaxOfficeSubmission& filed, const QString& ticket, const QString& requestedPin,
                   kvoAbgabeDaten& filing, QString* problem)
{
    // Works on a copy because makeNoticeKey receives the PIN by pointer and may change it. The key
    // stored below has to carry the PIN as it stands after that call, not the requested one.
    QString pin = requestedPin;
    ElsterCertificate key;
    if (!TaxOfficeReception::makeNoticeKey(filed, ticket, &pin, &key, problem))
        return false;
    const QByteArray publicKey = QJsonDocument(key.publicPart()).toJson(QJsonDocument::Indented);
    const bool kept = filing.setSteuerbescheidKey(ElsterAPI::SteuerbescheidKey(
        pin, key.toFileContent(), QStringLiteral("Steuerbescheid-%1-privat.json").arg(ticket), publicKey,
        QStringLiteral("Steuerbescheid-%1-oeffentlich.json").arg(ticket)));
    // The copy is overwritten only after the key object has been built from it; done earlier, the
    // filing would be given zeros as its PIN. That is why the result waits in kept instead of
    // being returned at once.
    pin.fill(QLatin1Char('0'));
    filing.setBescheidZertifikatType(ElsterFiling::kBescheidZertifikatSchluesselpaar);
    return kept;
}

} // namespace

// A null certificate chooses the filing without signature, and a null item means that nobody wants
// the answer files. The problem pointer is required, as it is written to without a test, and its
// text should be empty on entry, since a later step adds its general message only to an empty one.
// On failure a default-constructed record is returned.
kvoAbgabeDaten ElsterFiling::file(const kvoElsterJahressteuerData& data, const TaxOfficeFolder& folder,
                                  const ElsterCertificate* certificate, const QString& pin, QString* problem,
                                  kvoElsterJahressteuerItem* item)
{
    Steuer* steuer = GetSteuerPtr(data.slot());
    if (!steuer || data.isEmpty()) {
        *problem = QStringLiteral("Die Erklärung enthält kein Formular mit Angaben.");
        return kvoAbgabeDaten();
    }
    const int kind = certificate ? TaxOfficeSubmission::WithCertificate : TaxOfficeSubmission::WithoutCertificate;
    TaxOfficeSubmission filed = submission(data, kind);
    if (certificate) {
        // The signature covers the digest of the submission as built above. Values to be filed
        // must therefore be settled before this line; afterwards only the certificate's public
        // part is added. A failed signature, for instance, ends the filing before anything has
        // reached the office.
        if (!certificate->sign(filed.digest().toLatin1(), pin, &filed.signature, problem))
            return kvoAbgabeDaten();
        filed.certificate = certificate->publicPart();
    }
    // Rendered before the submission is handed over, so that a failure here leaves nothing in the
    // outbox to take back.
    const QByteArray returnPdf = FormDocumentPdf::render(data.document());
    if (returnPdf.isEmpty()) {
        *problem = QStringLiteral("Die Erklärung konnte nicht als PDF erstellt werden.");
        return kvoAbgabeDaten();
    }
    // From here on the office holds the submission, so a later failure has to undo it. The ticket
    // is its identifier in the report, the letter, the key file names and the filing list; an
    // empty one means that it was not accepted.
    const QString ticket = TaxOfficeReception::receive(folder, filed.toFileContent(), problem);
    if (ticket.isEmpty())
        return kvoAbgabeDaten();
    // Taken once and used for the record and both forms of the report, so that they cannot differ
    // by a minute.
    const QDateTime time = QDateTime::currentDateTime();
    kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand, data.getBesitzer());
    filing.setZeitpunkt(time);
    filing.setDescription(data.document().title);
    filing.setElsterTelenummer(ticket);
    filing.setElsterSteuernummer(data.steuernummer());
    filing.setElsterBescheidRueck(data.getSteuerbescheidRequest().isBescheidRueck());
    filing.setSteuerBescheidEmail(data.getSteuerbescheidRequest().getEmail());
    filing.setAbgabeart(kind);
    filing.setFiledValues(filed.values);
    filing.setFiledBalance(filed.balance);
    const FormDocument report = sendReport(data, ticket, time, kind);
    const FormDocument letter = coverLetter(data, ticket);
    // The steps run from left to right and stop at the first failure: the notice key if a notice
    // was asked for, the return, the send report, and the cover letter if there is no certificate.
    // The letter is left out for a signed filing because the signature takes the place of the
    // signed page.
    const bool kept = (!filed.bescheidRueck
                       || keepNoticeKey(filed, ticket, data.getSteuerbescheidRequest().getPIN(), filing, problem))
                      && filing.saveFileData(kvoAbgabeDaten::ElsterDokument, 0, returnPdf, data.document().title)
                      && filing.saveFileData(kvoAbgabeDaten::Sendebericht, 0, FormDocumentPdf::render(report), report.title)
                      && (certificate
                          || filing.saveFileData(kvoAbgabeDaten::Begleitschreiben, 0, FormDocumentPdf::render(letter),
                                                 letter.title));
    // The file to remove is found by its name, the ticket with ".json" in the outbox, so this must
    // match the name under which the reception stores a submission.
    if (!kept) {
        // The office forgets a filing the case cannot record.
        QFile::remove(QDir(folder.path(TaxOfficeFolder::Outbox)).filePath(ticket + QStringLiteral(".json")));
        // A reason given by keepNoticeKey is more exact and is kept; the general text serves the
        // steps that report none.
        if (problem->isEmpty())
            *problem = QStringLiteral("Der Sendebericht konnte nicht erstellt werden.");
        return kvoAbgabeDaten();
    }
    // The case is changed only from this point, when the filing record is complete. The steps that
    // follow have no way to make the filing fail.
    steuer->Prt()->saveAbgabe(filing);
    if (item)
        answer(item, filing, data.fileBaseName(), data.getSteuerbescheidRequest());
    recordInFilingList(data, filing, {sendReportRtf(data, ticket, time, kind)});
    // The office's note is kept separately for the spouse; owner 1 and a joint filing, owner 3,
    // share the other property.
    steuer->setProperty(data.getBesitzer() == 2 ? QStringLiteral("AbgabeAbgabeElsterInfoGatte")
                                                : QStringLiteral("AbgabeAbgabeElsterInfo"),
                        DatenTyp(TaxOfficeReception::note(folder)));
    return filing;
}

// Time, ticket, notice wish and filing kind are taken from the filing record, so it must be filled
// before this call. Owner, tax year, tax number and name come from the return's data, and the
// reports are passed through as the caller made them.
void ElsterFiling::recordInFilingList(const kvoElsterJahressteuerData& data, const kvoAbgabeDaten& filing,
                                      const QStringList& reports)
{
    VNFallInfoXml::Abgabeeintrag entry;
    entry.description = filing.getDescription();
    entry.time = filing.getZeitpunkt();
    entry.ticket = filing.getElsterTelenummer();
    entry.reports = reports;
    entry.owner = data.getBesitzer();
    entry.taxYear = data.taxYear();
    entry.taxNumber = data.steuernummer();
    entry.noticeBack = filing.getElsterBescheidRueck();
    entry.processKind = filing.getVorgangstyp();
    // Just the first person is named, even in a joint filing, and without persons the name stays
    // empty because first() must not be called on an empty list.
    entry.name = data.persons().isEmpty() ? QString() : data.persons().first().second;
    entry.filingClass = VNFallInfoXml::ReturnFiling;
    entry.filingKind = filing.getAbgabeart();
    VNFallInfoXml::addAbgabeeintrag(entry, data.slot());
}
