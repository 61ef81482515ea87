/*
 * Brings the program into its mode, either the one asked for by a restart or the one belonging to
 * the edition. setUpProgramMode runs a single mode set-up when the restart mode has one; otherwise
 * setUpEdition fills the available modes, names, databases and help files before entering the
 * variant's mode. Each mode set-up combines a row of the mode table with the extra steps in
 * modeSteps. The results are kept in the global instance, the project and the ini settings, where
 * later steps overwrite earlier ones, so the order of calls matters. The title functions read the
 * same table and change nothing.
 */
#include "mainapp/vers.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/global/programname.h"
#include "core/ini/fenuini.h"
#include "core/params/hortelparameter.h"
#include "core/params/programvariant.h"
#include "core/params/testmode.h"
#include "core/project/modefacts.h"
#include "core/project/project.h"
#include "core/text/datehelper.h"
#include "gui/application/vnbusinessversion.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/help/fenuhelp.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "mainapp/databasenametable.h"

#include <QVariant>
#include <initializer_list>

namespace {

// The tax year every mode set-up starts from.
const int baseTaxYear = 2017;
// The value of the tax mode when the start parameters name none.
const unsigned long noTaxMode = PROGRAM_MODE::MODUS_AUS_DATEI;
// The set-up steps of a mode beyond its row of the mode table, in this
// order: the common step, before, name, current mode, reduction kind, tax
// year, after, dialog frame.
struct ModeSteps
{
    PROGRAM_MODE mode;
    // Either step may be null; runModeSetUp then passes over it.
    void (*before)();
    void (*after)();
};

GlobalInst* global()
{
    return GetGlobal();
}

void setTaxYear(int year)
{
    // The year must be stored first, because the default year of DateHelper is read back from the
    // global instance.
    global()->setSteuerjahr(year);
    DateHelper::setDefaultYear(global()->getSteuerjahr_4(0));
}

void setStatusbar(bool withStatusbar)
{
    vnDialogFactory::getDialogFactory()->setDlgFrameWithStatusbar(withStatusbar);
}

// Puts year, reduction kind and status bar back to their defaults, so that values of a mode
// entered earlier do not stay when the new mode's row names none.
void commonStep()
{
    setTaxYear(baseTaxYear);
    global()->SetWelcherFreibetrag(KEIN_FREIBETRAG);
    setStatusbar(true);
}

void businessOwnerInSecondLine()
{
    if (global()->isNUVVersion())
        global()->setUnternehmerVersion(true);
}

// The help association's edition and the business editions are editions for
// business owners.
void businessFromWindowOrEdition()
{
    // There may be no main window yet, in which case the edition alone decides. A property that
    // was never set converts to 0 and counts as off.
    const vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    const bool plhMode = window && window->property("plhmode").toInt() != 0;
    if (plhMode || vn_isBusinessversion()) {
        global()->setUnternehmerVersion(true);
        global()->setBusinessVersion(true);
    }
}

// Replaces the help files that setUpEdition chose for the income-tax mode, which is why it has to
// run later, as part of the mode set-up.
void helpFilesOfMode4()
{
    setUpHelpFiles(PROGRAM_MODE::EST_KORVENNA);
}

void logbookEdition()
{
    if (programIsFahrtenbuch()) {
        global()->setFahrtenbuchVersion(true);
        global()->setUnternehmerVersion(true);
    }
}

// Modes not listed here need only their table row; stepsOf returns null for them.
const ModeSteps modeSteps[] = {
    {PROGRAM_MODE::EST, businessOwnerInSecondLine, businessFromWindowOrEdition},
    {PROGRAM_MODE::EST_KORVENNA, nullptr, helpFilesOfMode4},
    {PROGRAM_MODE::FAHRTENBUCH, logbookEdition, nullptr},
};

const ModeSteps* stepsOf(PROGRAM_MODE mode)
{
    for (const ModeSteps& steps : modeSteps) {
        if (steps.mode == mode)
            return &steps;
    }
    return nullptr;
}

// The row of a mode the program may enter; null for any other.
const ModeFacts* findModeSetUp(unsigned long mode)
{
    const ModeFacts* row = ModeFactsTable::of(quint32(mode));
    return row && row->hasSetUp() ? row : nullptr;
}

// The result may still hold the marker "%1" for a year; modeName fills it and the plain title
// removes it.
QString nameTemplate(const ModeFacts& row)
{
    return QString::fromUtf8(global()->isNUVVersion() ? row.secondLineName : row.name);
}

QString modeName(const ModeFacts& row)
{
    const QString name = nameTemplate(row);
    // A name year of 0 means there is nothing to fill in. Otherwise "Name %1" with the year 2018
    // becomes "Name 2018".
    return row.nameYear != 0 ? name.arg(row.nameYear) : name;
}

int modeTaxYear(const ModeFacts& row)
{
    return row.taxYear != 0 ? row.taxYear : baseTaxYear;
}

// The defaults come first so that the row can override them: a row with tax year 2018 ends with
// 2018, a row with 0 keeps 2017. The before step runs ahead of the name, the after step once mode
// and year are set.
void runModeSetUp(const ModeFacts& row)
{
    const ModeSteps* steps = stepsOf(row.mode);
    commonStep();
    if (steps && steps->before)
        steps->before();
    global()->setProgModeName(modeName(row));
    KVO::Project::setCurrentModi(row.mode);
    // KeepReductionKind keeps what commonStep has just set, KEIN_FREIBETRAG, and not the kind of
    // the previous mode.
    if (row.reductionKind != ModeFacts::KeepReductionKind)
        global()->SetWelcherFreibetrag(row.reductionKind);
    if (row.taxYear != 0)
        setTaxYear(row.taxYear);
    if (steps && steps->after)
        steps->after();
    if (row.withoutStatusbar)
        setStatusbar(false);
}

void setUpMode(unsigned long mode)
{
    // The mode must have a set-up, since the row is used without a null check. setUpVariant passes
    // fixed modes only; a mode from outside has to go through findModeSetUp first.
    runModeSetUp(*findModeSetUp(mode));
}

void addModes(std::initializer_list<unsigned long> modes)
{
    for (const unsigned long mode : modes)
        KVO::Project::addAvailibleModi(mode);
}

// The planning mode is offered only while a test mode is on.
void addTestModes()
{
    if (vn_isAnyTest())
        KVO::Project::addAvailibleModi(PROGRAM_MODE::STEUERPLANUNG);
}

bool isOneOf(const QString& subcode, std::initializer_list<const char*> codes)
{
    for (const char* code : codes) {
        if (subcode == QLatin1String(code))
            return true;
    }
    return false;
}

// Edition kind 17: the modes of the second product line by sub-code (compared
// exactly, so "nuv" matches none of the sets).
void addSecondLineModes(const QString& subcode, unsigned long taxMode)
{
    // This pair gets the logbook as its one mode, so it returns before the income-tax mode is
    // added below.
    if (subcode == QLatin1String("MIVA") && taxMode == PROGRAM_MODE::FAHRTENBUCH) {
        addModes({PROGRAM_MODE::FAHRTENBUCH});
        return;
    }
    // The sets overlap, and each one opens its own group of modes. "OMRA" is in inA, inB and inE:
    // it gets the preview, GEF_ONLY, UST, GEWST, UST_VA, BRUTTO_NETTO and FREIBETRAG, but neither
    // FAHRTENBUCH nor EUE. A sub-code in none of the sets is left with EST, plus the planning mode
    // in a test.
    const bool inA = isOneOf(subcode, {"NUV", "JEV", "MIVA", "PALUNDRIKOS", "OMRA", "DISCOUNTER", "VERLAG"});
    const bool inB = isOneOf(subcode, {"NUV", "JEV", "OMRA"});
    const bool inC = isOneOf(subcode, {"NUV", "JEV", "MIVA", "PALUNDRIKOS"});
    const bool inD = isOneOf(subcode, {"NUV", "JEV"});
    const bool inE = isOneOf(subcode, {"NUV", "JEV", "MIVA", "PALUNDRIKOS", "OMRA"});
    addModes({PROGRAM_MODE::EST});
    if (inA)
        addModes({PROGRAM_MODE::EST_VORSCHAU, PROGRAM_MODE::GEF_ONLY});
    if (inB)
        addModes({PROGRAM_MODE::UST});
    if (inC)
        addModes({PROGRAM_MODE::FAHRTENBUCH});
    if (inB)
        addModes({PROGRAM_MODE::GEWST, PROGRAM_MODE::UST_VA});
    if (inD)
        addModes({PROGRAM_MODE::EUE});
    addTestModes();
    if (inE)
        addModes({PROGRAM_MODE::BRUTTO_NETTO});
    if (inA)
        addModes({PROGRAM_MODE::FREIBETRAG});
}

void addEditionModes(const HortelParameter& parameters)
{
    // This decides only which modes are offered; which one is entered is decided in setUpVariant.
    // A kind without a case adds nothing.
    switch (parameters.getEditionKind()) {
    case 1:
        addModes({PROGRAM_MODE::FAHRTENBUCH});
        break;
    case 2:
        addModes({PROGRAM_MODE::EST, PROGRAM_MODE::EST_VORSCHAU, PROGRAM_MODE::GEF_ONLY, PROGRAM_MODE::UST,
                  PROGRAM_MODE::FAHRTENBUCH, PROGRAM_MODE::GEWST, PROGRAM_MODE::UST_VA, PROGRAM_MODE::EUE});
        addTestModes();
        addModes({PROGRAM_MODE::BRUTTO_NETTO, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, PROGRAM_MODE::MINIJOB,
                  PROGRAM_MODE::FREIBETRAG});
        break;
    case 3:
        addModes({PROGRAM_MODE::FREIBETRAG});
        break;
    case 4:
        addModes({PROGRAM_MODE::EST_KORVENNA});
        break;
    case 6:
        addModes({PROGRAM_MODE::EUE, PROGRAM_MODE::UST, PROGRAM_MODE::GEWST, PROGRAM_MODE::FAHRTENBUCH,
                  PROGRAM_MODE::UST_VA});
        break;
    case 17:
        addSecondLineModes(parameters.get_subcode(), parameters.getProgramModeFromTaxMode());
        break;
    case 18:
        addModes({PROGRAM_MODE::EUE});
        break;
    default:
        break;
    }
}

void setUpNamesAndIniSections()
{
    // Values already set are kept, so a repeated edition set-up does not overwrite them. Name and
    // ini section are checked separately below because one may be set without the other.
    if (!global()->getProgrammname().isEmpty() && !FenuIni::getDefaultMainSection().isEmpty())
        return;
    const QString name = getProgramNameWithYear();
    if (global()->getProgrammname().isEmpty())
        global()->setProgrammname(name);
    if (FenuIni::getDefaultMainSection().isEmpty()) {
        FenuIni::setDefaultMainSection(name, false);
        // The flag true stores the section of the previous year beside the current one.
        FenuIni::setDefaultMainSection(getProgramNameWithPrevYear(), true);
    }
}

void setUpDatabaseNames()
{
    // The table ends at the first row lacking either name, and a row's position is its database
    // slot. A new row must therefore go before the end row and without a gap.
    for (int slot = 0; databaseNameTable[slot].fileName && databaseNameTable[slot].dataSourceName; ++slot) {
        global()->SetDB_Name(QString::fromLatin1(databaseNameTable[slot].fileName), slot);
        global()->SetDB_Odbc_Name(QString::fromLatin1(databaseNameTable[slot].dataSourceName), slot);
    }
}

// Overwrites slot 0, so it must come after setUpDatabaseNames, which would otherwise put the
// table's entry back.
void setMainDatabase()
{
    global()->SetDB_Name(QStringLiteral("main18.mdb"), 0);
    global()->SetDB_Odbc_Name(QStringLiteral("Hortel"), 0);
}

// The second product line sets up the mode that the start parameters name on
// top of the income-tax return, through a nested run of the mode set-up.
void setUpModeOfTaxMode(const HortelParameter& parameters)
{
    const unsigned long taxMode = parameters.getProgramModeFromTaxMode();
    if (!global()->isNUVVersion() || taxMode == noTaxMode)
        return;
    // A mode without a set-up of its own would send the nested run back into
    // the edition set-up, and from there here again without end.
    if (!findModeSetUp(taxMode)) {
        vn_logWarning(QStringLiteral("Programmmodus 0x%1 der Startparameter hat keine Einrichtung; ignoriert")
                          .arg(taxMode, 0, 16));
        return;
    }
    KVO::Project::setCurrentModi(taxMode);
    // setUpProgramMode reads the restart mode and sets it to 0 at its end, so the outer value is
    // saved here and put back after the nested run.
    const PROGRAM_MODE restartMode = global()->getRestartModi();
    global()->setRestartModi(taxMode);
    // The restart mode has a set-up, as checked above, so this call takes the short way through
    // runModeSetUp and does not reach setUpEdition again.
    setUpProgramMode();
    global()->setRestartModi(restartMode);
}

void setUpVariant(const HortelParameter& parameters)
{
    switch (program_is()) {
    case 1:
        setMainDatabase();
        setUpMode(PROGRAM_MODE::FAHRTENBUCH);
        break;
    case 2:
        setUpMode(PROGRAM_MODE::EST);
        break;
    case 3:
        setUpMode(PROGRAM_MODE::FREIBETRAG);
        break;
    case 4:
        setUpMode(PROGRAM_MODE::EST_KORVENNA);
        break;
    case 6:
    case 18:
        setMainDatabase();
        setUpMode(PROGRAM_MODE::EUE);
        break;
    case 17:
        FenuIni::setApplicationName(QStringLiteral("nuv"));
        setUpMode(PROGRAM_MODE::EST);
        // Comes after the income-tax set-up because the nested run replaces its name, current mode
        // and year. Flags such as the business-owner one stay set, since no step here clears them.
        setUpModeOfTaxMode(parameters);
        break;
    default:
        // An unknown variant gets the defaults but enters no mode.
        commonStep();
        break;
    }
}

void setUpEdition()
{
    // The list is replaced before addEditionModes extends it, so modes from an earlier run do not
    // remain.
    KVO::Project::setAvailibleModi(PROGRAM_MODE::KEIN_MODUS);
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    // Edition and sub-code come from the start parameters; without them the set-up ends here,
    // before names, databases and mode.
    if (!parameters) {
        vn_logAssert("mainapp\\vers", 163, "%s", "paramptr");
        return;
    }
    addEditionModes(*parameters);
    setUpNamesAndIniSections();
    setUpDatabaseNames();
    setUpHelpFiles(PROGRAM_MODE::EST);
    setUpVariant(*parameters);
}

} // namespace

bool hasModeSetUp(PROGRAM_MODE mode)
{
    return findModeSetUp(mode) != nullptr;
}

QString vn_modi2ModiTitle(PROGRAM_MODE mode)
{
    const ModeFacts* row = findModeSetUp(mode);
    if (!row)
        return QString();
    // A name with its own year already shows it. Other names get the tax year appended, so "Name"
    // with tax year 0 becomes "Name 2017". A mode without a set-up has an empty title.
    return row->nameYear != 0 ? modeName(*row) : modeName(*row) + QLatin1Char(' ') + QString::number(modeTaxYear(*row));
}

QString vn_modi2ModiTitle_pur(PROGRAM_MODE mode)
{
    const ModeFacts* row = findModeSetUp(mode);
    // The year marker is cut out and the space it leaves is trimmed, so "Name %1" gives "Name".
    return row ? nameTemplate(*row).remove(QStringLiteral("%1")).trimmed() : QString();
}

QString vn_modi2ModiTitle_Jahreszahl(PROGRAM_MODE mode)
{
    const ModeFacts* row = findModeSetUp(mode);
    // This is the tax year, 2017 if the row has none, and not the year that may stand in the name.
    return row ? QString::number(modeTaxYear(*row)) : QString();
}

void setUpHelpFiles(PROGRAM_MODE mode)
{
    global()->Setfachhilf_hlp(KVO::FenuHelp::getHelpFileName(KVO::FenuHelp::SpecialistHelp, mode));
    global()->Setfenu_hlp(KVO::FenuHelp::getHelpFileName(KVO::FenuHelp::ProgramHelp, mode));
}

// Can be called again for a change of mode: set the restart mode first, then call this. A restart
// mode with a set-up changes the mode alone and leaves available modes and database names as they
// are; any other value runs the whole edition set-up.
void setUpProgramMode()
{
    KVO::AnyProject::setPreliminarilyModi(PROGRAM_MODE::EST_VORSCHAU);
    KVO::AnyProject::setPreliminarilyModiNextYear(PROGRAM_MODE::GEWST);
    if (const ModeFacts* row = findModeSetUp(global()->getRestartModi()))
        runModeSetUp(*row);
    else
        setUpEdition();
    // The request is used up here; left in place, it would decide the next call as well.
    global()->setRestartModi(0);
    vn_logInfo(QStringLiteral("Programmmodus 0x%1 \"%2\", verfügbare Modi 0x%3")
                   .arg(static_cast<unsigned long>(KVO::Project::getCurrentModi()), 0, 16)
                   .arg(global()->getProgModeName())
                   .arg(KVO::Project::getAvailibleModi(), 0, 16));
}
