#include "mainapp/menu/menu_buchungen.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/dbdialog.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavitree.h"
#include "kvoservices/cursor/nowaitcursor.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/message.h"
#include "logbook/fabuglobal.h"
#include "mainapp/fenu.h"
#include "ztools/zapp/zapph/vncommandid.h"

namespace {

// The log names this source "mainapp/menu/menu_bearbeiten" on purpose, unlike
// its file: the log keeps the source names its readers filter by.
const char* const kSource = "mainapp/menu/menu_bearbeiten";
const QString kHinweis = QStringLiteral("Hinweis");
const QString kLockTitle = QStringLiteral("Festschreiben der Buchungen erforderlich");
// Booking dialogs by their dialog path.
const QString kBookingEntry = QStringLiteral("BUCH010");
const QString kBookingFromEntry = QStringLiteral("BUCH011");
const QString kReminders = QStringLiteral("REB");
// A data source with a record being edited.
constexpr int kEditing = 1;
// What the accounts module's recurring bookings are asked for.
constexpr int kAfterLoad = 0;
constexpr int kReminderRun = 1;
constexpr int kBookingRun = 2;
// The invoice wizard wants to run again.
constexpr int kPostAgain = 2;

const QString kLockInfo = QStringLiteral(
    "<p>Falls die gerade übermittelte Umsatzsteuer-Voranmeldung auf Buchungen beruht, die im Programm-Modul "
    "$TR(Einnahmen-Überschuss-Rechnung) erfasst wurden, beachten Sie bitte Folgendes:</p><p>Auch "
    "Einnahmen-Überschuss-Rechner müssen sich an allgemeine Regeln der Buchführung halten. Diese Regeln (GoBD) sind "
    "jetzt verschärft worden:</p><p>Sämtliche Buchungen sind möglichst zeitnah festzuschreiben, sodass sie nicht mehr "
    "gelöscht oder überschrieben werden können.</p><p>Bitte schreiben Sie deshalb alle Buchungen im Programm-Modul "
    "$TR(Einnahmen-Überschuss-Rechnung) bis zum Ende dieses Umsatzsteuer-Voranmeldungszeitraums fest.</p>");
const QString kLockDoneBefore = QStringLiteral(
    "<p>Auch Einnahmen-Überschuss-Rechner müssen sich an allgemeine Regeln der Buchführung halten. Diese Regeln "
    "(GoBD) sind jetzt verschärft worden:</p><p>Sämtliche Buchungen sind möglichst zeitnah festzuschreiben, sodass sie "
    "nicht mehr gelöscht oder überschrieben werden können.</p><p>Daher sind jetzt alle Buchungen bis einschließlich ");
const QString kLockDoneAfter = QStringLiteral(
    " festgeschrieben.</p><p>Falls Sie eine Buchung im Festschreibungszeitraum ändern, wird diese mittels "
    "Gegenbuchung storniert und eine neue Buchung angelegt. Damit werden alle Änderungen protokolliert und den "
    "Anforderungen ordnungsgemäßer Buchführung entsprochen.</p>");

QString formName(int id)
{
    switch (id) {
    case CommandId::TakeOverIntoEcSalesList:
        return QStringLiteral("die Zusammenfassende Meldung");
    case CommandId::TakeOverIntoAdvanceReturn:
    case CommandId::TakeOverFromProfitEmbedded:
        return QStringLiteral("die Umsatzsteuer-Voranmeldung");
    case CommandId::TakeOverIntoVatReturn:
        return QStringLiteral("die Umsatzsteuererklärung");
    case CommandId::TakeOverIntoTradeTaxReturn:
        return QStringLiteral("die Gewerbesteuererklärung");
    case CommandId::TakeOverIntoProfitForm:
        return QStringLiteral("die Einnahmen-Überschuss-Rechnung");
    default:
        return QStringLiteral("das Formular");
    }
}

// Whether the case's bookkeeping holds bookings to take over.
bool hasBookings(ProjektIndex slot)
{
    KontoGlobal* accounts = GetKontoGlobal(slot, false);
    return accounts && accounts->hasDatabase()
           && accounts->GetDBConnectKonto_Ptr()->value(QStringLiteral("SELECT 1 FROM eurVerbucht LIMIT 1")).isValid();
}

QWidget* mainWidget()
{
    return vnCommonApplication::appMainWidget(false);
}

void reloadHelpPage()
{
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->reloadHelpPage();
}

bool logbookCostsOn()
{
    return KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH)
           && vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_FABU_KOSTEN"));
}

} // namespace

QString BookingSlots::takeoverText(int id, int n)
{
    if (n < 0)
        return QString();
    if (n == 0)
        return QStringLiteral("Es wurden keine Werte in %1 übernommen.").arg(formName(id));
    if (n == 1)
        return QStringLiteral("Es wurde ein Wert in %1 übernommen.").arg(formName(id));
    return QStringLiteral("Es wurden %1 Werte in %2 übernommen.").arg(n).arg(formName(id));
}

void BookingSlots::uebernahmeAusEUR(int id, const QString& dlgPath, bool embedded)
{
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE) && !KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY))
        vn_logAssert(kSource, 49, "%s",
                     "KVO::Project::isModiActive( PROGRAM_MODE::EUE ) || KVO::Project::isModiActive( "
                     "PROGRAM_MODE::GEF_ONLY )");
    GetFensterStack(1)->KillAll();
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const int n = steuer ? steuer->Kont()->UebernahmeUstGst(id, 1, embedded) : -1;
    QString text = takeoverText(id, n);
    if (!text.isEmpty() && !hasBookings(ProjektIndex::activeIndex()))
        text += QStringLiteral(" Die Buchhaltung dieses Falls enthält noch keine Buchungen der Einnahmen-Überschuss-Rechnung.");
    // A failed takeover (negative count) has no text to show.
    if (!KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY) && !text.isEmpty())
        KvoServices::Message::message(&m_window, kHinweis, KvoServices::MessageText(text));
    vn_unsetWaitCursor();
    if (!dlgPath.isEmpty())
        m_window.openDialog(dlgPath);
}

void BookingSlots::uebernahmeAusEURfuerMOSS()
{
    GetFensterStack(1)->KillAll();
    if (vn_uebernahmeFuerMOSSErklaerungGUI() && vn_getNaviTree() && !GetGlobal()->isNUVVersion())
        m_window.openDialog(QStringLiteral("VA[M]\\VA0050"));
}

void BookingSlots::doRegelmaessigBuchenAfterLoad()
{
    const KvoServices::NoWaitCursor noWait;
    if (GetGlobal()->IsImport())
        return;
    if (logbookCostsOn()) {
        if (FabuGlobal* logbook = GetFabuGlobalExternal(1)) {
            const int n = logbook->regelmaessigBuchen(kAfterLoad, kAfterLoad);
            if (n == 1)
                kvoMessageHinweis(mainWidget(), QStringLiteral("Es wurde ein Eintrag in der Kostenaufstellung erzeugt."),
                                  false, kHinweis);
            else if (n > 1)
                kvoMessageHinweis(mainWidget(),
                                  QStringLiteral("Es wurden %1 Einträge in der Kostenaufstellung erzeugt.").arg(n), false,
                                  kHinweis);
        }
    }
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        return;
    if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_EUE_ONLINEBANKING")))
        m_window.fetchOnlineBankingAfterLoad();
    if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_REGBUCH"))) {
        if (KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false))
            accounts->regelmaessigBuchen(kAfterLoad, kAfterLoad);
        m_window.updateTitleForAccountYear();
    }
}

DBDialog* BookingSlots::topDataDialog(const QString& pathMark)
{
    auto* dialog = qobject_cast<DBDialog*>(GetFensterStack(1)->GetTop());
    if (!dialog || !dialog->getDlgPath().contains(pathMark) || !dialog->dataSource())
        return nullptr;
    return dialog;
}

void BookingSlots::requeryTop(const QString& pathMark)
{
    if (DBDialog* dialog = topDataDialog(pathMark)) {
        dialog->dataSource()->Requery();
        dialog->updateDataTable();
    }
}

void BookingSlots::refreshProfitGui()
{
    m_window.updateEuerGui();
    reloadHelpPage();
}

void BookingSlots::slotErinnerungen()
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        const int n = accounts ? accounts->regelmaessigBuchen(kReminderRun, 1) : 0;
        if (n > 0)
            requeryTop(kReminders);
        refreshProfitGui();
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH)) {
        if (FabuGlobal* logbook = GetFabuGlobalExternal(1))
            logbook->regelmaessigBuchen(kReminderRun, 1);
    }
}

bool BookingSlots::bookingIsOpen(const QString& text)
{
    auto* dialog = qobject_cast<DBDialog*>(GetFensterStack(1)->GetTop());
    if (!dialog || !dialog->getDlgPath().contains(kBookingEntry))
        return false;
    const int childId = vn_getChildId(dialog->focusWidget());
    dialog->storeData();
    dialog->postEdit(childId);
    const bool open = dialog->getDlgPath().contains(kBookingFromEntry) || dialog->hasChanged()
                      || (dialog->dataSource() && dialog->dataSource()->GetStatus() == kEditing);
    if (open)
        kvoMessageHinweis(mainWidget(), text, false, kHinweis);
    return open;
}

void BookingSlots::slotRegelmaessigBuchen()
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        if (bookingIsOpen(QStringLiteral("Bitte schließen Sie den aktuellen Buchungssatz, bevor Sie regelmäßige "
                                         "Buchungen verarbeiten.")))
            return;
        KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        const int n = accounts ? accounts->regelmaessigBuchen(kBookingRun, 1) : 0;
        if (n >= 1)
            requeryTop(kBookingEntry);
        refreshProfitGui();
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH)) {
        FabuGlobal* logbook = GetFabuGlobalExternal(1);
        const int n = logbook ? logbook->regelmaessigBuchen(kBookingRun, 1) : 0;
        if (n == 1)
            kvoMessageHinweis(mainWidget(), QStringLiteral("Es wurde eine Buchung erzeugt."), false, kHinweis);
        else if (n >= 2)
            kvoMessageHinweis(mainWidget(), QStringLiteral("Es wurden %1 Kostenbuchungen erzeugt.").arg(n), false,
                              kHinweis);
    }
}

void BookingSlots::slotRechnungenVerbuchen()
{
    while (KVO::Project::isModiActive(PROGRAM_MODE::EUE)
           && vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_REBU"))) {
        if (bookingIsOpen(QStringLiteral("Bitte schließen Sie den aktuellen Buchungssatz, bevor Sie die Rechnungen "
                                         "verbuchen.")))
            return;
        const int done = vn_rebRechnungenVerbuchenAssi();
        if (done != 0)
            requeryTop(kBookingEntry);
        refreshProfitGui();
        if (done != kPostAgain)
            return;
    }
}

QDate BookingSlots::lockDate(int month, int quarter, int taxYear)
{
    // A lock cannot be undone: a period out of range locks nothing.
    if (quarter != 0) {
        if (quarter < 1 || quarter > 4)
            return QDate();
        month = quarter * 3;
    }
    if (month < 1 || month > 12)
        return QDate();
    return QDate(taxYear, month, 1).addMonths(1).addDays(-1);
}

void BookingSlots::festschreibungsdatumSetzenNachUstVA(int month, int quarter, bool infoOnly)
{
    if (infoOnly) {
        kvoMessageHinweis(&m_window, kLockInfo, false, kLockTitle);
        return;
    }
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (!accounts)
        return;
    const QDate date = lockDate(month, quarter, accounts->getSteuerjahr());
    if (!date.isValid()) {
        vn_logWarning(QStringLiteral("Festschreibung nach der Umsatzsteuer-Voranmeldung: kein gültiger Zeitraum "
                                     "(Monat %1, Quartal %2), nichts festgeschrieben")
                          .arg(month)
                          .arg(quarter));
        return;
    }
    const QDate current = accounts->getFestgeschriebenBis(nullptr);
    if (current.isValid() && date <= current)
        return;
    accounts->setFestgeschriebenBis(date);
    kvoMessageHinweis(&m_window, kLockDoneBefore + date.toString(QStringLiteral("dd.MM.yyyy")) + kLockDoneAfter, false,
                      kLockTitle);
}
