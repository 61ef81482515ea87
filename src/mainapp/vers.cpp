#include "mainapp/vers.h"

#include "core/global/globalinst.h"
#include "core/params/programvariant.h"
#include "core/project/project.h"
#include "mainapp/databasenametable.h"

namespace {

// The first mode of each program variant; every other variant starts with
// the income-tax return.
PROGRAM_MODE firstModeOfVariant(int variant)
{
    switch (variant) {
    case 1: return PROGRAM_MODE::FAHRTENBUCH;
    case 3: return PROGRAM_MODE::FREIBETRAG;
    case 4: return PROGRAM_MODE::EST_KORVENNA;
    case 6:
    case 18: return PROGRAM_MODE::EUE;
    default: return PROGRAM_MODE::EST;
    }
}

} // namespace

void setUpProgramMode()
{
    // INTERIM: the least set-up until the full edition and mode tables are
    // merged: the variant's first mode is the one mode offered.
    GlobalInst* global = GetGlobal();
    global->setSteuerjahr(GlobalInst::defaultTaxYear);
    for (int slot = 0; databaseNameTable[slot].fileName && databaseNameTable[slot].dataSourceName; ++slot) {
        global->SetDB_Name(QString::fromLatin1(databaseNameTable[slot].fileName), slot);
        global->SetDB_Odbc_Name(QString::fromLatin1(databaseNameTable[slot].dataSourceName), slot);
    }
    const PROGRAM_MODE mode = firstModeOfVariant(program_is());
    KVO::Project::setAvailibleModi(mode);
    KVO::Project::setCurrentModi(mode);
    global->setRestartModi(0);
}
