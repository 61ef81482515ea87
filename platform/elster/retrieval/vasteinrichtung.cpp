/*
 * Shows the persons of the active case with their identification numbers and, when the user
 * wishes, sets off the receipt retrieval. The dialog itself changes nothing: exec() turns its
 * acceptance into a posted command and the return value 1. The main window receives that command
 * through vn_postReceiptRetrieval(), which other dialogs can use as well.
 */
#include "elster/retrieval/vasteinrichtung.h"

#include "core/case/projektindex.h"
#include "core/commands/wmcommand.h"
#include "elster/retrieval/retrievalpersons.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/interaction/userinteraction.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

VastEinrichtung::VastEinrichtung(QWidget* parent) : QDialog(parent), m_model(new RetrievalPersonModel(this))
{
    setObjectName(QStringLiteral("VastEinrichtung"));
    setWindowTitle(QStringLiteral("Belegabruf einrichten"));
    // The persons are read once, when the dialog is built, and before the table is made, since the
    // column widths are fitted at that moment.
    m_model->setPersons(RetrievalPerson::ofCase(ProjektIndex::activeIndex()));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "Das Finanzamt stellt die Belege (Lohnsteuerbescheinigungen, Rentenbezugsmitteilungen, Beiträge zur "
        "Kranken- und Pflegeversicherung …) zu den Identifikationsnummern bereit. Für den Belegabruf ist hier "
        "nichts weiter einzurichten: Es genügen die Identifikationsnummern in den persönlichen Angaben."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addWidget(retrievalTable(m_model, QStringLiteral("persons")), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The accept role makes this button end the dialog as accepted, which exec() takes as the wish
    // to fetch; "Schließen" ends it as rejected.
    QPushButton* fetch = buttons->addButton(QStringLiteral("Belege abrufen"), QDialogButtonBox::AcceptRole);
    fetch->setObjectName(QStringLiteral("fetch"));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 300);
}

int VastEinrichtung::exec(QWidget* parent, bool)
{
    VastEinrichtung dialog(parent);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return 0;
    // Posted only after the modal dialog has ended, so the retrieval's own windows do not open on
    // top of it.
    vn_postReceiptRetrieval();
    return 1;
}

void vn_postReceiptRetrieval()
{
    // Without a main window there is no receiver, and the call does nothing.
    if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*window, CommandId::FetchPrefilledData);
}
