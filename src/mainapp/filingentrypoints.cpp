#include "mainapp/filingentrypoints.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/filing/kvooxutaxgui.h"
#include "elster/filing/oxudaten.h"
#include "elster/filing/vnabgabewizarddialog.h"
#include "elster/history/prt.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnicons.h"
#include "interview/personenlist.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/fenu.h"
#include "plausi/vnplausicollector.h"
#include "mainapp/filingwizard/elsterabgabewizard.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

namespace {

// The one answer of the box that explains why: the ELSTER filing.
const int kElsterAnswer = 1;
// oxuGetSendResult: the filing is still being sent.
const int kStillSending = 1;

enum WizardKind { Bescheidpruefung = 0, Elsterabgabe = 1, Elsterstapel = 3, OXU = 4 };

QString pathOf(BesitzerType owner, const char* both, const char* taxpayer, const char* spouse)
{
    return QLatin1String(owner == BesitzerMann ? taxpayer : owner == BesitzerFrau ? spouse : both);
}

// The print and filing-wizard commands start the wizards through the
// window, for both persons.
const bool starterInstalled = [] {
    vnAbgabeWizardDialog::setStarter([](QWidget*, vnAbgabeWizardDialog::Kind kind) {
        return FilingEntryPoints::showFilingWizard(kind, BesitzerBeide);
    });
    return true;
}();

// The e-filing checks a return with the input check's entries that keep it
// from being filed.
const bool inputCheckInstalled = [] {
    kvoElsterTaxCore::setInputCheck([](ProjektIndex slot, int owner) {
        QStringList errors;
        for (const vnPlausiInfo& entry : vnPlausiCollector(slot).collect(vnPlausiCollector::ElsterView, owner))
            errors.append(entry.name.isEmpty() ? entry.text : QStringLiteral("%1: %2").arg(entry.name, entry.text));
        return errors;
    });
    return true;
}();

void openByFactory(const QString& path)
{
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->openDialogByDlgPath(path);
}

} // namespace

BesitzerType FilingEntryPoints::ownerOfTarget(const QString& target)
{
    const QString lower = target.toLower();
    if (lower.endsWith(QLatin1String("person0")))
        return BesitzerMann;
    if (lower.endsWith(QLatin1String("person1")))
        return BesitzerFrau;
    return BesitzerBeide;
}

BesitzerType FilingEntryPoints::ownerOfPendingTarget(const QString& target)
{
    return target.toLower() == QLatin1String(".person1") ? BesitzerFrau : BesitzerMann;
}

QString FilingEntryPoints::accountFilingPath(BesitzerType owner)
{
    return pathOf(owner, "STEUER[M]\\y800", "STEUER[M]\\y801", "STEUER[M]\\y802");
}

QString FilingEntryPoints::elsterFilingPath(BesitzerType owner)
{
    return pathOf(owner, "STEUER[M]\\Y500", "STEUER[M]\\Y501", "STEUER[M]\\Y502");
}

QString FilingEntryPoints::notPossibleText(bool adviser, bool photovoltaic)
{
    QString text;
    if (adviser)
        text = QStringLiteral("<p>Bei dieser Steuererklärung hat ein Angehöriger eines steuerberatenden Berufes "
                              "mitgewirkt. Der $TR(TOLMVERSAND) steht deshalb nicht zur Verfügung.</p>");
    else if (photovoltaic)
        text = QStringLiteral("<p>In dieser Steuererklärung sind Angaben zu einer Photovoltaik-Anlage oder einem "
                              "Blockheizkraftwerk enthalten. Die Erklärung kann deshalb nicht über den "
                              "$TR(TOLMVERSAND) verschickt werden.</p>");
    else
        // No flag names a reason: the account filing is not offered at all.
        text = QStringLiteral("<p>Der $TR(TOLMVERSAND) steht in diesem Programm nicht zur Verfügung.</p>");
    return text + QStringLiteral("<p>Bitte verwenden Sie Ihr persönliches ELSTER-Zertifikat.</p><p>Noch kein "
                                 "Zertifikat? <a href=\"$TR(WORKSHOP_ELSTERZERTIFIKAT)\">So beantragen Sie es.</a>");
}

void FilingEntryPoints::startOXU(const QString& target)
{
    const BesitzerType owner = ownerOfTarget(target);
    if (checkOXUPossible(owner))
        openByFactory(accountFilingPath(owner));
}

bool FilingEntryPoints::checkOXUPossible(BesitzerType owner)
{
    bool flags[5] = {false, false, false, false, false};
    if (kvo_isOXUPossible(owner, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4]))
        return true;
    const int answer = KvoServices::runSelectionMessage<int>(
        &m_window, QStringLiteral("$TR(TOLMVERSAND)"), notPossibleText(flags[3], flags[4]), QString(),
        {KVO::SelectionMessageButton<int>(kElsterAnswer, kvo_getPixmap(QStringLiteral("ICON_ELSTER"), 24, 0),
                                          QStringLiteral("Steuererklärung per ELSTER versenden"), QString())},
        KVO::DialogButton::Cancel, QString());
    if (answer == kElsterAnswer)
        openByFactory(elsterFilingPath(owner));
    return false;
}

void FilingEntryPoints::checkOXUPending(const QString& target)
{
    const BesitzerType owner = ownerOfPendingTarget(target);
    vnCloudLoginDialog::showIfNeed(&m_window);
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    if (!cloud || !cloud->isLoggedIn())
        return;
    kvoOXUTaxGui gui(&m_window, QString());
    if (gui.oxuGetSendResult(owner, cloud->accountId(), true) != kStillSending)
        return;
    kvoMessageHinweis(
        &m_window,
        KvoServices::MessageText(
            QStringLiteral("<h1>Die Abgabe der Steuererklärung läuft noch...</h1><p>Die Abgabe war immer noch nicht "
                           "erfolgreich. Der $TR(TOLMVERSAND) versucht weiterhin, Ihre Steuererklärung abzugeben. "
                           "Sobald die Abgabe abgeschlossen ist, erhalten Sie eine E-Mail an %1.</p><p>Wichtig: Bitte "
                           "prüfen Sie Ihre E-Mails oder öffnen Sie diese Steuererklärung morgen erneut, um den Status "
                           "der Abgabe zu prüfen.</p>"))
            .arg(cloud->accountName()),
        false, vn_replaceMacroText(QStringLiteral("Daten werden mit $TR(TOLMVERSAND) gesendet")));
}

KVO::Wizard* FilingEntryPoints::createBescheidpruefungWizard(const QString& name, BesitzerType owner)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    // Spouses assessed separately check the taxpayer's notice here.
    constexpr int kEinzelveranlagung = 4;
    const PersonenList* persons = PN(slot, 0);
    if (owner == BesitzerBeide && persons && persons->isStpflVeranlagung_Abgabe(kEinzelveranlagung))
        owner = BesitzerMann;

    constexpr int kSampleCaseWithNotice = 4;
    const bool sampleCase = vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), OptionSection::FileProperties)
                            && m_window.property("MusterfallType").toInt() == kSampleCaseWithNotice;
    if (!sampleCase) {
        Steuer* steuer = GetSteuerPtr(slot);
        constexpr int kElsterFiling = 1;
        const bool filed = steuer && steuer->Prt()->getLastAbgabe(kElsterFiling, owner).isFilled();
        const auto hasNotice = [&] { return steuer && steuer->existBescheid(owner); };
        if (!filed && !hasNotice()) {
            Hinweis(&m_window,
                    QStringLiteral(
                        "<p>Sie können leider keinen Steuerbescheid vom Finanzamt herunterladen.</p><p><b>Mögliche "
                        "Gründe:</b></p><ul><li><b>Sie haben die Steuererklärung noch nicht abgegeben.</b><br>Damit Sie "
                        "den elektronischen Steuerbescheid herunterladen können, müssen Sie die Steuererklärung mit "
                        "ELSTER versenden.</li><li><b>Die benötigten Daten wurden nach der Übermittlung der "
                        "Steuererklärung nicht in Ihrer Datei gespeichert.</b><br>Entweder ist beim Speichern ein "
                        "Fehler aufgetreten oder der Speichervorgang wurde abgebrochen.</li></ul>"),
                    QStringLiteral("Steuerbescheid herunterladen"));
            m_window.openDialog(QStringLiteral("NB[B]"));
            return nullptr;
        }
        if (!hasNotice() && (!KVO::BescheidpruefungWizard::downloadElsterBescheid(owner) || !hasNotice())) {
            m_window.openDialog(QStringLiteral("NB[B]"));
            return nullptr;
        }
    }
    return new KVO::BescheidpruefungWizard(name, owner);
}

KVO::Wizard* FilingEntryPoints::createWizzard(int kind, const QString& name, BesitzerType owner)
{
    switch (kind) {
    case Bescheidpruefung:
        return createBescheidpruefungWizard(name, owner);
    case Elsterabgabe:
        return new KVO::ElsterabgabeWizard(name, owner, nullptr);
    case Elsterstapel: {
        auto* wizard = new KVO::ElsterstapelWizard(name, owner, nullptr);
        vnFhoMainWindow* window = &m_window;
        QObject::connect(wizard, &KVO::ElsterstapelWizard::wizardClosingSuccessfully, window, [window] {
            QMetaObject::invokeMethod(window, "showElsterStapelSuccessMessage", Qt::QueuedConnection);
        });
        return wizard;
    }
    case OXU:
        if (!checkOXUPossible(owner))
            return nullptr;
        KvoServices::vn_notAvailable(QStringLiteral("KVO::OXUWizard"), &m_window);
        return nullptr;
    default:
        kvo_logAssert("mainapp\\fenu", 1366, QStringLiteral("vnFhoMainWindow::createWizzard unbekannter wizzard"));
        return nullptr;
    }
}

bool FilingEntryPoints::showFilingWizard(int kind, BesitzerType owner)
{
    auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
    if (!window)
        return false;
    // The wizard belongs to the caller; in the work area it deletes itself
    // when it ends.
    KVO::Wizard* wizard = window->createWizzard(kind, QStringLiteral("AbgabeWizzard"), owner);
    if (wizard && wizard->showInWorkArea())
        return true;
    delete wizard;
    return false;
}
