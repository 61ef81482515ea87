/*
 * Carries out the main window's commands around documents filed through ELSTER and the receipts
 * fetched from it. command sends each id to its method. The two methods for filed documents take
 * the last filing of the case, write its files to temporary copies and hand these to a preview
 * window. The preview of the annual return and the receipt retrieval instead steer other
 * components through shared options, which they set for the run and put back or reset afterwards.
 * Both first have the top dialog of the window stack saved, and stop when it refuses.
 */
#include "mainapp/elsterdokumente.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/history/prt.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "elster/retrieval/kvobelegabrufassistent.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/epa.h"
#include "gui/print/prtbase.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/print/vnprintdialog.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/pdfdocumentsview.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "interview/personenlist.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "mainapp/fenu.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The log names this source "mainapp/fenucmd2" on purpose, unlike its file: the
// log keeps the source names its readers filter by.
const char* const kSource = "mainapp/fenucmd2";
// A fixed value where __LINE__ would otherwise go, so the log entry stays the same when code here
// moves.
const int kRetiredLine = 1153;
const QString kAchtung = QStringLiteral("Achtung");
// The trash of the files shown to the user for a while.
const int kViewedFilesTrash = 1;
// The test flag that skips the ELSTER version check.
const quint32 kNoVersionCheckFlag = 4;
// The kinds of filing the preview sets.
const int kElster = 2;
const int kElsterWithAuthentication = 4;
// The owner numbers. kBoth occurs just in the preview of a joint return; the commands for filed
// documents pass 1 or 2.
const int kTaxpayer = 1;
const int kSpouse = 2;
const int kBoth = 3;

// The random UUID gives each copy its own name, so several previews can be open without
// overwriting each other's files.
QString temporaryPath()
{
    return KVO_ApplicationDirectories::getWriteableHomeDir() + QStringLiteral("tmp_")
           + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Without an open case the result is a default-constructed filing; callers find out by asking
// hasFile, not by testing for null.
kvoAbgabeDaten lastFiling(int owner)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    return steuer ? steuer->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, owner) : kvoAbgabeDaten();
}

// Puts the options back as they were when it was made (persistent writes).
class PrinterOptionsGuard
{
public:
    // Must be made before the first change to these options, or it would save the changed values
    // and restore those.
    PrinterOptionsGuard()
    {
        for (const QString& key : keys())
            m_values.append(vnOptionsGlobal::getOptionData(key, OptionSection::Printer));
    }
    ~PrinterOptionsGuard()
    {
        // Position i of m_values belongs to position i of keys(), as the constructor appended them
        // in that order.
        for (int i = 0; i < keys().size(); ++i)
            vnOptionsGlobal::updateOptionData(m_values.at(i), keys().at(i), OptionSection::Printer);
    }
    // Not copyable, since a second destructor would write the old values again, perhaps over newer
    // ones.
    PrinterOptionsGuard(const PrinterOptionsGuard&) = delete;
    PrinterOptionsGuard& operator=(const PrinterOptionsGuard&) = delete;

private:
    static const QStringList& keys()
    {
        static const QStringList names{OptionKey::Abgabeart, OptionKey::AuswahlStpfl, OptionKey::AuswahlGatte};
        return names;
    }
    QList<DatenTyp> m_values;
};

// The print flag word of the print information, restored when this goes:
// the preview reads the person options it sets for a while.
class PrintWordGuard
{
public:
    // A null info is allowed: the word is then 0 and the destructor restores nothing.
    explicit PrintWordGuard(EPA_* info) : m_info(info), m_word(info ? info->optionWord() : 0) {}
    ~PrintWordGuard()
    {
        if (m_info)
            m_info->restoreOptionWord(m_word);
    }
    PrintWordGuard(const PrintWordGuard&) = delete;
    PrintWordGuard& operator=(const PrintWordGuard&) = delete;

private:
    EPA_* m_info;
    unsigned long m_word;
};

// The retired command an alias stands for.
unsigned retiredTarget(int alias)
{
    // The order matters: the position in this array is the offset from RetiredElsterFirst, so the
    // second alias gives RetiredElsterFirst + 1. An id not listed would give an offset of 3, hence
    // command calls this for the three aliases alone.
    static constexpr int kAliases[] = {CommandId::RetiredElsterAliasFirst, CommandId::RetiredElsterAliasSecond,
                                       CommandId::RetiredElsterAliasThird};
    const int* found = std::find(std::begin(kAliases), std::end(kAliases), alias);
    return unsigned(CommandId::RetiredElsterFirst + (found - std::begin(kAliases)));
}

// Due once the tax year is over: for tax year 2018 from 1 January 2019 on. The test flag and
// either of the two options switch it off whatever the date.
bool versionCheckDue()
{
    if ((vn_getTestFlags() & kNoVersionCheckFlag)
        || vnOptionsGlobal::getBoolOption(OptionKey::UseElsterVorjahr, OptionSection::Printer)
        || vnOptionsGlobal::getBoolOption(OptionKey::VaStFall, OptionSection::FileProperties))
        return false;
    return QDate::currentDate() > QDate(GetGlobal()->getSteuerjahr(), 12, 31);
}

} // namespace

// Removes the files when the object goes out of scope, on the early returns after a failed write
// as well.
FilingCopies::~FilingCopies()
{
    for (const QString& path : m_paths)
        QFile::remove(path);
}

// Path and title are appended together and only after the file was written, so both lists stay
// equally long and documents can pair them by index.
bool FilingCopies::write(int type, int index, const QString& titleWhenEmpty)
{
    const QString path = temporaryPath();
    QString title;
    if (!m_filing.writeFile(type, path, index, &title))
        return false;
    KvoServices::TemporarilyFilesTrash::instance()->addFile(kViewedFilesTrash, path);
    m_paths.append(path);
    m_titles.append(title.isEmpty() ? titleWhenEmpty : title);
    return true;
}

bool FilingCopies::writeAll(int type, const QString& titleWhenEmpty)
{
    bool all = true;
    // Counting ends at the first index without a file. With no file at all the result is true and
    // nothing is added, so callers that need one must ask hasFile first.
    for (int index = 0; m_filing.hasFile(type, index); ++index)
        all = write(type, index, titleWhenEmpty) && all;
    return all;
}

PdfDokumentList FilingCopies::documents(int owner) const
{
    PdfDokumentList documents;
    for (int i = 0; i < m_paths.size(); ++i) {
        PdfDokument document(m_paths.at(i), owner, 0);
        document.setTitles({m_titles.at(i)});
        documents.append(document);
    }
    return documents;
}

// The result says whether the command was taken, not whether it succeeded: a method that only
// shows a warning still answers 1. Ids unknown here give 0, so that the caller can try elsewhere.
int ElsterDocumentCommands::command(int id)
{
    switch (id) {
    case CommandId::SendReportTaxpayer:
        return showSendReport(kTaxpayer);
    case CommandId::SendReportSpouse:
        return showSendReport(kSpouse);
    case CommandId::FiledReturnTaxpayer:
        return showFiledReturn(kTaxpayer);
    case CommandId::FiledReturnSpouse:
        return showFiledReturn(kSpouse);
    case CommandId::ElsterPreviewTaxpayer:
    case CommandId::ElsterPreviewSpouse:
        return previewReturn(id);
    case CommandId::FetchPrefilledData:
    case CommandId::RetrieveReceiptsChoosing:
    case CommandId::RetrieveReceiptsAutomatic:
    case CommandId::RetrieveNewReceipts:
        return retrieveReceipts(id);
    case CommandId::ListRetrievedReceipts:
        return listReceipts();
    case CommandId::CheckTakenOverReceipts:
        return checkTakenOverReceipts();
    case CommandId::RetiredElsterAliasFirst:
    case CommandId::RetiredElsterAliasSecond:
    case CommandId::RetiredElsterAliasThird:
        // The command is posted to the main widget instead of being called here. Without a main
        // widget nothing is posted, yet the alias counts as handled.
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*mainWidget, retiredTarget(id), 0);
        return 1;
    default:
        if (id >= CommandId::RetiredElsterFirst && id <= CommandId::RetiredElsterLast) {
            // The mark names who retired them, so a late caller is found.
            kvo_logAssert(kSource, kRetiredLine, QStringLiteral("sollte nicht mehr aufgerufen werden (fenu-elster)"));
            return 1;
        }
        return 0;
    }
}

// An active modal dialog comes first, because Qt blocks input to windows that are not its
// children; a preview under the main window could not be used while such a dialog is open.
QWidget* ElsterDocumentCommands::dialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return &m_window;
}

// The window stays open after the call. It is returned so that the caller can tie something to its
// lifetime, as showFiledReturn does with the darkening.
QWidget* ElsterDocumentCommands::showPreview(const PdfDokumentList& documents, const QString& title)
{
    auto node = std::make_unique<vnFviewTreeNode>(QString());
    auto* preview = new vnFormularPreview(dialogParent(), node.get(), documents, PrintListViewer, false);
    preview->setWindowTitle(title);
    preview->setProperty("isPrintPreview", false);
    preview->documentsView()->selection(PdfDocumentsView::AllDocuments);
    if (preview->isMinimized())
        preview->showNormal();
    else
        preview->show();
    return preview;
}

int ElsterDocumentCommands::showSendReport(int owner)
{
    const kvoAbgabeDaten filing = lastFiling(owner);
    // Asking for index 0 is enough, since writeAll starts there too; past this test at least one
    // report exists.
    if (!filing.hasFile(kvoAbgabeDaten::Sendebericht, 0)) {
        kvoMessageWarnung(&m_window, QStringLiteral("Es ist kein Sendebericht vorhanden."), false, kAchtung);
        return 1;
    }
    // FilingCopies holds a reference to filing, so filing has to be declared before it and live
    // longer.
    FilingCopies copies(filing);
    if (!copies.writeAll(kvoAbgabeDaten::Sendebericht, QStringLiteral("ELSTER Sendebericht"))) {
        kvoMessageWarnung(&m_window,
                          QStringLiteral("Der Sendebericht konnte nicht ausgelesen werden. Bitte wenden Sie sich an "
                                         "unseren Support."),
                          false, kAchtung);
        return 1;
    }
    showPreview(copies.documents(owner), QStringLiteral("ELSTER Sendebericht"));
    return 1;
}

// Any one of cover letter, ELSTER document or attachments is enough to show something. If one that
// exists cannot be written, nothing is shown, so the user does not take an incomplete return for
// the whole.
int ElsterDocumentCommands::showFiledReturn(int owner)
{
    const kvoAbgabeDaten filing = lastFiling(owner);
    const bool coverLetter = filing.hasFile(kvoAbgabeDaten::Begleitschreiben, 0);
    const bool attachments = filing.hasFile(kvoAbgabeDaten::Anlagen, 0);
    if (!coverLetter && !filing.hasFile(kvoAbgabeDaten::ElsterDokument, 0) && !attachments) {
        kvoMessageWarnung(&m_window, QStringLiteral("Es ist keine versendete Steuererklärung vorhanden."), false,
                          kAchtung);
        return 1;
    }
    FilingCopies copies(filing);
    // The cover letter and the attachments always show under their own names.
    bool written = !coverLetter || copies.write(kvoAbgabeDaten::Begleitschreiben, 0, QString());
    // The order of writing is the order in the preview: cover letter, ELSTER documents,
    // attachments. The titles set below rely on it. written stands on the right of && so that each
    // step runs even if one before it failed.
    written = copies.writeAll(kvoAbgabeDaten::ElsterDokument, QStringLiteral("ELSTER Dokument")) && written;
    written = (!attachments || copies.write(kvoAbgabeDaten::Anlagen, 0, QString())) && written;
    if (!written) {
        kvoMessageWarnung(&m_window,
                          QStringLiteral("Die Steuererklärung konnte nicht ausgelesen werden. Bitte wenden Sie sich "
                                         "an unseren Support."),
                          false, kAchtung);
        return 1;
    }
    PdfDokumentList documents = copies.documents(owner);
    int first = 0;
    if (coverLetter)
        documents[first++].setTitles({QStringLiteral("Begleitschreiben")});
    // The attachments were written last, so the last document is theirs; it exists because written
    // is true here.
    if (attachments)
        documents.last().setTitles({QStringLiteral("Anlagen")});
    // The main window stays dark while the filed return shows.
    auto* darken = new KvoServices::DarkenWidgetRAII;
    QObject::connect(showPreview(documents, QStringLiteral("ELSTER Steuererklärung")), &QObject::destroyed,
                     [darken] { delete darken; });
    return 1;
}

// Sets the person and filing options for the chosen person, has the preview built from them, and
// leaves the options as they were. Answers 0 when there is no view controller, the save is refused
// or the preview fails.
int ElsterDocumentCommands::previewReturn(int id)
{
    vnCommonMainWindow* mainWindow = vn_getCommonMainWindow();
    ViewControllerBase* controller = mainWindow ? mainWindow->getViewControllerBase() : nullptr;
    if (!controller)
        return 0;
    // True when the form viewer already shows one of the two ELSTER previews; saveTop is told so.
    const bool showing = controller->existViewer(FormViewer)
                         && (controller->currentViewId() == CommandId::ElsterPreviewTaxpayer
                             || controller->currentViewId() == CommandId::ElsterPreviewSpouse);
    if (!GetFensterStack(1)->saveTop(true, false, true, showing)) {
        controller->deleteViewer(FormViewer);
        return 0;
    }
    const ProjektIndex slot = ProjektIndex::activeIndex();
    // Declared outside the inner block because it is read after it. The block's end runs both
    // guards, so options and print word are back in place before the viewer may be deleted.
    bool previewed = false;
    {
        // Has to stand before the updates below, which write persistently: without it the choice
        // of person made for the preview would stay in the user's settings.
        const PrinterOptionsGuard options;
        vnOptionsGlobal::updateOptionData(DatenTyp(id == CommandId::ElsterPreviewTaxpayer ? 1 : 0),
                                          OptionKey::AuswahlStpfl, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(id == CommandId::ElsterPreviewSpouse ? 1 : 0),
                                          OptionKey::AuswahlGatte, OptionSection::Printer);
        controller->setCurrentViewId(id);
        PersonenList* persons = PN(slot, 0);
        const bool separate = persons && persons->getBeideErklaerungenAbgabe();
        // The spouse's command gives 2. The taxpayer's gives 1 when both file separately and 3 for
        // a joint return, so a joint preview covers both persons.
        const int owner = id == CommandId::ElsterPreviewSpouse ? kSpouse : (separate ? kTaxpayer : kBoth);
        // Taken before getFInhalt and the preview run, so that the word saved is the one from
        // before them.
        const PrintWordGuard printWord(controller->getPrintInfo());
        FormularTypeBase* content = controller->getFInhalt(true);
        // Needed when the check demands it or when the user's filing option is already 4. The
        // option must be read here, before the next update overwrites it with 4 or 2.
        const bool authentication =
            kvoElsterTaxData::isAuthenticationNecessary(owner, content, slot, nullptr)
            || vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt()
                   == kElsterWithAuthentication;
        vnOptionsGlobal::updateOptionData(DatenTyp(authentication ? kElsterWithAuthentication : kElster),
                                          OptionKey::Abgabeart, OptionSection::Printer);
        const QStringList forms = kvoElsterJahressteuerData::formsWithData(slot, owner);
        // With authentication the owner's own data are sent along when there are any.
        const bool ownerData = authentication && !forms.isEmpty();
        const kvoElsterJahressteuerData data(
            slot, owner, forms, authentication, ownerData, true, separate,
            ElsterAPI::SteuerbescheidRequest(
                vnPrintDialog::noticeBackRequested()));
        previewed = kvoElsterTaxGui(vnCommonApplication::appMainWidget(false)).preview(data, DocumentViewer);
    }
    if (!previewed)
        controller->deleteViewer(FormViewer);
    return previewed ? 1 : 0;
}

// Goes through three stages: save the top dialog, check the ELSTER version if due, then start one
// of three assistants. Leaving in the first two keeps the mark for new receipts, as it is cleared
// only at the end.
int ElsterDocumentCommands::retrieveReceipts(int id)
{
    zWinDialog* top = GetFensterStack(1)->GetTop();
    // With no top dialog, or one derived from PrtBase, nothing is saved and the retrieval goes on.
    if (top && !qobject_cast<PrtBase*>(top) && !GetFensterStack(1)->saveTop(true, false, true, false))
        return kSaveRefused;
    if (versionCheckDue()) {
        const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
        if (kvoElsterVersion::checkElster(options, &m_window) == 0)
            return 1;
        // Result 2 posts the update command and ends the retrieval, 0 ends it without more, and
        // other results let it continue.
        const int update = kvoElsterVersion::checkUpdate(options);
        if (update == 2) {
            if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
                PostQtWmCommand(*mainWidget, CommandId::ElsterUpdateCheck, 0);
            return 1;
        }
        if (update == 0)
            return 1;
    }
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = vnCommonApplication::appMainWidget(false);
    QList<kvoVaStBeleg> results;
    QStringList certificates;
    // 2 and 1 choose the two kvoVaSt assistants, which get neither id nor mode; other values lead
    // to the branch that works out a mode from the command.
    const int web = vnOptionsGlobal::getOptionData(OptionKey::VaStWeb).toInt();
    if (web == 2) {
        kvoVaStBelegabrufAssistent::start(parent, kvoBelegabrufAssistent::NewFromServer, results, certificates);
    } else if (web == 1) {
        kvoVaStBelegabrufAssistentWeb::start(parent, kvoBelegabrufAssistent::NewFromServer, true);
    } else {
        // Cleared first so that a value left from elsewhere cannot act on this run; just the
        // choosing command sets it to 1, and it goes back to 0 after the wizard.
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::BelegabrufAutomatik,
                                                       OptionSection::Private);
        if (id == CommandId::RetrieveReceiptsChoosing) {
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::BelegabrufAutomatik,
                                                           OptionSection::Private);
            vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::ElsterVaStArt, OptionSection::Printer);
        }
        ReceiptRetrievalState state;
        state.newReceiptsWaiting = m_window.property(kNewReceiptsProperty).toBool();
        // Asked only in the one case where retrievalMode reads serviceActive and loginAsked; for
        // other commands both stay false.
        if (id == CommandId::FetchPrefilledData && !state.newReceiptsWaiting)
            state.serviceActive = kvoAstLoginData::isAstActive(&state.loginAsked);
        state.automaticOn = vnOptionsGlobal::isComponent(ComponentSwitch::SteuerAutomatik);
        // Example: FetchPrefilledData with nothing waiting, the service inactive and no login
        // asked gives mode 1; with an active service it is 1 or 0 by automaticOn. When receipts
        // are waiting, the lambda asks the window: true gives 3, false gives kNoWizard and no
        // wizard opens.
        const int mode = retrievalMode(id, state, [this] { return m_window.checkNewAstBelegeWithoutLogin(); });
        if (mode != kNoWizard)
            kvoBelegabrufAssistent::start(parent, mode, results, certificates, 0);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::BelegabrufAutomatik,
                                                       OptionSection::Private);
    }
    // Runs after each of the three branches, whether or not a wizard was opened, and empties the
    // protocol of the active case if it has one.
    if (vnOptionsGlobal::getBoolOption(OptionKey::VaStFall, OptionSection::FileProperties)) {
        if (Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll())
            protocol->ClearAll();
    }
    // Cleared even when the inbox turned out empty, so the next FetchPrefilledData takes the path
    // for nothing waiting.
    m_window.setProperty(kNewReceiptsProperty, false);
    return 1;
}

// Without an open case the list is shown empty instead of being refused.
int ElsterDocumentCommands::listReceipts()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    kvoBelegabrufAssistent::showAllBelege(&m_window, steuer ? steuer->Prt()->getVastDatenList() : QList<kvoVaStDaten>());
    return 1;
}

// Three outcomes: no case or no receipts gives a warning, receipts without hints a confirmation,
// and receipts with hints post the command for the hints list. The receipts are tested first,
// because an empty hints list would otherwise read as a successful takeover.
int ElsterDocumentCommands::checkTakenOverReceipts()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    QWidget* parent = KvoServices::DialogHelper::getDialogParent();
    if (!steuer || steuer->Prt()->getVastDatenList().isEmpty()) {
        kvoMessageWarnung(parent,
                          QStringLiteral("In Ihrer Datei sind noch keine Belege vorhanden. Führen Sie bitte zunächst "
                                         "den Belegabruf aus."),
                          false, kAchtung);
    } else if (steuer->Prt()->getVastDUEHintInfoList().isEmpty()) {
        kvoMessageHinweis(parent,
                          QStringLiteral("Die Belege wurden erfolgreich in die Steuererklärung übernommen. Es liegen "
                                         "keine Hinweise vor."),
                          false, QStringLiteral("Hinweis"));
    } else if (QWidget* mainWidget = vnCommonApplication::commonMainWidget()) {
        PostQtWmCommand(*mainWidget, CommandId::ReceiptHintsList, 0);
    }
    return 1;
}
