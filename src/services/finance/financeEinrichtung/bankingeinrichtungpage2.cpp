/*
 * Hands the user over to the banking service's own set-up window, then checks whether that set-up
 * yielded anything. Control stays in eingabeOk: open the window, hold the user with a message,
 * renew the session, read the status and load the accounts. The result goes into the wizard's
 * shared data object, where the account choice finds it. Returning false keeps the user on this
 * page, so the set-up can be started again.
 */
#include "services/finance/financeEinrichtung/bankingeinrichtungpage2.h"

#include "services/finance/financeEinrichtung/bankingeinrichtungwizard.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "gui/links/runfile.h"
#include "kvoservices/message/message.h"

#include <QPushButton>

BankingEinrichtungPage2::BankingEinrichtungPage2(int resId, QWidget* parent) : kvoOverlayWizzardPage(resId, 0, parent)
{
    setTitleText(vn_replaceMacroText(QStringLiteral("$TR(kontolupe) einrichten")));
}

void BankingEinrichtungPage2::doBeforeShow()
{
    if (kvoOverlayWizzardDialog* own = wizard()) {
        own->forwardButton()->setFixedWidth(170);
        own->setButtonKey(own->forwardButton(), QStringLiteral("kontolupe_einrichten"));
    }
}

bool BankingEinrichtungPage2::eingabeOk()
{
    const QString title = vn_replaceMacroText(QStringLiteral("$TR(kontolupe) einrichten"));
    // The service's set-up is a window of this computer; the message names
    // it only once it was started.
    if (!runFile(vn_translate(QStringLiteral("KONTOLUPE_BUCHUNGEN_URL")), 0, QString())) {
        KvoServices::Message::message(
            this, title,
            vn_replaceMacroText(QStringLiteral("Das Einrichtungsfenster von $TR(kontolupe) konnte nicht geöffnet werden. "
                                               "Bitte versuchen Sie es erneut.")));
        return false;
    }
    KvoServices::Message::message(
        this, title,
        vn_replaceMacroText(QStringLiteral("Wir haben <b>das Einrichtungsfenster von $TR(kontolupe)</b> für Sie geöffnet. "
                                           "Bitte richten Sie dort alle Bankkonten ein, die für Ihre Steuererklärung "
                                           "relevant sind.<br /><br /><b>Schließen Sie diese Meldung</b>, wenn Sie die "
                                           "Einrichtung abgeschlossen haben.")));
    // Without the run's data object or a cloud manager there is nothing to check against, so the
    // user's word alone lets the page pass.
    auto* data = dynamic_cast<BankingEinrichtungWizard_*>(editDaten());
    if (!data || !vnCloudAccessManager::hasInstance())
        return true;
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    // The renewal comes before the status is read, because the status held from before the set-up
    // window was opened would not show what the user did there.
    manager->renewLogin();
    data->status = manager->lastFinanzenStatus();
    const bool usable = data->status.kontolupeStatus() == FinanzenStatus::Usable;
    if (usable)
        data->loadBankingAccounts(false);
    // Tests the status again beside the list: with an unusable status no load ran, so accounts may
    // still hold entries from an earlier one.
    if (usable && !data->accounts.isEmpty())
        return true;
    KvoServices::Message::message(
        this, vn_replaceMacroText(QStringLiteral("Einrichtung von $TR(TOLMBANKING) fehlgeschlagen")),
        vn_replaceMacroText(QStringLiteral("Wir haben keine Kontoinformationen von $TR(kontolupe) erhalten. Bitte überprüfen "
                                           "Sie, ob die Einrichtung von $TR(kontolupe) erfolgreich war oder starten Sie die "
                                           "Einrichtung erneut.")));
    return false;
}
