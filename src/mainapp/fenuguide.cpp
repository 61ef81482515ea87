#include "mainapp/fenuguide.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/model/vnpath.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/options/vnoptionui.h"
#include "core/global/globalinst.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/guide/vndialogobserver.h"
#include "gui/guide/vnhelppage.h"
#include "gui/guide/vnpilotdata.h"
#include "gui/menu/vnaction.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/ribbon/kvohistory.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/style/vnicons.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/fenu.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAction>
#include <QMetaObject>

namespace {

const QString kFirstDialog = QStringLiteral("AA[M]\\AA0001");
const QString kGuidePage = QStringLiteral("PILOT[M]");
const QString kIncomeSubDialog = QStringLiteral("WK0042");
const QString kCaseGuide = QStringLiteral("FallPilotAktiv");
const QString kCaseGuidePath = QStringLiteral("FallPilotData");
const QString kWithoutQuestion = QStringLiteral("switchLotseOhneFrage");
const QString kFromFile = QStringLiteral("switchLotseFromFile");
const QString kCloseHint = QStringLiteral("HintOnInterviewClose");
// The node type of an income sub-topic (the income exception).
constexpr int kIncomeNodeType = 9;
// Sent to the dialog when the guide lands on an empty question page.
constexpr unsigned kAskQuestionCommand = 932;
// The hint's buttons: OK and the don't-ask-again box.
const int kOkDontAskAgain = vnOptionBoxBase::Ok | vnOptionBoxBase::DontAskAgain;

enum Answer { NotChosen = -1, Start = 1, Continue = 2, CurrentTopic = 3 };

bool isStartPath(const QString& path)
{
    static const QStringList start{"UEBER[M]", "VORB[M]", "AA[B]", "AA[M]\\AA0001"};
    return std::any_of(start.cbegin(), start.cend(), [&path](const QString& s) { return vn_isSameDlgPath(s, path); });
}

bool isOutsideArea(const QString& path)
{
    static const QStringList outside{"TRICKS[B]", "TIPPS[B]", "CHECK[B]", "STEUER[B]", "NB[B]", "VERW[B]"};
    return std::any_of(outside.cbegin(), outside.cend(),
                       [&path](const QString& area) { return path.startsWith(area, Qt::CaseInsensitive); });
}

QStringList segments(const QString& path)
{
    return path.split(QChar('\\'), Qt::SkipEmptyParts);
}

// "F" for a path of the spouse, else "M".
QString ownerLetter(const QString& path)
{
    return vnPath::parse(path).getBesitzer() == BesitzerFrau ? QStringLiteral("F") : QStringLiteral("M");
}

QString incomePath(const QString& owner)
{
    return QStringLiteral("EA[%1]\\WK0000").arg(owner);
}

bool hasNoData(const vnNaviNode* node)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const DatenBase* data = steuer && node && node->getDatapath().isValid() ? steuer->GetDB(node->getDatapath()) : nullptr;
    return !data || data->IstLeerAll();
}

QString topDialogPath()
{
    return GetFensterStack(1)->topDlgPath();
}

QString helpPagePath()
{
    const vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    const vnHelpPage* page = factory ? factory->getHelpPage() : nullptr;
    return page ? page->getDlgPath() : QString();
}

bool option(const QString& key, const QString& section = QString())
{
    return vnOptionsGlobal::getBoolOption(key, section);
}

} // namespace

struct GuideToggle::Run
{
    bool lotse = false;
    QString help;     // H
    QString current;  // C
    QString stored;   // P
    bool atStart = false;
    bool emptyTarget = false;
    bool success = true;
};

bool GuideToggle::toggle(bool refreshOnly)
{
    if (refreshOnly) {
        refreshDisplay();
        return option(OptionKey::Lotse);
    }
    Run run;
    run.lotse = option(OptionKey::Lotse);
    if (!run.lotse && closesFormEntryFirst())
        return true;
    run.help = helpPagePath();
    const QString top = topDialogPath();
    run.current = top.isEmpty() ? run.help : top;
    if (run.lotse) {
        m_window.ensureFilter(false);
        return successTail(run);
    }

    run.stored = vnOptionsGlobal::getOptionData(kCaseGuidePath, OptionSection::FileProperties).toQString();
    run.atStart = run.stored.isEmpty() || isStartPath(run.stored);
    const bool currentAtStart = run.current.isEmpty() || isStartPath(run.current);
    const bool withoutQuestion = option(kWithoutQuestion, OptionSection::Private);
    if (vnOptionsGlobal::isProg(QStringLiteral("*NV*")) && withoutQuestion && run.atStart && currentAtStart) {
        run.stored = kFirstDialog;
        run.atStart = false;
    } else if (run.atStart && currentAtStart) {
        openDialog(kFirstDialog);
        return successTail(run);
    }

    const bool quiet = !option(kFromFile, OptionSection::Private)
        && (vn_isSameDlgPath(run.current, run.stored) || run.current.isEmpty()
            || (withoutQuestion && !GetGlobal()->isNUVVersion()));
    if (quiet)
        run.success = land(run.current.isEmpty() ? run.stored : run.current, run);
    else
        run.success = ask(run);
    return run.success ? successTail(run) : failureTail(run.lotse);
}

bool GuideToggle::closesFormEntryFirst()
{
    vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
    if (!factory || !factory->getFormularApp())
        return false;
    const kvoMessageQuestion question(
        &m_window,
        KvoServices::MessageText(QStringLiteral("Wenn Sie $TR(den nuv-Lotsen) aktivieren, wird die Formularerfassung "
                                                "beendet. Möchten Sie trotzdem fortfahren?")),
        false, QStringLiteral("Frage"));
    if (!question.isYes()) {
        m_window.updateToolbar();
        return true;
    }
    // The toggle runs again once the form entry is gone.
    QWidget* main = vnCommonApplication::commonMainWidget();
    if (main)
        PostQtWmCommand(*main, CommandId::PrintDialogState, unsigned(-1));
    factory->closeWidget();
    if (main)
        PostQtWmCommand(*main, CommandId::ToggleGuide, 0);
    return true;
}

bool GuideToggle::ask(Run& run)
{
    int answer = NotChosen;
    if (!isOutsideArea(run.current)) {
        const auto icon = [](const char* key) { return kvo_getPixmap(QLatin1String(key), 24, 0); };
        QVector<KVO::SelectionMessageButton<int>> answers;
        if (run.atStart)
            answers.append({Start, icon("ICON_INTERVIEWSTARTEN%5Bn_s32%5D"),
                            QStringLiteral("$TR(nuv-Lotse) von vorne starten"),
                            QStringLiteral("$TR(nuv-Lotse) einschalten und mit den Fragen zu Ihren persönlichen Daten "
                                           "beginnen.")});
        else
            answers.append({Continue, icon("ICON_INTERVIEWSTARTEN%5Bn_s32%5D"),
                            QStringLiteral("$TR(nuv-Lotse) fortsetzen"),
                            QStringLiteral("$TR(nuv-Lotse) einschalten und mit dem Thema fortsetzen, bei dem Sie "
                                           "zuletzt $TR(den nuv-Lotsen) ausgeschaltet haben.")});
        answers.append({CurrentTopic, icon("ICON_INTERVIEWFORTSETZEN%5Bn_s32%5D"),
                        QStringLiteral("$TR(nuv-Lotse) mit aktuellem Thema starten"),
                        QStringLiteral("$TR(nuv-Lotse) einschalten und mit den Fragen zum Thema der aktuellen "
                                       "Eingabemaske beginnen.")});
        answer = KvoServices::runSelectionMessage<int>(&m_window, QStringLiteral("Frage"),
                                                       QStringLiteral("Wo möchten Sie $TR(den nuv-Lotsen) starten?"),
                                                       answers, KVO::DialogButton::Cancel, QString());
    } else {
        const kvoMessageQuestion question(
            &m_window,
            QStringLiteral("<p>Möchten Sie $TR(den nuv-Lotsen) jetzt starten?</p><p>Die aktuelle Eingabemaske wird "
                           "dabei verlassen.</p>"),
            false, QStringLiteral("Frage"));
        if (question.isYes())
            answer = run.atStart ? Start : Continue;
    }
    if (answer == NotChosen)
        return false;

    if (const QString help = helpPagePath(); !help.isEmpty())
        run.help = help;
    vnDialogObserver* observer = vnDialogObserver::getDialogObserver();
    observer->setBackToDialogPath(QString());
    observer->setFirstSubDialogPath(QString());
    if (answer == Start) {
        openDialog(kFirstDialog);
        return vn_isSameDlgPath(topDialogPath(), kFirstDialog);
    }
    if (answer == Continue) {
        if (vn_isSameDlgPath(run.stored, kGuidePage))
            return true;
        if (!land(run.stored, run))
            return false;
        const QString top = topDialogPath();
        run.current = top.isEmpty() ? helpPagePath() : top;
        // Our navigation keeps the definition's own paths: nothing to map.
        return vn_isSameDlgPath(run.current, run.stored);
    }
    // The topic on screen.
    bool success = true;
    const QString top = topDialogPath();
    if (!top.isEmpty()) {
        QString target = top;
        vnPilotData pilot = vnPilotData::getCurrentPilotData();
        if (pilot.isEmpty())
            pilot = vnPilotData::getNextPilotData(target, 0, false);
        if (segments(pilot.getPath()).size() <= 1)
            pilot = vnPilotData::getNextPilotData(target, 1, false);
        if (!pilot.isEmpty() && !target.startsWith(pilot.getPath(), Qt::CaseInsensitive))
            target = pilot.getPath();
        // Our dialog paths have no ghost segments to cut off.
        success = land(target, run);
    } else if (run.help.isEmpty()) {
        success = false;
    } else {
        const vnPilotData pilot = vnPilotData::getNextPilotData(run.help, 1, false);
        if (pilot.isEmpty())
            return false;
        openDialog(pilot.getPath());
        const vnNaviTreeBase_* tree = vn_getNaviTree();
        const vnNaviNode* node = tree ? tree->getNode(pilot.getPath()) : nullptr;
        run.emptyTarget = node && hasNoData(node);
    }
    run.stored.clear();
    return success;
}

bool GuideToggle::isEmptyTopic(const QString& dlgPath)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree ? tree->getNode(dlgPath) : nullptr;
    if (!node)
        return false;
    while (node && hasNoData(node) && node->getLevel() > 1)
        node = node->getParent();
    return !node || hasNoData(node);
}

void GuideToggle::askQuestionOfEmptyTopic()
{
    if (vnPilotData::getCurrentPilotData().getQueryType() != 1)
        return;
    if (zWinDialog* top = GetFensterStack(1)->GetTop()) {
        vnCommandEvt ask(top, kAskQuestionCommand);
        top->command(&ask);
    }
}

void GuideToggle::openAfterPlanning(const QString& dlgPath)
{
    m_window.openDialog(dlgPath);
    if (option(OptionKey::Lotse) && isEmptyTopic(dlgPath))
        askQuestionOfEmptyTopic();
}

bool GuideToggle::land(QString target, Run& run)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree ? tree->getNode(target) : nullptr;
    if (!node)
        return false;
    QString owner = ownerLetter(target);
    const QStringList parts = segments(target);
    const bool incomeException = node->getBaseNode()->getType() == kIncomeNodeType && parts.size() == 3
        && vn_isSameDlgPath(parts.mid(0, 2).join(QChar('\\')), incomePath(owner));
    while (node && hasNoData(node) && node->getLevel() > 1)
        node = node->getParent();
    if (node && hasNoData(node)) {
        target = node->getDlgPath();
        run.emptyTarget = true;
    }
    owner = ownerLetter(target);
    if (vn_isSameDlgPath(target, incomePath(owner)) && node && !hasNoData(node)) {
        target += QChar('\\') + kIncomeSubDialog;
        run.emptyTarget = hasNoData(tree->getNode(target));
    }
    if (!incomeException)
        openDialog(target);
    return true;
}

bool GuideToggle::successTail(const Run& run)
{
    const bool on = !run.lotse;
    vnOptionsGlobal::updateOptionData(DatenTyp(on), OptionKey::Lotse);
    vnOptionsGlobal::updateOptionData(DatenTyp(on), kCaseGuide, OptionSection::FileProperties);
    if (KVO::History* history = KVO::HistoryFactory::getHistory(nullptr))
        history->refresh();
    if (!on && !vn_isSameDlgPath(run.current, kGuidePage)) {
        vnOption* hint = vnOptionsGlobal::getOption(kCloseHint);
        const vnOptionUI* hintUi = vnOptionsGlobal::getOptionUI(kCloseHint);
        if (hint && hintUi && !hint->dontAskAgain())
            vnOptionBoxGlobal(vn_getCommonMainWindow(), hint, hintUi->getQuestion(), false, kOkDontAskAgain);
    }
    markToggleAction(on);
    refreshDisplay();
    if (on && vn_isSameDlgPath(run.stored, kGuidePage))
        openDialog(kGuidePage);
    if (on && run.emptyTarget)
        askQuestionOfEmptyTopic();
    return option(OptionKey::Lotse);
}

bool GuideToggle::failureTail(bool lotse)
{
    m_window.updateToolbar();
    markToggleAction(lotse);
    markInterviewAction();
    return true;
}

void GuideToggle::refreshDisplay()
{
    // The guide's display (pilot status, navigation, start dialog) belongs
    // to the main window's commands.
    m_window.startInterview();
    m_window.updateToolbar();
    markInterviewAction();
}

void GuideToggle::markInterviewAction()
{
    vnToolBar* toolbar = vn_getToolBar(1);
    if (QAction* action = toolbar ? toolbar->findChild<QAction*>(QStringLiteral("interview")) : nullptr)
        action->setChecked(option(OptionKey::Lotse));
}

void GuideToggle::markToggleAction(bool on)
{
    vnToolBar* toolbar = vn_getToolBar(1);
    if (QAction* action = toolbar ? toolbar->getAction(CommandId::ToggleGuide) : nullptr)
        action->setChecked(on);
}

void GuideToggle::openDialog(const QString& dlgPath)
{
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->openDialogByDlgPath(dlgPath);
}
