/*
 * Takes an import id, checks that the case can receive data and passes the id on to the import
 * that handles it. Booking ids go to BookingImports; the others run through a switch to small
 * virtual methods that call the actual import, after which the views that show the new data are
 * brought up to date. The extension modules, the income-tax case for planning and the partial
 * profit import can also be started directly, and then the checks at the start of
 * importFromOtherPrograms do not apply.
 */
#include "mainapp/programimports/programimports.h"

#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenuimpo.h"
#include "mainapp/menu/menu_buchungen.h"
#include "mainapp/programimports/caseimports.h"
#include "mainapp/programimports/formularimport.h"
#include "mainapp/programimports/launchers.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/global/globalinst.h"
#include "core/project/project.h"
#include "gui/application/filterlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "imports/tree/vnimporttree.h"
#include "interview/personenlist.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/message/message.h"

#include <algorithm>

namespace {

const char* const kSource = "mainapp\\fenuimpo";

// For fixed notices without arguments; the title is the same for all of them.
void hinweis(QWidget* parent, const char* text)
{
    Hinweis(parent, KvoServices::MessageText(text), QStringLiteral("Hinweis"));
}

// The ids whose data go to the persons' forms: in the income-tax modes they
// need the personal data first.
bool needsPersonalData(int id)
{
    // Ids that are not listed, such as 39, 42 and 64, run without the check for personal data.
    static const int ids[] = {25, 34, 35, 36, 37, 40, 41, 45, 1344, 1347, 1350, 1355, 1356, 1359, 1361, 1363, 1368};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// One active mode of the five is enough. 0x10000, which eurImportMode does ask for, is not among
// them, so in that mode alone the personal data are not demanded.
bool incomeTaxModeActive()
{
    for (unsigned long mode : {4ul, 0x20ul, 0x10ul, 1ul, 2ul})
        if (KVO::Project::isModiActive(mode))
            return true;
    return false;
}

// The taxpayer's date of birth stands for the personal data as a whole: without a valid date, or
// without a list of persons, they count as missing.
bool personalDataMissing()
{
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    return !persons || !persons->getStpflGeburtsdatum().isValid();
}

// Not the full set that goes to the booking import: importFromOtherPrograms adds XmlBookings,
// SaveAsXml and ShowTree to it.
bool isBookingId(int id)
{
    static const int ids[] = {25, 1347, 1350, 1355, 1356, 1359, 1360, 1361, 1364, 1368, 1370};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

QWidget* mainWidget()
{
    return vnCommonApplication::appMainWidget(false);
}

} // namespace

// The $TR(...) marks are left in the returned text as they stand; nothing here replaces them.
QString ProgramImports::landlordIntro()
{
    return QStringLiteral("<p>Dieser Assistent ermöglicht Ihnen Daten aus dem FENU Dranvik "
                          "in $TR(den_PROGNAMEN) zu übernehmen.</p><p>Dazu müssen Sie die "
                          "Daten im FENU Dranvik zunächst exportieren. Dann wählen Sie mit Hilfe "
                          "dieses Assistenten die exportierte Datei und importieren die Daten. "
                          "Die Daten werden in die Eingabemasken für die Vermietung bzw. für Beteiligungen "
                          "$TR(des_PROGNAMENS) übernommen.</p>"
                          "<p>Nach Abschluss des Assistenten kontrollieren Sie bitte die Daten in den Eingabemasken. "
                          "Ist alles OK, können Sie die Daten in den Steuerformularen ausdrucken "
                          "oder über das Internet an das Finanzamt übermitteln.</p>");
}

// The program name is put in at two places, unchanged, and so is read as part of the HTML.
QString ProgramImports::officeIntro(const QString& program)
{
    return QStringLiteral("<p>Dieser Assistent ermöglicht Ihnen Daten aus ") + program
        + QStringLiteral(" in $TR(den_PROGNAMEN) zu übernehmen.</p><p>Dazu müssen Sie die Daten in ") + program
        + QStringLiteral(" zunächst exportieren. Dann wählen Sie mit Hilfe "
                         "dieses Assistenten die exportierte Datei und importieren die Daten. "
                         "Die Daten werden in die Eingabemasken für Einkünfte aus Gewerbebetrieb, "
                         "aus nichtselbständiger Arbeit oder aus Land- und Forstwirtschaft übernommen.</p>"
                         "<p>Nach Abschluss des Assistenten kontrollieren Sie bitte die Daten in den Eingabemasken. "
                         "Ist alles OK, können Sie das Formular zur Einnahmen-Überschuss-Rechnung, "
                         "das im Rahmen der Abgabe der Einkommensteuererklärung benötigt wird, ausdrucken "
                         "oder über das Internet an das Finanzamt übermitteln.</p>");
}

// The order of the list decides: were 0x20000 and 8 both active, 0x20000 would be returned. The
// result is never 0, as 1 stands for none of them.
unsigned long ProgramImports::eurImportMode()
{
    for (unsigned long mode : {0x20000ul, 0x80ul, 0x100ul, 0x10000ul, 8ul, 0x200ul})
        if (KVO::Project::isModiActive(mode))
            return mode;
    return 1;
}

// The order of the steps matters: form entry blocks every id, then missing personal data block
// some, then the booking ids leave, and only the rest reaches the switch. Id 25 in an income-tax
// mode without a date of birth, for example, ends with the notice and the opened dialog; with a
// date it goes to bookingImport.
void ProgramImports::importFromOtherPrograms(int id)
{
    if (vn_isFormularerfassung()) {
        hinweis(&m_window, "Für den Import müssen Sie die Formularerfassung beenden.");
        return;
    }
    // The import is not resumed once the data are entered; the user has to start it again, as the
    // notice says.
    if (incomeTaxModeActive() && needsPersonalData(id) && personalDataMissing()) {
        hinweis(&m_window, "Für eine Zuordnung der Daten sind die persönlichen Angaben erforderlich. Bitte tragen Sie "
                           "diese zuerst ein und wiederholen dann den entsprechenden Import.");
        m_window.openDialog(QStringLiteral("AA[M]\\AA0001"));
        return;
    }
    // These ids return before the switch, so a case added there for one of them would not be
    // reached. LandlordWizard (1363) needs personal data but is no booking id, and does get to the
    // switch.
    if (isBookingId(id) || id == XmlBookings || id == SaveAsXml || id == ShowTree) {
        bookingImport(id);
        return;
    }
    const unsigned long mode = eurImportMode();
    // Only mode 0x200 imports without the forms; the fallback mode 1 gives 1 like the others.
    const int withForms = mode == 0x200 ? 0 : 1;
    switch (id) {
    case ReceiptCollector:
    case MiniJob:
    case CoPayment:
        runZusatzmodulImport(id);
        break;
    case OfficeOlbrin:
        formularImport(OfficeKind, QStringLiteral("Import aus FENU Olbrin"), officeIntro(QStringLiteral("FENU Olbrin")));
        break;
    case OfficeQuarvo:
        formularImport(OfficeKind, QStringLiteral("Import aus Quarvo Business Software"),
                       officeIntro(QStringLiteral("Quarvo")));
        break;
    case Landlord:
        formularImport(LandlordKind, QStringLiteral("Import aus FENU Dranvik"), landlordIntro());
        break;
    case ProfitFile:
    case ProfitFileOther:
        eurImport(mode, withForms, QString());
        break;
    case ProfitIntoOpenForm: {
        // The profit goes into the dialog on top of the stack, and only if that is the one with
        // child id 17000. With another dialog or none, nothing happens and no message appears.
        const zWinDialog* top = GetFensterStack(1)->GetTop();
        if (top && top->childId() == kProfitDialogChildId)
            eurImport(mode, withForms, top->getDlgPath());
        break;
    }
    case Logbook:
    case LogbookOther:
        // Only id 36 in the NUV version limits the import to commuting; id 63 passes false in
        // every version.
        logbookImport(id == Logbook && GetGlobal()->isNUVVersion());
        m_window.updateNaviTree();
        break;
    case MobileLogbook:
        mobileLogbookImport();
        break;
    case IncomeTaxForPlanning:
        slotImportFromEst(id);
        break;
    case ElsterXmlProgram:
    case ElsterXmlOnline:
        // Any result other than 16 leaves the navigation and the window as they were.
        if (elsterXmlImport(id) == 16) {
            m_window.rebuildNaviView();
            m_window.updateGui(0);
        }
        break;
    case DutyRoster:
        dutyRoster();
        break;
    case LandlordWizard:
        landlordWizard();
        m_window.updateNaviTree();
        break;
    default:
        break;
    }
}

// Public, so it can get ids that importFromOtherPrograms would not send here; those end in the
// logged assertion. The receipt collector sets its own wait cursor, the other two get theirs here.
void ProgramImports::runZusatzmodulImport(int id)
{
    switch (id) {
    case ReceiptCollector:
        receiptCollector();
        break;
    case MiniJob: {
        // Lives to the end of the case block and so covers the update of the navigation too.
        KvoServices::WaitCursor wait;
        miniJobs();
        m_window.updateNaviTree();
        break;
    }
    case CoPayment: {
        KvoServices::WaitCursor wait;
        coPayments();
        m_window.updateNaviTree();
        break;
    }
    default:
        kvo_logAssert(kSource, 1004, QStringLiteral("unbekanntes Zusatzmodul(id) "));
        break;
    }
}

// Asks for the file, imports it and then opens a dialog that fits the mode. An unknown id, an
// empty path and a failed import each end the method before the navigation is touched.
void ProgramImports::slotImportFromEst(int id)
{
    if (id != IncomeTaxForPlanning) {
        kvo_logAssert(kSource, 1036, QStringLiteral("unbekannter EST-Import(id) "));
        return;
    }
    const QString path = askIncomeTaxCase();
    if (path.isEmpty())
        return;
    int result = 0;
    {
        // The block ends the wait cursor before an error message or the next dialog can appear.
        KvoServices::WaitCursor wait;
        result = incomeTaxForPlanning(path);
    }
    // Here 0 means success; any other value is an error code that goes to the window together with
    // the path.
    if (result != 0) {
        m_window.showIoError(result, path);
        return;
    }
    m_window.updateNaviTree();
    // The profit determination shows its journal; the other business modes
    // the company data the import filled.
    m_window.openDialog(KVO::Project::isModiActive(PROGRAM_MODE::EUE) ? QStringLiteral("KONT_PL[M]\\AA0001")
                                                                      : QStringLiteral("KONT[M]\\STAMM001"));
}

// Open windows of stack 1 are closed before the wizard starts. The checks of
// importFromOtherPrograms are not made on this way.
void ProgramImports::importEurTeil()
{
    GetFensterStack(1)->KillAll();
    vn_eurTeilimportAssi(mainWidget());
    // The navigation may have opened a table again while the wizard ran.
    BookingSlots::requeryTop();
    m_window.updateNaviTree();
}

void ProgramImports::bookingImport(int id)
{
    // The BookingImports object is a temporary and lives only for this call.
    BookingImports(m_window).importFromOtherPrograms(id);
}

void ProgramImports::formularImport(int kind, const QString& title, const QString& intro)
{
    vn_xmlFormularImport(kind, QString(), title, intro);
    // The forms show what was taken over.
    m_window.updateNaviTree();
}

// For the ids 35 and 62 dlgPath is empty; for 44 it is the path of the open profit dialog.
void ProgramImports::eurImport(unsigned long mode, int withForms, const QString& dlgPath)
{
    vn_eurimport(mode, withForms, dlgPath);
    // An open journal or chart shows what came in.
    BookingSlots::requeryTop();
}

void ProgramImports::logbookImport(bool commutingOnly)
{
    vn_importFabu(commutingOnly);
}

void ProgramImports::mobileLogbookImport()
{
    launchFabuXmlImport(mainWidget());
}

void ProgramImports::dutyRoster()
{
    launchMyRosterAssi(mainWidget());
}

int ProgramImports::elsterXmlImport(int id)
{
    return vn_ElsterXmlImport(id);
}

void ProgramImports::landlordWizard()
{
    HvImportArt kind = HvImportArt::Landlord;
    HvWizzardDlg::start(mainWidget(), kind);
}

// Builds and shows the import tree only when at least one booking was read; with none, the method
// ends without a message.
void ProgramImports::receiptCollector()
{
    KvoServices::WaitCursor wait;
    HbsQifBuchungListe bookings;
    if (readPrivatImportDump(bookings) > 0) {
        m_window.getImportTree()->create(QStringLiteral("Belegsammler-Import"), bookings);
        m_window.showImportTreeDialog(0);
    }
}

void ProgramImports::miniJobs()
{
    importZMM2EST();
}

void ProgramImports::coPayments()
{
    importZMZ2EST();
}

// Collects the income-tax file types from both calls and adds one combined entry whose label lists
// all patterns: patterns *.a and *.b would read "(*.a *.b)". An empty return value makes
// slotImportFromEst stop silently.
QString ProgramImports::askIncomeTaxCase()
{
    KVO::filterList filter;
    vn_fillFiletypeByModeAndYear(filter, 1, false);
    vn_fillFiletypeByModeAndYear(filter, 1, true);
    filter.erzeugeSummenElement(QStringLiteral("Alle verfügbaren Einkommensteuererklärungen (%1)")
                                    .arg(filter.patterns().join(QLatin1Char(' '))),
                                true);
    return vnFileDialog::getOpenFileName(mainWidget(), QStringLiteral("Bitte wählen Sie eine Datei für den Import aus"),
                                         GetGlobal()->getSaveDir(), filter.getFilter());
}

int ProgramImports::incomeTaxForPlanning(const QString& path)
{
    return importEST2Investitionsplanung(path);
}
