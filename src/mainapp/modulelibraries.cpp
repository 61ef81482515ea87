#include "mainapp/modulelibraries.h"

#include "accounts/konten/kontoglobal.h"
#include "logbook/fabuglobal.h"

namespace {

struct ModuleEntry
{
    const char* module;
    // Null: the program has no library of the module.
    void (*entryPoint)();
};

const ModuleEntry kModules[] = {
    {"BAE1", nullptr}, {"BAE2", nullptr}, {"BAE3", nullptr},
    {"BAE4", nullptr}, {"FABU", &FabuGlobal::registerModule}, {"HAU1", nullptr},
    {"HAU2", nullptr}, {"KONT", &KontoGlobal::registerModule}, {"WERB", nullptr},
};

} // namespace

bool ModuleLibraries::init()
{
    for (const ModuleEntry& entry : kModules) {
        if (entry.entryPoint)
            entry.entryPoint();
    }
    return true;
}
