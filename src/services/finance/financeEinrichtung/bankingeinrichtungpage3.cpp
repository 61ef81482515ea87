/*
 * Lets the user tick the accounts whose bookings the case takes over, and hands that choice to the
 * banking plug-in. The rows come from the wizard's shared data object, which is loaded here when
 * it holds no accounts or no bookings, while the first ticks come from what the plug-in already
 * shows. On acceptance the ticked ids are read back from the hidden id column, matched to the
 * loaded accounts and stored with their bookings. The number of bookings gained goes back into the
 * data object for the closing message.
 */
#include "services/finance/financeEinrichtung/bankingeinrichtungpage3.h"

#include "core/data/datentyp.h"
#include "services/finance/financeEinrichtung/bankingeinrichtungwizard.h"
#include "services/finance/overview/tolmbankingplugin.h"

#include "base/log/vnlog.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/style/vnicons.h"
#include "kvoservices/message/message.h"
#include "widgets/buttons/iconbutton.h"

#include <QHeaderView>
#include <QMap>
#include <QPushButton>

namespace {

// The order follows KontenTableModel::Column, since a header is matched to its column by position
// alone; a new column needs its place in both.
const QStringList kHeaders = {QStringLiteral("ID"), QStringLiteral("Bank"), QStringLiteral("Konto-Nr."),
                              QStringLiteral("Konto-Name"), QStringLiteral("Verwenden")};

// Called at both accepting ends of eingabeOk, as clearing the choice changes the visible accounts
// just as storing one does.
void recountUnassignedBookings()
{
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        window->updateNumberOfUnassigendBookings();
}

} // namespace

QVariant KontenTableModel::data(const QModelIndex& index, int role) const
{
    // Centres the tick column and sets the other four to the left, vertically centred; the cast to
    // int gives the view the plain number it expects for this role.
    if (role == Qt::TextAlignmentRole && index.isValid())
        return int(index.column() == UseColumn ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return vnTableModel::data(index, role);
}

Qt::ItemFlags KontenTableModel::flags(const QModelIndex& index) const
{
    // Strips selecting and editing from every cell, then gives the tick column back just the check
    // box. The tick therefore changes through the check state and no cell opens an editor.
    Qt::ItemFlags flags = vnTableModel::flags(index) & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (index.column() == UseColumn)
        flags |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return flags;
}

BankingEinrichtungPage3::BankingEinrichtungPage3(int resId, QWidget* parent)
    : kvoOverlayWizzardPage(resId, 0, parent), m_model(new KontenTableModel(this))
{
    setTitleText(QStringLiteral("Konten für Ihre Steuererklärung auswählen"));
    m_table = new KontenauswahlTable(this, m_model);
    // Needs m_table and m_model to exist already, because it empties the model and then hides a
    // column of the view.
    resetTable();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionsMovable(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_refresh = new KVO::IconButton(QStringLiteral("Konten aktualisieren"), this);
    m_refresh->setIcon(vn_iconForKey(QStringLiteral("ICON_UPDATE_GRAU")));
    m_refresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_refresh, &QToolButton::clicked, this, &BankingEinrichtungPage3::refreshTable);
    replaceControlInLayout(m_table, QStringLiteral("kontentable"), false, 0);
    replaceControlInLayout(m_refresh, QStringLiteral("refresh"), false, 0);
}

BankingEinrichtungWizard_* BankingEinrichtungPage3::data() const
{
    return dynamic_cast<BankingEinrichtungWizard_*>(editDaten());
}

void BankingEinrichtungPage3::resetTable()
{
    m_model->clear();
    m_model->setHeaders(kHeaders);
    // Hidden again after each clearing, as the columns are set up anew by the headers. The ids
    // stay in the model, where eingabeOk reads them.
    m_table->setColumnHidden(KontenTableModel::IdColumn, true);
}

void BankingEinrichtungPage3::initBeforeShow()
{
    // Fills the table on each preparation of the page, so accounts loaded by an earlier page or
    // before the wizard opened appear without a further step.
    kvoOverlayWizzardPage::initBeforeShow();
    fillAccountTable();
}

void BankingEinrichtungPage3::doBeforeShow()
{
    kvoOverlayWizzardPage::doBeforeShow();
    if (kvoOverlayWizzardDialog* own = wizard())
        own->setButtonKey(own->finishButton(), QStringLiteral("dofertig"));
}

void BankingEinrichtungPage3::fillAccountTable()
{
    BankingEinrichtungWizard_* own = data();
    if (!own) {
        bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("( dptr != nullptr )"), QStringLiteral("dptr nullptr (@m. harvel)"));
        return;
    }
    resetTable();
    // Either list being empty triggers a load, so accounts that came without bookings are
    // requested once more at each fill. A failed load is logged and the page goes on with whatever
    // the lists then hold.
    if (own->accounts.isEmpty() || own->bookings.isEmpty()) {
        const bool done = own->loadBankingAccounts(false);
        if (!done)
            bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("done"), QStringLiteral("loadBankingAccounts failed (@m. harvel)"));
    }
    if (!own->accounts.isEmpty()) {
        QVector<KVO::BookingAccount> listed;
        // Lists the accounts source by source, the banking service's first and the file imports
        // after them; accounts of other sources get no row.
        for (int source : {FinanzenStatus::KontolupeSource, FinanzenStatus::FileImportSource})
            listed += own->accounts.getAccountsForSource(FinanzenStatus::sourceToString(source), false);
        KVO::TolmBankingPlugin* plugin = KVO::TolmBankingPlugin::fromFactory();
        const KVO::BookingAccounts visible = plugin ? plugin->getVisibleBookingAccounts() : KVO::BookingAccounts();
        // Rows from 0: the table was emptied above.
        m_model->setRowCount(listed.size());
        // An empty visible set counts as "nothing chosen yet" and ticks every row. With three
        // accounts listed and one of them visible, one row is ticked; with none visible, or
        // without the plug-in, all three are.
        for (int row = 0; row < listed.size(); ++row)
            setAccountRow(row, listed.at(row), visible.isEmpty() || visible.containsAccount(listed.at(row)));
    }
    own->kontencount = quint32(m_model->rowCount());
}

void BankingEinrichtungPage3::setAccountRow(int row, const KVO::BookingAccount& account, bool ticked)
{
    if (!account.isValid()) {
        bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("m_model && p_bookingaccount.isValid()"),
                  QStringLiteral("model nullptr oder parameterfehler (@m. harvel)"));
        return;
    }
    // The id is what links a row to its account later; the other texts are for the reader alone.
    m_model->setCell(row, KontenTableModel::IdColumn, DatenTyp(account.getAccountID()));
    m_model->setCell(row, KontenTableModel::BankColumn, DatenTyp(account.getBank()));
    m_model->setCell(row, KontenTableModel::NumberColumn, DatenTyp(account.getKonto()));
    m_model->setCell(row, KontenTableModel::NameColumn, DatenTyp(account.getAccountName()));
    m_model->setCell(row, KontenTableModel::UseColumn, DatenTyp(ticked));
}

void BankingEinrichtungPage3::refreshTable()
{
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    BankingEinrichtungWizard_* own = data();
    if (!manager->isLoggedIn() || !own)
        return;
    // Renews the session before loading, then builds the rows anew. The ticks are taken from the
    // plug-in's stored choice again, so ticks changed on the page but not yet accepted are lost.
    manager->renewLogin();
    own->loadBankingAccounts(false);
    fillAccountTable();
}

bool BankingEinrichtungPage3::eingabeOk()
{
    BankingEinrichtungWizard_* own = data();
    if (!own) {
        bankingSetupAssert(__FILE__, __LINE__, QString(), QStringLiteral("dptr BankingEinrichtungPage3::eingabeOk nullptr (@m. harvel)"));
        return false;
    }
    QStringList ticked;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Reads the check state through the model's index, the same value the view shows, and
        // collects account ids rather than row numbers, so the later lookup does not depend on the
        // row order.
        if (m_model->index(row, KontenTableModel::UseColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ticked << m_model->cell(row, KontenTableModel::IdColumn).toQString();
    }
    KVO::TolmBankingPlugin* plugin = KVO::TolmBankingPlugin::fromFactory();
    if (!plugin)
        bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("bankingplugin != nullptr"), QStringLiteral("TolmBankingPlugin nullptr"));

    // No tick is a valid answer once confirmed: it switches the banking off for the case or leaves
    // it off. alreadyConfigured picks which of the two the question speaks of.
    if (ticked.isEmpty()) {
        const QString text = own->alreadyConfigured
            ? QStringLiteral("Möchten Sie Buchungen in Ihre Steuererklärung übernehmen, müssen Sie mindestens ein Konto "
                             "auswählen. Wenn Sie kein Konto auswählen, wird tolm:Banking für diese Steuererklärung "
                             "ausgeschaltet.<br /><br /><b>Hinweis</b>: Sie können tolm:Banking jederzeit wieder "
                             "einrichten.<br /><br />Wollen Sie tolm:Banking für diese Steuererklärung ausschalten?")
            : QStringLiteral("Möchten Sie Buchungen in Ihre Steuererklärung übernehmen, müssen Sie mindestens ein Konto "
                             "auswählen. Wenn Sie kein Konto auswählen, wird tolm:Banking für diese Steuererklärung nicht "
                             "aktiviert.<br /><br />Wollen Sie die Einrichtung von tolm:Banking dennoch beenden?");
        // Any answer but Yes keeps the page open with the ticks as they are.
        if (KvoServices::Message::yesNoQuestion(this, QStringLiteral("Kein Konto ausgewählt"), text,
                                                KVO::DialogButton::Yes)
            != KVO::DialogButton::Yes)
            return false;
        // An empty set is stored on purpose; the code after the wizard's run reads it as "no
        // accounts" and leaves out the success message.
        if (plugin)
            plugin->setVisibleBookingAccounts(KVO::BookingAccounts());
        recountUnassignedBookings();
        return true;
    }

    if (own->bookings.isEmpty())
        bankingSetupAssert(__FILE__, __LINE__, QStringLiteral("!dptr->bookings.isEmpty()"), QStringLiteral("::eingabeOk keine Buchungen vorhanden"));
    if (plugin) {
        KVO::BookingAccounts choice;
        // Bookings are gathered by source because setBookings takes one source per call. Two
        // ticked accounts of one source and one of another make two calls, the first with the
        // bookings of both accounts.
        QMap<QString, QList<KVO::Booking>> bySource;
        for (const QString& id : qAsConst(ticked)) {
            const KVO::BookingAccount account = own->accounts.accountByAccountId(id);
            // An id that no longer matches a loaded account is logged and left out, while the
            // other ticked accounts are still stored.
            if (!account.isValid()) {
                bankingSetupAssert(__FILE__, __LINE__, QString(), QStringLiteral("BookingAccount fehler"));
                continue;
            }
            choice.appendAccount(account);
            // The lookup creates the entry even when the account has no booking, so setBookings is
            // also called for that source, with an empty list.
            QList<KVO::Booking>& bookings = bySource[account.getSource()];
            for (const KVO::Booking& booking : qAsConst(own->bookings)) {
                if (booking.getAccountID() != account.getAccountID())
                    continue;
                // Account id and source must both match; a booking with the right id but another
                // source is logged and not handed over.
                if (booking.getSource() == account.getSource())
                    bookings.append(booking);
                else
                    bankingSetupAssert(__FILE__, __LINE__, QString(), QStringLiteral("Fehler in Source (@m. harvel)"));
            }
        }
        // Counted before the choice and the bookings are stored, so that the difference below
        // covers what both steps change.
        const qint32 before = plugin->countBookingsForActiveAccounts();
        plugin->setVisibleBookingAccounts(choice);
        for (auto it = bySource.constBegin(); it != bySource.constEnd(); ++it) {
            qint32 added = 0, addedOrChanged = 0, unchanged = 0;
            plugin->setBookings(it.value(), it.key(), added, addedOrChanged, unchanged);
        }
        // The floor of 0 matters because the field is unsigned: 10 before and 25 after gives 15,
        // but 10 before and 4 after gives 0 instead of a huge number.
        own->buchungencount = quint32(qMax(0, plugin->countBookingsForActiveAccounts() - before));
    }
    recountUnassignedBookings();
    return true;
}
