#pragma once

namespace KVO {

class NewsManager;

// The registry of the start page's news manager (gui/news/newsmanager.h).
class GlobalNewsManager
{
public:
    // Null while none is registered, and after the registered one was
    // deleted.
    static NewsManager* instance();
    // Registers the manager (null unregisters); the one registered before is
    // left alone.
    static void setManager(NewsManager* manager);
    // Deletes the registered manager and unregisters it.
    static void destroy();
};

} // namespace KVO
