#pragma once

#include <QString>

// The option sections and keys that more than one part of the program reads
// or writes, the component switches and the ini keys they share: one spelling
// each. A key that one file alone uses stays a constant of that file.
namespace OptionNames {

template<int N>
constexpr QLatin1String name(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

} // namespace OptionNames

namespace OptionSection {
// Settings and states of the program itself.
constexpr QLatin1String Private = OptionNames::name("Private");
// The properties of the open case, saved with it.
constexpr QLatin1String FileProperties = OptionNames::name("FileProperties");
// Printing and filing.
constexpr QLatin1String Printer = OptionNames::name("Printer");
} // namespace OptionSection

namespace OptionKey {
// Section "Private": no case created yet (1), so the start page shows.
constexpr QLatin1String KeinFallAngelegt = OptionNames::name("KeinFallAngelegt");
// Section "Private": nonzero, the start page is the start centre, a window of
// its own; 0, the start page inside the main window.
constexpr QLatin1String UseStartcenter = OptionNames::name("UseStartcenter");
// The file the mode selection hands over to open or take over.
constexpr QLatin1String DatenuebernahmeDateiAusProgrammAuswahl
    = OptionNames::name("DatenuebernahmeDateiAusProgrammAuswahl");
// A file the takeover found to be of the current year, handed to the
// start page's "OeffnenWeitere".
constexpr QLatin1String DatenuebernahmeDateiVomAktuellenJahrAusProgrammAuswahl
    = OptionNames::name("DatenuebernahmeDateiVomAktuellenJahrAusProgrammAuswahl");
// While a takeover into the profit determination opens its case, the
// recurring bookings are not posted by the load (session only).
constexpr QLatin1String DoEueDueNotCallRegelmaessigBuchen = OptionNames::name("doEueDueNotCallRegelmaessigBuchen");
// The takeover source came from the online storage, and the local folder of
// its fetched copies (session only).
constexpr QLatin1String DueFromTolmcloud = OptionNames::name("DUE_FROM_TOLMCLOUD");
constexpr QLatin1String TolmcloudDuePath = OptionNames::name("TOLMCLOUD_DUE_PATH");
// The takeover started from the mode selection (8: straight to the wizard).
constexpr QLatin1String DatenuebernahmeAusProgrammAuswahl = OptionNames::name("DatenuebernahmeAusProgrammAuswahl");
// 1 while the takeover wizard builds its themes for a divorced or widowed
// couple (session only).
constexpr QLatin1String DatenuebernahmeAssiGeschieden = OptionNames::name("DatenuebernahmeAssiGeschieden");
// The takeover wizard does not compute the navigation's status from the
// input checks.
constexpr QLatin1String DisableStatusCalcAtDue = OptionNames::name("disableStatusCalcAtDue");
// The question for a new case is skipped once.
constexpr QLatin1String UeberspringeFrageNachNeuemProjekt = OptionNames::name("UeberspringeFrageNachNeuemProjekt");
// The password question before a load passed (session only).
constexpr QLatin1String PasswortAbgefragt = OptionNames::name("PasswortAbgefragt");
// The digest the passed question checked (session only, never a password).
constexpr QLatin1String TempPasswort = OptionNames::name("TempPasswort");
// Earlier-year data are taken over even from a file of this year.
constexpr QLatin1String DueErzwingen = OptionNames::name("DUE_ERZWINGEN");
// A save-as that a save handed over, and the first save of a new case.
constexpr QLatin1String SaveAsCalledBySave = OptionNames::name("SaveAsCalledBySave");
constexpr QLatin1String SaveAsFirstSave = OptionNames::name("SaveAsFirstSave");
// The main window is being set up for a mode.
constexpr QLatin1String MainWindowInitInProgress = OptionNames::name("MainWindowInitInProgress");
constexpr QLatin1String EnableIndoRedo = OptionNames::name("enableIndoRedo");
// Section "FileProperties": the open case is a sample case.
constexpr QLatin1String Musterfall = OptionNames::name("Musterfall");
// Section "Private": a sample case of the installation is on its way in, to
// open without its file's name (session only).
constexpr QLatin1String MusterfallGeneratorAktiv = OptionNames::name("MusterfallGeneratorAktiv");
// Section "FileProperties": a sample case whose bookings are prepared.
constexpr QLatin1String BankingFall = OptionNames::name("BankingFall");
// Default section: how the navigation shows, the guide, the save-as name.
constexpr QLatin1String NaviMode = OptionNames::name("NaviMode");
constexpr QLatin1String DlgViewer = OptionNames::name("DlgViewer");
constexpr QLatin1String Lotse = OptionNames::name("Lotse");
constexpr QLatin1String SaveAs = OptionNames::name("SaveAs");
// Default section: form entry is on; the second form entry is offered; the
// input check is due again since the tax data changed.
constexpr QLatin1String Formularerfassung = OptionNames::name("Formularerfassung");
constexpr QLatin1String Formularerfassung2 = OptionNames::name("Formularerfassung2");
constexpr QLatin1String TechhelpGlobalplausiNeedupdate = OptionNames::name("TechhelpGlobalplausiNeedupdate");
// Section "Printer": the kind of filing (1 paper, 2 ELSTER, 4 ELSTER with a
// signature), the persons printed, the copies and their number, the printer.
constexpr QLatin1String Abgabeart = OptionNames::name("Abgabeart");
// Section "Printer": 1 while the print dialog's filing is to put the return
// on the ELSTER batch ("In den ELSTER-Stapel legen"); the filing clears it.
constexpr QLatin1String AbgabeToStapel = OptionNames::name("AbagabeTOStapel");
constexpr QLatin1String AuswahlStpfl = OptionNames::name("AuswahlStpfl");
constexpr QLatin1String AuswahlGatte = OptionNames::name("AuswahlGatte");
constexpr QLatin1String AusdruckFinanzamt = OptionNames::name("AusdruckFinanzamt");
constexpr QLatin1String AusdruckEigeneUnterlagen = OptionNames::name("AusdruckEigeneUnterlagen");
constexpr QLatin1String AusdruckMandant = OptionNames::name("AusdruckMandant");
constexpr QLatin1String AusdruckAnzahl = OptionNames::name("AusdruckAnzahl");
constexpr QLatin1String Drucker = OptionNames::name("Drucker");
// Section "Printer": the tax notice is fetched back after filing; the
// previous year's ELSTER version is in use; the kind of pre-filled data
// retrieval.
constexpr QLatin1String ElsterBescheidrueck = OptionNames::name("ElsterBescheidrueck");
constexpr QLatin1String UseElsterVorjahr = OptionNames::name("UseElsterVorjahr");
constexpr QLatin1String ElsterVaStArt = OptionNames::name("ElsterVaSt_Art");
// Section "FileProperties": the case is a pre-filled data case.
constexpr QLatin1String VaStFall = OptionNames::name("VaStFall");
// Default section: which retrieval wizard runs (2 pre-filled data, 1 its web
// variant, other: receipts).
constexpr QLatin1String VaStWeb = OptionNames::name("VaSt-Web");
// Section "Private": the retrieval wizard's automatic mode (never persisted).
constexpr QLatin1String BelegabrufAutomatik = OptionNames::name("IDM_ELSTER_VAST_BELEGEABRUFASSISTENT_AUTOMATIK");
// Default section: the planning mode is on (the planning mode switches it,
// the tax meter shows its buttons by it).
constexpr QLatin1String PlanspielModus = OptionNames::name("PlanspielModus");
} // namespace OptionKey

namespace ComponentSwitch {
// The window's frame: the ribbon (shown as a toolbar with Toolbar), the start
// page inside the window (Backstage) and the menu bar.
constexpr QLatin1String Ribbon = OptionNames::name("COMPONENTSDB_OPTION_FEAT_RIBBON");
constexpr QLatin1String Toolbar = OptionNames::name("COMPONENTSDB_OPTION_FEAT_TOOLBAR");
constexpr QLatin1String Backstage = OptionNames::name("COMPONENTSDB_OPTION_FEAT_BACKSTAGE");
constexpr QLatin1String Menu = OptionNames::name("COMPONENTSDB_OPTION_FEAT_MENUE");
// Receipts are retrieved automatically.
constexpr QLatin1String SteuerAutomatik = OptionNames::name("COMPONENTSDB_OPTION_FEAT_STEUER_AUTOMATIK");
} // namespace ComponentSwitch

namespace IniKey {
// The case opened last.
constexpr QLatin1String LastProject = OptionNames::name("LastProject");
} // namespace IniKey
