/*
 * Puts the portal's messages and choices in front of the user and turns the replies into plain
 * return values for the code that exchanges data with the portal. The parent widget is fetched
 * anew for each box or dialog. showExchangeError sorts a failed exchange by m_errorFromPortal
 * first and m_answerProblem second, and in each case ends in vn_qlhShowError.
 */
#include "steuer/qlhwebportal/qlhwebportaldialoge.h"

#include "steuer/qlhwebportal/qlhwebportal.h"
#include "steuer/qlhwebportal/qlhwebportalmitgliedauswahl.h"

#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "imports/plh/plhimportdialog.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagelist.h"

namespace {

// Message boxes of the portal operations are task-modal: one OK button, or
// Yes and No.
constexpr int kErrorStyle = 0x2000;
constexpr int kQuestionStyle = 0x2004;

QWidget* parentWidget() { return vnCommonApplication::appMainWidget(false); }

} // namespace

const QString kQlhNoDifferences = QStringLiteral("Es wurden keine Unterschiede zwischen den Stammdaten im QLH WebPortal "
                                                 "und den Stammdaten im $TR(PROGNAMEJAHR) festgestellt.");

void vn_qlhShowError(const KvoServices::MessageText& text)
{
    vnError(parentWidget(), text, false, QStringLiteral("Fehler"), kErrorStyle);
}

void vn_qlhShowNotice(const KvoServices::MessageText& text) { Hinweis(parentWidget(), text); }

bool vn_qlhAsk(const KvoServices::MessageText& text)
{
    // Every reply other than No counts as Yes.
    return !vnError(parentWidget(), text, false, QStringLiteral("Frage"), kQuestionStyle).isNo();
}

bool vn_qlhShowDifferences(DiffDataMap* rows, const QString& title, bool choosing)
{
    PlhImportDialog dialog(parentWidget(), rows, QStringLiteral("Stammdaten im QLH WebPortal"), choosing, choosing);
    dialog.setWindowTitle(title);
    // Accepted is 1 and Rejected 0 in Qt, so the comparison also takes higher result codes of the
    // dialog as confirmed.
    return KvoServices::runModalDialog(dialog) >= QDialog::Accepted;
}

KVO_QlhWebPortalMitglied vn_qlhChooseMember(const QList<KVO_QlhWebPortalMitglied>& members, bool allowNew,
                                            bool* createNew)
{
    // Declared before the dialog, so it is destroyed after it on both return paths.
    KvoServices::DarkenWidgetRAII darken;
    KVO_QlhWebPortalMitgliedAuswahl selection(members, allowNew, parentWidget());
    // On cancel *createNew is not written, so a caller that passes it must set it to false
    // beforehand, as exportMitglied does.
    if (KvoServices::runModalDialog(selection) != QDialog::Accepted)
        return KVO_QlhWebPortalMitglied();
    if (createNew)
        *createNew = selection.isNeuanlegen();
    return selection.isNeuanlegen() ? KVO_QlhWebPortalMitglied() : selection.selectedMitglied();
}

void KVO_QlhWebPortal::showExchangeError(const QString& error) const
{
    // Ours carry their macros. The portal's own texts, one a line, are shown
    // as written, as many as a box holds; the log has the others.
    if (m_errorFromPortal) {
        const KvoServices::MessageList messages = KvoServices::MessageList::ofValues(error.split(QLatin1Char('\n')));
        messages.logUnshown(QStringLiteral("QLH WebPortal"));
        vn_qlhShowError(messages.lines());
    } else if (!m_answerProblem.isEmpty()) {
        // The problem text goes in as the argument of %1, not as a message template of its own.
        vn_qlhShowError(KvoServices::MessageText(error)
                            .followedBy(KvoServices::MessageText("%1").arg(m_answerProblem))
                            .withFileName(m_answerProblemFile));
    } else {
        vn_qlhShowError(KvoServices::MessageText(error));
    }
}
