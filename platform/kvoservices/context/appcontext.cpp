#include "kvoservices/context/appcontext.h"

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

} // namespace KvoServices
