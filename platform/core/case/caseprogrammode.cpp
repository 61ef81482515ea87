#include "core/case/caseprogrammode.h"

namespace CaseProgramMode {

namespace {

std::function<quint32()>& query()
{
    static std::function<quint32()> installed;
    return installed;
}

} // namespace

void setCurrentModeQuery(std::function<quint32()> q)
{
    query() = std::move(q);
}

quint32 current()
{
    const quint32 mode = query() ? query()() : kFromFile;
    return mode == 0 ? kFromFile : mode;
}

quint32 forNewCase()
{
    const quint32 mode = current();
    return mode == kFromFile ? 0 : mode;
}

} // namespace CaseProgramMode
