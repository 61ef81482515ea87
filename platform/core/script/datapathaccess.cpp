#include "core/script/datapathaccess.h"

namespace {
DataPathAccess* g_access = nullptr;
}

DataPathAccess::~DataPathAccess()
{
    if (g_access == this)
        g_access = nullptr;
}

DataPathAccess* DataPathAccess::instance()
{
    return g_access;
}

void DataPathAccess::setInstance(DataPathAccess* access)
{
    g_access = access;
}
