#include "core/model/datenbasebuildlist.h"

#include "core/model/datenbase.h"

#include <QHash>

namespace {

QHash<QString, DatenBaseMaker>& makers()
{
    static QHash<QString, DatenBaseMaker> byName;
    return byName;
}

} // namespace

bool vnAddDatenBaseBuildList(const QString& className, const DatenBaseMaker& maker)
{
    makers().insert(className, maker);
    return true;
}

std::unique_ptr<DatenBase> vn_buildDatenBase(const QString& className)
{
    const DatenBaseMaker maker = makers().value(className);
    return maker ? maker() : nullptr;
}
