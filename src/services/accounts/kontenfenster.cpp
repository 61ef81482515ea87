// The windows of the bookkeeping, registered by their dialog paths (the
// pages of resources/forms/45_betrieb.forms that the navigation and the
// root ids of the edit menu open).
#include "accounts/konten/auswertungstabellen.h"
#include "accounts/konten/buchungstabellen.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/stammdatentabellen.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/message/message.h"
#include "services/accounts/buchungsdialog.h"
#include "services/accounts/firmendialog.h"
#include "services/tabellen/datentabellenpanel.h"
#include "widgets/util/kithelpers.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

KontoGlobal& konten()
{
    return *GetKontoGlobal(ProjektIndex::activeIndex(), false);
}

void hinweis(QWidget* parent, const QString& reason)
{
    if (!reason.isEmpty())
        KvoServices::Message::message(parent, QStringLiteral("Hinweis"), KvoServices::MessageText(QStringLiteral("%1")).arg(reason));
}

// A command or slot of the main window, after the button's click is done.
void fensterBefehl(unsigned short id)
{
    if (QWidget* window = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*window, id, 0);
}

void fensterSlot(const char* slot)
{
    QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), slot, Qt::QueuedConnection);
}

template <typename Table, typename... Args>
std::unique_ptr<KontenTabelle> tabelle(Args... args)
{
    return std::make_unique<Table>(konten(), args...);
}

zWinDialog* buchungen(const QString& path, QWidget* parent, BuchungenTabelle::Art art, const QString& openedFor = QString())
{
    auto* dialog = new DatenTabellenDialog(path, tabelle<BuchungenTabelle>(art), parent, openedFor);
    DatenTabellenPanel* panel = dialog->panel();
    auto& table = static_cast<BuchungenTabelle&>(panel->tabelle());
    panel->addAktion(QStringLiteral("Stornieren"), [panel, &table](qint64 id) {
        if (id == 0)
            return;
        hinweis(panel, table.stornieren(id));
        panel->Requery();
    });
    return dialog;
}

// The journal: its bookings, a booking of several lines, and the bank
// turnovers of the case posted into it.
zWinDialog* journal(const QString& path, QWidget* parent)
{
    auto* dialog = static_cast<DatenTabellenDialog*>(
        buchungen(QStringLiteral("KONT_PL[M]\\BUCH010"), parent, BuchungenTabelle::Art::Journal, path));
    DatenTabellenPanel* panel = dialog->panel();
    panel->addAktion(QStringLiteral("Neue Buchung …"), [panel](qint64) {
        if (BuchungsDialog::buchen(konten(), panel) != 0)
            panel->Requery();
    });
    panel->addAktion(QStringLiteral("Bankumsätze übernehmen"), [panel](qint64) {
        if (!vn_importKontoLupe(panel))
            KvoServices::Message::message(panel, QStringLiteral("Importergebnis"),
                                          KvoServices::MessageText(QStringLiteral("Es konnten keine Buchungen für den angegebenen "
                                                                                  "Zeitraum abgerufen werden.")));
        else
            vn_umsatzUebernahme(0, QString());
        panel->Requery();
    });
    return dialog;
}

zWinDialog* vorlagen(const QString& path, QWidget* parent)
{
    auto* dialog = new DatenTabellenDialog(path, tabelle<VorlagenTabelle>(), parent);
    DatenTabellenPanel* panel = dialog->panel();
    auto& table = static_cast<VorlagenTabelle&>(panel->tabelle());
    panel->addAktion(QStringLiteral("Jetzt buchen"), [panel, &table](qint64 id) {
        if (id == 0)
            return;
        const QDate today = KontoText::heute();
        const int year = konten().getSteuerjahr();
        const QString reason = table.jetztBuchen(id, today.year() == year ? today : QDate(year, 12, 31));
        hinweis(panel, reason.isEmpty() ? QStringLiteral("Die Vorlage wurde gebucht.") : reason);
        panel->Requery();
    });
    panel->addAktion(QStringLiteral("Standardvorlagen anfügen"), [](qint64) { fensterBefehl(CommandId::AppendBookingTemplates); });
    panel->addAktion(QStringLiteral("Regelmäßige Buchungen ausführen"), [](qint64) { fensterSlot("slotRegelmaessigBuchen"); });
    return dialog;
}

// Invoices, their customers and the reminders, one tab each.
class RechnungenDialog : public DBDialog
{
public:
    RechnungenDialog(const QString& path, QWidget* parent) : DBDialog(path, katalogSeitenart(path), parent)
    {
        setWindowTitle(QStringLiteral("Rechnungen und Erinnerungen"));
        auto* tabs = new QTabWidget(this);
        QWidget* pages = KVO::tabPageParent(tabs);
        m_erinnerungen = new DatenTabellenPanel(tabelle<ErinnerungenTabelle>(), pages);
        m_rechnungen = new DatenTabellenPanel(tabelle<RechnungenTabelle>(), pages);
        auto* kunden = new DatenTabellenPanel(tabelle<KundenTabelle>(), pages);
        tabs->addTab(m_erinnerungen, QStringLiteral("Erinnerungen"));
        tabs->addTab(m_rechnungen, QStringLiteral("Rechnungen"));
        tabs->addTab(kunden, QStringLiteral("Kunden"));
        auto& reminders = static_cast<ErinnerungenTabelle&>(m_erinnerungen->tabelle());
        m_erinnerungen->addAktion(QStringLiteral("Buchen und erledigen"), [this, &reminders](qint64 id) {
            if (id != 0)
                hinweis(this, reminders.erledigen(id, true));
            m_erinnerungen->Requery();
        });
        m_erinnerungen->addAktion(QStringLiteral("Erledigt"), [this, &reminders](qint64 id) {
            if (id != 0)
                hinweis(this, reminders.erledigen(id, false));
            m_erinnerungen->Requery();
        });
        m_erinnerungen->addAktion(QStringLiteral("Rechnungsdetails"), [&reminders](qint64 id) {
            if (const qint64 invoice = reminders.rechnungVon(id))
                QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "showRechnungDetails", Qt::QueuedConnection,
                                          Q_ARG(int, int(invoice)));
        });
        m_rechnungen->addAktion(QStringLiteral("Rechnungsdetails"), [](qint64 id) {
            if (id != 0)
                QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "showRechnungDetails", Qt::QueuedConnection,
                                          Q_ARG(int, int(id)));
        });
        m_rechnungen->addAktion(QStringLiteral("Bezahlte Rechnungen verbuchen"), [](qint64) { fensterSlot("slotRechnungenVerbuchen"); });
        // A customer added shows in the invoices' choice.
        connect(kunden, &DatenTabellenPanel::gespeichert, m_rechnungen, &DatenTabellenPanel::Requery);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(tabellenUeberschrift(windowTitle(), this));
        layout->addWidget(tabs, 1);
    }

    DBDataSource* dataSource() const override { return m_erinnerungen; }
    void updateDataTable() override
    {
        m_erinnerungen->Requery();
        m_rechnungen->Requery();
    }
    bool saveInput() override { return m_rechnungen->speichernWennGeaendert(); }
    QList<RefusedEntry> refusedEntries() override { return abgelehnteEingaben(*m_rechnungen); }
    void discardEntries() override { m_rechnungen->verwerfen(); }

private:
    DatenTabellenPanel* m_erinnerungen;
    DatenTabellenPanel* m_rechnungen;
};

// An evaluation; those with a print variant print it.
zWinDialog* auswertung(const QString& path, QWidget* parent, std::unique_ptr<KontenTabelle> table, unsigned short print)
{
    auto* dialog = new DatenTabellenDialog(path, std::move(table), parent);
    if (print != 0)
        dialog->panel()->addAktion(QStringLiteral("Drucken …"), [print](qint64) { fensterBefehl(print); });
    return dialog;
}

using Builder = vnDialogFactory::Builder;

// The windows need a case with its bookkeeping; without one nothing opens.
vnDialogRegistration fenster(const QString& key, const Builder& builder)
{
    return vnDialogRegistration(key, [builder](const QString& path, QWidget* parent) -> zWinDialog* {
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
        return accounts && accounts->bookkeeping() ? builder(path, parent) : nullptr;
    });
}

const vnDialogRegistration s_windows[] = {
    // The master data of every business mode; in the profit determination's
    // page with the bookkeeping's settings.
    {QStringLiteral("KONT\\STAMM001"), [](const QString& path, QWidget* parent) { return FirmenDialog::make(path, parent); }},
    fenster(QStringLiteral("KONT_ST\\KONTEN"),
     [](const QString& path, QWidget* parent) -> zWinDialog* {
         return new DatenTabellenDialog(path, tabelle<KontenTabelleKonten>(), parent);
     }),
    fenster(QStringLiteral("KONT_ST\\KONTENRAHMEN"),
     [](const QString& path, QWidget* parent) -> zWinDialog* {
         return new DatenTabellenDialog(path, tabelle<KontenrahmenTabelle>(), parent);
     }),
    fenster(QStringLiteral("KONT_ST\\STEUERSAETZE"),
     [](const QString& path, QWidget* parent) -> zWinDialog* {
         return new DatenTabellenDialog(path, tabelle<SteuersaetzeTabelle>(), parent);
     }),
    fenster(QStringLiteral("KONT_ST\\ANLAGEN"),
     [](const QString& path, QWidget* parent) -> zWinDialog* {
         return new DatenTabellenDialog(path, tabelle<AnlagenTabelle>(), parent);
     }),
    fenster(QStringLiteral("KONT_ST\\FAHRZEUGE"),
     [](const QString& path, QWidget* parent) -> zWinDialog* {
         return new DatenTabellenDialog(path, tabelle<FahrzeugeTabelle>(), parent);
     }),
    fenster(QStringLiteral("KONT_PL\\BUCH010E"),
     [](const QString& path, QWidget* parent) { return buchungen(path, parent, BuchungenTabelle::Art::Einnahmen); }),
    fenster(QStringLiteral("KONT_PL\\BUCH010A"),
     [](const QString& path, QWidget* parent) { return buchungen(path, parent, BuchungenTabelle::Art::Ausgaben); }),
    fenster(QStringLiteral("KONT_PL\\BUCH010"), journal),
    // The page of the form list of older files.
    fenster(QStringLiteral("KONT_PL\\AA0001"), journal),
    fenster(QStringLiteral("KONT_PL\\BUCHVORL"), vorlagen),
    fenster(QStringLiteral("KONT_PL\\REB001"), [](const QString& path, QWidget* parent) -> zWinDialog* { return new RechnungenDialog(path, parent); }),
    fenster(QStringLiteral("KONT_AUSW\\SUSA"),
     [](const QString& path, QWidget* parent) { return auswertung(path, parent, tabelle<SummenSaldenTabelle>(), 0); }),
    fenster(QStringLiteral("KONT_AUSW\\KONTENBLATT"),
     [](const QString& path, QWidget* parent) {
         return auswertung(path, parent, tabelle<KontenblattTabelle>(), CommandId::PrintAccountSheets);
     }),
    fenster(QStringLiteral("KONT_AUSW\\EUER"),
     [](const QString& path, QWidget* parent) {
         return auswertung(path, parent, tabelle<EuerTabelle>(), CommandId::PrintProfitDetermination);
     }),
    fenster(QStringLiteral("KONT_AUSW\\UST"),
     [](const QString& path, QWidget* parent) { return auswertung(path, parent, tabelle<UmsatzsteuerTabelle>(), 0); }),
    fenster(QStringLiteral("KONT_AUSW\\ANLAGEN"),
     [](const QString& path, QWidget* parent) {
         return auswertung(path, parent, tabelle<AnlagenverzeichnisTabelle>(), CommandId::PrintProfitAnnexes);
     }),
};

} // namespace

// Referenced by the module so that the registrations are linked.
void vn_kontenFensterRegistrieren()
{
    Q_UNUSED(s_windows)
}
