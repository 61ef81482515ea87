#include "mainapp/announcementboxes.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "gui/links/runfile.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnicons.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

namespace {

// The banking service's web address as the texts name it.
const QString kBankingAddress = QStringLiteral("$SEMIBOLD_ON()$TR(KONTOLUPE_WEBADRESSE)$SEMIBOLD_OFF()");

} // namespace

AnnouncementBoxes::Texts AnnouncementBoxes::accountFilingTexts()
{
    return {QStringLiteral("ICON_OXUSEND"), QStringLiteral("$TR(TOLMVERSAND_FARBIG) jetzt kostenlos aktivieren"),
            QStringLiteral("$TR(TOLMVERSAND) - Bald verfügbar!"),
            QStringLiteral("<p>$TR(TOLMVERSAND_FARBIG) - Die bequemste Art, Ihre Steuererklärung papierlos abzugeben.  "
                           "Senden Sie Ihre Erklärung einfach über Ihr zelk:Konto an das Finanzamt.</p>"
                           "<p>Diese neue Funktion steht nach einem Update Ende Januar $PRJYEAR() für Sie bereit.</p>"
                           "<p>Sie haben den $TR(TOLMVERSAND_FARBIG) noch nicht eingerichtet?<br/> Nutzen Sie die "
                           "Wartezeit: Aktivieren Sie den $TR(TOLMVERSAND_FARBIG) schon jetzt für Ihr zelk:Konto.</p>"),
            QStringLiteral("GOLINK_OXUWERBUNG")};
}

AnnouncementBoxes::Texts AnnouncementBoxes::bankingTexts()
{
    return {QStringLiteral("ICON_KONTOLUPE"), kBankingAddress + QStringLiteral(" jetzt kostenlos einrichten"),
            QStringLiteral("$TR(TOLMBANKING) - Bald verfügbar!"),
            QStringLiteral("<p>Das kostenlose Online-Banking auf ") + kBankingAddress +
                QStringLiteral(" erkennt automatisch Buchungen, die für die Steuer wichtig sind und kategorisiert sie "
                               "nach steuerlichen Gesichtspunkten.</p>"
                               "<p>Mit $TR(TOLMBANKING_FARBIG) übernehmen Sie diese Buchungen in Ihre "
                               "Steuererklärung.</p>"
                               "<p>Wenn Sie kontolupe noch nicht nutzen, richten Sie es jetzt ein und Sie sind optimal "
                               "für $TR(TOLMBANKING_FARBIG) vorbereitet. Dann heißt es nur noch abwarten, bis "
                               "$TR(TOLMBANKING_FARBIG) verfügbar ist und Ihre Buchungen zugeordnet werden können.  "
                               "</p>"),
            QStringLiteral("GOLINK_BANKINGWERBUNG")};
}

void AnnouncementBoxes::showAccountFiling()
{
    show(accountFilingTexts());
}

void AnnouncementBoxes::showBanking()
{
    show(bankingTexts());
}

void AnnouncementBoxes::show(const Texts& texts)
{
    const KvoServices::SelectionMessage<void>::Button button(kvo_getPixmap(texts.icon, 24, 0), texts.buttonTitle,
                                                             QString(), QString());
    KvoServices::SelectionMessage<void> box(&m_window, texts.title, texts.text, QString(), {button},
                                            KVO::DialogButton::Ok, QString());
    box.exec();
    if (box.selectedValue() != 0)
        return;
    const QString address = vn_translate(texts.linkKey);
    if (!address.isEmpty() && runFile(address, 0, QString()))
        return;
    vn_logWarning(QStringLiteral("Angekündigter Dienst nicht geöffnet: %1").arg(texts.linkKey));
    Hinweis(&m_window, QStringLiteral("Die Seite des Dienstes kann hier nicht geöffnet werden."),
            QStringLiteral("Bald verfügbar"));
}
