#include "kvoservices/context/appcontext.h"

#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"

namespace KvoServices {

AppContext* AppContext::instance()
{
    static AppContext context;
    return &context;
}

bool AppContext::isTestMode() const
{
    return vn_isAnyTest();
}

bool AppContext::isNuvVersion() const
{
    return vnOptionsGlobal::isProg(QStringLiteral("*NV*"));
}

} // namespace KvoServices
