#include "kvoservices/observer/coreobserver.h"

namespace KvoServices {

CoreObserver* CoreObserver::instance()
{
    static CoreObserver observer;
    return &observer;
}

} // namespace KvoServices
