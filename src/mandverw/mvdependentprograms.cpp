#include "mandverw/mvdependentprograms.h"

namespace {

std::function<int()>& dependentProgramsCheck()
{
    static std::function<int()> check;
    return check;
}

} // namespace

int vn_checkDependentPrograms()
{
    return dependentProgramsCheck() ? dependentProgramsCheck()() : 0;
}

void vn_setDependentProgramsCheck(std::function<int()> check)
{
    dependentProgramsCheck() = std::move(check);
}
