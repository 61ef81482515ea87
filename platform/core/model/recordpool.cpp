#include "core/model/recordpool.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Blocks lie at a multiple of their size, so that a place finds its block by
// its address alone. The system gives a block's pages as they are first
// written, so a small tree does not hold a whole block of memory.
constexpr std::size_t kBlockSize = std::size_t(1) << 18;
// Pages are asked for this many bytes at a time as a block fills: one call
// instead of a fault for every page, which is most of what making a large
// case's records costs (in a virtual machine above all).
constexpr std::size_t kPopulateStep = std::size_t(1) << 16;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 256;
constexpr std::size_t kClassCount = kLargestPooled / kGrain;

struct SizeClass;

// A place is handed out or given back in a few dozen instructions, and the
// system's mutex would cost as much again (a load makes hundreds of thousands
// of records, nearly always on one thread); held only for that, or for one
// call to the system for a block, so a second thread rarely waits.
class SpinLock
{
public:
    void lock() noexcept
    {
        while (m_held.exchange(true, std::memory_order_acquire)) {
            while (m_held.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

struct Block
{
    SizeClass* owner;
    // In the owner's list of blocks with a free place while listed.
    Block* previous;
    Block* next;
    bool listed;
    void* freed;        // places given back, each holding the next one's address
    char* unused;       // places never handed out begin here
    char* populated;    // pages asked for up to here
    char* end;
    std::size_t live;   // places handed out and not given back
};

struct SizeClass
{
    SpinLock guard;
    std::size_t slotSize = 0;
    Block* available = nullptr;
};

// Never destroyed: trees held by static objects are freed after the others.
std::array<SizeClass, kClassCount>& sizeClasses()
{
    static auto* classes = [] {
        auto* made = new std::array<SizeClass, kClassCount>;
        for (std::size_t i = 0; i < kClassCount; ++i)
            (*made)[i].slotSize = (i + 1) * kGrain;
        return made;
    }();
    return *classes;
}

std::atomic<std::size_t> blocksHeld{0};

constexpr std::size_t headerSize()
{
    return (sizeof(Block) + kGrain - 1) / kGrain * kGrain;
}

// Where the system cannot (false), the pages come as they are first written.
bool populate(char* start, std::size_t length)
{
#ifdef MADV_POPULATE_WRITE
    return madvise(start, length, MADV_POPULATE_WRITE) == 0;
#else
    (void)start;
    (void)length;
    return false;
#endif
}

void* mapAligned()
{
    // Twice the size mapped, then cut to the aligned block inside.
    void* mapped = mmap(nullptr, 2 * kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBlockSize - 1) & ~(kBlockSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + kBlockSize;
    const std::uintptr_t mappedEnd = start + 2 * kBlockSize;
    if (mappedEnd > tail)
        munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    return reinterpret_cast<void*>(aligned);
}

// Blocks whose pages were written ahead of use on a thread of its own while a
// large tree is made (RecordPool::WarmAhead): the first write to a page of
// new memory is dear on this kind of machine (tens of microseconds in a
// virtual machine, the most of what making a large case's records costs),
// and a page written by that thread costs the tree's thread nothing. A few
// such blocks are kept in stock while it runs; a block is handed out only
// once whole.
class Warmer
{
public:
    static Warmer& instance()
    {
        // Never destroyed, as the pool: trees are freed after the others.
        static auto* warmer = new Warmer;
        return *warmer;
    }

    void start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_users++ > 0)
            return;
        try {
            m_thread = std::thread(&Warmer::run, this, ++m_generation);
        } catch (const std::system_error&) {
            // Without the thread the blocks are written as they are used.
        }
    }

    void stop()
    {
        std::thread ending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_users > 0)
                return;
            ++m_generation;
            ending = std::move(m_thread);
        }
        m_changed.notify_all();
        // It ends within the block it writes now.
        if (ending.joinable())
            ending.join();
        // What is left in stock goes back: a case once read holds no more
        // memory than it needs.
        std::vector<void*> left;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_users > 0)
                return;
            left.swap(m_stock);
        }
        for (void* block : left)
            munmap(block, kBlockSize);
    }

    // A written block, or null when none is ready.
    void* take()
    {
        void* block = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stock.empty())
                return nullptr;
            block = m_stock.back();
            m_stock.pop_back();
        }
        m_changed.notify_all();
        return block;
    }

private:
    static constexpr std::size_t kStock = 4;
    static constexpr std::size_t kPage = 4096;

    // Until the generation it was started for has ended.
    void run(unsigned generation)
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                while (m_generation == generation && m_stock.size() >= kStock)
                    m_changed.wait_for(lock, std::chrono::milliseconds(100));
                if (m_generation != generation)
                    return;
            }
            void* block = mapAligned();
            if (!block)
                return;
            if (!populate(static_cast<char*>(block), kBlockSize)) {
                for (std::size_t offset = 0; offset < kBlockSize; offset += kPage)
                    static_cast<volatile char*>(block)[offset] = 0;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stock.push_back(block);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<void*> m_stock;
    int m_users = 0;
    unsigned m_generation = 0;
    std::thread m_thread;
};

Block* mapBlock(SizeClass* owner)
{
    void* place = Warmer::instance().take();
    const bool written = place != nullptr;
    if (!written)
        place = mapAligned();
    if (!place)
        throw std::bad_alloc();
    auto* block = new (place) Block();
    block->owner = owner;
    block->unused = static_cast<char*>(place) + headerSize();
    block->end = block->unused + (kBlockSize - headerSize()) / owner->slotSize * owner->slotSize;
    if (written) {
        block->populated = static_cast<char*>(place) + kBlockSize;
    } else {
        block->populated = static_cast<char*>(place) + kPopulateStep;
        populate(static_cast<char*>(place), kPopulateStep);
    }
    ++blocksHeld;
    return block;
}

void unmapBlock(Block* block)
{
    block->~Block();
    munmap(block, kBlockSize);
    --blocksHeld;
}

void link(SizeClass& sizeClass, Block* block)
{
    block->previous = nullptr;
    block->next = sizeClass.available;
    if (block->next)
        block->next->previous = block;
    sizeClass.available = block;
    block->listed = true;
}

void unlink(SizeClass& sizeClass, Block* block)
{
    if (block->previous)
        block->previous->next = block->next;
    else
        sizeClass.available = block->next;
    if (block->next)
        block->next->previous = block->previous;
    block->previous = block->next = nullptr;
    block->listed = false;
}

bool isFull(const Block* block)
{
    return !block->freed && block->unused == block->end;
}

SizeClass* classOf(std::size_t size)
{
    if (size == 0 || size > kLargestPooled)
        return nullptr;
    return &sizeClasses()[(size - 1) / kGrain];
}

} // namespace

namespace RecordPool {

void* allocate(std::size_t size)
{
    SizeClass* sizeClass = classOf(size);
    if (!sizeClass)
        return ::operator new(size);
    std::lock_guard<SpinLock> lock(sizeClass->guard);
    Block* block = sizeClass->available;
    if (!block) {
        block = mapBlock(sizeClass);
        link(*sizeClass, block);
    }
    void* place;
    if (block->freed) {
        place = block->freed;
        block->freed = *static_cast<void**>(place);
    } else {
        place = block->unused;
        block->unused += sizeClass->slotSize;
        if (block->unused > block->populated) {
            populate(block->populated, kPopulateStep);
            block->populated += kPopulateStep;
        }
    }
    ++block->live;
    if (isFull(block))
        unlink(*sizeClass, block);
    return place;
}

void deallocate(void* place, std::size_t size) noexcept
{
    if (!place)
        return;
    SizeClass* sizeClass = classOf(size);
    if (!sizeClass) {
        ::operator delete(place);
        return;
    }
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(place) & ~(kBlockSize - 1));
    std::lock_guard<SpinLock> lock(sizeClass->guard);
    *static_cast<void**>(place) = block->freed;
    block->freed = place;
    --block->live;
    if (!block->listed)
        link(*sizeClass, block);
    // An empty block goes back unless it is the only one left to hand out
    // from (a tree made and deleted over and over keeps it).
    if (block->live == 0 && (block->next || block->previous)) {
        unlink(*sizeClass, block);
        unmapBlock(block);
    }
}

std::size_t heldBytes()
{
    return blocksHeld * kBlockSize;
}

WarmAhead::WarmAhead()
{
    Warmer::instance().start();
}

WarmAhead::~WarmAhead()
{
    Warmer::instance().stop();
}

} // namespace RecordPool
