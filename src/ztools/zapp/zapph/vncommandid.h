#pragma once

#include <initializer_list>

// The command ids of the program, in one place: the route tables, every post
// and send of a command, and the tests name them from here. An id that one
// handler owns alone has a name; ids that go to one handler together form a
// group (a list of ids and closed ranges), and the route tables name the
// group. The numbers are the system's: files, peers and the platform's
// tables keep them, so they never change.
namespace CommandId {

enum : unsigned short {
    // Answers and actions of the mode selection (handelModiSelection).
    CancelSelection = 901,
    StartMode = 933,
    CaseStartWizard = 955,
    ModeOnly = 1293,
    SampleCase = 1304,

    // The program switch: each id enters one program mode (switchModeByCommand).
    SwitchToCoPaymentExemption = 1276,
    SwitchToMiniJobs = 1277,
    SwitchToIncomeTax = 1280,
    SwitchToReductionApplication = 1281,
    SwitchToDetermination = 1282,
    SwitchToUnnamed800 = 1283,
    SwitchToTaxPlanning = 1284,
    SwitchToVat = 1285,
    SwitchToTradeTax = 1286,
    SwitchToProfitDetermination = 1287,
    SwitchToUnnamed1000 = 1288,
    SwitchToClientList = 1289,
    SwitchToIncomeTaxPreview = 1290,
    SwitchToGrossNet = 1291,
    SwitchToVatAdvanceReturns = 1294,
    SwitchToLogbook = 1295,
    // Ids of the switch range that enter no mode of the table.
    SwitchRangeFirst = 1275,
    SwitchRangeLast = 1299,

    // Sibling programs of the product family (3093 has none).
    SiblingIncomeTax = 3085,
    SiblingProfitDetermination = 3086,
    SiblingDetermination = 3087,
    SiblingReductionApplication = 3088,
    SiblingTaxPlanning = 3089,
    SiblingIncomeTaxPreview = 3090,
    SiblingLogbook = 3091,
    SiblingGrossNet = 3092,
    SiblingNone = 3093,
    SiblingTradeTax = 3094,
    SiblingVat = 3095,
    SiblingVatAdvanceReturns = 3096,

    // The update check: with the question (1584, 1586) or the download
    // (1585, 1587) step.
    UpdateCheckWithParameter = 1584,
    UpdateCheckDownload = 1585,
    UpdateCheckQuestion = 1586,
    UpdateCheckDownloadOnly = 1587,
    // An input dialog's own help page.
    DialogHelp = 903,
    // New empty case without a question, with the unsaved-data check, and at once.
    NewEmptyCaseWithoutCheck = 1317,
    NewEmptyCaseChecked = 1318,
    NewEmptyCaseAtOnce = 1319,

    // Commands the main window handles by itself.
    ImportFromOtherPrograms = 29,
    FocusSearchLine = 1200,
    DataTakeover = 1209,
    ImportCashBook = 1214,
    TakeOverIntoEcSalesList = 1219,
    TakeOverIntoAdvanceReturn = 1220,
    TakeOverIntoVatReturn = 1221,
    TakeOverIntoTradeTaxReturn = 1222,
    TakeOverIntoProfitForm = 1223,
    TakeOverFromProfitEmbedded = 1225,
    TakeOverFromProfitForMoss = 1224,
    AppendBookingTemplates = 1227,
    UpdateProfitGui = 1251,
    ImportClientMasterData = 1252,
    BackToClientManagement = 1253,
    ReturnFromClientManagement = 1254,
    UpdateTitleForAccountYear = 1256,
    DeleteBookingTemplates = 1258,
    CarryForwardBalances = 1259,
    TakeOverTurnover = 1260,
    CarryForwardBalancesOfAllAccounts = 1261,
    ReloadLastProject = 1292,
    LeaveCase = 1305,
    BackToPlatform = 1306,
    CheckNewDocumentsFromServer = 1307,
    CasePropertiesSummary = 1308,
    NewCaseWithTakeover = 1310,
    NewCaseOrTakeover = 1311,
    SeparateOrMergeSpouses = 1312,
    CasePropertiesFirstPage = 1313,
    RestartModeSelection = 1314,
    OpenCaseFile = 1315,
    ReopenLastCase = 1316,
    // Loads a case file named in the event's text (after a takeover).
    LoadCaseFile = 1320,
    ImportFromOnlineProduct = 1334,
    ImportFromOtherProgram = 1335,
    OpenDialog = 1336,
    TakeoverFromSelection = 1338,
    BatchTakeover = 1339,
    // The entry of importFromOtherPrograms that follows closing the dialogs.
    ImportFromOtherProgramsMenuEntry = 1340,
    // The edit menu's guide and main filter (the determination return's start).
    GuideAndMainFilter = 1353,
    // Entries of the edit menu (bearbeiten_activated).
    ReopenLastChangedForm = 1208,
    UnmarkedTopics = 1210,
    UnexpectedEditCommand = 1211,
    LockBookings = 1217,
    ClearFilters = 1354,
    // Tools (Aufruf_von_Tools): bookmarks, input-check lists, root dialogs.
    Bookmarks = 1205,
    UneditedTopicsList = 1212,
    InputCheck = 1330,
    InputCheckTips = 1331,
    InputCheckErrors = 1332,
    InputCheckElster = 1333,
    ReceiptHintsList = 1337,
    ElsterCheckFresh = 1390,
    RootDialog = 9112,
    NoticeCheckTaxpayer = 9248,
    NoticeCheckSpouse = 9256,
    ToggleGuide = 1412,
    ThemeBar = 1413,
    FilingIntoBatch = 1415,
    // The batch dialog with the rows not printed, not sent, or none chosen.
    FilingBatchNotPrinted = 1416,
    FilingBatchNotSent = 1417,
    FilingBatchShow = 1418,
    CloseStartPage = 1419,
    FetchPrefilledData = 1430,
    ClearFlagAllChilds = 1582,
    ContextHelp = 1606,
    // The specialist help, posted when the context help finds no dialog.
    SpecialistHelp = 1605,
    // Bookings of the home-finance program (importFromOtherPrograms).
    ImportHomeFinanceBookings = 1359,
    // The form application's switch to the other product's navigation.
    FormAppOtherNavigation = 3440,
    LegalSourcesFlyout = 1622,
    // The manual of the edition, of the profit determination, online.
    ManualOfEdition = 1609,
    ManualOfProfit = 1610,
    ManualOnline = 1611,
    HelpVersionPage = 1683,
    ProfilePropertiesParticipation = 1591,
    WorkshopElsterCertificate = 1595,
    ProfilePropertiesCertificate = 1596,
    TestLayout = 1946,
    TestLayoutLarge = 1947,
    SelectDefaultViewer = 1951,
    ToggleNaviMode = 1952,
    // An id that no table of the main window claims: it goes on to the
    // framework's base class.
    PassedToFramework = 1955,
    Undo = 3004,
    Redo = 3005,
    FormEntry = 3019,
    // The planning mode: on (the tax meter's button), off, and opening the
    // tax meter again.
    PlanningOn = 3020,
    PlanningOff = 3021,
    CalendarTaxpayer = 3032,
    // Closes the tool pop-over and the fly-outs (closePopups).
    ClosePopovers = 3037,
    Nothing = 3044,
    CalendarSpouse = 3045,
    NewCase = 3060,
    OpenCase = 3061,
    SaveCase = 3063,
    SaveCaseAs = 3064,
    StartFilingBatch = 3065,
    Quit = 3068,
    CloseCase = 3079,
    // An auto-save falls due (AutoSave::initAutoSave).
    AutoSaveDue = 3182,
    UpdateImportTree = 3201,
    ImportFromOtherProgramsClosingDialogs = 3224,
    UpdateLastProject = 3228,
    SetMainCaption = 3253,
    CompressAccountsDatabase = 3258,
    ElsterHelpPage = 3431,
    // What the import tree dialog takes as "update yourself".
    ImportTreeDialogUpdate = 9998,

    // The view controller's own commands (ViewController::command).
    ChecklistPage = 1378,
    FormEntryView = 1380,
    InterviewView = 1409,
    OverviewTaxpayerPage = 1944,
    OverviewSpousePage = 1945,
    DefaultView = 3010,
    FormPreview = 3012,
    ShowPageList = 3015,
    PrintPageList = 3016,
    FilingWizard = 3066,
    NewFiling = 3069,
    ClearFormContents = 3204,
    ViewNothing = 3205,
    PrintDialogState = 3206,
    SelectInFormView = 3215,
    QuickPrintTaxpayer = 3231,
    QuickPrintSpouse = 3232,
    NewWageTaxComputation = 3251,
    RefreshFormViews = 3252,
    ComputationPages = 8800,
    ComputationPagesDetailed = 8816,
    ChecklistPageFiling = 8824,
    AnnexPlanningComparison = 9088,
    AnnexPlanningYears = 9096,
    OverviewAllPage = 9280,
    AssessmentDownloadBoth = 9328,
    AssessmentDownloadSpouse = 9336,
    DeterminationPages = 12384,
    PlanningPages = 12688,
    // The print variants of the profit determination and of the household
    // mini-jobs (the e-filing steps of StartFilingBatch).
    PrintProfitDetermination = 12416,
    PrintProfitAnnexes = 12480,
    PrintAccountSheets = 12672,
    PrintProfitForm = 13648,
    PrintHouseholdCheck = 16784,
    // The tax meter (a command of the planning mode's range).
    TaxMeter = 3022,

    // Commands of the view controller's base (the central area's viewers,
    // printing, zoom and the program information).
    AboutProgram = 1373,
    SystemInfo = 1376,
    Support = 1377,
    PrintList = 1379,
    PrinterChoice = 1411,
    PrintListInView = 2493,
    PrinterChoiceInView = 2494,
    AllPages = 3011,
    PrintDialog = 3017,
    ZoomIn = 3220,
    ZoomOut = 3221,
    PageBefore = 3226,
    PageAfter = 3227,

    // The ELSTER preview of the return (FetchDocuments); the view
    // controller's refresh passes over a form view whose "OpenById" holds one.
    ElsterPreviewTaxpayer = 1423,
    ElsterPreviewSpouse = 1424,
    // The documents of the last filing and the receipts of the tax office
    // (FetchDocuments; FetchPrefilledData is the retrieval on request).
    ListRetrievedReceipts = 1431,
    CheckTakenOverReceipts = 1432,
    RetiredElsterFirst = 1436,
    RetiredElsterLast = 1438,
    RetrieveReceiptsChoosing = 1439,
    RetrieveReceiptsAutomatic = 1440,
    RetrieveNewReceipts = 1441,
    RetiredElsterAliasFirst = 8832,
    RetiredElsterAliasSecond = 8968,
    RetiredElsterAliasThird = 8976,
    SendReportTaxpayer = 8984,
    FiledReturnTaxpayer = 8992,
    FiledReturnSpouse = 9000,
    SendReportSpouse = 9008,
    // The update check of the ELSTER component.
    ElsterUpdateCheck = 1586,

    // Buttons of the tax toolbar that the toolbar shows, hides or gives a
    // popup by id (ToolbarMenu, vnCommands::featureBitsOf); the handlers are
    // those of the groups the ids belong to.
    YearEndClosing = 1216,
    AccountsForms = 1238,
    CashBookPopup = 1257,
    GrossNetPopup = 1693,
    ClientListPopup = 2006,
    DeterminationParticipants = 2010,
    // The form viewer's toolbar is known by a button of this id.
    FormToolbarMark = 3406,
    // Entries of the toolbar's popups.
    GrossNetTaxpayer = 9440,
    GrossNetSpouse = 9448,
    ClientListByNumber = 2008,
    ClientListByName = 2009,
    ExportCashBooks = 1213,
    ExportCashBookings = 1215,
    ImportCashBookings = 1245,
    CashBookClosing = 1248,
    ReleaseCashBook = 1249,

    // The entries of the recent-project menu, one id an entry from here on.
    RecentProjectFirst = 0xE110,

    // Bounds of the groups below that the dispatch treats as ranges.
    ViewFirst = 2000,
    ViewGapFirst = 2493,
    ViewGapLast = 2494,
    ViewLast = 2996,
    // The last generic page whose identifier is of kind 1 (after the gap);
    // the pages before the gap are of kind 3, those after this of kind 2.
    ViewKindOneLast = 2595,
    ToolFirst = 4096,
    ToolLast = 24575,
};

// One id or a closed range of ids.
struct Range
{
    constexpr Range(unsigned short id) : first(id), last(id) {}
    constexpr Range(unsigned short from, unsigned short to) : first(from), last(to) {}
    constexpr bool contains(unsigned short id) const { return first <= id && id <= last; }
    unsigned short first;
    unsigned short last;
};

using Group = std::initializer_list<Range>;

constexpr bool contains(Group group, unsigned short id)
{
    for (const Range& range : group) {
        if (range.contains(id))
            return true;
    }
    return false;
}

// Ids of the open input dialog.
inline constexpr Group InputDialog{{800, 868}, 911, 912, 914};
// The view controller's ranges and its single ids.
inline constexpr Group ViewRange{{ViewFirst, ViewGapFirst - 1}, {ViewGapLast + 1, ViewLast}};
inline constexpr Group ViewControllerCommands{
    1373, {1376, 1380}, 1409, 1411, 1944, 1945, {3010, 3012}, {3015, 3017}, FormEntry, {StartFilingBatch, 3067},
    {3069, 3071}, {3204, 3206}, 3215, 3226, 3227, 3231, 3232, 3251, 3252, 8800, 8816, 8824, 9088, 9096, 9280, 9328,
    9336, 12384, PrintProfitDetermination, PrintProfitAnnexes, PrintAccountSheets, 12688, PrintProfitForm,
    PrintHouseholdCheck};
inline constexpr Group ViewControllerOwnSwitch{ZoomIn, ZoomOut};
// The print variants of the profit determination (the e-filing steps).
inline constexpr Group ProfitPrintVariants{PrintProfitDetermination, PrintProfitAnnexes, PrintAccountSheets,
                                           PrintProfitForm, PrintHouseholdCheck};
// The view controller's generic pages by the kind of their identifier.
inline constexpr Group ViewPagesOfKindThree{{ViewFirst, ViewGapFirst - 1}};
inline constexpr Group ViewPagesOfKindOne{{ViewGapLast + 1, ViewKindOneLast}};
// Tool and overview dialogs.
inline constexpr Group ToolCalls{1205, 1210, 1212, {1330, 1333}, 1337, 1390};
inline constexpr Group ToolRange{{ToolFirst, ToolLast}};
// The planning mode's commands.
inline constexpr Group PlanningMode{{PlanningOn, TaxMeter}};
inline constexpr Group CasePropertiesPages{CasePropertiesSummary, CasePropertiesFirstPage};
inline constexpr Group NewCaseWithTakeoverCommands{NewCaseWithTakeover, NewCaseOrTakeover, TakeoverFromSelection};
inline constexpr Group OpenCaseCommands{OpenCaseFile, OpenCase};
inline constexpr Group FilingBatchSelection{{FilingBatchNotPrinted, FilingBatchShow}};
// Fetching documents and pre-filled data from the tax authority.
inline constexpr Group FetchDocuments{
    ElsterPreviewTaxpayer, ElsterPreviewSpouse, {FetchPrefilledData, 1432}, {1436, 1441}, 8832, 8968, 8976, 8984,
    8992, 9000, 9008};
inline constexpr Group UpdateCheck{{UpdateCheckWithParameter, UpdateCheckDownloadOnly}};
inline constexpr Group ProfileProperties{ProfilePropertiesParticipation, ProfilePropertiesCertificate};
inline constexpr Group SaveCommands{SaveCase, SaveCaseAs};
// The edit menu (bearbeiten_activated).
inline constexpr Group EditMenu{{1208, 1211}, YearEndClosing, 1217, 1228, {1230, 1232}, {1235, 1237},
                                {1239, 1244}, 1246, 1247, 1250, GuideAndMainFilter, 1354};
// The cash book of the accounts module.
inline constexpr Group CashBook{ExportCashBooks, ImportCashBook, ExportCashBookings, ImportCashBookings,
                                CashBookClosing, ReleaseCashBook};
// Values of the profit determination taken into a form.
inline constexpr Group TakeOverFromProfit{{TakeOverIntoEcSalesList, TakeOverIntoProfitForm}, TakeOverFromProfitEmbedded};
// Leave the case and switch the program mode, or end the program.
inline constexpr Group SwitchMode{SwitchToCoPaymentExemption, SwitchToMiniJobs, {SwitchToIncomeTax, SwitchToGrossNet},
                                  SwitchToVatAdvanceReturns, SwitchToLogbook, Quit};
// Leave the open case with a question.
inline constexpr Group LeaveCaseCommands{LeaveCase, ImportFromOnlineProduct, ImportFromOtherProgram, NewCase,
                                         CloseCase};
inline constexpr Group NewEmptyCase{{NewEmptyCaseWithoutCheck, NewEmptyCaseAtOnce}};
inline constexpr Group ThemeFilter{1350, 1351};
inline constexpr Group HelpForCommand{{1601, 1605}, 1615, 1616, 1679, 1681, 1682};
inline constexpr Group Manual{{1609, 1611}};
inline constexpr Group UndoRedo{Undo, Redo};
inline constexpr Group Calendar{CalendarTaxpayer, CalendarSpouse};
inline constexpr Group StartSiblingProgram{{SiblingIncomeTax, SiblingGrossNet}, {SiblingTradeTax, SiblingVatAdvanceReturns}};

} // namespace CommandId
