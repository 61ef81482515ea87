#include "core/options/vnoptionobserver.h"

vnOptionObserver* vnOptionObserver::instance()
{
    static vnOptionObserver observer;
    return &observer;
}
