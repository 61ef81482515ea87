/*
 * Collects labelled variable lists from the active case and shows them in one reusable dialog.
 * VarListRoots::forKind looks up the case, this year's computation and last year's, then lets the
 * add helpers append to one list, so the order of the calls is the order of the roots. Absent
 * computations and parts add nothing instead of failing, and an empty result is what show turns
 * into its error box. The dialog is held in theDialog(), which show and dialog share.
 */
#include "mainapp/fenutest/varlistroots.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/kvovastdaten.h"
#include "elster/history/prt.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "mainapp/fenutest/computationroot.h"
#include "mainapp/fenutest/internalbuild.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"

#include <QJsonDocument>
#include <QMetaProperty>
#include <QPointer>

namespace {

using Root = VarListRoots::Root;

// The label's %1 takes the slot number, and empty slots are skipped without renumbering: with only
// slots 0 and 3 filled, two roots labelled 0 and 3 are appended.
void addParts(QList<Root>& roots, const TSteuer* computation, const QString& label)
{
    if (!computation)
        return;
    for (int i = 0; i < 5; ++i) {
        if (const TSteuer* part = computation->MultiSteuerPtr[i])
            roots.append(computationRoot(*part, label.arg(i)));
    }
}

// Appends the whole computation first, then its parts. A null computation adds nothing, which is
// why addEverything can pass last year's or the Neujahr one unchecked.
void addComputation(QList<Root>& roots, const TSteuer* computation, const QString& label, const QString& partLabel)
{
    if (!computation)
        return;
    roots.append(computationRoot(*computation, label));
    addParts(roots, computation, partLabel);
}

// The index is not checked here; forKind passes 0 to 4 only. An empty slot leaves the list as it
// was.
void addPart(QList<Root>& roots, const TSteuer* computation, int index, const QString& label)
{
    if (computation && computation->MultiSteuerPtr[index])
        roots.append(computationRoot(*computation->MultiSteuerPtr[index], label.arg(index)));
}

// The receipts of each download of pre-filled data, eight variables each.
void addReceipts(QList<Root>& roots, const QList<kvoVaStDaten>& downloads, const QString& label)
{
    int position = 0;
    for (const kvoVaStDaten& download : downloads) {
        // Counts downloads without receipts too, so the number is the download's place in the
        // list: if the first is empty, the next one is still labelled 2.
        ++position;
        const QList<kvoVaStBeleg> receipts = download.getBelegeList();
        if (receipts.isEmpty())
            continue;
        Root root(label.arg(position).arg(receipts.size()), false);
        for (const kvoVaStBeleg& receipt : receipts) {
            // arg fills the lowest placeholder numbers first, so %2 to %4 take the three values in
            // the order written. The prefix keeps the eight names of one receipt apart from those
            // of the others in the same root.
            const QString prefix =
                QStringLiteral("%2 %3 %4 ").arg(receipt.getSteuerIdNr(), receipt.getBelegart()).arg(receipt.getLfdNr());
            root.add(prefix + QStringLiteral("XML"), DatenTyp::LongText,
                     QString::fromUtf8(QJsonDocument(receipt.getData()).toJson(QJsonDocument::Indented)));
            // The tax office's receipts are JSON without a schema version.
            root.add(prefix + QStringLiteral("XMLSchemaVersion"), DatenTyp::Text, QString());
            root.add(prefix + QStringLiteral("Hashwert"), DatenTyp::Text, receipt.getHashwert());
            root.add(prefix + QStringLiteral("Abholzeitpunkt"), DatenTyp::Text,
                     receipt.getAbholzeitpunkt().toString(Qt::ISODate));
            root.add(prefix + QStringLiteral("Transferticket"), DatenTyp::Text, receipt.getTransferticket());
            root.add(prefix + QStringLiteral("BelegID"), DatenTyp::Text, receipt.getBelegID());
            root.add(prefix + QStringLiteral("Person"), DatenTyp::Int, QString::number(receipt.getPerson()));
            root.add(prefix + QStringLiteral("DataAction"), DatenTyp::Int, QString::number(receipt.getDataAction()));
        }
        roots.append(root);
    }
}

// Each notice of the person's list; "(ausgewählt)" marks the current one
// when there is a choice.
void addNotices(QList<Root>& roots, const ElsterBDSListe_* list, const QString& person)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        // The index in the label counts from 0: of two notices with number 1 current, the second
        // reads "Steuerbescheid[Mann, 1]  (ausgewählt)"; a single notice gets no mark.
        const bool chosen = list->count() > 1 && i == list->GetAktuellerBescheidNr();
        Root root(QStringLiteral("Steuerbescheid[%1, %2]  %3")
                      .arg(person)
                      .arg(i)
                      .arg(chosen ? QStringLiteral("(ausgewählt)") : QString()),
                  false);
        // The view breaks the lines of the indented JSON and shows its texts
        // as text, never as markup.
        root.add(QStringLiteral("JSON"), DatenTyp::LongText,
                 QString::fromUtf8(list->getBescheid(i)->getSteuerbescheid().toJson()));
        roots.append(root);
    }
}

// A filing's readable properties.
Root filingRoot(const kvoAbgabeDaten& filing, const QString& label)
{
    Root root(label, false);
    const QMetaObject& meta = kvoAbgabeDaten::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.isReadable())
            root.add(QString::fromLatin1(property.name()), DatenTyp::Text, property.readOnGadget(&filing).toString());
    }
    return root;
}

// The owner as the filing history's texts name it.
QString ownerText(int owner)
{
    switch (owner) {
    case 1: return QStringLiteral("Mann");
    case 2: return QStringLiteral("Frau");
    case 3: return QStringLiteral("Beide");
    default: return QString();
    }
}

// Expects a non-null case and current computation, which forKind has checked; the previous one may
// be null.
void addEverything(QList<Root>& roots, Steuer* steuer, const TSteuer* current, const TSteuer* previous)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    if (KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG)) {
        ZeigeLohnsteuer* wageTax = getLohnsteuerberechnungPtr(false, active);
        if (const TLohnsteuerBeide* computation = wageTax ? wageTax->LohnsteuerBerechnung() : nullptr)
            roots.append(computationRoot(computation->variables(), QStringLiteral("Lohnsteuerberechnung")));
    }
    roots.append(Root(*steuer, QStringLiteral("GetSteuerPtr"), true));
    addComputation(roots, current, QStringLiteral("Aktuelles Jahr Steuerberechnung"),
                   QStringLiteral("Aktuelles Jahr MultiSteuerPtr[%1]"));
    addComputation(roots, previous, QStringLiteral("Vorjahr Steuerberechnung"),
                   QStringLiteral("Vorjahr MultiSteuerPtr[%1]"));
    addComputation(roots, current->getNeujahrSteuer(), QStringLiteral("Neujahr Steuerberechnung"),
                   QStringLiteral("Neujahr MultiSteuerPtr[%1]"));
    Prt_* filings = steuer->Prt();
    if (vn_isInternal() && filings) {
        addReceipts(roots, filings->getVastDatenList(), QStringLiteral("VaSt %1. Datenübernahme %2 Belege heruntergeladen"));
        addReceipts(roots, filings->getVastDatenVorjahrList(),
                    QStringLiteral("VaSt Vorjahr %1. Datenübernahme %2 Belege heruntergeladen"));
    }
    // The notice lists count the persons from 0, while the filings below use owners 1 and 2.
    addNotices(roots, steuer->Losst()->GetElsterBDSListe(0), QStringLiteral("Mann"));
    addNotices(roots, steuer->Losst()->GetElsterBDSListe(1), QStringLiteral("Frau"));
    if (filings) {
        // The number runs on across both owners: after three filings of owner 1, the first of
        // owner 2 is 4. The label's owner comes from the filing itself, not from the loop, and
        // goes into %1 although %2 stands first in the text.
        int number = 0;
        for (int owner : {1, 2}) {
            for (const kvoAbgabeDaten& filing : filings->getAllAbgabeDaten(owner)) {
                roots.append(filingRoot(filing, QStringLiteral("%2. AbgabeDaten(%1) - ElsterDruck-Vorgang")
                                                    .arg(ownerText(filing.getBesitzer()))
                                                    .arg(++number)));
            }
        }
    }
}

// Returned by reference so that show can store the dialog it makes. The QPointer turns null when
// the dialog is destroyed, for instance with its parent, and the next show then makes a new one.
QPointer<VarlistHtmlDlg>& theDialog()
{
    static QPointer<VarlistHtmlDlg> dialog;
    return dialog;
}

} // namespace

QList<Root> VarListRoots::forKind(int kind)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    Steuer* steuer = GetSteuerPtr(active);
    ZeigeSteuer* driver = active.getSteuerberechnungPtr();
    const TSteuer* current = driver ? driver->SteuerBerechnung(true) : nullptr;
    // This comes before the choice of kind, so kind 10 is empty without a computation too, though
    // it reads the case alone.
    if (!steuer || !current)
        return {};
    TSteuerListe_* earlier = steuer->TSteuerListe();
    const TSteuer* previous = earlier ? earlier->getJahr(GetGlobal()->getSteuerjahr_4(-1)) : nullptr;
    QList<Root> roots;
    // Kinds 0 to 4 are slot numbers; 5 to 9 are shifted by 5, so kind 7 is slot 2 of last year's
    // computation. Kind 13 must test previous itself, while addPart and addComputation accept
    // null.
    if (kind >= 0 && kind <= 4)
        addPart(roots, current, kind, QStringLiteral("Aktuelles Jahr MultiSteuerPtr[%1]"));
    else if (kind >= 5 && kind <= 9)
        addPart(roots, previous, kind - 5, QStringLiteral("Vorjahr MultiSteuerPtr[%1]"));
    else if (kind == 10)
        roots.append(Root(*steuer, QStringLiteral("GetSteuerPtr"), true));
    else if (kind == 11)
        roots.append(computationRoot(*current, QStringLiteral("Aktuelles Jahr Steuerberechnung")));
    else if (kind == 13 && previous)
        roots.append(computationRoot(*previous, QStringLiteral("Vorjahr Steuerberechnung")));
    else if (kind == 12)
        addEverything(roots, steuer, current, previous);
    return roots;
}

void VarListRoots::show(QWidget* window, const QList<Root>& roots)
{
    // Checked before the toggle: with an empty list a visible dialog stays open.
    if (roots.isEmpty()) {
        vnError(window, KvoServices::MessageText("Der gewünschte SteuerPtr existiert in diesem Fall nicht."), false,
                QStringLiteral("Fehler"), 0x2000);
        return;
    }
    QPointer<VarlistHtmlDlg>& dialog = theDialog();
    if (!dialog) {
        // The application's main window is the parent; the window parameter serves only the error
        // box.
        dialog = new VarlistHtmlDlg(roots, vnCommonApplication::appMainWidget(false), false);
        dialog->build();
        dialog->show();
    } else if (dialog->isVisible()) {
        dialog->hide();
    } else {
        dialog->show();
        dialog->setRoot(roots);
        dialog->build();
    }
}

VarlistHtmlDlg* VarListRoots::dialog()
{
    return theDialog();
}
