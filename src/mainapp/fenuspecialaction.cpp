// The window's special actions: the names of pages, links, the ribbon and the
// planning mode, each with its action.
#include "mainapp/fenuspecialaction.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/filter/filterdlgpur.h"
#include "gui/util/findwidgetbyname.h"
#include "mainapp/filter/themefilterentry.h"

#include "accounts/booking/bookingservices.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/model/identifikator.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/retrieval/kvoasteinrichtungdialog.h"
#include "elster/retrieval/vasteinrichtung.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/letters/basedocx.h"
#include "gui/letters/patternletter.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/print/epa.h"
#include "gui/print/formadjustmentdialog.h"
#include "gui/style/vnicons.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/invoices/kundencsvexport.h"
#include "imports/invoices/rebcsvimport.h"
#include "interview/personenlist.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "kvoservices/interaction/userinteraction.h"
#include "services/tacho/gui/tachoflyout.h"
#include "taxobjects/zeigesteuer.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QStringList>

namespace {

const QString kLastDialog = QStringLiteral("LASTDLG");
const QString kPersonalData = QStringLiteral("AA[M]\\AA0001");
const QLatin1String kRemember("ZuduzuruzarRemember");
const QLatin1String kHowtoVideo("HowtoVideoInNew");
const QLatin1String kDoNotUpdatePrinttitles("FormularApp::doNotUpdatePrinttitles");
const QString kRetrievalAssistant = QStringLiteral("kvoVaStBelegabrufAssistent");
// The check list's page and viewer.
const int kCheckListPage = 29999;
const int kCheckListViewer = PrintListViewer;

// The first dialog of the mode when editing starts, by the first mask that
// matches the active modes.
struct FirstDialog
{
    unsigned long mask;
    const char* path;
};
const FirstDialog firstDialogs[] = {
    {PROGRAM_MODE::GEF_ONLY, "GEF_AA[M]\\GEF0001"},
    {PROGRAM_MODE::UST | PROGRAM_MODE::GEWST | PROGRAM_MODE::UST_VA, "KONT[M]\\STAMM001"},
    {PROGRAM_MODE::MINIJOB, "ZMM_PRIVAT[M]\\ZMM0001(16)"},
    {PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, "ZMZ[M]\\ZMZ0001[0]"},
};

void setPrivateSession(const QString& key, int value)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(value), key, OptionSection::Private);
}

} // namespace

struct SpecialActions::Row
{
    const char* name;
    void (*action)(SpecialActions&);
};

const SpecialActions::Row* SpecialActions::rows(int* count)
{
    static const Row table[] = {
        {"gotoLastForm",
         [](SpecialActions& a) {
             if (FormularApp* app = a.formApp(); app && !app->isVisible())
                 app->show();
         }},
        {"switch2SPandLastDLG", [](SpecialActions& a) { a.switchOrderAndOpen(2, kLastDialog); }},
        {"switch2HQandLastDLG", [](SpecialActions& a) { a.switchOrderAndOpen(1, kLastDialog); }},
        {"switch2Form", [](SpecialActions& a) { a.post(CommandId::FormEntry); }},
        {"switch2InterviewandLastDLG",
         [](SpecialActions& a) {
             a.post(CommandId::ToggleGuide);
             a.openDialogQueued(kLastDialog);
         }},
        {"bearbeitungStarten", [](SpecialActions& a) { a.startEditing(); }},
        {"bearbeitungFortsetzen", [](SpecialActions& a) { a.openDialogQueued(kLastDialog); }},
        {"interviewStarten", [](SpecialActions& a) { a.post(CommandId::ToggleGuide); }},
        {"endInterviewandLastDLG",
         [](SpecialActions& a) {
             if (!a.themeFilterStep())
                 return;
             a.post(CommandId::ToggleGuide);
             a.openDialogQueued(kPersonalData);
         }},
        {"endInterviewandOptimize",
         [](SpecialActions& a) {
             a.post(CommandId::ToggleGuide);
             a.openDialogQueued(QStringLiteral("TRICKS[B]"));
         }},
        {"endInterviewandPrint",
         [](SpecialActions& a) {
             a.post(CommandId::ToggleGuide);
             a.openDialogQueued(QStringLiteral("STEUER[M]"));
         }},
        {"switch2SPORHQandLastDLG",
         [](SpecialActions& a) {
             vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
             if (!factory)
                 return;
             FormularApp* app = a.formApp();
             if (app && app->metaObject()->indexOfMethod("command(int)") >= 0)
                 QMetaObject::invokeMethod(app, "command", Qt::DirectConnection,
                                           Q_ARG(int, CommandId::FormAppOtherNavigation));
             factory->openDialogByDlgPath(kLastDialog);
         }},
        {"switch2SPandStart", [](SpecialActions& a) { a.switchOrderAndOpen(2, kPersonalData); }},
        {"switch2HQandStart", [](SpecialActions& a) { a.switchOrderAndOpen(1, kPersonalData); }},
        {"switch2FORMandStart", [](SpecialActions& a) { a.post(CommandId::FormEntry); }},
        {"syncReb001ContactsWithOutlook", [](SpecialActions&) { Reb001::syncContactsWithOutlook(0); }},
        {"syncReb001AppointmentsWithOutlook", [](SpecialActions&) { Reb001::syncAppointmentsWithOutlook(); }},
        {"importpelmoranzumsaetze", [](SpecialActions& a) { a.bankBookings(); }},
        {"importtesmarumsaetze",
         [](SpecialActions& a) { a.m_window.importFromOtherPrograms(CommandId::ImportHomeFinanceBookings); }},
        {"importrebcsv", [](SpecialActions&) { vn_RebCsvimport(0); }},
        {"importrebcsvart", [](SpecialActions&) { vn_RebCsvimport(1); }},
        {"exportRebCsvKundenFuerSerienbriefe",
         [](SpecialActions& a) { kvoKundenCsvExportAssi::start(&a.m_window, 0); }},
        {"saldovortraegeaendern",
         [](SpecialActions&) {
             if (KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false))
                 accounts->saldoVortraegeNachtragen(1);
         }},
        {"vnabgabecheckliste", [](SpecialActions& a) { a.filingCheckList(); }},
        {"vnTachoOpen",
         [](SpecialActions& a) {
             if (vn_getCommonMainWindow())
                 KVO::openTachoFlyout(&a.m_window);
         }},
        {"vnTachoMerken",
         [](SpecialActions& a) {
             vn_createGemerkteSteuerberechnung(ProjektIndex::activeIndex());
             vnOptionsGlobal::updateOptionData(DatenTyp(1), kRemember);
             a.m_window.updateSteuerData();
         }},
        {"vnTachoVerwerfen",
         [](SpecialActions& a) {
             vn_deleteGemerkteSteuerberechnung(ProjektIndex::activeIndex());
             vnOptionsGlobal::updateOptionData(DatenTyp(0), kRemember);
             a.m_window.updateSteuerData();
         }},
        {"vnPlanspielAus", [](SpecialActions& a) { a.m_window.checkPlanspielModus(true); }},
        {"vnPlanspielAn", [](SpecialActions& a) { a.post(CommandId::PlanningOn); }},
        {"openFormularjustierung", [](SpecialActions& a) { a.formAdjustment(); }},
        {"createBaseDocx", [](SpecialActions&) { createBaseDocx(); }},
        {"restoreBaseDocx", [](SpecialActions&) { restoreBaseDocx(); }},
        {"editBaseDocx", [](SpecialActions&) { editBaseDocx(); }},
        {"hideHowtoVideo", [](SpecialActions& a) { a.hideHowtoVideo(); }},
        {"openvasteinrichtung", [](SpecialActions& a) { a.retrievalChoice(); }},
        {"openvastelstereinrichtung",
         [](SpecialActions& a) {
             const bool reopened = a.closeRetrievalAssistant();
             const KvoServices::DarkenWidgetRAII darken;
             VastEinrichtung::exec(KvoServices::DialogHelper::getDialogParent(), reopened);
         }},
        {"openastelstereinrichtung",
         [](SpecialActions& a) {
             const bool reopened = a.closeRetrievalAssistant();
             QWidget* parent = KvoServices::DialogHelper::getDialogParent();
             if (!kvoAstLoginData::isAstActive() || !vnCloudLoginDialog::checkCloudApi(parent))
                 return;
             const KvoServices::DarkenWidgetRAII darken;
             kvoAstEinrichtungDialog::exec(parent, reopened);
         }},
        {"openpatternletter", [](SpecialActions&) { KVO::PatternLetter::call(QString(), 1, QString()); }},
    };
    *count = int(sizeof(table) / sizeof(table[0]));
    return table;
}

QStringList SpecialActions::names()
{
    int count = 0;
    const Row* table = rows(&count);
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QLatin1String(table[i].name));
    return list;
}

bool SpecialActions::run(const QString& name)
{
    const QString wanted = name.toLower();
    int count = 0;
    const Row* table = rows(&count);
    for (int i = 0; i < count; ++i) {
        if (QString::fromLatin1(table[i].name).toLower() == wanted) {
            table[i].action(*this);
            return true;
        }
    }
    return false;
}

void SpecialActions::post(unsigned short id)
{
    if (QWidget* target = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*target, id, 0);
}

void SpecialActions::openDialogQueued(const QString& path)
{
    if (QWidget* target = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(target, "openDialog", Qt::QueuedConnection, Q_ARG(QString, path));
}

FormularApp* SpecialActions::formApp() const
{
    ViewControllerBase* controller = m_window.getViewControllerBase();
    return controller ? controller->getFormularView(false, FormViewer) : nullptr;
}

void SpecialActions::switchOrderAndOpen(int orderMode, const QString& path)
{
    if (vnNaviView* view = vn_getNaviView())
        view->setOrderModeById(orderMode);
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (!formApp() && factory)
        factory->openDialogByDlgPath(path);
}

bool SpecialActions::themeFilterStep()
{
    if (!isThemeFilterStepNeeded(ProjektIndex::activeIndex()))
        return true;
    bool goOn = true;
    if (filterDlgPurForCurrentMode(&m_window, goOn, false))
        emit m_window.filterChanged();
    return goOn;
}

void SpecialActions::startEditing()
{
    if (!themeFilterStep())
        return;
    QString path = kPersonalData;
    for (const FirstDialog& first : firstDialogs) {
        if (KVO::Project::isModiActive(first.mask)) {
            path = QString::fromLatin1(first.path);
            break;
        }
    }
    openDialogQueued(path);
}

void SpecialActions::bankBookings()
{
    QString message;
    const bool fetched = Bank001::getAllPelmoranzUmsaetze(message);
    if (!message.isEmpty()) {
        // The component's text is shown as written.
        const KvoServices::MessageText text = KvoServices::MessageText(QStringLiteral("%1")).arg(message);
        if (fetched) {
            kvoMessageHinweis(&m_window, text, false, QStringLiteral("Hinweis"));
        } else {
            kvoMessageError(&m_window, text, false, QStringLiteral("Fehler"));
            return;
        }
    }
    if (fetched)
        vn_umsatzUebernahme(0, QString());
}

void SpecialActions::filingCheckList()
{
    // No filing agent runs in this program, so no filing is ever in progress
    // here and the check list is always the printed page.
    const int filingKind = vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt();
    const QString key = filingKind == 2   ? QStringLiteral("Abgabe_ElsterCheckListe")
                        : filingKind == 4 ? QStringLiteral("Abgabe_ElsterSignaturCheckListe")
                                          : QStringLiteral("Abgabe_DruckCheckListe");
    setPrivateSession(key, 1);
    int owner = BesitzerBeide;
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    if (persons && persons->getBeideErklaerungenAbgabe())
        owner = vnOptionsGlobal::getBoolOption(OptionKey::AuswahlStpfl, OptionSection::Printer) ? BesitzerMann
                                                                                                : BesitzerFrau;
    auto* page = new Identifikator(kCheckListPage, 0, owner, 1, 0, 0);
    setPrivateSession(kDoNotUpdatePrinttitles, 1);
    if (auto* window = qobject_cast<vnFhoMainWindow*>(vn_getCommonMainWindow()))
        window->showViewerSeite(page, kCheckListViewer, 0);
    else
        delete page;
    setPrivateSession(key, 0);
}

void SpecialActions::formAdjustment()
{
    // Only for an open case with a form shown.
    ViewControllerBase* controller = m_window.getViewControllerBase();
    EPA_* printInfo = controller ? controller->getPrintInfo() : nullptr;
    if (!GetSteuerPtr(ProjektIndex::activeIndex()) || !printInfo || !printInfo->getFInhalt(false))
        return;
    FormAdjustmentDialog dialog(&m_window);
    KvoServices::runModalDialog(dialog);
}

void SpecialActions::hideHowtoVideo()
{
    vnOptionsGlobal::updateOptionData(DatenTyp(0), kHowtoVideo);
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (vnCentralWidget* central = factory ? factory->getCentralWidget() : nullptr)
        central->refresh(0, 4, PROGRAM_MODE::EUE);
}

void SpecialActions::retrievalChoice()
{
    QWidget* parent = KvoServices::DialogHelper::getDialogParent();
    if (!kvoAstLoginData::isAstActive()) {
        const KvoServices::DarkenWidgetRAII darken;
        VastEinrichtung::exec(parent, false);
        return;
    }
    enum class Choices { Service = 0, Manual = 1 };
    KvoServices::SelectionMessage<Choices> box(
        &m_window, QStringLiteral("Belegabruf einrichten"),
        QStringLiteral("<p>Viele Ihrer beim Finanzamt gespeicherten Daten und Belege können Sie mit der "
                       "\"Vorausgefüllten Steuererklärung\" (VaSt) in Ihre Steuererklärung übernehmen. Noch "
                       "einfacher und bequemer geht's mit dem $TR(TOLMABRUFSERVICE) von Zelk.</p><p><b>Entscheiden "
                       "Sie sich für einen Weg:</b></p>"),
        QString(),
        {{Choices::Service, kvo_getPixmap(QStringLiteral("ICON_ZELK"), 24, 0),
          QStringLiteral("$TR(TOLMABRUFSERVICE_FARBIG)"),
          QStringLiteral("Besonders bequem: Die Einrichtung. Mit wenigen Klicks beantragen Sie über die Zelk Data "
                         "Service GmbH alle nötigen Unterlagen beim Finanzamt. So gelangen Sie ganz einfach an die "
                         "Belege für sich und Ihre Familienmitglieder.<br/><br/>Abruf mit Service: Einmal "
                         "eingerichtet, informiert Sie der $TR(TOLMABRUFSERVICE), wenn neue Belege beim Finanzamt "
                         "vorliegen."),
          QString()},
         {Choices::Manual, kvo_getPixmap(QStringLiteral("ICON_ELSTER"), 24, 0),
          QStringLiteral("<font color=\"$COLOR(COLOR_TEXT_GRAY)\">$TR(ELSTER_PORTAL_NAME)</font> - manuellen "
                         "Belegabruf einrichten"),
          QStringLiteral("Für den manuellen Belegabruf müssen Sie ein ELSTER-Zertifikat mit Passwort und Abrufcode "
                         "beantragen. Danach können Sie auch Ihre Familienmitglieder auf Ihrem ELSTER-Zertifikat "
                         "freischalten. Allerdings müssen Sie beim manuellen Belegabruf selbst regelmäßig "
                         "nachschauen, ob neue Belege vorliegen.<br/><br/>Unser Assistent hilft Ihnen beim "
                         "Einrichten."),
          QString()}},
        KVO::DialogButton::Cancel, QString());
    box.setWindowFilePath(QStringLiteral("tech/elster_vast.html"));
    box.exec();
    const std::optional<Choices> answer = box.selectedValue();
    if (answer == Choices::Service) {
        if (!vnCloudLoginDialog::checkCloudApi(parent))
            return;
        const KvoServices::DarkenWidgetRAII darken;
        kvoAstEinrichtungDialog::exec(parent, false);
    } else if (answer == Choices::Manual) {
        const KvoServices::DarkenWidgetRAII darken;
        VastEinrichtung::exec(parent, false);
    }
}

bool SpecialActions::closeRetrievalAssistant()
{
    // The assistant is an input dialog: it takes over its input as it closes.
    zWinDialog* assistant = findWidgetByName<zWinDialog>(kRetrievalAssistant, Qt::FindChildrenRecursively);
    if (!assistant)
        return false;
    assistant->close();
    return true;
}
