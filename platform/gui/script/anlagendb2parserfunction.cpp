#include "gui/script/anlagendb2parserfunction.h"

int AnlagenDB2Parserfunction::parse(const QString&, const QString&, QString&, int&, parseStruct*)
{
    return 0;
}
