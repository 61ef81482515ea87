/*
 * Runs the ELSTER check or the test filing for the open case and reports every finding to the log
 * alone. Both entry points work out the check options, open a RunFrame that holds the test-user
 * flag and the print option word for the length of the run, and stop when the data type is
 * unsupported or checkElster answers 0. The check then validates and previews; the filing puts the
 * test certificate in place, sends, prints, checks and writes the options back. Settings travel in
 * global options as well as in arguments, so the order of writes matters.
 */
#include "mainapp/fenutest/elstertestsend.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "elster/api/elsterservice.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/filing/va0000.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "elster/history/prt.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/print/epa.h"
#include "gui/print/vnprinterlist.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "interview/formularinhalt.h"
#include "interview/personenlist.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "mainapp/fenutest/elstersendchecks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kPrinter = QStringLiteral("Printer");
const QString kFileProperties = QStringLiteral("FileProperties");
const QString kTestUser = QStringLiteral("ElsterTestversandAnwender");
const QString kAbgabeart = QStringLiteral("Abgabeart");
const QString kBescheidRueck = QStringLiteral("ElsterBescheidrueck");
const QString kProcessAll = QStringLiteral("ProcessAllPossibleSteuerarten");
const QString kMitwirk = QStringLiteral("MITWIRK_ANGEHOERIGER_STEUERBERATENDER_BERUFE");
const QString kTestCertificate = QStringLiteral("elster.test/test-vast-soft-pse.pfx");
// The option word the print information carries while a run lasts; RunFrame puts the earlier word
// back.
const unsigned long kTestField = 9;

DatenTyp option(const QString& key, const QString& section = kPrinter)
{
    return vnOptionsGlobal::getOptionData(key, section);
}

void setOption(const DatenTyp& value, const QString& key, const QString& section = kPrinter)
{
    vnOptionsGlobal::updateOptionData(value, key, section);
}

// The counterpart of setOption for values that must not be persisted, such as the PIN. It has no
// section argument and writes to "Printer".
void setForProcess(const DatenTyp& value, const QString& key)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(value, key, kPrinter);
}

// Null when there is no main window or the window has no view controller. The entry points then
// log a warning and return before they have changed an option.
EPA_* printInfo()
{
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr;
    return controller ? controller->getPrintInfo() : nullptr;
}

// Also false when the case has no list of persons; the run then goes on with the single owner 3.
bool bothFile()
{
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    return persons && persons->getBeideErklaerungenAbgabe();
}

// Two separate returns give the owners 1 and 2 and so two rounds of the loops over this list;
// otherwise there is one round, under owner 3.
QList<int> owners(bool both)
{
    return both ? QList<int>{1, 2} : QList<int>{3};
}

// The owner's own forms call for an ELSTER filing.
bool contentFlag(int owner, EPA_& printInfo)
{
    // Missing form content counts as no filing required. Callers combine the result with the
    // signed state, so an unsigned filing gets false whatever the forms say.
    const FormularTypeBase* content = printInfo.getFInhalt(false);
    return content && (content->istELSTERAbgabeZwingend(owner) || content->istAuthentifizierteELSTERAbgabeZwingend(owner));
}

// The active project is looked up at each call, so the data belong to the case that is active at
// that moment. The forms passed on are those formsWithData finds for this owner.
kvoElsterJahressteuerData annualData(int owner, bool authenticated, bool ownerData, bool both,
                                     const ElsterAPI::SteuerbescheidRequest& request)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    return kvoElsterJahressteuerData(slot, owner, kvoElsterJahressteuerData::formsWithData(slot, owner), authenticated,
                                     ownerData, true, both, request);
}

// The test run's field of the print information and the test-user flag, from
// the start of a run to its end.
class RunFrame
{
public:
    // The old option word is read in the initialiser list, before the body overwrites it with
    // kTestField, and the flag is read before it is set to 1. In the other order the frame would
    // save the test's own values and bring those back at the end.
    explicit RunFrame(EPA_& printInfo) : m_printInfo(printInfo), m_field(printInfo.optionWord())
    {
        m_printInfo.restoreOptionWord(kTestField);
        m_testUser = option(kTestUser).isNotEmptyValue();
        setOption(DatenTyp(1), kTestUser);
        setOption(DatenTyp(1), QStringLiteral("ElsterShowSupportInfo"));
    }
    // Runs on the early returns of the entry points too, so they need no restoring code for these
    // values. Of the flag only set or not set was kept, so it goes back as 1 or 0.
    ~RunFrame()
    {
        setOption(DatenTyp(m_testUser ? 1 : 0), kTestUser);
        KvoServices::TemporarilyFilesTrash::instance()->cleanup(0, false);
        m_printInfo.restoreOptionWord(m_field);
    }
    // A copy would clean up and restore a second time, at the end of its own life.
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

private:
    // Held by reference: the print information must outlive the frame, whose destructor still
    // writes to it.
    EPA_& m_printInfo;
    unsigned long m_field;
    bool m_testUser = false;
};

} // namespace

// A line counts as information only when it has a record and that record is a hint; a line without
// a record is an error. The result counts both kinds, so two hints and one error give 3, and it
// cannot be read as a number of errors.
int ElsterTestRun::logElsterErrorLines(const QList<ElsterErrorZeile>& lines)
{
    for (const ElsterErrorZeile& line : lines) {
        const QString text = vn_replaceMacroTextWithLiterals(line.getHtmlText(line.getBesitzer()), line.literals());
        if (line.hasRecord() && line.getRecordType() == ElsterErrorZeile::kRecordHinweis)
            vn_logInfo(text);
        else
            vn_logError(text);
    }
    return lines.size();
}

// Decides for checkAndPreview and sendAs whether an owner's filing is signed; a derived class can
// replace the answer.
bool ElsterTestRun::isAuthenticationNecessary(int owner, EPA_& printInfo) const
{
    return kvoElsterTaxData::isAuthenticationNecessary(owner, printInfo.getFInhalt(false), ProjektIndex::activeIndex(),
                                                       nullptr);
}

bool ElsterTestRun::isDataTypeSupported(int dataType, int taxYear) const
{
    return ElsterAPI::Service::isDataTypeSupported(dataType, taxYear);
}

// Starts from the defaults and overwrites single fields. Without a record the data type comes from
// the current program mode, and the field for a corrected declaration keeps its default.
vnElsterCheckOptions ElsterTestRun::checkOptions(bool send, DatenBase* record) const
{
    vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    options.setCheckSenden(send);
    options.setDataType(record ? Va0000_(*record).dataType() : EPA_::mapCurrentModi2ElsterSteuerart());
    options.setSteuerjahr(GetGlobal()->getSteuerjahr_4(0));
    options.setParent(nullptr);
    if (record)
        options.setKorrigierteVoranmeldung(Va0000_(*record).isKorrigiert());
    // The year is read back from the options, so setSteuerjahr has to come before this. A year
    // equal to the default tax year leaves the flag off; it must be later.
    options.setModiEUENextYearActive(KVO::Project::isModiActive(PROGRAM_MODE::EUE)
                                     && options.getSteuerjahr() > GlobalInst::defaultTaxYear);
    return options;
}

// An unsupported combination is a warning and not an error; the entry points end the run on false.
bool ElsterTestRun::isSupported(const vnElsterCheckOptions& options) const
{
    if (isDataTypeSupported(options.getDataType(), options.getSteuerjahr()))
        return true;
    vn_logWarning(QStringLiteral("Datenart %1 für %2 wird noch nicht unterstützt.")
                      .arg(kvoElsterCoreHelper::toString(options.getDataType(), false))
                      .arg(options.getSteuerjahr()));
    return false;
}

// When the core has no error lines, a general line naming the call is logged instead, so a failed
// call leaves at least one line in the log.
void ElsterTestRun::logFailure(const QString& call)
{
    if (logElsterErrorLines(m_core.getErrorLines()) == 0)
        vn_logError(QStringLiteral("kvoElsterTaxCore::%1() verlief fehlerhaft.").arg(call));
}

// The call name picks the response as well as the wording: "send" reads the sending response and
// also looks for the report file, while another name reads the preview response. A missing file
// does not end the loop, so after a send one item can give two error lines.
void ElsterTestRun::checkPdfs(const kvoElsterJahressteuerData& data, const QString& call) const
{
    for (const kvoElsterJahressteuerItem& item : data.getItemList()) {
        const bool sent = call == QLatin1String("send");
        const ElsterAPI::PreviewResponseData preview = sent ? item.getSendingResponse() : item.getPreviewResponse();
        if (!QFileInfo::exists(preview.getPDFPath()))
            vn_logError(QStringLiteral("kvoElsterTaxCore::%1() PDF für %2 nicht gefunden [%3].")
                            .arg(call, preview.getPDFDisplayName(), preview.getPDFPath()));
        if (sent && !QFileInfo::exists(item.getSendeberichtPath()))
            vn_logError(QStringLiteral("kvoElsterTaxCore::send() PDF für Sendebericht - %1 nicht gefunden [%2].")
                            .arg(preview.getPDFDisplayName(), item.getSendeberichtPath()));
    }
}

void ElsterTestRun::runElsterCheckInteractive(DatenBase* record)
{
    EPA_* info = printInfo();
    if (!info) {
        vn_logWarning(QStringLiteral("ViewControllerBase nicht vorhanden."));
        return;
    }
    // Built before the frame, so the defaults are gathered while the test-user flag still has its
    // earlier value.
    const vnElsterCheckOptions options = checkOptions(false, record);
    RunFrame frame(*info);
    if (!isSupported(options))
        return;
    QString problem;
    // Here 0 means failure, and the problem text then goes into the log.
    if (kvoElsterVersion::checkElster(options, problem) == 0) {
        vn_logError(QStringLiteral("zElster::checkElster liefert Fehler: %1").arg(problem));
        return;
    }
    // The frame does not cover these two addresses. They are saved here and written back by hand
    // below, so a return added in between would leave the test address in the options.
    const QString email = option(QStringLiteral("ElsterBescheidrueckEmail"), kFileProperties).toQString();
    const QString spouseEmail = option(QStringLiteral("ElsterBescheidrueckEhepartner"), kFileProperties).toQString();
    setOption(DatenTyp(elsterTestNoticeAddress()), QStringLiteral("ElsterBescheidrueckEmail"), kFileProperties);
    setOption(DatenTyp(elsterTestNoticeAddress()), QStringLiteral("ElsterBescheidrueckEhepartner"), kFileProperties);
    setForProcess(DatenTyp(1), kProcessAll);
    if (record)
        checkAndPreview(*record);
    else
        checkAndPreview(*info);
    setOption(DatenTyp(email), QStringLiteral("ElsterBescheidrueckEmail"), kFileProperties);
    setOption(DatenTyp(spouseEmail), QStringLiteral("ElsterBescheidrueckEhepartner"), kFileProperties);
    setForProcess(DatenTyp(0), kProcessAll);
}

void ElsterTestRun::checkAndPreview(DatenBase& record)
{
    std::optional<kvoElsterJahressteuerData> data = declarationData(record);
    if (data)
        validateAndPreview(*data);
}

// initAbgabe fills the list that buildElsterData takes, so the two calls cannot change places. On
// failure the error is logged here and the callers just stop.
std::optional<kvoElsterJahressteuerData> ElsterTestRun::declarationData(DatenBase& record) const
{
    const Va0000_ elster(record);
    QStringList kennziffern;
    if (!elster.initAbgabe(&kennziffern)) {
        vn_logError(QStringLiteral("Va0000_::initAbgabe() fehlerhaft."));
        return std::nullopt;
    }
    return elster.buildElsterData(kennziffern);
}

// Each step needs the one before: a failed validation skips the preview, and a failed preview
// skips the search for its PDFs. The log therefore shows the first failure and not what follows
// from it.
void ElsterTestRun::validateAndPreview(kvoElsterJahressteuerData& data)
{
    if (!m_core.validate(data, true))
        logFailure(QStringLiteral("validate"));
    else if (!m_core.preview(data))
        logFailure(QStringLiteral("preview"));
    else
        checkPdfs(data, QStringLiteral("preview"));
}

void ElsterTestRun::checkAndPreview(EPA_& printInfo)
{
    // The loop below reads this option back to see whether an earlier owner was signed. Without
    // the reset to 2, a 4 from before the run would make the first owner's filing signed.
    setOption(DatenTyp(2), kAbgabeart);
    setOption(DatenTyp(1), kBescheidRueck);
    const bool both = bothFile();
    for (int owner : owners(both)) {
        // Once a filing is signed, the owners after it are too.
        const bool signedFiling = isAuthenticationNecessary(owner, printInfo) || option(kAbgabeart).toInt() == 4;
        // With the owners 1 and 2: if owner 1 must sign, 4 is stored, read back in the next round,
        // and owner 2 is signed too. If only owner 2 must sign, owner 1 goes with 2 and owner 2
        // with 4.
        setOption(DatenTyp(signedFiling ? 4 : 2), kAbgabeart);
        kvoElsterJahressteuerData data = annualData(owner, signedFiling, signedFiling && contentFlag(owner, printInfo),
                                                    both, ElsterAPI::SteuerbescheidRequest(true));
        validateAndPreview(data);
    }
}

void ElsterTestRun::runElsterTestSend(DatenBase* record)
{
    EPA_* info = printInfo();
    if (!info) {
        vn_logWarning(QStringLiteral("ViewControllerBase nicht vorhanden."));
        return;
    }
    const vnElsterCheckOptions options = checkOptions(true, record);
    RunFrame frame(*info);
    if (!isSupported(options))
        return;
    // A blocked server is logged as an error but does not end the run, which goes on to
    // checkElster.
    if (isElsterBlocked(options))
        vn_logError(QStringLiteral("Elster-Verarbeitung ist serverseitig blockiert (isElsterBlocked()==true)"));
    QString problem;
    if (kvoElsterVersion::checkElster(options, problem) == 0) {
        vn_logError(QStringLiteral("zElster::checkElster liefert Fehler: %1").arg(problem));
        return;
    }
    sendAll(*info, record);
}

void ElsterTestRun::sendAll(EPA_& printInfo, DatenBase* record)
{
    // The values are read before the first write below. They include the three options that sendAs
    // and sendDeclaration change without restoring them, which rely on the write-back at the end
    // of this method.
    const DatenTyp abgabeart = option(kAbgabeart);
    const DatenTyp mitwirk = option(kMitwirk, QString());
    const DatenTyp bescheidRueck = option(kBescheidRueck);
    const DatenTyp sigArt = option(QStringLiteral("ElsterSigArt"));
    const DatenTyp herstellerId = option(QStringLiteral("HerstellerID"));
    const DatenTyp selectionPin = option(QStringLiteral("ElsterSigSelectionPIN"));
    const DatenTyp sigPath = option(QStringLiteral("ElsterSigPath"));

    // The path starts at the current working folder: from "/work" it becomes
    // "/work/elster.test/test-vast-soft-pse.pfx". The member is used by send() for signed filings,
    // so it has to be set before the first of them.
    m_certificate = QDir::toNativeSeparators(QDir::currentPath() + QDir::separator() + kTestCertificate);
    m_pin = elsterTestCertificatePin();
    setOption(DatenTyp(2), QStringLiteral("ElsterSigArt"));
    setOption(DatenTyp(m_certificate), QStringLiteral("ElsterSigPath"));
    // The PIN is for this process only: the option file never holds it.
    setForProcess(DatenTyp(m_pin), QStringLiteral("HerstellerID"));
    setForProcess(DatenTyp(m_pin), QStringLiteral("ElsterSigSelectionPIN"));
    setForProcess(DatenTyp(true), kProcessAll);
    // A missing file is only logged. The run goes on, since unsigned filings are sent without the
    // certificate.
    if (!QFileInfo::exists(m_certificate))
        vn_logError(QStringLiteral("Zertifikat nicht gefunden: %1.").arg(m_certificate));

    if (record) {
        sendDeclaration(*record);
    } else {
        const bool both = bothFile();
        for (int owner : owners(both))
            sendAs(owner, both, printInfo);
    }

    // Each value goes back the way it was set: HerstellerID and ElsterSigSelectionPIN through
    // setForProcess, because setOption would persist them.
    setOption(abgabeart, kAbgabeart);
    setOption(mitwirk, kMitwirk, QString());
    setOption(bescheidRueck, kBescheidRueck);
    setOption(sigArt, QStringLiteral("ElsterSigArt"));
    setForProcess(herstellerId, QStringLiteral("HerstellerID"));
    setOption(sigPath, QStringLiteral("ElsterSigPath"));
    setForProcess(selectionPin, QStringLiteral("ElsterSigSelectionPIN"));
    setForProcess(DatenTyp(false), kProcessAll);
    m_pin.fill(QLatin1Char('\0'));
    m_pin.clear();
}

// In mode EST_MODUL an owner gets four filings: signed as needed with the notice, signed with the
// notice, signed as needed without it, and signed without it. In other modes only the last one is
// made. A failed send is logged and skips its own print and checks, but the next filing still goes
// out.
void ElsterTestRun::sendAs(int owner, bool both, EPA_& printInfo)
{
    const DatenTyp taxpayerChosen = option(QStringLiteral("AuswahlStpfl"));
    const DatenTyp spouseChosen = option(QStringLiteral("AuswahlGatte"));
    // For separate returns exactly one of the two is selected: owner 2 gives false for
    // AuswahlStpfl and true for AuswahlGatte. For owner 3 the selection stays as it is.
    if (both) {
        setOption(DatenTyp(owner == 1), QStringLiteral("AuswahlStpfl"));
        setOption(DatenTyp(owner == 2), QStringLiteral("AuswahlGatte"));
    }
    const QString address = elsterTestNoticeAddress();
    // Used again before the third filing, because the second one has set kAbgabeart to 4 and the
    // option must match the real need once more. The return value and the stored 4 or 2 belong
    // together.
    const auto authenticate = [&]() {
        setOption(DatenTyp(false), kMitwirk, QString());
        const bool authenticated = isAuthenticationNecessary(owner, printInfo);
        setOption(DatenTyp(authenticated ? 4 : 2), kAbgabeart);
        return authenticated;
    };
    if (KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL)) {
        bool authenticated = authenticate();
        kvoElsterJahressteuerData data =
            annualData(owner, authenticated, authenticated && contentFlag(owner, printInfo), both,
                       ElsterAPI::SteuerbescheidRequest(true, address, 2));
        if (send(data, authenticated)) {
            printAndCheck(data, owner, true);
        }
        // The same object is sent a second time. Its items are dropped first, so that the checks
        // after this send do not look at those of the first filing.
        data.setItemList({});
        setOption(DatenTyp(4), kAbgabeart);
        data.setBescheidrueck(ElsterAPI::SteuerbescheidRequest(true, address, 2));
        if (send(data, true)) {
            printAndCheck(data, owner, true);
        }

        authenticated = authenticate();
        setOption(DatenTyp(false), kBescheidRueck);
        // Built anew with a default request, to go with the notice option just cleared. The final
        // argument false below makes printAndCheck look for the PDFs instead of checking the send
        // result.
        kvoElsterJahressteuerData unreturned =
            annualData(owner, authenticated, authenticated && contentFlag(owner, printInfo), both,
                       ElsterAPI::SteuerbescheidRequest());
        if (send(unreturned, authenticated)) {
            printAndCheck(unreturned, owner, false);
        }
    }
    setOption(DatenTyp(4), kAbgabeart);
    setOption(DatenTyp(false), kBescheidRueck);
    // ownerData is fixed to false here, although the filing is signed; contentFlag is not asked.
    kvoElsterJahressteuerData data = annualData(owner, true, false, both, ElsterAPI::SteuerbescheidRequest());
    if (send(data, true)) {
        printAndCheck(data, owner, false);
    }
    // Needed for each owner, since the selection is read again at the start of the next call and
    // would otherwise be saved in its changed state.
    if (both) {
        setOption(taxpayerChosen, QStringLiteral("AuswahlStpfl"));
        setOption(spouseChosen, QStringLiteral("AuswahlGatte"));
    }
}

// A declaration goes signed and without a notice; its printout of the user's
// copy is not checked.
void ElsterTestRun::sendDeclaration(DatenBase& record)
{
    setOption(DatenTyp(4), kAbgabeart);
    setOption(DatenTyp(false), kBescheidRueck);
    std::optional<kvoElsterJahressteuerData> data = declarationData(record);
    if (!data || !send(*data, true))
        return;
    // The PDFs of the filing are checked before the printout is made. The print result is then
    // dropped without a check, unlike in printAndCheck.
    checkPdfs(*data, QStringLiteral("send"));
    print(*data, 1, 2);
    data->setPrintResult(nullptr);
}

// The certificate path and PIN come from members that sendAll fills before it sends and whose PIN
// it clears at the end, so a signed send belongs inside sendAll. signedFiling must agree with the
// state the data were built with.
bool ElsterTestRun::send(kvoElsterJahressteuerData& data, bool signedFiling)
{
    const ElsterAPI::CertificateConfiguration certificate =
        signedFiling ? ElsterAPI::CertificateConfiguration(ElsterAPI::CertificateMedium(m_certificate, m_pin))
                     : ElsterAPI::CertificateConfiguration();
    if (m_core.send(data, certificate))
        return true;
    logFailure(QStringLiteral("send"));
    return false;
}

void ElsterTestRun::print(kvoElsterJahressteuerData& data, int owner, int copyKinds)
{
    // The printouts of a test go to a PDF that is gone after the print.
    QTemporaryDir folder(KvoPlatformApi::Directories::tempDir() + QStringLiteral("/testdruck-XXXXXX"));
    // The folder is deleted when this method returns, so the PDF cannot be opened afterwards; the
    // later package check works on the print result kept in data.
    kvoPrintJobOptions options(owner, copyKinds, true, 0, QString());
    options.setPrinter({vnPrinterList::pdfPrinterName(), folder.filePath(QStringLiteral("Ausdruck.pdf"))});
    if (!m_core.print(data, options))
        logFailure(QStringLiteral("print"));
}

void ElsterTestRun::printAndCheck(kvoElsterJahressteuerData& data, int owner, bool withSendResult)
{
    print(data, owner, 3);
    if (withSendResult) {
        // The last filing stored for this owner is set against the items just sent. Without a
        // Steuer object a default-built kvoAbgabeDaten takes its place, so the check still runs.
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        checkElsterSendResult(steuer ? steuer->Prt()->getLastAbgabe(1, owner) : kvoAbgabeDaten(), data.getItemList());
    } else {
        checkPdfs(data, QStringLiteral("send"));
    }
    checkElsterPrintPackage(data.getPrintResult().get(), static_cast<BesitzerType>(owner), data.getItemList());
    // Dropped once it is checked, because sendAs sends and prints the same data object again and
    // must not find the earlier result in it.
    data.setPrintResult(nullptr);
}
