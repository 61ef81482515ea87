/*
 * Leads the user through setting up the retrieval service, with one page for each stage of the
 * stored status: register, enter codes, or fetch receipts. showStatus discards the page and builds
 * the one that fits the status just loaded. The register and unlock handlers call AstEinrichtung,
 * report the outcome in boxes and then call showStatus, so the page follows the record and not the
 * handler's result. exec requires the storage login before it opens the dialog.
 */
#include "elster/retrieval/kvoasteinrichtungdialog.h"

#include "elster/retrieval/retrievalpersons.h"
#include "elster/retrieval/vasteinrichtung.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "kvoservices/message/messagelist.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Contains a macro that must be expanded before display, so the window and box titles use title()
// instead of this constant.
const QString kTitle = QStringLiteral("$TR(TOLMABRUFSERVICE) einrichten");

QString title()
{
    return KvoServices::expandMessageMacros(kTitle);
}

// The label has no parent until a page layout takes it; from then on it is deleted with the page.
QLabel* textLabel(const QString& text)
{
    auto* label = new QLabel(KvoServices::expandMessageMacros(text));
    label->setObjectName(QStringLiteral("intro"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

QPushButton* actionButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

kvoAstEinrichtungDialog::kvoAstEinrichtungDialog(QWidget* parent, const AstEinrichtung& setup)
    : QDialog(parent), m_setup(setup), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("kvoAstEinrichtungDialog"));
    setWindowTitle(title());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button box goes in first. showStatus inserts its page at index 0, which keeps the
    // buttons at the bottom however often the page is replaced.
    m_layout->addWidget(buttons);
    showStatus();
    resize(720, 380);
}

void kvoAstEinrichtungDialog::showStatus()
{
    // Deleting the page also deletes the line edits on it. m_codes still points to them, so it has
    // to be cleared in the same step.
    delete m_page;
    m_codes.clear();
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("page"));
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    // The page is the model's parent, so each rebuild disposes of the old model as well.
    auto* model = new RetrievalPersonModel(m_page);
    model->setPersons(m_setup.withStates(RetrievalPerson::ofCase(ProjektIndex::activeIndex())));
    const vnAbrufStatus status = m_setup.status();

    if (status.status == vnAbrufStatus::Active) {
        page->addWidget(textLabel(QStringLiteral(
            "<p>Der $TR(TOLMABRUFSERVICE) ist eingerichtet. Liegen beim Finanzamt neue Belege vor, meldet das "
            "Programm sie beim Öffnen des Falls.</p>")));
        page->addWidget(retrievalTable(model, QStringLiteral("persons")), 1);
        QPushButton* fetch = actionButton(QStringLiteral("Belege abrufen"), "fetch");
        connect(fetch, &QPushButton::clicked, this, &kvoAstEinrichtungDialog::fetchReceipts);
        page->addWidget(fetch, 0, Qt::AlignRight);
    } else if (status.status == vnAbrufStatus::CodesPending) {
        page->addWidget(textLabel(QStringLiteral(
            "<p>Das Finanzamt hat jeder angemeldeten Person einen Brief mit einem Freischaltcode geschickt. Geben "
            "Sie die Codes ein, sobald die Briefe vorliegen.</p>")));
        page->addWidget(retrievalTable(model, QStringLiteral("persons")), 1);
        auto* form = new QFormLayout;
        // The fields come from the registration's entries, not from the persons of the open case,
        // so a registered person who is not in this case gets one too. Entries already unlocked
        // get none.
        for (const vnAbrufStatusEntry& entry : status.entries) {
            if (entry.status == AstEinrichtung::unlockedState())
                continue;
            auto* code = new QLineEdit;
            code->setObjectName(QStringLiteral("code-") + entry.steuerIdNr);
            code->setPlaceholderText(QStringLiteral("XXXX-XXXX-XXXX"));
            form->addRow(QStringLiteral("Freischaltcode für %1:").arg(entry.steuerIdNr), code);
            // The number is the key under which unlock later passes the text on, so each code
            // reaches its own entry.
            m_codes.insert(entry.steuerIdNr, code);
        }
        page->addLayout(form);
        QPushButton* unlock = actionButton(QStringLiteral("Freischalten"), "unlock");
        connect(unlock, &QPushButton::clicked, this, &kvoAstEinrichtungDialog::unlock);
        page->addWidget(unlock, 0, Qt::AlignRight);
    } else {
        page->addWidget(textLabel(QStringLiteral(
            "<p>Mit dem $TR(TOLMABRUFSERVICE) melden Sie die Personen dieses Falls beim Finanzamt an. Das "
            "Finanzamt schickt jeder Person einen Brief mit einem Freischaltcode; mit den Codes ist der Dienst "
            "eingerichtet. Danach meldet das Programm neue Belege von selbst.</p>")));
        page->addWidget(retrievalTable(model, QStringLiteral("persons")), 1);
        QPushButton* registration = actionButton(QStringLiteral("Beim Finanzamt anmelden"), "register");
        // Uses the same test as AstEinrichtung::registerPersons, so the button is off when
        // registering could only end with nobody to register.
        bool anyone = false;
        for (const RetrievalPerson& person : model->persons())
            anyone = anyone || person.canBeMatched();
        registration->setEnabled(anyone);
        connect(registration, &QPushButton::clicked, this, &kvoAstEinrichtungDialog::registerPersons);
        page->addWidget(registration, 0, Qt::AlignRight);
    }
    // The stretch of 1 gives the page all spare height, and the button box keeps its own.
    m_layout->insertWidget(0, m_page, 1);
}

void kvoAstEinrichtungDialog::registerPersons()
{
    KvoServices::MessageText problem;
    // The persons are read from the case again at the click and not taken from the table's model.
    if (!m_setup.registerPersons(RetrievalPerson::ofCase(ProjektIndex::activeIndex()), &problem))
        kvoMessageError(this, problem, false, title());
    else
        kvoMessageHinweis(this,
                          QStringLiteral("Die Anmeldung ist beim Finanzamt eingegangen. Die Briefe mit den "
                                         "Freischaltcodes kommen in den nächsten Tagen."),
                          false, title());
    showStatus();
}

void kvoAstEinrichtungDialog::unlock()
{
    QMap<QString, QString> codes;
    // The texts are copied out before showStatus deletes the fields. Empty ones go along too,
    // since AstEinrichtung::unlock skips them.
    for (auto it = m_codes.cbegin(); it != m_codes.cend(); ++it)
        codes.insert(it.key(), it.value()->text());
    const AstEinrichtung::UnlockResult result = m_setup.unlock(codes);
    // The three tests are separate because one attempt can have several outcomes. With a right
    // code, a wrong one and a failed call, the failure is told first and the wrong code next; the
    // page then shows fields for the two entries still pending.
    if (!result.problem.text().isEmpty())
        kvoMessageError(this, result.problem, false, title());
    // One wrong number fits into the sentence; from two on they are listed below a lead.
    if (result.wrong.size() == 1)
        kvoMessageError(this,
                        KvoServices::MessageText(QStringLiteral("Der Freischaltcode für die Identifikationsnummer %1 "
                                                                "stimmt nicht. Bitte prüfen Sie die Eingabe."))
                            .arg(result.wrong.first()),
                        false, title());
    else if (!result.wrong.isEmpty()) {
        const KvoServices::MessageList numbers = KvoServices::MessageList::ofValues(result.wrong);
        numbers.logUnshown(QStringLiteral("Freischaltcode falsch"));
        kvoMessageError(this,
                        numbers.lines(QStringLiteral("Die Freischaltcodes für diese Identifikationsnummern stimmen "
                                                     "nicht. Bitte prüfen Sie die Eingabe:")),
                        false, title());
    }
    // The hint in the other branch needs all three results to be empty, which means that no code
    // was entered; otherwise the user would get no reply to the click. When some codes were
    // accepted and others are still missing, no box appears and the shorter form shows the
    // progress.
    if (result.complete)
        kvoMessageHinweis(this, QStringLiteral("Der $TR(TOLMABRUFSERVICE) ist eingerichtet."), false, title());
    else if (result.unlocked == 0 && result.wrong.isEmpty() && result.problem.text().isEmpty())
        kvoMessageHinweis(this, QStringLiteral("Bitte geben Sie die Freischaltcodes aus den Briefen des Finanzamts ein."),
                          false, title());
    showStatus();
}

void kvoAstEinrichtungDialog::fetchReceipts()
{
    // Closes the dialog before the retrieval is posted, so the modal set-up window is not in its
    // way.
    accept();
    vn_postReceiptRetrieval();
}

// Returns 1 when the service is active afterwards, also if it was so before, and 0 otherwise. The
// flag is not read.
int kvoAstEinrichtungDialog::exec(QWidget* parent, bool)
{
    // The status belongs to the storage account, so without a login there is nothing to set up.
    if (!vnCloudLoginDialog::showIfNeed(parent))
        return 0;
    kvoAstEinrichtungDialog dialog(parent, AstEinrichtung());
    KvoServices::runModalDialog(dialog);
    // The stored status is loaded again because the way the dialog was closed says nothing about
    // the set-up: pressing Close after the last code still has to give 1.
    return AstEinrichtung().status().status == vnAbrufStatus::Active ? 1 : 0;
}

void startAbrufEinrichtung(QWidget* parent)
{
    // The guard needs a name to last until the dialog has closed; an unnamed temporary would be
    // destroyed at the end of this statement.
    const KvoServices::DarkenWidgetRAII darken;
    kvoAstEinrichtungDialog::exec(parent, false);
}
