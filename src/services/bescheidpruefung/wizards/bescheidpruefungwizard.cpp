#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"

#include "base/dirs/devdirectories.h"
#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "core/model/vnpath.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "elster/filing/kvooxutaxgui.h"
#include "elster/history/prt.h"
#include "elster/notices/kvoelstersteuerbescheiddata.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/style/styleresource.h"
#include "interview/personenlist.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagetext.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheiddownload.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheidpruefung.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepergebnispruefung.h"
#include "services/bescheidpruefung/steps/bescheidpruefungstepeinspruch.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include <QDateTime>
#include <QMetaObject>

namespace KVO {

namespace {

const QString kTitle = QStringLiteral("ELSTER-Steuerbescheid herunterladen");
// The filing kind of a return filed through ELSTER.
constexpr int kElsterFiling = 1;
constexpr int kSampleCaseWithNotice = 4;
const QString kOpenDialogOption = QStringLiteral("BescheidpruefungOpenDialogVariable");

// The deviation whose form the user opened belongs to the case: the next
// case's check must not reopen it.
const bool openDialogOptionCaseBound = [] {
    registerCaseBoundPrivateOption(kOpenDialogOption);
    return true;
}();

BescheidDownloadRoutes& routes()
{
    static BescheidDownloadRoutes installed;
    return installed;
}

bool elsterDownload(QWidget* parent, const kvoElsterSteuerbescheidData& request)
{
    if (routes().elster)
        return routes().elster(parent, request);
    return kvoElsterTaxGui(parent).download(request);
}

bool accountLogin(QWidget* parent, QString* accountId, QString* accountName)
{
    if (routes().login)
        return routes().login(parent, accountId, accountName);
    vnCloudLoginDialog::showIfNeed(parent);
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (!manager || !manager->isLoggedIn())
        return false;
    *accountId = manager->accountId();
    *accountName = manager->accountName();
    return true;
}

int accountAssessment(QWidget* parent, const QString& logFile, int owner, const QString& accountId,
                      const QString& caseId)
{
    if (routes().account)
        return routes().account(parent, logFile, owner, accountId, caseId);
    return kvoOXUTaxGui(parent, logFile).oxuGetAssessment(owner, accountId, caseId);
}

bool isSampleCaseWithNotice()
{
    QWidget* mainWidget = vnCommonApplication::commonMainWidget();
    return vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), OptionSection::FileProperties) && mainWidget
           && mainWidget->property("MusterfallType").toInt() == kSampleCaseWithNotice;
}

// The account holding the return is another than the one logged in: the
// user may log out at once.
void tellOtherAccount(QWidget* parent, const QString& accountName)
{
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Message;
    request.parent = parent;
    request.icon = KvoServices::MessageIcon::Warning;
    request.title = KvoServices::expandMessageMacros(QStringLiteral("Falsches $TR(ZELKKONTO)"));
    request.text = KvoServices::messageHtml(KvoServices::MessageText(QStringLiteral(
        "<p>Sie sind momentan mit dem $TR(ZELKKONTO) <b>%1</b> an $TR(TOLM_WEB) angemeldet. Die Steuererklärung wurde "
        "aber mit einem anderen $TR(ZELKKONTO) versendet. Damit Sie den Steuerbescheid zu der Steuererklärung abrufen "
        "können, müssen Sie das $TR(ZELKKONTO) wechseln.</p><p>Bitte melden Sie sich vom $TR(ZELKKONTO) ab und "
        "starten Sie die Prüfung des Steuerbescheids neu.</p>")).arg(accountName));
    constexpr int kLogout = 8;
    constexpr int kCancel = 2;
    request.choices = {{kLogout, QStringLiteral("Abmelden"), QString(), QIcon(), false},
                       {kCancel, QStringLiteral("Abbrechen"), QString(), QIcon(), true}};
    request.defaultValue = kLogout;
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    if (answer.given && answer.value == kLogout) {
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            QMetaObject::invokeMethod(mainWidget, "logoutCloudStep1", Qt::QueuedConnection);
    }
}

// The route through the maker's user account: true when it added a notice.
bool isFiledThroughAccount(int owner)
{
    const QString key = owner == 2 ? QStringLiteral("AbgabeAbgabeOXUDatenGatte") : QStringLiteral("AbgabeAbgabeOXUDatenStpfl");
    return !vnOptionsGlobal::getOptionData(key, OptionSection::FileProperties).toQString().isEmpty();
}

bool accountRoute(QWidget* parent, int owner)
{
    QString accountId;
    QString accountName;
    if (!accountLogin(parent, &accountId, &accountName))
        return false;
    const QString logFile = KVO_ApplicationDirectories::getWriteableHomeDir()
                            + QStringLiteral("oxu-%1.log").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    const QString userCaseId = vn_replaceMacroText(QStringLiteral("$VAL(generateUserFallId())"));
    if (userCaseId.isEmpty())
        kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Userid konnte nicht ermittelt werden"));
    const QString caseId = vn_getFallUuid(ProjektIndex::activeIndex()) + QLatin1Char('-') + userCaseId;
    const int status = accountAssessment(parent, logFile, owner, accountId, caseId);
    if (status == kvoOXUTaxGui::AnderesKonto)
        tellOtherAccount(parent, accountName);
    return status == kvoOXUTaxGui::Ok;
}

} // namespace

const QString BescheidpruefungWizard::kStepBescheiddownload = QStringLiteral("Bescheidpruefung_DlgBescheiddownload");
const QString BescheidpruefungWizard::kStepBescheidpruefung = QStringLiteral("Bescheidpruefung_DlgBescheidpruefung");
const QString BescheidpruefungWizard::kStepErgebnisPruefung = QStringLiteral("Bescheidpruefung_DlgErgebnisPruefung");
const QString BescheidpruefungWizard::kStepEinspruch = QStringLiteral("Bescheidpruefung_DlgEinspruch");

BescheidpruefungWizard::BescheidpruefungWizard(const QString& name, int owner, QWidget* parent) : Wizard(name, parent)
{
    setupSteps(name, owner);
}

QString BescheidpruefungWizard::getHelpPath() const
{
    return QStringLiteral("tech/elster_herunterladensteuerbescheid.html");
}

void BescheidpruefungWizard::showEvent(QShowEvent* event)
{
    Wizard::showEvent(event);
    emit shown();
    if (vnNaviView* navigation = vn_getNaviView())
        navigation->selectNode(vnPath(navigationBasePath()).parentPath().toString());
}

void BescheidpruefungWizard::setupSteps(const QString& name, int owner)
{
    auto* data = new BescheidpruefungWizardData(name);
    setDataPointer(data);
    data->setBesitzer(owner);
    data->updateProgrammwerte();
    data->loadBescheidDaten();
    const bool deviates = data->isBescheidAbweichend();

    // Developers edit the sheet in their working copy and see it at once.
    constexpr quint32 kDeveloperStyleFlag = 0x400000;
    addStyleSheet(vn_getTestFlags() & kDeveloperStyleFlag
                      ? kvo_styleSheetFile(KVO_DevDirectories::getFilenameInWDir(
                          QStringLiteral("services/bescheidpruefung/wizards/bescheidpruefungwizard.css")))
                      : kvo_styleSheet(QStringLiteral("kvo://%1/TXT/BESCHEIDPRUEFUNGWIZARD_CSS").arg(QStringLiteral("fstyle118"))));
    setObjectName(QStringLiteral("bescheidpruefungwizard"));

    const QList<QPair<WizardDialogInterface*, QPair<QString, QString>>> widgets{
        {new BescheidpruefungStepBescheiddownload(this), {kStepBescheiddownload, QStringLiteral("Steuerbescheid Übersicht")}},
        {new BescheidpruefungStepBescheidpruefung(this), {kStepBescheidpruefung, QStringLiteral("Steuerbescheid prüfen")}},
        {new BescheidpruefungStepErgebnispruefung(this), {kStepErgebnisPruefung, QStringLiteral("Ergebnis der Prüfung")}},
        {new BescheidpruefungStepEinspruch(this), {kStepEinspruch, QStringLiteral("Einspruch einlegen")}},
    };
    QList<WizardStep> steps;
    for (const auto& widget : widgets) {
        WizardStep step(QString(), -1, 0, QString(), nullptr, true, true, false, false);
        prepareWizardStep(widget.first, widget.second.first, widget.second.second, step);
        steps.append(step);
    }
    setSteps(steps);
    setSpacerWidths(400);
    // The check step shows the objection once points are marked for it.
    setStepVisible(kStepEinspruch, false);

    if (deviates) {
        // The check accordion opened a deviation's form: the wizard reopens
        // at the check step, which shows that deviation again.
        const vnOption* reopen = vnOptionsGlobal::getOptionWithoutStatusCheck(kOpenDialogOption, OptionSection::Private);
        if (reopen && !reopen->data().toQString().isEmpty()) {
            start();
            showNextStep();
        }
        return;
    }
    // The notice agrees with the program: only the check step, without the
    // list of steps; the wizard enters it first.
    setStepVisible(kStepBescheiddownload, false);
    setStepVisible(kStepErgebnisPruefung, false);
    setStepWidgetVisible(false);
}

BescheidDownloadRoutes BescheidpruefungWizard::setDownloadRoutes(const BescheidDownloadRoutes& replacement)
{
    const BescheidDownloadRoutes before = routes();
    routes() = replacement;
    return before;
}

bool BescheidpruefungWizard::downloadElsterBescheid(int owner)
{
    QWidget* parent = KvoServices::DialogHelper::getDialogParent();
    if (isSampleCaseWithNotice()) {
        kvoMessageHinweis(parent, QStringLiteral("<p>Es liegt kein neuer ELSTER - Steuerbescheid vor.</p>"), false, kTitle);
        return false;
    }
    const ProjektIndex slot = ProjektIndex::activeIndex();
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return false;
    const PersonenList* persons = PN(slot, 0);
    const int besitzer = persons && persons->getBeideErklaerungenAbgabe() ? (owner == 2 ? 2 : 1) : 3;

    QList<kvoAbgabeDaten> filings;
    const kvoAbgabeDaten last = steuer->Prt()->getLastAbgabe(kElsterFiling, besitzer);
    if (last.isFilled())
        filings.append(last);
    filings.append(steuer->Prt()->getAllAbgabenExeptingFirst(kElsterFiling, besitzer));
    filings.erase(std::remove_if(filings.begin(), filings.end(), [](const kvoAbgabeDaten& filing) { return filing.isOXUVersand(); }),
                  filings.end());

    bool added = false;
    if (!filings.isEmpty())
        added = elsterDownload(parent, kvoElsterSteuerbescheidData(besitzer, filings,
                                                                   kvoElsterSteuerbescheidData::getSearchQueryFromOptions()));
    // Either route may bring the notice: a failing account route does not
    // hide what ELSTER brought.
    const bool viaAccount = isFiledThroughAccount(besitzer);
    added = (viaAccount && accountRoute(parent, besitzer)) || added;
    if (filings.isEmpty() && !viaAccount)
        kvoMessageHinweis(parent,
                          QStringLiteral("<p>Zu diesem Fall wurde noch keine Erklärung über ELSTER abgegeben. Ein "
                                         "Steuerbescheid kann erst nach der Abgabe abgerufen werden.</p>"),
                          false, kTitle);
    // The next check freezes the program value anew, but only when there is
    // a new notice to compare it with.
    if (added)
        vnOptionsGlobal::updateOptionData(DatenTyp::ofType(DatenTyp::Amount),
                                          besitzer == 2 ? BescheidpruefungWizardData::kProgrammwertEhegatte
                                                        : BescheidpruefungWizardData::kProgrammwertSteuerpflichtiger,
                                          OptionSection::FileProperties);
    return added;
}

} // namespace KVO
