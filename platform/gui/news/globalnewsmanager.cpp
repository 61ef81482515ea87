#include "gui/news/globalnewsmanager.h"

#include "gui/news/newsmanager.h"

#include <QPointer>

namespace KVO {
namespace {
// Guarded: the manager's parent may delete it first.
QPointer<NewsManager>& registered()
{
    static QPointer<NewsManager> manager;
    return manager;
}
} // namespace

NewsManager* GlobalNewsManager::instance()
{
    return registered().data();
}

void GlobalNewsManager::setManager(NewsManager* manager)
{
    registered() = manager;
}

void GlobalNewsManager::destroy()
{
    delete registered().data();
    registered().clear();
}

} // namespace KVO
