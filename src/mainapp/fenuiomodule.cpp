#include "mainapp/fenuiomodule.h"

#include "core/case/casefileerror.h"
#include "core/case/casehandover.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/protokoll.h"
#include "core/case/fallinfo.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cases/ehegattendaten.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnpassword.h"
#include "interview/personenlist.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"
#include "kvoservices/message/messagetext.h"
#include "kvoservices/notavailable/notavailable.h"
#include "gui/message/vnmessagebox.h"
#include "mainapp/addonmoduletakeover.h"
#include "mainapp/fenu.h"
#include "mainapp/takeoversavequestion.h"
#include "mandverw/mvdlgexchange.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QFileInfo>

namespace {

// Load flags of a takeover source.
constexpr int kSourceLoadFlags = 162;
// The business's master sheets: the one the VAT, trade-tax and advance
// returns show (with the federal state) and the profit determination's.
const QString kMasterSheets[] = {QStringLiteral("Kont_[M]\\Stamm001_"), QStringLiteral("Kont_[M]\\Stamm001_[0]")};
const QString kFederalState = QStringLiteral("Kont_[M]\\Stamm001_\\st1_Bundesland");
// The master sheet's value for "no state chosen".
constexpr int kNoFederalState = 17;
const QString kTaxOffice = QStringLiteral("Kont_[M]\\Ad0031_[0]");
// The income-tax family of modes, whose cases the add-on modules read.
constexpr quint32 kIncomeTaxFamily = 0x10035;
// The year of the client database's master data.
constexpr int kClientDataYear = 2018;

// Which files a module takes as they are (into the active slot): its own of
// this program version.
bool isOwnModuleFile(quint32 activeModule, const HortelProjectInfo& info)
{
    const quint32 fileMode = info.getModiToLoadWith();
    if (activeModule == PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG)
        return fileMode == PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG;
    return fileMode == activeModule && info.isLastVersion();
}

// The protocol entry of a master-data takeover: a change (100) of the
// accounts' forms.
constexpr quint32 kMasterDataProtocolValue = 12000;

void protocolMasterDataTakeover()
{
    if (Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll())
        protocol->Add(Protokoll_::DatenGeaendert, kMasterDataProtocolValue, QStringLiteral("KONT[M]"));
}

// Replaces a record of the active case by the source case's.
bool copyRecord(const Steuer* from, Steuer* to, const QString& path)
{
    const DatenBase* source = const_cast<Steuer*>(from)->GetDB(path);
    if (!source || source->isAllEmpty())
        return false;
    DatenBase* target = to->GetDB(path, true);
    target->ClearAll();
    for (const DatenBase::Entry& entry : source->allValues())
        target->setValue(entry.path, entry.value);
    return true;
}

} // namespace

int ModuleTakeover::takeOverIntoAdvanceReturns(vnCommandEvt* evt)
{
    return takeOver(evt, Module::AdvanceReturns);
}

int ModuleTakeover::takeOverIntoAddOnModule(vnCommandEvt* evt)
{
    return takeOver(evt, Module::AddOn);
}

QString ModuleTakeover::sourceFile(vnCommandEvt* evt)
{
    const QString handedOver = CaseHandOver::file();
    if (!handedOver.isEmpty())
        return handedOver;
    const vnProjectMainWindow::Popups popups = m_window.fOpenClosePopups(0, 0);
    QString path;
    if (!m_window.fOpenForm(path, 2) || !m_window.passCaseGate()) {
        m_window.finishDueCommand(evt);
        m_window.showPopups(popups);
        return QString();
    }
    return path;
}

int ModuleTakeover::takeOver(vnCommandEvt* evt, Module module)
{
    Source source;
    source.path = sourceFile(evt);
    if (!source.path.isEmpty())
        takeOverFrom(source, evt, module);
    CaseHandOver::clear();
    return 1;
}

void ModuleTakeover::takeOverFrom(Source& source, vnCommandEvt* evt, Module module)
{
    const quint32 activeModule = module == Module::AdvanceReturns
                                     ? quint32(PROGRAM_MODE::UST_VA)
                                     : KVO::Project::getCurrentModi() & (PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG
                                                                         | PROGRAM_MODE::MINIJOB);
    {
        const KvoServices::WaitCursor wait;
        const HortelProjectInfo info(source.path);
        source.fileMode = info.getModiToLoadWith();
        // The earlier-year mark of a file is read in the file's mode.
        if (module == Module::AdvanceReturns) {
            KVO::Project::setCurrentModi(source.fileMode);
            source.previousYear = HortelProjectInfo(source.path).getDatenVorjahrValue();
            KVO::Project::setCurrentModi(PROGRAM_MODE::UST_VA);
        } else {
            source.previousYear = info.getDatenVorjahrValue();
        }
        source.slot = isOwnModuleFile(activeModule, info) ? ProjektIndex::activeIndex()
                                                            : vn_getNextFreeSteuerPtrIndex();
    }
    const bool ownFile = source.slot == ProjektIndex::activeIndex();
    if (module == Module::AddOn && !ownFile) {
        takeOverIntoModule(source, activeModule, evt);
        return;
    }
    GetFensterStack(1)->KillAll();
    if (!loadSource(source))
        return;
    m_window.setFName(QString());
    m_window.setMainCaption();
    if (ownFile) {
        protocolMasterDataTakeover();
        GetSteuerPtr(source.slot)->UpdateAll();
    } else {
        takeOverMasterData(source);
        DeleteSteuerPtr(source.slot);
    }
    finishTakeover(source);
}

bool ModuleTakeover::loadSource(const Source& source)
{
    // Read beside the open case first: the case stays until the source has
    // loaded and its password was given.
    const ProjektIndex loaded = source.slot == ProjektIndex::activeIndex() ? vn_getNextFreeSteuerPtrIndex() : source.slot;
    if (!loaded.isValid())
        return false;
    int result = 0;
    {
        const KvoServices::WaitCursor wait;
        // A file of another module is read in its own mode.
        const quint32 current = KVO::Project::getCurrentModi();
        if (source.fileMode != 0)
            KVO::Project::setCurrentModi(source.fileMode);
        result = vn_ladenDB(source.path, loaded, source.previousYear, nullptr, kSourceLoadFlags);
        KVO::Project::setCurrentModi(current);
    }
    const int password = (result == 0 || result == CaseFileNewerVersion) && GetSteuerPtr(loaded)
                             ? askPassword(&m_window, source.path, loaded)
                             : PasswordCancelled;
    if (password != PasswordAccepted && password != PasswordNotNeeded) {
        DeleteSteuerPtr(loaded);
        return false;
    }
    if (loaded != source.slot) {
        KopiereSteuerPtr(loaded, source.slot, true);
        DeleteSteuerPtr(loaded);
    }
    return true;
}

void ModuleTakeover::takeOverMasterData(const Source& source)
{
    const quint32 masterDataModes = PROGRAM_MODE::UST | PROGRAM_MODE::GEWST | PROGRAM_MODE::EUE;
    Steuer* from = GetSteuerPtr(source.slot);
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    if ((source.fileMode & masterDataModes) == 0 || !from || !active)
        return;
    GetGlobal()->SetRebuildGUI();
    for (const QString& sheet : kMasterSheets) {
        if (copyRecord(from, active, sheet))
            protocolMasterDataTakeover();
    }
    // The business's state is the master sheet's, not its tax office's.
    const int state = active->getValue(kFederalState).toInt();
    if (state > 0 && state < kNoFederalState)
        GetGlobal()->SetBundesland(state);
    if (copyRecord(from, active, kTaxOffice))
        protocolMasterDataTakeover();
    active->UpdateAll();
}

void ModuleTakeover::takeOverIntoModule(Source& source, quint32 activeModule, vnCommandEvt* evt)
{
    // Only an income-tax case has what the modules' forms ask; a file that
    // does not read as one leaves the module's case as it was.
    if ((source.fileMode & kIncomeTaxFamily) == 0 || !source.slot.isValid()) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Die Datei kann nicht gelesen werden oder ist kein Fall "
                                                                "der Einkommensteuererklärung. Es werden keine Daten "
                                                                "übernommen."))
                            .withFileName(source.path),
                        false, QStringLiteral("Fehler"));
        m_window.finishDueCommand(evt);
        return;
    }
    GetFensterStack(1)->KillAll();
    if (!loadSource(source))
        return;
    Steuer* from = GetSteuerPtr(source.slot);
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    const QStringList taken = !active ? QStringList()
                              : activeModule == PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG
                                  ? Zmz_::importANDDueFromHortel(*from, *active)
                                  : Zmm_::importANDDue(*from, *active);
    DeleteSteuerPtr(source.slot);
    if (taken.isEmpty()) {
        kvoMessageHinweis(&m_window,
                          KvoServices::MessageText(QStringLiteral("Der Fall enthält keine Angaben, die hier übernommen "
                                                                  "werden können."))
                              .withFileName(source.path));
        return;
    }
    active->UpdateAll();
    m_window.updateNaviTree();
    emit m_window.signal_rebuildNaviView();
    // What was taken, each value as it stands in the income-tax case.
    const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(taken);
    lines.logUnshown(QStringLiteral("Datenübernahme"));
    const KvoServices::MessageText text =
        lines.lines(QStringLiteral("<p>Übernommen aus dem Fall der Einkommensteuererklärung:</p>"));
    KvoServices::Message::message(&m_window, QStringLiteral("Datenübernahme"), text);
    askToSave(active);
}

void ModuleTakeover::askToSave(Steuer* active)
{
    if (askToSaveAfterTakeover(&m_window, QStringLiteral("<p>Die Datenübernahme war erfolgreich.</p><p>Wir empfehlen "
                                                         "Ihnen, die Daten jetzt zu $TR(speichern).</p>"))
        == 0) {
        if (QWidget* main = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*main, CommandId::SaveCase);
    } else {
        active->SetSichernNoetig();
    }
}

void ModuleTakeover::finishTakeover(const Source& source)
{
    Steuer* active = GetSteuerPtr(ProjektIndex::activeIndex());
    m_window.updateGui(8);
    active->setEditingStatusAllChilds(DatenBase::TakenOver);
    m_window.updateNaviTree();
    emit m_window.signal_rebuildNaviView();
    m_window.setMainCaption();
    // After a takeover the data were last changed when the source file was.
    vn_setFallGeaendertAm(ProjektIndex::activeIndex(), QFileInfo(source.path).lastModified());
    askToSave(active);
}

int ModuleTakeover::importClientMasterData()
{
    GetFensterStack(1)->KillAll();
    int year = kClientDataYear;
    QStringList refused;
    const int changed = vn_mvTransferStammdaten(4, true, int(KVO::Project::getCurrentModi()), nullptr, &year, &refused);
    if (!GetMandantGlobal(1)->isConnected()) {
        KvoServices::Message::message(&m_window, QStringLiteral("Hinweis"),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Es ist keine Mandantendatenbank verbunden; es wurden keine Stammdaten "
                                          "übernommen.")));
        return 1;
    }
    const ProjektIndex slot = ProjektIndex::activeIndex();
    if (PersonenList* persons = PN(slot, 0))
        persons->setAllData();
    Steuer* active = GetSteuerPtr(slot);
    if (!active)
        return 1;
    active->setEditingStatusAllChilds(DatenBase::TakenOver);
    if (changed != 0 && !KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        m_window.updateGui(8);
    vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
    m_window.refreshStartPage(1, "closeBackStage", "mainapp/fenuio", __LINE__);
    m_window.rebuildNaviView();
    active->UpdateAll();
    if (!refused.isEmpty())
        KvoServices::Message::message(
            &m_window, QStringLiteral("Hinweis"),
            KvoServices::MessageText(QStringLiteral("Diese Werte der Mandantenverwaltung kann der Fall nicht aufnehmen; "
                                                    "sie wurden nicht übernommen:\n%1"))
                .arg(refused.join(QLatin1Char('\n'))));
    return 1;
}
