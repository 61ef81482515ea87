#include "core/case/caseprogrammode.h"

#include "core/project/project.h"

namespace CaseProgramMode {

quint32 current()
{
    const quint32 mode = static_cast<quint32>(KVO::Project::getCurrentModi());
    return mode == 0 ? kFromFile : mode;
}

quint32 forNewCase()
{
    const quint32 mode = current();
    return mode == kFromFile ? 0 : mode;
}

} // namespace CaseProgramMode
