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

bool opensFileOfModes(quint32 mode, quint32 fileModes)
{
    const quint32 sharedPair = 0x2 | 0x10000;
    if ((mode & sharedPair) != 0 && (fileModes & sharedPair) != 0)
        return true;
    return (mode & fileModes) != 0;
}

} // namespace CaseProgramMode
