#pragma once

#include <cstddef>

// Memory for the many small objects of a case tree (records and their
// fields). A case holds hundreds of thousands of them; from the general heap
// each costs a header and, on a heap the program's start has broken up, a
// slow search for a place. Here objects of one size share large blocks taken
// from the system and handed out in order; a freed place is reused by the
// next object of its size, and a block goes back to the system once the last
// object in it is freed (a tree that is deleted frees its blocks). Larger
// objects go to the general heap. Safe to use from several threads.
namespace RecordPool {

void* allocate(std::size_t size);
// size: what was asked of allocate for this place.
void deallocate(void* place, std::size_t size) noexcept;

// Bytes of the blocks held now, for measurements.
std::size_t heldBytes();

// While one lives, a thread of its own writes the pages of the next few
// blocks before they are handed out, so that whoever makes a large tree
// (a load) does not wait for new memory page by page. The thread ends with
// the last of them.
class WarmAhead
{
public:
    WarmAhead();
    ~WarmAhead();
    WarmAhead(const WarmAhead&) = delete;
    WarmAhead& operator=(const WarmAhead&) = delete;
};

// For the containers of a record.
template <typename T>
struct Allocator
{
    using value_type = T;

    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t count) { return static_cast<T*>(RecordPool::allocate(count * sizeof(T))); }
    void deallocate(T* place, std::size_t count) noexcept { RecordPool::deallocate(place, count * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const Allocator<U>&) const noexcept
    {
        return false;
    }
};

} // namespace RecordPool
