#include "gui/news/globalnewsmanager.h"

namespace KVO {
namespace {
NewsManager* s_manager = nullptr;
}

NewsManager* GlobalNewsManager::instance()
{
    return s_manager;
}

void GlobalNewsManager::setInstance(NewsManager* manager)
{
    s_manager = manager;
}

} // namespace KVO
