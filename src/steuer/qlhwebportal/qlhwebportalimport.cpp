// The import of a portal member into the open case.
#include "steuer/qlhwebportal/qlhwebportal.h"

#include "steuer/qlhwebportal/qlhwebportalfall.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"
#include "steuer/qlhwebportal/qlhwebportalmitgliedauswahl.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnaviview.h"
#include "imports/plh/plhimportdialog.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"

#include <QCoreApplication>

namespace {

// Message boxes of the portal operations: one OK button, task-modal.
constexpr int kErrorStyle = 0x2000;

const QString kNoMembers = QStringLiteral("Es wurden keine Mitglieder zu Ihrer Anfrage übermittelt.");
const QString kNoDifferences = QStringLiteral("Es wurden keine Unterschiede zwischen den Stammdaten im QLH WebPortal und "
                                              "den Stammdaten im $TR(PROGNAMEJAHR) festgestellt.");

QWidget* parentWidget() { return vnCommonApplication::appMainWidget(false); }

void showNotice(const KvoServices::MessageText& text) { Hinweis(parentWidget(), text); }

Steuer* activeCase() { return GetSteuerPtr(ProjektIndex::activeIndex()); }

} // namespace

bool KVO_QlhWebPortal::importMitglied()
{
    if (!login())
        return false;

    // The portal's own texts are shown as written; ours carry their macros.
    const auto showError = [this](const QString& error) {
        vnError(parentWidget(), m_errorFromPortal ? KvoServices::MessageText("%1").arg(error) : KvoServices::MessageText(error),
                false, QStringLiteral("Fehler"), kErrorStyle);
    };

    QString answer;
    QString error;
    if (!callPortal(QStringLiteral("MGExport"), vn_qlhLookupRequestFromFall(activeCase()), &answer, &error, false)) {
        showError(error);
        return false;
    }
    QList<KVO_QlhWebPortalMitglied> members = vn_qlhReadMitgliedListe(answer);
    if (members.isEmpty()) {
        showNotice(kNoMembers);
        return false;
    }
    if (members.size() > 1) {
        KVO_QlhWebPortalMitglied chosen;
        {
            KvoServices::DarkenWidgetRAII darken;
            KVO_QlhWebPortalMitgliedAuswahl selection(members, false, parentWidget());
            if (KvoServices::runModalDialog(selection) == QDialog::Accepted)
                chosen = selection.selectedMitglied();
        }
        if (chosen.isEmpty())
            return false;
        if (!callPortal(QStringLiteral("MGExport"), chosen.toLookupRequest(), &answer, &error, false)) {
            showError(error);
            return false;
        }
        members = vn_qlhReadMitgliedListe(answer);
        if (members.isEmpty()) {
            showNotice(kNoMembers);
            return false;
        }
        if (members.size() > 1) {
            showNotice(QStringLiteral("Es konnte kein eindeutiges Mitglied zu Ihrer Anfrage gefunden werden."));
            return false;
        }
    }

    DiffDataMap rows = vn_qlhCollectDifferences(members.first(), KVO_QlhWebPortalMitglied::fromFall(activeCase()));
    if (rows.isEmpty()) {
        showNotice(kNoDifferences);
        return false;
    }
    // Bank name and tax office follow from the IBAN and the tax number.
    rows.remove(KVO_QlhWebPortalMitglied::BInst);
    rows.remove(KVO_QlhWebPortalMitglied::FAmt);

    PlhImportDialog dialog(parentWidget(), &rows, QStringLiteral("Stammdaten im QLH WebPortal"), true, true);
    dialog.setWindowTitle(QStringLiteral("Unterschiede beim Importieren in ") + vn_translate(QStringLiteral("PROGNAMEJAHR")));
    if (KvoServices::runModalDialog(dialog) < QDialog::Accepted)
        return true;

    if (Verwaltung* stack = GetFensterStack(1); stack && stack->GetTop())
        stack->KillAll();
    Steuer* steuer = activeCase();
    QString message;
    vn_qlhWriteMitgliedToFall(steuer, rows, &message);
    if (steuer)
        steuer->UpdateAll();
    if (vnNaviView* navigation = vn_getNaviView())
        navigation->rebuild();
    GetGlobal()->SetRebuildGUI();
    if (QWidget* main = parentWidget())
        QCoreApplication::postEvent(main, new vnUpdateGuiEvent(0));
    if (!message.isEmpty())
        showNotice(message);
    return true;
}
