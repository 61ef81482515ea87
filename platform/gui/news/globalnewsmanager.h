#pragma once

namespace KVO {

// The start page's news: whether news are there to show and whether they
// are being loaded. The program's news service registers its manager with
// GlobalNewsManager.
class NewsManager
{
public:
    virtual ~NewsManager() = default;
    virtual bool isAvailable() const = 0;
    virtual bool isLoading() const = 0;
};

// The registered news manager; the registrar keeps ownership.
class GlobalNewsManager
{
public:
    // Null while none is registered.
    static NewsManager* instance();
    // Null unregisters.
    static void setInstance(NewsManager* manager);
};

} // namespace KVO
