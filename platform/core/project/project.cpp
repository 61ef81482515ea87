#include "core/project/project.h"

namespace KVO {

namespace {

struct ProjectState
{
    unsigned long current = 0;
    unsigned long available = 0;
    unsigned long everActive = 0;
};

struct AnyProjectState
{
    unsigned long preliminary = 0;
    unsigned long preliminaryNextYear = 0;
};

ProjectState& modes()
{
    static ProjectState s;
    return s;
}

AnyProjectState& anyModes()
{
    static AnyProjectState s;
    return s;
}

} // namespace

PROGRAM_MODE Project::getCurrentModi()
{
    return static_cast<PROGRAM_MODE>(modes().current);
}

void Project::setCurrentModi(unsigned long mode)
{
    modes().current = mode;
    modes().everActive |= mode;
}

bool Project::isModiActive(unsigned long mask)
{
    return (modes().current & mask) != 0;
}

bool Project::wasModiActive(unsigned long mask)
{
    return (modes().everActive & mask) != 0;
}

unsigned long Project::getAvailibleModi()
{
    return modes().available;
}

void Project::setAvailibleModi(unsigned long modeMask)
{
    modes().available = modeMask;
}

void Project::addAvailibleModi(unsigned long modeMask)
{
    modes().available |= modeMask;
}

bool Project::isModiAvailible(unsigned long mode)
{
    return mode != 0 && (modes().available & mode) == mode;
}

void Project::reset()
{
    modes() = ProjectState();
}

void AnyProject::setPreliminarilyModi(unsigned long mode)
{
    anyModes().preliminary = mode;
}

PROGRAM_MODE AnyProject::getPreliminarilyModi()
{
    return static_cast<PROGRAM_MODE>(anyModes().preliminary);
}

void AnyProject::setPreliminarilyModiNextYear(unsigned long mode)
{
    anyModes().preliminaryNextYear = mode;
}

PROGRAM_MODE AnyProject::getPreliminarilyModiNextYear()
{
    return static_cast<PROGRAM_MODE>(anyModes().preliminaryNextYear);
}

void AnyProject::reset()
{
    anyModes() = AnyProjectState();
}

} // namespace KVO
