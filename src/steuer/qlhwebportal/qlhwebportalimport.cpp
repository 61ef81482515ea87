// The import of a portal member into the open case.
#include "steuer/qlhwebportal/qlhwebportal.h"

#include "steuer/qlhwebportal/qlhwebportaldialoge.h"
#include "steuer/qlhwebportal/qlhwebportalfall.h"
#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "gui/navigation/vnnaviview.h"

#include <QCoreApplication>

namespace {

const QString kNoMembers = QStringLiteral("Es wurden keine Mitglieder zu Ihrer Anfrage übermittelt.");

// Looked up afresh on each call, so no case pointer is held across the portal calls and dialogs.
// It may be null: the request builder and fromFall then find no values.
Steuer* activeCase() { return GetSteuerPtr(ProjektIndex::activeIndex()); }

} // namespace

// False means the import ended before the differences were shown; true is returned from then on,
// even when the user declines them.
bool KVO_QlhWebPortal::importMitglied()
{
    if (!login())
        return false;

    QString answer;
    QString error;
    if (!callPortal(QStringLiteral("MGExport"), vn_qlhLookupRequestFromFall(activeCase()), &answer, &error, false)) {
        showExchangeError(error);
        return false;
    }
    QList<KVO_QlhWebPortalMitglied> members = vn_qlhReadMitgliedListe(answer);
    if (members.isEmpty()) {
        vn_qlhShowNotice(kNoMembers);
        return false;
    }
    // Several hits: the chosen member is asked for again by its own number, and that second answer
    // replaces the list. It has to hold exactly one member, since only members.first() is used
    // below.
    if (members.size() > 1) {
        const KVO_QlhWebPortalMitglied chosen = vn_qlhChooseMember(members, false);
        if (chosen.isEmpty())
            return false;
        if (!callPortal(QStringLiteral("MGExport"), chosen.toLookupRequest(), &answer, &error, false)) {
            showExchangeError(error);
            return false;
        }
        members = vn_qlhReadMitgliedListe(answer);
        if (members.isEmpty()) {
            vn_qlhShowNotice(kNoMembers);
            return false;
        }
        if (members.size() > 1) {
            vn_qlhShowNotice(QStringLiteral("Es konnte kein eindeutiges Mitglied zu Ihrer Anfrage gefunden werden."));
            return false;
        }
    }

    // The portal member goes first because the argument order decides which side lands in
    // portalValue and which in caseValue.
    DiffDataMap rows = vn_qlhCollectDifferences(members.first(), KVO_QlhWebPortalMitglied::fromFall(activeCase()));
    if (rows.isEmpty()) {
        vn_qlhShowNotice(kQlhNoDifferences);
        return false;
    }
    // Bank name and tax office follow from the IBAN and the tax number.
    rows.remove(KVO_QlhWebPortalMitglied::BInst);
    rows.remove(KVO_QlhWebPortalMitglied::FAmt);

    // The rows are passed by pointer and go on to the write, which takes only those flagged as
    // accepted. Declining writes nothing.
    if (!vn_qlhShowDifferences(&rows,
                               QStringLiteral("Unterschiede beim Importieren in ") + vn_translate(QStringLiteral("PROGNAMEJAHR")),
                               true))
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
    // postEvent takes ownership of the event, so it must come from the heap and must not be
    // deleted here. Delivery waits until the event loop runs again.
    if (QWidget* main = vnCommonApplication::appMainWidget(false))
        QCoreApplication::postEvent(main, new vnUpdateGuiEvent(0));
    if (!message.isEmpty())
        vn_qlhShowNotice(message);
    return true;
}
