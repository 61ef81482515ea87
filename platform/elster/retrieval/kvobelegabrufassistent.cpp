/*
 * Takes receipts from the tax office's inbox into the active case, from the listing to the closing
 * message. start() carries the whole path: it prepares the tax office folder, has VaStRetrieval
 * list the receipts, picks from them by mode and hands the choice to takeOver(). The dialog only
 * shows a listing and keeps the ticks in its model, which start() reads once the dialog was
 * accepted. The two check methods look for new receipts without taking them over, and the small
 * classes at the end forward to start() with a fixed mode.
 */
#include "elster/retrieval/kvobelegabrufassistent.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/history/prt.h"
#include "elster/retrieval/kvoasteinrichtungdialog.h"
#include "elster/retrieval/retrievalpersons.h"
#include "elster/retrieval/vasteinrichtung.h"
#include "elster/retrieval/vastreceiptmodel.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagelist.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Belegabruf");

// Puts the file name before the reason it was skipped, as in "a.json: reason".
KvoServices::MessageText problemLine(const VaStProblem& problem)
{
    return KvoServices::MessageText(QStringLiteral("%1:")).arg(problem.fileName).followedBy(problem.text, QStringLiteral(" "));
}

// The log in start() and the text of skippedText() both draw on this list, so they name the same
// files.
KvoServices::MessageList skippedFiles(const QList<VaStProblem>& problems)
{
    KvoServices::MessageList files;
    for (const VaStProblem& problem : problems)
        files.append(problemLine(problem));
    return files;
}

// The skipped inbox files, one line each; an empty text when none was.
KvoServices::MessageText skippedText(const QList<VaStProblem>& problems)
{
    if (problems.isEmpty())
        return KvoServices::MessageText();
    return skippedFiles(problems).lines(QStringLiteral("Übersprungene Dateien im Posteingang des Finanzamts:"));
}

// Returns the text unchanged when no file was skipped, so that nothing empty is appended to it.
KvoServices::MessageText withSkipped(const KvoServices::MessageText& text, const QList<VaStProblem>& problems)
{
    return problems.isEmpty() ? text : text.followedBy(skippedText(problems));
}

// Sums up what takeOver() did: 3 receipts with 12 values read "Übernommene Belege: 3, übernommene
// Werte: 12." The sentence on differing values is added only when there are hints, so it cannot
// speak of 0 values.
KvoServices::MessageText takeoverText(const VaStTakeover& takeover)
{
    KvoServices::MessageText text =
        KvoServices::MessageText(QStringLiteral("Übernommene Belege: %1, übernommene Werte: %2."))
            .arg(QString::number(takeover.receipts))
            .arg(QString::number(takeover.values));
    if (!takeover.hints.isEmpty())
        text = text.followedBy(KvoServices::MessageText(
                                   QStringLiteral("Von den Belegen abweichende Werte, die Sie selbst eingetragen "
                                                  "haben und die erhalten bleiben: %1 (siehe Hinweise zu "
                                                  "abgerufenen Belegen)."))
                                   .arg(QString::number(takeover.hints.size())));
    return text;
}

} // namespace

kvoBelegabrufAssistent::kvoBelegabrufAssistent(QWidget* parent, const VaStListing& listing)
    : QDialog(parent), m_model(new VaStReceiptModel(this))
{
    setObjectName(QStringLiteral("kvoBelegabrufAssistent"));
    setWindowTitle(kTitle);
    // The model has to be filled before retrievalTable() gets it, because that function fits the
    // column widths to the contents once, when it builds the table.
    m_model->setReceipts(listing.receipts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wählen Sie die Belege aus, die in die Steuererklärung übernommen "
                                                "werden sollen.")));
    layout->addWidget(retrievalTable(m_model, QStringLiteral("receipts")), 1);
    if (!listing.problems.isEmpty()) {
        auto* skipped = new QLabel(KvoServices::messageHtml(skippedText(listing.problems)));
        skipped->setObjectName(QStringLiteral("skipped"));
        // messageHtml() yields markup, so the format is set outright instead of leaving Qt to
        // detect it from the text.
        skipped->setTextFormat(Qt::RichText);
        skipped->setWordWrap(true);
        layout->addWidget(skipped);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Übernehmen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 420);
}

// Only a stored takeover gives 1. A missing case, a cancelled dialog and an empty choice end
// silently with 0; the other exits show a box first.
int kvoBelegabrufAssistent::start(QWidget* parent, int mode, QList<kvoVaStBeleg>& results, QStringList& certificates,
                                  int)
{
    // Cleared before anything can fail, so that no early return leaves entries of an earlier call
    // in the caller's lists.
    results.clear();
    certificates.clear();
    const ProjektIndex slot = ProjektIndex::activeIndex();
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return 0;
    QString problem;
    // The folder is prepared before the inbox is listed; on failure the reason from prepare()
    // becomes part of the message.
    if (!TaxOfficeFolder().prepare(&problem)) {
        kvoMessageError(parent, KvoServices::MessageText(QStringLiteral("Das Finanzamt ist nicht erreichbar. %1")).arg(problem),
                        false, kTitle);
        return 0;
    }
    VaStRetrieval retrieval(slot);
    const VaStListing listing = retrieval.list();
    // Logged before the modes part, so the skipped files are on record also when the takeover
    // fails, whose error box does not list them.
    skippedFiles(listing.problems).logUnshown(QStringLiteral("Belegabruf: übersprungen"));
    QList<VaStReceipt> chosen;
    if (mode == Choose) {
        // The test is on all receipts, not just new ones: an inbox holding only receipts already
        // taken over still opens the dialog, with nothing ticked.
        if (listing.receipts.isEmpty()) {
            kvoMessageHinweis(parent,
                              withSkipped(QStringLiteral("Im Posteingang des Finanzamts liegen keine Belege für die "
                                                         "Personen dieses Falls."),
                                          listing.problems),
                              false, kTitle);
            return 0;
        }
        kvoBelegabrufAssistent dialog(parent, listing);
        if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
            return 0;
        chosen = dialog.model()->chosen();
        // "Übernehmen" with no receipt ticked ends like a cancel.
        if (chosen.isEmpty())
            return 0;
    } else {
        // Any mode other than Choose lands here, and only new receipts count: with 5 listed and 2
        // of them new, 2 are taken over. The dialog, in contrast, also lets the user tick receipts
        // taken over before.
        chosen = listing.newReceipts();
        if (chosen.isEmpty()) {
            kvoMessageHinweis(parent, withSkipped(QStringLiteral("Es liegen keine neuen Belege vor."), listing.problems),
                              false, kTitle);
            return 0;
        }
    }
    const VaStTakeover takeover = retrieval.takeOver(chosen);
    // This flag decides between success and failure and is tested before the history is read, so
    // results stays empty on failure.
    if (!takeover.stored) {
        kvoMessageError(parent, takeover.problem, false, kTitle);
        return 0;
    }
    // Read back from the case's history, so the caller gets the receipts as recorded there, not
    // the inbox entries in chosen.
    results = steuer->Prt()->getLastVaStDaten().getBelegeList();
    // The dialog showed the skipped files already.
    kvoMessageHinweis(parent, mode == Choose ? takeoverText(takeover) : withSkipped(takeoverText(takeover), listing.problems),
                      false, kTitle);
    return 1;
}

void kvoBelegabrufAssistent::showAllBelege(QWidget* parent, const QList<kvoVaStDaten>& retrievals,
                                           const QStringList& knownHashes)
{
    // Declared before the dialog and so destroyed after it: the table does not own its model and
    // must not outlive it.
    VaStReceiptModel model;
    model.setRetrievals(retrievals, knownHashes);
    if (model.rowCount() == 0) {
        kvoMessageHinweis(parent, QStringLiteral("In Ihrer Datei sind noch keine Belege vorhanden."), false, kTitle);
        return;
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("kvoBelegListe"));
    dialog.setWindowTitle(QStringLiteral("Abgerufene Belege"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(retrievalTable(&model, QStringLiteral("receipts")), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so this one connection is enough to end the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(900, 420);
    KvoServices::runModalDialog(dialog);
}

// Without an active case the answer is false and no VaStRetrieval is built. Nothing is shown,
// which is why the parent goes unused.
bool kvoBelegabrufAssistent::checkNewAstBelegeWithoutLogin(QWidget*)
{
    if (!GetSteuerPtr(ProjektIndex::activeIndex()))
        return false;
    return VaStRetrieval(ProjektIndex::activeIndex()).hasNewReceipts();
}

void kvoBelegabrufAssistent::checkNewBelegeFromServer(QWidget* parent)
{
    if (!kvoAstLoginData::isAstActive()) {
        startAbrufEinrichtung(parent);
        return;
    }
    const ProjektIndex slot = ProjektIndex::activeIndex();
    // Without a case the count is 0, so the user gets the same message as for an inbox with
    // nothing new.
    const int count = GetSteuerPtr(slot) ? int(VaStRetrieval(slot).list().newReceipts().size()) : 0;
    if (count == 0) {
        kvoMessageHinweis(parent, QStringLiteral("Beim Finanzamt liegen keine neuen Belege für diesen Fall vor."), false,
                          kTitle);
        return;
    }
    // One receipt has its own wording without a placeholder; a count of 4 takes the plural,
    // "liegen 4 neue Belege".
    const KvoServices::MessageText text
        = count == 1 ? KvoServices::MessageText(QStringLiteral("Beim Finanzamt liegt ein neuer Beleg für diesen Fall vor. "
                                                               "Möchten Sie ihn jetzt abrufen?"))
                     : KvoServices::MessageText(QStringLiteral("Beim Finanzamt liegen %1 neue Belege für diesen Fall "
                                                               "vor. Möchten Sie sie jetzt abrufen?"))
                           .arg(QString::number(count));
    // The retrieval is only posted as a command here, so it runs after this method has returned
    // and not inside it.
    if (kvoMessageQuestion(parent, text, false, kTitle).isYes())
        vn_postReceiptRetrieval();
}

// The caller's mode is ignored; the retrieval takes the new receipts without a choice.
int kvoVaStBelegabrufAssistent::start(QWidget* parent, int, QList<kvoVaStBeleg>& results, QStringList& certificates)
{
    return kvoBelegabrufAssistent::start(parent, kvoBelegabrufAssistent::NewFromServer, results, certificates, 0);
}

// The lists exist only because start() needs them; they are dropped, and the caller learns just 1
// or 0.
int kvoVaStBelegabrufAssistentWeb::start(QWidget* parent, int, bool)
{
    QList<kvoVaStBeleg> results;
    QStringList certificates;
    return kvoBelegabrufAssistent::start(parent, kvoBelegabrufAssistent::NewFromServer, results, certificates, 0);
}
