#include "core/case/caseprogrammode.h"

#include "core/project/project.h"

namespace CaseProgramMode {

quint32 current()
{
    const quint32 mode = static_cast<quint32>(KVO::Project::getCurrentModi());
    return mode == PROGRAM_MODE::KEIN_MODUS ? quint32(PROGRAM_MODE::MODUS_AUS_DATEI) : mode;
}

quint32 forNewCase()
{
    const quint32 mode = current();
    return mode == PROGRAM_MODE::MODUS_AUS_DATEI ? quint32(PROGRAM_MODE::KEIN_MODUS) : mode;
}

bool opensFileOfModes(quint32 mode, quint32 fileModes)
{
    const quint32 sharedPair = PROGRAM_MODE::FREIBETRAG | PROGRAM_MODE::EST_VORSCHAU;
    if ((mode & sharedPair) != 0 && (fileModes & sharedPair) != 0)
        return true;
    return (mode & fileModes) != 0;
}

} // namespace CaseProgramMode
