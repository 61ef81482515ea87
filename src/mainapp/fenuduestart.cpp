// The start of a data takeover and the window's set-up after the wizard.
#include "mainapp/fenuduestart.h"
#include "mainapp/caseexitgate.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/fenuiov1.h"
#include "mainapp/showbackstageguard.h"
#include "mainapp/takeoverwizard/duwizzarddialog.h"

#include "accounts/konten/eurstartassi.h"
#include "core/case/casefileerror.h"
#include "core/case/casehandover.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "imports/plh/vnplhimport.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The platform's edition kind that starts no takeover.
const int kEditionKindWithoutTakeover = 11;
const char* const kPathFromOpenDialog = "PathFromOpenDialog";
const QLatin1String kFolderList("LastDueDirectoriesList");
const QLatin1String kFolderListMode("LastDueDirectoriesListModi");
const QLatin1String kFolderListDir("LastDueDirectoriesListDir");
// The open dialog's kind for a takeover.
const int kTakeoverOpenDialog = 1;
// The takeover choice that goes straight to the takeover wizard.
const int kTakeoverWizard = 8;

} // namespace

bool TakeoverStart::isCurrentYearPair(quint32 fileMode, quint32 mode)
{
    if (fileMode == PROGRAM_MODE::EST_VORSCHAU)
        return mode == PROGRAM_MODE::FREIBETRAG;
    if (fileMode == PROGRAM_MODE::FREIBETRAG)
        return mode == PROGRAM_MODE::EST_VORSCHAU;
    return mode == PROGRAM_MODE::UST_VA
           && (fileMode == PROGRAM_MODE::EUE || fileMode == PROGRAM_MODE::UST || fileMode == PROGRAM_MODE::GEWST);
}

void TakeoverStart::startDueAuswahl(PROGRAM_MODE mode, QString path)
{
    m_window.checkPreReleaseEdition();
    if (vn_getConstHortelParameterPtr()->getEditionKind() == kEditionKindWithoutTakeover)
        return;
    ShowBackStageGuard guard;
    // The gate first, with the forms open on what was typed; its answer
    // holds for every step of the takeover and for nothing after it.
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage) {
        vn_removeCloudDueFiles();
        return;
    }
    const HeldPassage::Hold hold = m_window.holdCasePassage(passage);
    if (path.isEmpty() && mode != PROGRAM_MODE::FAHRTENBUCH
        && qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget())) {
        const PROGRAM_MODE remembered = KVO::Project::getCurrentModi();
        KVO::Project::setCurrentModi(mode);
        if (mode == PROGRAM_MODE::EUE) {
            // The profit determination's own assistant takes over; the mode
            // stays when it made the case. An assistant that did not run ends
            // the takeover: the open case stays open.
            const int made = m_window.doAfterDueLoad(1, PROGRAM_MODE::EUE, remembered, QString());
            if (made == kEurStartAssiDidNotRun) {
                KVO::Project::setCurrentModi(remembered);
                return;
            }
            if (made == 0) {
                KVO::Project::setCurrentModi(remembered);
                // A cancelled assistant leaves the open case as it was; only
                // without one does the start come back.
                if (m_window.isCaseOpen())
                    return;
                const int separateStartCentre
                    = vnOptionsGlobal::getOptionData(OptionKey::UseStartcenter, OptionSection::Private).toInt();
                vnCommandEvt evt(&m_window, CommandId::CloseCase);
                m_window.command(&evt);
                if (separateStartCentre != 0)
                    QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "showBackStage");
            }
        } else {
            bool currentYear = false;
            path = chooseSourceFile(mode, guard, currentYear);
            KVO::Project::setCurrentModi(remembered);
            if (currentYear) {
                offerToOpenNormally(mode, path);
                return;
            }
        }
    }
    CaseHandOver::clear();
    if (!path.isEmpty()) {
        // The income-tax family goes straight to the takeover wizard; any
        // other takeover starts without the choice an earlier one left.
        const bool wizard = mode == PROGRAM_MODE::EST || mode == PROGRAM_MODE::EST_KORVENNA
                            || mode == PROGRAM_MODE::FREIBETRAG || mode == PROGRAM_MODE::EST_VORSCHAU;
        setPrivateOption(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(wizard ? kTakeoverWizard : 0));
        CaseHandOver::handOver(path);
        m_window.handleModeSelection(*passage, mode, CommandId::NewCaseOrTakeover);
        if (!vnTolmCloudUtils::isTolmCloudDueFall(path))
            recordTakeoverFolder(mode, path);
    } else if (mode == PROGRAM_MODE::FAHRTENBUCH) {
        m_window.handleModeSelection(*passage, PROGRAM_MODE::FAHRTENBUCH, CommandId::NewCaseOrTakeover);
    }
}

QString TakeoverStart::chooseSourceFile(PROGRAM_MODE mode, ShowBackStageGuard& guard, bool& currentYear)
{
    // The open dialog's folder buttons name the folder to start in.
    const QString fromOpenDialog = m_window.property(kPathFromOpenDialog).toString();
    QString path;
    if (QFileInfo(fromOpenDialog.trimmed()).isDir())
        path = fromOpenDialog.trimmed() + QLatin1Char('/');
    const bool chosen = m_window.fOpenForm(path, 2);
    m_window.setProperty(kPathFromOpenDialog, QVariant());
    if (!chosen) {
        guard.setShowBackStage();
        // Reached from the open dialog: back to it.
        if (!fromOpenDialog.isEmpty())
            m_window.showOpenDialog(mode, kTakeoverOpenDialog, true);
        return QString();
    }
    const HortelProjectInfo info(path, false);
    const int asSource = info.getErrorValue(1);
    if (asSource == CaseFileOk)
        return path;
    int refusal = asSource;
    if (asSource == CaseFileOtherMode) {
        // A file of the current year: of the pairs the case store names its
        // other mode, which the pair allows.
        const bool pair = isCurrentYearPair(info.getModiToLoadWith(), mode);
        const int asCase = info.getErrorValue(0);
        if (asCase == CaseFileOk || (pair && asCase == CaseFileOtherMode)) {
            currentYear = !pair;
            return path;
        }
        refusal = asCase;
    }
    m_window.showIoError(refusal, path);
    guard.setShowBackStage();
    return QString();
}

void TakeoverStart::offerToOpenNormally(PROGRAM_MODE mode, const QString& path)
{
    setPrivateOption(OptionKey::DatenuebernahmeDateiVomAktuellenJahrAusProgrammAuswahl, DatenTyp(path));
    const kvoMessageQuestion question(
        &m_window,
        KvoServices::MessageText(QStringLiteral("Diese Datei ist keine Vorjahresdatei, sie wurde mit der aktuellen "
                                                "Version $TR(des_PROGNAMENS) gespeichert.\nMöchten Sie diese Datei "
                                                "jetzt normal öffnen?")),
        false, QStringLiteral("Frage"));
    if (question.isYes()) {
        vn_setMacroMapValue(QStringLiteral("PROGRAM_MODE_SELECTION"), QString::number(quint32(mode)));
        const QString command = vn_replaceMacroText(
            QStringLiteral("Backstage.Modi($MAP(PROGRAM_MODE_SELECTION)).OeffnenWeitere"), nullptr, nullptr);
        QMetaObject::invokeMethod(&m_window, "backstageAction", Qt::QueuedConnection, Q_ARG(QString, command));
    } else {
        // No later OeffnenWeitere opens the file unasked.
        setPrivateOption(OptionKey::DatenuebernahmeDateiVomAktuellenJahrAusProgrammAuswahl, DatenTyp(QString()));
    }
    vn_removeCloudDueFiles();
}

void TakeoverStart::recordTakeoverFolder(PROGRAM_MODE mode, const QString& path)
{
    auto* list = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(kFolderList));
    if (!list)
        return;
    const QDir folder = QFileInfo(path).dir();
    bool listed = false;
    for (int index = list->arraySize(); index >= 1; --index) {
        const QString entryFolder = list->getOptionData(kFolderListDir, index).toQString();
        if (entryFolder.isEmpty() || !QDir(entryFolder).exists()) {
            list->removeArrayItem(index, 1);
            continue;
        }
        if (quint32(list->getOptionData(kFolderListMode, index).toInt()) == quint32(mode)
            && QDir(entryFolder) == folder)
            listed = true;
    }
    if (!listed && list->insertArrayItem(1, true)) {
        list->getOption(kFolderListDir, 1)->setData(DatenTyp(folder.absolutePath()));
        list->getOption(kFolderListMode, 1)->setData(DatenTyp(unsigned(mode)));
    }
    list->write();
}

void TakeoverStart::prepareAfterDatenuebernahmeDialog(const QString& path)
{
    QWidget* parent = QCoreApplication::instance() ? vnCommonApplication::commonMainWidget() : nullptr;
    const int result = DUWizzardDialog::start(parent, path);
    vnPlhImport* connector = vnPlhImport::instance();
    const bool connected = connector && connector->isConnected();
    if (result == 1) {
        if (connected)
            m_window.setProperty("PLH_CREATE_NEU_AFTER_DUE", false);
        m_window.setProperty("SKIP_NEXT_STORESPLITTERSIZES", true);
        m_window.setFName(QString());
        setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(0));
        QTimer::singleShot(0, &m_window, &vnFhoMainWindow::slotDoAfterDatenuebernameDialog);
    } else if (connected) {
        const bool newCase = result == 4;
        m_window.setProperty("PLH_CREATE_NEU_AFTER_DUE", newCase);
        if (newCase) {
            connector->setPlhAction(1);
            PostQtWmCommand(m_window, CommandId::RestartModeSelection, 0);
        } else {
            vn_quitApplication();
        }
    } else {
        vn_neuesProjekt(ProjektIndex::activeIndex());
        setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(1));
        m_window.showBackStage();
    }
}
