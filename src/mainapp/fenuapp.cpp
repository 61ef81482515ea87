/*
 * Carries out the program's own steps in the life of the application: making and deleting the main
 * window, taking over local settings and cleaning up at the end. A frameless window goes from
 * createMainWindow to styleTitleBar, which sets the logo and quick actions and leaves font,
 * colours and icons to restyleTitleBar, run again when the style changes. Both use one table of
 * actions, so the icon names and types agree. initAllLocal fills the global database settings from
 * the ini file and ends by starting an early read of the case on the command line, which
 * exitCleanUp abandons before the shared objects go.
 */
#include "mainapp/fenuapp.h"

#include "base/log/vnlog.h"
#include "base/perf/scopeperformancechecker.h"
#include "base/window/kvologoframe.h"
#include "base/window/osversioninfo.h"
#include "core/case/casefileerror.h"
#include "core/case/casepreloader.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/projektindexundoredo.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/parserfunction.h"
#include "elster/notices/bds003.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/script/anlagendb2parserfunction.h"
#include "gui/style/vnstyle.h"
#include "mainapp/fenu.h"
#include "mainapp/modulelibraries.h"
#include "mainapp/vers.h"
#include "kvoservices/observer/coreobserver.h"
#include "office/vnmsoffice.h"
#include "steuer/assfunc.h"

#include <QAction>

namespace {

// Quick actions of the title bar and the icons they show.
struct TitleBarAction
{
    // The key under which the window finds the action again; the handler list in
    // connectTitleBarActions uses the same numbers.
    int type;
    const char* icon;
};
// A name ending in _HELL needs a partner ending in _DUNKEL, because restyleTitleBar derives one
// from the other. The logo and the separator have no such ending and keep their icon.
const TitleBarAction titleBarActions[] = {
    {0, "_ZELK_LOGO_GRAU"},         {1, "ICON_SPEICHERN_HELL"},     {2, "ICON_TB_SEPARATOR"},
    {3, "ICON_RUECKGAENGIG_HELL"}, {4, "ICON_WIEDERHERSTELLEN_HELL"}, {5, "ICON_TASCHENRECHNER_HELL"},
};
// Kept out of the table because it is added just for programs matching *XKT*; the number follows
// the table's last type, 5.
const int filingBatchAction = 6;

bool isProg(const char* pattern)
{
    return vnOptionsGlobal::isProg(QLatin1String(pattern));
}

void connectTitleBarActions(vnFhoMainWindow* window)
{
    // Types 0 and 2, the logo and the separator, have no handler.
    const QList<QPair<int, void (vnFhoMainWindow::*)()>> handlers{
        {1, &vnCommonMainWindow::slotTitlebarSave},       {3, &vnCommonMainWindow::slotUndo},
        {4, &vnCommonMainWindow::slotRedo},               {5, &vnCommonMainWindow::slotTitlebarCalculator},
        {filingBatchAction, &vnFhoMainWindow::showElsterStapel},
    };
    for (const auto& entry : handlers) {
        // A type the window has no action for is skipped, so the entry for the filing batch does
        // no harm in programs without it.
        if (QAction* action = window->getTitleBarAction(entry.first))
            QObject::connect(action, &QAction::triggered, window, entry.second);
    }
    KvoServices::CoreObserver* observer = KvoServices::CoreObserver::instance();
    // The action is the receiver, so Qt drops the connection when the action is destroyed, even if
    // the observer lives on.
    if (QAction* undo = window->getTitleBarAction(3))
        QObject::connect(observer, &KvoServices::CoreObserver::undoAvailable, undo, &QAction::setEnabled);
    if (QAction* redo = window->getTitleBarAction(4))
        QObject::connect(observer, &KvoServices::CoreObserver::redoAvailable, redo, &QAction::setEnabled);
}

void setTitleBarActions(vnFhoMainWindow* window)
{
    for (const TitleBarAction& action : titleBarActions)
        window->setActionIcon(vn_getIcon(QLatin1String(action.icon)), action.type);
    if (isProg("*XKT*"))
        window->setActionIcon(vn_getIcon(QStringLiteral("ICON_ELSTERSTAPEL_HELL")), filingBatchAction);
    // Connecting follows the icons, since connectTitleBarActions passes over a type that has no
    // action at that moment.
    connectTitleBarActions(window);
    window->setUndoRedoVisible(vnOptionsGlobal::getBoolOption(OptionKey::EnableIndoRedo, OptionSection::Private));
    window->slotUpdateSaveButton();
    window->slotUndoRedoAvailable(false, false);
}

} // namespace

vnFenuApplication::vnFenuApplication(int& argc, char** argv)
    : vnCommonApplication(argc, argv, false)
{
}

vnFenuApplication::~vnFenuApplication() = default;

void vnFenuApplication::setUpProgramMode()
{
    ::setUpProgramMode();
}

KvoPlatformApi::KvoFramelessMainWindow* vnFenuApplication::createMainWindow()
{
    Qt::WindowFlags flags;
    if (KvoPlatformApi::OSVersionInfo::isPlatform(KvoPlatformApi::OSVersionInfo::CustomFrameDesktop))
        flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint
                | Qt::WindowCloseButtonHint;
    auto* window = new vnFhoMainWindow(nullptr, flags);
    // Set before the styling, because setTitleBarActions reads this option to decide whether undo
    // and redo are visible.
    vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::EnableIndoRedo, OptionSection::Private);
    if (window->isFramelessWindow())
        styleTitleBar(window);
    return window;
}

void vnFenuApplication::styleTitleBar(vnFhoMainWindow* window)
{
    if (!isProg("*NV*")) {
        const QString logo = isProg("*_PLH") ? QStringLiteral("LOGO_FLACH") : QStringLiteral("LOGO_BIG");
        // The image is looked up as name and group but fetched under the joined name, for example
        // SELECTOR_LOGO_BIG. If it does not exist, the window gets an empty pixmap.
        window->setProgramLogo(vn_existPixmap(logo, QStringLiteral("SELECTOR"))
                                   ? vn_getPixmap(QStringLiteral("SELECTOR_") + logo)
                                   : QPixmap());
        if (KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL_FREIBETRAG) && !GetGlobal()->isNUVVersion())
            setTitleBarActions(window);
    }
    restyleTitleBar(window);
    // The window is the context object, so the connection ends with it and the lambda cannot run
    // on a deleted window. Calling styleTitleBar twice for one window would connect twice.
    connect(vnStyleNotifier::instance(), &vnStyleNotifier::styleChanged, window,
            [window] { restyleTitleBar(window); });
    if (KvoPlatformApi::KvoLogoFrame* logoFrame = window->logoFrame()) {
        connect(window, SIGNAL(backstageShown()), logoFrame, SLOT(onBackstageShown()));
        connect(window, SIGNAL(backstageClosed()), logoFrame, SLOT(onBackstageClosed()));
    }
    if (isProg("*NV*")) {
        const QColor menu = vn_getColor(QStringLiteral("COLOR_MAINMENU_BACKGROUND"));
        window->setProperty("STYLESHEET_MENUBAR_BACKGROUNDCOLOR",
                            QStringLiteral("QMenuBar {background-color: rgb(%1,%2,%3); }")
                                .arg(menu.red())
                                .arg(menu.green())
                                .arg(menu.blue()));
    }
}

void vnFenuApplication::restyleTitleBar(vnFhoMainWindow* window)
{
    if (vnFontManager* fonts = vn_getFontManager())
        window->setTitleFont(fonts->getFont(0));
    window->setBorderColor(vn_getColor(QStringLiteral("COLOR_BORDER_MAINWINDOW")));
    const QColor background = vn_getColor(isProg("NV_*JEV*") ? QStringLiteral("COLOR_JEV_MAINWINDOW_HEADER_BACKGROUND")
                                                             : QStringLiteral("COLOR_HEADER_BACKGROUND"));
    window->setTitlebarBackgroundColor(background);
    window->setTitleColor(vn_getColor(QStringLiteral("COLOR_HEADER_TEXT")));
    window->setTitleDisabledColor(vn_getColor(QStringLiteral("COLOR_TEXT_DISABLED")));
    // Light icons on a dark bar, dark ones on a light bar.
    const bool light = background.lightness() > 160;
    // Lightness runs from 0 to 255: a background of 160 still counts as dark and loads
    // window_close_hell, one of 161 is light and loads window_close.
    const QLatin1String windowIconSuffix(light ? "" : "_hell");
    window->setWindowButtonIcons(vn_getIcon(QStringLiteral("window_minimize") + windowIconSuffix),
                                 vn_getIcon(QStringLiteral("window_maximize") + windowIconSuffix),
                                 vn_getIcon(QStringLiteral("window_close") + windowIconSuffix));
    for (const TitleBarAction& action : titleBarActions) {
        QString icon = QLatin1String(action.icon);
        // An action the window lacks is passed over, so a restyle changes existing icons and adds
        // no buttons.
        if (!window->getTitleBarAction(action.type) || !icon.endsWith(QLatin1String("_HELL")))
            continue;
        // The last four letters are swapped: ICON_SPEICHERN_HELL has 19 characters, so the text
        // from position 15 on is replaced and ICON_SPEICHERN_DUNKEL results.
        if (light)
            icon.replace(icon.size() - 4, 4, QStringLiteral("DUNKEL"));
        window->setActionIcon(vn_getIcon(icon), action.type);
    }
    if (window->getTitleBarAction(filingBatchAction))
        window->setActionIcon(vn_getIcon(light ? QStringLiteral("ICON_ELSTERSTAPEL_DUNKEL")
                                               : QStringLiteral("ICON_ELSTERSTAPEL_HELL")),
                              filingBatchAction);
}

void vnFenuApplication::deleteMainWindow()
{
    // The cast gives null when there is no main window or it has another type, and deleting null
    // does nothing.
    delete dynamic_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
}

void vnFenuApplication::initAllLocal()
{
    KvoPlatformApi::ScopePerformanceChecker performance(QStringLiteral("initAllLocal"), 2, vn_getLogFile());
    if (vnParserfunctionFactory* factory = vnParserfunctionFactory::getParserfunctionFactory()) {
        // The lookup first keeps a repeated call from registering a second object under the same
        // name.
        if (!factory->getFunction(QStringLiteral("AssiUserFunc"), 3))
            factory->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
        if (!factory->getFunction(QStringLiteral("AnlagenDB2_UserFunc"), 4))
            factory->addFunction(QStringLiteral("AnlagenDB2_UserFunc"), new AnlagenDB2Parserfunction, 1);
        performance.snapshot(QStringLiteral("ParserfunctionFactory"));
    }
    // COM exists only on Windows; nothing is initialised here.
    vn_logInfo(QStringLiteral("COM-Initialisierung entfällt auf diesem System"));

    GlobalInst* global = GetGlobal();
    const FenuIni ini;
    const QString instCount = ini.getString(QStringLiteral("INSTCOUNT"));
    // The instance suffix goes onto the names set so far: X with INSTCOUNT 2 becomes X2. This must
    // run before the next loop, whose DB_ODBC_NAME values replace the whole name and are meant as
    // written there.
    for (int slot = 0; slot < GlobalInst::databaseSlots; ++slot) {
        const QString dataSource = global->GetDB_Odbc_Name(slot);
        if (!dataSource.isEmpty())
            global->SetDB_Odbc_Name(dataSource + instCount, slot);
    }
    for (int slot = 0; slot < GlobalInst::databaseSlots; ++slot) {
        // Slot 0 reads DB_DIR, slot 1 reads DB_DIR1, and so on. An empty ini value leaves the
        // slot's present setting alone.
        const QString suffix = slot == 0 ? QString() : QString::number(slot);
        const QString dir = ini.getString(QStringLiteral("DB_DIR") + suffix);
        if (!dir.isEmpty())
            global->SetDB_Dir(dir, slot);
        const QString name = ini.getString(QStringLiteral("DB_NAME") + suffix);
        if (!name.isEmpty())
            global->SetDB_Name(name, slot);
        const QString dataSource = ini.getString(QStringLiteral("DB_ODBC_NAME") + suffix);
        if (!dataSource.isEmpty())
            global->SetDB_Odbc_Name(dataSource, slot);
    }
    performance.snapshot(QStringLiteral("SetDB"));

    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), QStringLiteral("validateDataOXUactive"),
                                                   OptionSection::Printer);
    performance.snapshot(QStringLiteral("updateOptionDataNotPersistent"));
    preloadCaseFileArgument();
}

void vnFenuApplication::preloadCaseFileArgument()
{
    const QString caseFile = caseFileArgument();
    // A file whose header does not read as CaseFileOk gets no early read, and nothing is reported
    // at this point.
    if (caseFile.isEmpty() || HortelProjectInfo(caseFile).readStatus() != CaseFileOk)
        return;
    // The read makes the records of the libraries' own classes: they are
    // registered before, as the first mode switch would.
    ModuleLibraries::init();
    Bds003_::registerRecordClass();
    // Read at once beside the making of the first window; what would take
    // every core waits until that window is shown (releaseReadAheadWhenShown).
    CaseStore::preload(caseFile, CasePreloader::Begin::NowNarrow);
}

void vnFenuApplication::exitCleanUp()
{
    // A read that does not end (a file that does not answer) holds the end
    // a moment at most.
    CasePreloader::abandon(std::chrono::seconds(2));
    GetFensterStack(-1);
    DeleteUndoRedo();
    // The case goes after the early read is abandoned and the undo data is deleted, so neither
    // outlives the case it may refer to.
    DeleteSteuerPtr(ProjektIndex::activeIndex());
    vn_getWordApplication(-1);
}

void vn_logTestArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // The search starts behind the program path. The prefix is case-sensitive, so -TEST5
        // counts and -test does not; the return keeps it to one line for several matches.
        if (QByteArray(argv[i]).startsWith("-TEST")) {
            vn_logInfo(QStringLiteral("try %1").arg(QStringLiteral("SV in Main!")));
            return;
        }
    }
}
