#include "mainapp/fenuplanning.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "base/files/leftovers.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/options/vnoptionui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/style/vnicons.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/messagetext.h"
#include "mainapp/fenu.h"
#include "taxobjects/zeigesteuer.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAction>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>

namespace {

const QString kHint = QStringLiteral("PlanspielHint");
const QString kOldFileName = QStringLiteral("oldPlanspielFileName");
const QString kDialogPath = QStringLiteral("planspielModusPfad");
const QString kNeededSaving = QStringLiteral("planspielModusSichernNoetig");
const QString kFromSampleCase = QStringLiteral("planspielFromMusterfall");
const QString kLoadFromFile = QStringLiteral("TOLMBLICK_LOAD_PLANSPIEL_FROM_FILE");
// The case parked while the mode is on: "TMPPSM_<process>-<computer>-Planen".
const QString kParkedLead = QStringLiteral("TMPPSM_");
// The side panel's tax meter.
constexpr int kTaxMeterTool = 20;
// The option box's buttons: Yes, No and the don't-ask-again box.
const int kYesNoDontAskAgain = vnOptionBoxBase::Yes | vnOptionBoxBase::No | vnOptionBoxBase::DontAskAgain;

enum class OffChoice { Verwerfen = 0, Speichern = 1 };

void setPrivate(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(value, key, OptionSection::Private);
}

void setPlanningOption(bool on)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(on), OptionKey::PlanspielModus);
}

QString topDialogPath()
{
    return GetFensterStack(1)->topDlgPath();
}

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

std::optional<OffChoice> askWhatToKeep(vnFhoMainWindow& window)
{
    const QString kind = QStringLiteral("$IF(!(isNUVVersion());Planspiel-;Änderungs-)");
    return KvoServices::runSelectionMessage<OffChoice>(
        window.isVisible() ? &window : nullptr, QStringLiteral("$TR(Planspielmodus) beenden"),
        QStringLiteral("<p style=\"line-height : 125%;\">Was soll mit den $TR(im_Planspielmodus) zusätzlich erfassten "
                       "Daten geschehen?</p>"),
        {{OffChoice::Verwerfen, kvo_getPixmap(QStringLiteral("ICON_LOESCHEN%5Bn_s32%5D"), 24, 0),
          QStringLiteral("Verwerfen der ") + kind + QStringLiteral("Daten"),
          QStringLiteral("Die $TR(im_Planspielmodus) erfassten Zusatzdaten werden verworfen. Bearbeiten Sie die "
                         "Steuererklärung, als hätten Sie die Zusatzdaten nie erfasst.")},
         {OffChoice::Speichern, kvo_getPixmap(QStringLiteral("ICON_DATENUEBERNAHME%5Bn_s32%5D"), 24, 0),
          QStringLiteral("Speichern der ") + kind + QStringLiteral("Daten in der Steuererklärung"),
          QStringLiteral("Die $TR(im_Planspielmodus) erfassten Zusatzdaten werden in die Datei übernommen und für "
                         "die weitere Bearbeitung und die Abgabe der Steuererklärung verwendet.")}},
        KVO::DialogButton::Cancel, QString());
}

// The mode's own gate. The case the mode started on lies parked while the
// mode is on, so its ways ask only about what was typed and what was tried.
class PlanningGate : public CaseGate
{
public:
    explicit PlanningGate(vnFhoMainWindow& window) : m_window(window) {}

    // Into the mode: what was typed is kept first, so that the parked case
    // has it; then a planning file may replace the tried data.
    std::optional<CasePassage> passIn() const
    {
        if (!keepsEntries())
            return std::nullopt;
        return passage(CasePassage::Answer::NothingToSave);
    }

    // Out of the mode: what was typed is kept, then the user says what
    // becomes of the tried data. NotSaved drops them (the parked case comes
    // back), Saved keeps them in the case, NothingToSave: none were tried.
    std::optional<CasePassage> passOut() const
    {
        if (!keepsEntries())
            return std::nullopt;
        const Steuer* steuer = activeCase();
        if (!steuer || steuer->SichernNoetig() == 0)
            return passage(CasePassage::Answer::NothingToSave);
        const std::optional<OffChoice> answer = askWhatToKeep(m_window);
        if (!answer)
            return std::nullopt;
        return passage(*answer == OffChoice::Speichern ? CasePassage::Answer::Saved : CasePassage::Answer::NotSaved);
    }

private:
    static bool keepsEntries()
    {
        if (WorkInProgress::refused())
            return false;
        Verwaltung* stack = GetFensterStack(1);
        return !stack || stack->keepEntriesForLeaving();
    }

    vnFhoMainWindow& m_window;
};

} // namespace

PlanningMode::PlanningMode(vnFhoMainWindow& window) : m_window(window)
{
    // The tax meter reads the option: a program that ended in the mode must
    // not start in it.
    setPlanningOption(false);
    removeLeftTemporaryFiles();
}

QString PlanningMode::temporaryFile()
{
    // Marked as the program's new files are, so that the one sweep of
    // leftovers knows the copy of an ended process.
    return KVO_ApplicationDirectories::getWriteableHomeDir() + kParkedLead
           + KvoPlatformApi::Leftovers::markOfThisProcess() + QStringLiteral("Planen");
}

int PlanningMode::removeLeftTemporaryFiles()
{
    return KvoPlatformApi::Leftovers::remove(KVO_ApplicationDirectories::getWriteableHomeDir(),
                                             QRegularExpression::escape(kParkedLead));
}

int PlanningMode::end(vnCommandEvt* evt, int command)
{
    const int id = command != 0 ? command : (evt ? evt->id() : 0);
    if (id == CommandId::PlanningOn) {
        if (m_active) {
            vn_statusHint(&m_window, QStringLiteral("Der Planspielmodus ist schon eingeschaltet."));
            m_window.updateToolbar();
        } else {
            switchOn();
        }
    } else if (id == CommandId::PlanningOff) {
        if (m_active) {
            switchOff();
        } else {
            vn_statusHint(&m_window, QStringLiteral("Der Planspielmodus ist nicht eingeschaltet."));
            m_window.updateToolbar();
        }
    } else if (id == CommandId::TaxMeter) {
        m_window.specialAction(QStringLiteral("vnTachoOpen"));
    }
    commonEnd();
    return 1;
}

void PlanningMode::switchOn()
{
    vnOption* hint = vnOptionsGlobal::getOption(kHint);
    const vnOptionUI* hintUi = vnOptionsGlobal::getOptionUI(kHint);
    if (hint && hintUi && !hint->dontAskAgain()) {
        const vnOptionBoxGlobal box(vnCommonApplication::appMainWidget(false), hint, hintUi->getQuestion(), false,
                                    kYesNoDontAskAgain);
        if (!box.isYes()) {
            m_window.updateToolbar();
            return;
        }
    }
    const std::optional<CasePassage> passage = PlanningGate(m_window).passIn();
    if (!passage) {
        m_window.updateToolbar();
        return;
    }
    {
        const KvoServices::WaitCursor wait;
        m_active = true;
        setPlanningOption(true);
        setPrivate(kDialogPath, DatenTyp(topDialogPath()));
        m_window.updateToolbar();
        VergleichsBerechnung(true, ProjektIndex::activeIndex());

        const QString parkedName = m_window.getFName();
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(parkedName), kOldFileName);
        m_window.setFName(QString());
        Steuer* steuer = activeCase();
        setPrivate(kNeededSaving, DatenTyp(steuer && steuer->SichernNoetig() != 0));
        setPrivate(kFromSampleCase,
                   DatenTyp(vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties)));
        const CaseFileResult saved = m_window.saveProjectDB(temporaryFile(), ProjektIndex::activeIndex().slot());
        setPrivate(kFromSampleCase, DatenTyp(false));
        if (saved.code < 0) {
            undoSwitchOn(parkedName);
            m_window.showIoError(saved, temporaryFile());
            return;
        }
    }
    if (vnOptionsGlobal::getBoolOption(kLoadFromFile, OptionSection::Private))
        loadPlanningFile(*passage);
    m_window.setMainCaption();
    m_window.updateSteuerData();
    m_window.openTool(kTaxMeterTool);
}

void PlanningMode::undoSwitchOn(const QString& parkedName)
{
    m_active = false;
    setPlanningOption(false);
    VergleichsBerechnung(false, ProjektIndex::activeIndex());
    m_window.setFName(parkedName);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), kOldFileName);
    QFile::remove(temporaryFile());
    m_window.updateToolbar();
}

void PlanningMode::loadPlanningFile(const CasePassage& passage)
{
    const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
    const QString file = vnFileDialog::getOpenFileName(
        vnCommonApplication::appMainWidget(false), QStringLiteral("Planspieldatei auswählen"),
        GetGlobal()->getDefaultFileDir(), QStringLiteral("Alle (*%1)").arg(extension));
    if (file.isEmpty())
        return;
    if (m_window.loadProjectDB(passage, file, ProjektIndex::activeIndex().slot(), 0, nullptr, 0) < 0)
        kvoMessageError(&m_window, KvoServices::MessageText(QStringLiteral("Konnte Planspieldatei nicht laden!")),
                        false, QStringLiteral("Fehler"));
}

void PlanningMode::switchOff()
{
    const std::optional<CasePassage> passage = PlanningGate(m_window).passOut();
    if (!passage) {
        m_window.updateToolbar();
        return;
    }
    const OffChoice choice
        = passage->answer() == CasePassage::Answer::Saved ? OffChoice::Speichern : OffChoice::Verwerfen;
    Steuer* steuer = activeCase();
    const QString parked = temporaryFile();
    const bool parkedExists = QFile::exists(parked);
    const bool neededSaving = vnOptionsGlobal::getBoolOption(kNeededSaving, OptionSection::Private);
    const KvoServices::WaitCursor wait;
    if (choice == OffChoice::Verwerfen) {
        // Without the parked case the what-if data would stay under the
        // case's name: the mode stays on.
        if (!parkedExists) {
            m_window.showIoError(CaseFileMissing, parked);
            return;
        }
        if (Verwaltung* stack = GetFensterStack(1)) {
            stack->KillAll();
            if (stack->GetTop())
                stack->KillAll();
        }
        const int loaded = m_window.loadProjectDB(*passage, parked, ProjektIndex::activeIndex().slot(), 0, nullptr, 0);
        m_window.showIoError(loaded, parked);
        if (loaded < 0)
            return;
        if (neededSaving && activeCase())
            activeCase()->SetSichernNoetig();
    } else if (neededSaving && steuer) {
        steuer->SetSichernNoetig();
    }
    setPrivate(kNeededSaving, DatenTyp(false));
    QFile::remove(parked);

    m_window.closeTool(kTaxMeterTool);
    setPlanningOption(false);
    if (vnToolBar* toolbar = vn_getToolBar(1)) {
        if (auto* action = toolbar->findChild<QAction*>(QStringLiteral("planspiel")))
            action->setChecked(false);
    }
    VergleichsBerechnung(false, ProjektIndex::activeIndex());
    const QString oldName = vnOptionsGlobal::getOptionData(kOldFileName).toQString();
    m_window.setFName(oldName);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), kOldFileName);
    if (choice == OffChoice::Speichern)
        setPrivate(kDialogPath, DatenTyp(topDialogPath()));
    m_active = false;

    if (parkedExists) {
        GetGlobal()->ClearRebuildGUI();
        m_window.buildMenu();
        // The reloaded case shows in the default viewer unless a form viewer
        // or the form entry is open.
        ViewControllerBase* viewer = m_window.getViewControllerBase();
        vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
        if (viewer && !viewer->existViewer(FormViewer) && !(factory && factory->getFormularApp()))
            viewer->selectDefaultViewer(false, false);
        else
            m_window.updateToolbar();
        m_window.openFormEntryDefaultDialog();
        m_window.setMainCaption();
        m_window.updateLastProject(QString());
        GetGlobal()->ClearRebuildGUI();
    }
    m_window.updateSteuerData();
    const QString dialogPath = vnOptionsGlobal::getOptionData(kDialogPath, OptionSection::Private).toQString();
    if (!dialogPath.isEmpty())
        QMetaObject::invokeMethod(&m_window, "openDialogNachPlanspiel", Qt::QueuedConnection,
                                  Q_ARG(QString, dialogPath));
    setPrivate(kDialogPath, DatenTyp(QString()));
}

void PlanningMode::commonEnd()
{
    vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
    if (vnCentralWidget* central = factory ? factory->getCentralWidget() : nullptr)
        central->updatePlanspielmodusHinweis();
}

bool PlanningMode::check(bool silent)
{
    if (!m_active)
        return false;
    if (!silent) {
        const vnError question(
            &m_window,
            KvoServices::MessageText(vn_replaceMacroText(QStringLiteral(
                "$TR(Der_Planspielmodus) ist aktiviert. Zum Ausführen der gewählten Funktion"
                " muss $TR(der_Planspielmodus) zunächst ausgeschaltet werden. Soll $TR(der_Planspielmodus)"
                " jetzt ausgeschaltet und mit der gewählten Funktion fortgefahren werden?"))),
            false, vn_replaceMacroText(QStringLiteral("$TR(Planspielmodus) aktiv")), 4);
        if (question.isNo())
            return true;
    }
    end(nullptr, CommandId::PlanningOff);
    return m_active;
}
