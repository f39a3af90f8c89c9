/*
 * Lends text buffers from two sources: the main thread draws on one mutex-guarded pool, other
 * threads on a thread_local ring. A pool block leaves pool_ when lent and enters the youngest
 * generation of a list chosen by the phase; each recycle of that list moves it one generation on,
 * and the third returns it to pool_ or frees it. If lending from the pool throws, the main thread
 * falls back to its own ring. Both getters share this choice, then terminate the text at its start
 * if the buffer has room.
 */
#include "base/work_buffer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "base/debug_log.h"
#include "platform/sync.h"

namespace {

using blocks_t = std::multimap<std::size_t, std::byte*>;

constexpr std::size_t kKeptBlocks = 32;
constexpr std::size_t kRingSize = 16;
constexpr std::size_t kFallbackSize = 0x12000;

// Handed out with size 0 when a ring allocation fails, so the pointer is not null; the threads
// share these bytes, and the getters test the size before they write.
alignas(8) std::byte kEmpty[8] = {};

// Blocks are multiples of 64 bytes, always larger than the request (0 asks for 64, 64 for 128).
std::size_t BlockSize(std::size_t n)
{
    return (n / 64 + 1) * 64;
}

// The buffers one list has lent, in three generations, youngest last.
struct in_use_t {
    std::array<blocks_t, 3> generations;
    // Recycles left until all three generations are empty: a lend sets it to 3 and each recycle
    // takes one off, so 0 means nothing is lent.
    std::uint32_t age = 0;
};

class pool_t {
public:
    work_buffer_t lend(std::size_t n, std::int32_t phase)
    {
        std::lock_guard lock(mutex_);
        std::size_t size = 0;
        std::byte* block = nullptr;
        // Finds the smallest block strictly larger than n, which leaves room for a terminator: a
        // request for 64 passes over a 64-byte block and takes the next size up.
        const auto pooled = pool_.upper_bound(n);
        if (pooled != pool_.end()) {
            size = pooled->first;
            block = pooled->second;
            pool_.erase(pooled);
        } else {
            size = BlockSize(n);
            block = new std::byte[size];
        }
        in_use_t& list = lists_[phase == 0 ? 0 : 1];
        try {
            list.generations.back().emplace(size, block);
        } catch (...) {
            // At this point the block is in neither the pool nor a list, so nothing else would
            // free it.
            delete[] block;
            throw;
        }
        list.age = 3;
        return {block, size};
    }

    void refresh(std::int32_t phase)
    {
        std::lock_guard lock(mutex_);
        // Buffers lent during a frame age only here; lists_[0] ages in either phase.
        if (lists_[1].age != 0 && phase == 1) {
            recycle(lists_[1]);
            recycle(lists_[0]);
        } else if (lists_[0].age != 0) {
            recycle(lists_[0]);
        } else if (pool_.size() <= kKeptBlocks) {
            return;
        }
        trim();
    }

private:
    void recycle(in_use_t& list)
    {
        if (list.age == 0)
            return;
        --list.age;
        blocks_t& oldest = list.generations.front();
        if (oldest.size() < kKeptBlocks) {
            pool_.merge(oldest);
        } else {
            // The map is sorted by size, so the last 32 entries are the largest: of 40 blocks the
            // 8 smallest are freed.
            auto keepFrom = std::prev(oldest.end(), static_cast<std::ptrdiff_t>(kKeptBlocks));
            for (auto it = oldest.begin(); it != keepFrom; ++it)
                delete[] it->second;
            oldest.erase(oldest.begin(), keepFrom);
            pool_.merge(oldest);
        }
        // The merge has emptied the front map, so it can serve as the new youngest generation
        // while the other two move one step nearer the pool.
        std::rotate(list.generations.begin(), list.generations.begin() + 1, list.generations.end());
    }

    // Frees one block while the pool is over its size: three smallest for each largest.
    void trim()
    {
        if (pool_.size() <= kKeptBlocks)
            return;
        auto victim = pool_.begin();
        // The counter starts at 0, so the first round frees four smallest blocks; after a largest
        // one it restarts at 1, which gives three.
        if (trimCounter_ < 4) {
            ++trimCounter_;
        } else {
            victim = std::prev(pool_.end());
            trimCounter_ = 1;
        }
        delete[] victim->second;
        pool_.erase(victim);
    }

    std::mutex mutex_;
    blocks_t pool_;
    std::array<in_use_t, 2> lists_;
    int trimCounter_ = 0;
};

// Never destroyed: text may still be converted by other objects' destructors at exit.
pool_t& Pool()
{
    static pool_t* pool = new pool_t;
    return *pool;
}

std::atomic<std::int32_t> phaseFlag{1};

// A thread's own ring of buffers: every buffer of a thread other than the main one, and the
// main thread's fallback when the pool cannot lend.
class ring_t {
public:
    work_buffer_t lend(std::size_t n, bool fitRequest)
    {
        index_ = (index_ + 1) % kRingSize;
        const std::size_t wanted = fitRequest ? BlockSize(n) : kFallbackSize;
        if (sizes_[index_] < wanted) {
            blocks_[index_].reset(new (std::nothrow) std::byte[wanted]);
            // A recorded size of 0 makes the next visit to this slot try the allocation again.
            sizes_[index_] = blocks_[index_] ? wanted : 0;
        }
        if (!blocks_[index_])
            return {kEmpty, 0};
        return {blocks_[index_].get(), sizes_[index_]};
    }

private:
    std::array<std::unique_ptr<std::byte[]>, kRingSize> blocks_;
    std::array<std::size_t, kRingSize> sizes_{};
    std::size_t index_ = 0;
};

thread_local ring_t ring;

work_buffer_t AcquireWorkBuffer(std::size_t n)
{
    if (!rothmel::platform::IsMainThread())
        return ring.lend(n, true);
    try {
        return Pool().lend(n, phaseFlag.load(std::memory_order_relaxed));
    } catch (...) {
        return ring.lend(n, false);
    }
}

}  // namespace

work_buffer_t GetWorkBuffer(std::size_t n)
{
    const work_buffer_t buffer = AcquireWorkBuffer(std::min<std::size_t>(n, 0x7FFFFFFF));
    if (buffer.size != 0)
        static_cast<char*>(buffer.data)[0] = 0;
    return buffer;
}

wide_work_buffer_t GetWorkBufferW(std::size_t n)
{
    const std::size_t characters = std::min<std::size_t>(n, 0x7FFFFFFF);
    // Block sizes are multiples of 64, so halving them loses nothing: 32 characters ask for 64
    // bytes, and a new block of 128 bytes is reported as 64 characters.
    const work_buffer_t buffer = AcquireWorkBuffer(characters * 2);
    auto* text = static_cast<char16_t*>(buffer.data);
    if (buffer.size >= 2)
        text[0] = 0;
    return {text, buffer.size / 2};
}

void RefreshWorkStringBuffer()
{
    try {
        Pool().refresh(phaseFlag.load(std::memory_order_relaxed));
    } catch (const std::exception& error) {
        DebugPrintfW(u"RefreshWorkStringBuffer: %S", error.what());
    } catch (...) {
        DebugPrintfW(u"RefreshWorkStringBuffer: exception.");
    }
}

void SetWorkBufferPhase(std::int32_t phase)
{
    phaseFlag.store(phase, std::memory_order_relaxed);
}
