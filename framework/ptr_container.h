// Containers of node references that survive changes made while a pass over them runs: nodes add
// nodes, die or re-order themselves from inside their own calls. Entries are kept in a linked
// list whose entries stand side by side in chunks the container keeps for itself (recycled blocks
// of framework/node_pool.h), so that a pass follows links within a few cache lines instead of
// chasing list nodes spread over the heap among other blocks; entries never move, and a freed
// one serves the next add. Expired entries are dropped lazily (at the ends when something is
// added while no pass runs, anywhere by the outermost pass). Ordered containers re-sort only
// when their family's generation counter moved since their last sort (an order changed). Entries
// added since the last sort are sorted among themselves and merged in from the back, so many
// nodes added in one frame cost one merge, not a sort of the whole list each. An index from each
// node to its entries (a flat table, framework/pointer_index.h) lets a removal find them without
// walking the list, so many nodes finishing in one frame cost time in proportion to their number,
// not to its square.
#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/node_pool.h"
#include "framework/noncopyable.h"
#include "framework/pointer_index.h"

namespace rothmel::ptr_container {

// Key of containers that are never sorted.
struct none_key {};

namespace detail {

template <class Ref>
struct ref_traits;

template <class T>
struct ref_traits<std::weak_ptr<T>> {
    static std::shared_ptr<T> lock(const std::weak_ptr<T>& ref) { return ref.lock(); }
    static bool expired(const std::weak_ptr<T>& ref) { return ref.expired(); }
};

template <class T>
struct ref_traits<std::shared_ptr<T>> {
    static std::shared_ptr<T> lock(const std::shared_ptr<T>& ref) { return ref; }
    static bool expired(const std::shared_ptr<T>& ref) { return ref == nullptr; }
};

// Generation counters wrap instead of overflowing.
inline void bump(std::int32_t& counter)
{
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

template <class Node>
concept keeps_weak_self = requires(Node& node) { node.weak_self = std::weak_ptr<Node>(); };

}  // namespace detail

// Order of advancer and inputter nodes: smaller priority first, live before expired.
struct priority_less {
    template <class Node>
    static bool live_less(const Node& a, const Node& b)
    {
        return a.priority < b.priority;
    }
};

// Node: the node type; Key: the concrete container class for ordered containers (it provides
// `family_generation()` and `live_less(a, b)`), none_key for unordered ones; Ref: weak or shared
// references to Node.
template <class Node, class Key = none_key, class Ref = std::weak_ptr<Node>>
class container_t : noncopyable {
    using traits = detail::ref_traits<Ref>;

public:
    static constexpr bool ordered = !std::is_same_v<Key, none_key>;
    using node_type = Node;
    // key: the node the entry was added for, until the entry is emptied by a removal; previous,
    // next: the neighbours in list order (free entries chain through next); sorted: the entry
    // was in place at the last sort (the entries added since are at the back); pinned: the node
    // keeps itself alive through its calls (enter_pinned).
    struct entry_t {
        Ref ref;
        Node* key = nullptr;
        entry_t* previous = nullptr;
        entry_t* next = nullptr;
        bool sorted = false;
        bool pinned = false;
    };

    container_t()
    {
        if constexpr (ordered) generation_seen_ = Key::family_generation();
    }
    virtual ~container_t() { free_chunks(); }

    // Unordered add: prunes the ends when idle, appends (a null node appends nothing).
    template <class T>
    std::shared_ptr<T> push_weak(std::shared_ptr<T> node)
    {
        append(node);
        return node;
    }

    // As push_weak (or an ordered container's add) without handing the node back, which spares
    // the reference counts a copy.
    template <class T>
    void enter(const std::shared_ptr<T>& node)
    {
        append(node);
    }

    // As enter, for a node that lives whenever the pass meets its entry live and whose calls
    // touch nothing of it once something in them may have let it go (a node that ends itself
    // does so last): the pass calls it through the entry's key without taking a count, which
    // for a weak entry is a locked increment and a decrement per entry and pass.
    template <class T>
    void enter_pinned(const std::shared_ptr<T>& node)
    {
        if (append(node)) last_->pinned = true;
    }

    // Empties in place every entry that refers to the object; nothing is unlinked, so a
    // running pass is not disturbed.
    void remove(const Node* object)
    {
        if (object == nullptr) return;
        index_.take_all(object, [](entry_t* entry) {
            entry->ref = Ref();
            entry->key = nullptr;
        });
    }

    // The pass: calls `call(node)` for every live entry in list order. The outermost pass erases
    // expired entries as it meets them, and an entry its call emptied or let die right after the
    // call, so that the next pass does not walk it; passes started from inside it only skip them.
    template <class F>
    void pass(F&& call)
    {
        depth_guard guard(pass_depth_);
        if (pass_depth_ == 1) {
            for (entry_t* entry = first_; entry != nullptr;) {
                entry_t* const next = entry->next;
                // The pass waits on memory: the next node is fetched while this one runs (a
                // prefetch of an emptied or expired entry's key does no harm).
                if (next != nullptr) __builtin_prefetch(next->key);
                if (!call_live(*entry, call) || traits::expired(entry->ref)) erase(entry);
                entry = next;
            }
        } else {
            for (entry_t* entry = first_; entry != nullptr; entry = entry->next) call_live(*entry, call);
        }
    }

    // Puts the entries in order when no pass runs (while one runs, the next idle call does):
    // live entries by Key::live_less, equal ones in list order. Re-sorts the whole list (the
    // expired entries to the back) when the family generation moved since the last sort;
    // otherwise merges in the entries added since, which gives the same order of live entries.
    void sort_if_stale()
    {
        if constexpr (ordered) {
            if (pass_depth_ != 0) return;
            const std::int32_t generation = Key::family_generation();
            depth_guard guard(pass_depth_);
            if (generation != generation_seen_) {
                generation_seen_ = generation;
                sort_all();
            } else if (last_ != nullptr && !last_->sorted) {
                merge_added();
            }
        }
    }

    // Frees every entry when idle, else empties each in place.
    void release_entries()
    {
        index_.clear();
        if (pass_depth_ == 0) {
            free_chunks();
        } else {
            for (entry_t* entry = first_; entry != nullptr; entry = entry->next) {
                entry->ref = Ref();
                entry->key = nullptr;
                entry->sorted = false;
                entry->pinned = false;
            }
        }
    }

    // Whether the object's entry is the last of the list.
    bool is_last(const Node* object) const { return last_ != nullptr && last_->key == object; }

    std::int32_t pass_depth() const { return pass_depth_; }
    std::int32_t generation_seen() const { return generation_seen_; }
    std::size_t entry_count() const { return count_; }

protected:
    // Drops expired entries at the back, then at the front, while no pass runs.
    void prune_ends()
    {
        if (pass_depth_ != 0) return;
        while (last_ != nullptr && traits::expired(last_->ref)) erase(last_);
        while (first_ != nullptr && traits::expired(first_->ref)) erase(first_);
    }

    // Prunes, then appends a non-null node; true when something was appended.
    template <class T>
    bool append(const std::shared_ptr<T>& node)
    {
        prune_ends();
        if (!node) return false;
        Node* const object = node.get();
        if constexpr (detail::keeps_weak_self<Node>) object->weak_self = std::shared_ptr<Node>(node);
        entry_t* const entry = take_free();
        entry->ref = Ref(node);
        entry->key = object;
        link_back(entry);
        ++count_;
        index_.insert(object, entry);
        return true;
    }

    // Ordered add: as append; the next sort merges the node in.
    template <class T>
    std::shared_ptr<T> add_ordered(std::shared_ptr<T> node)
    {
        append(node);
        return node;
    }

    // Calls `call(node)` for the live entries whose `order` lies in [low, high].
    template <class F>
    void pass_range(std::int32_t low, std::int32_t high, F&& call)
    {
        pass([&](Node& node) {
            if (node.order >= low && node.order <= high) call(node);
        });
    }

private:
    // Calls the entry's node when it lives; false when it does not.
    template <class F>
    static bool call_live(const entry_t& entry, F& call)
    {
        if (entry.pinned) {
            if (traits::expired(entry.ref)) return false;
            call(*entry.key);
            return true;
        }
        if (auto locked = traits::lock(entry.ref)) {
            call(*locked);
            return true;
        }
        return false;
    }

    // Entries side by side in a block that fits the node pool's recycled ones.
    static constexpr std::size_t kChunk = 32;
    struct chunk_t {
        entry_t entries[kChunk];
    };
    static_assert(sizeof(chunk_t) <= node_pool::kLargestBlock);

    // A free entry: the last freed, else the next never used.
    entry_t* take_free()
    {
        if (entry_t* const entry = free_) {
            free_ = entry->next;
            return entry;
        }
        if (unused_ == kChunk) {
            // Room first, so that a chunk is never allocated without a place to be kept; the
            // room grows geometrically, as push_back's would.
            if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<std::size_t>(4, 2 * chunks_.size()));
            chunks_.push_back(new (node_pool::allocate(sizeof(chunk_t))) chunk_t);
            unused_ = 0;
        }
        return &chunks_.back()->entries[unused_++];
    }

    void free_chunks()
    {
        for (chunk_t* chunk : chunks_) {
            chunk->~chunk_t();
            node_pool::deallocate(chunk, sizeof(chunk_t));
        }
        chunks_.clear();
        unused_ = kChunk;
        first_ = last_ = free_ = nullptr;
        count_ = 0;
    }

    // Links an entry at the back (entries added since the last sort stay unsorted).
    void link_back(entry_t* entry)
    {
        entry->sorted = false;
        entry->previous = last_;
        entry->next = nullptr;
        (last_ != nullptr ? last_->next : first_) = entry;
        last_ = entry;
    }

    // Links an entry before another (null: at the back), keeping its sorted mark.
    void link_before(entry_t* entry, entry_t* before)
    {
        entry->next = before;
        entry->previous = before != nullptr ? before->previous : last_;
        (entry->previous != nullptr ? entry->previous->next : first_) = entry;
        (before != nullptr ? before->previous : last_) = entry;
    }

    // Unlinks an entry and its place in the index, and frees it.
    void erase(entry_t* entry)
    {
        (entry->previous != nullptr ? entry->previous->next : first_) = entry->next;
        (entry->next != nullptr ? entry->next->previous : last_) = entry->previous;
        if (entry->key != nullptr) index_.erase(entry->key, entry);
        *entry = entry_t{};
        entry->next = free_;
        free_ = entry;
        --count_;
    }

    // A live entry's key is its node, alive while the entry is: sorts compare through the keys
    // without locking a reference per comparison.
    using live_t = std::vector<std::pair<const Node*, entry_t*>>;

    // The live entries from `from` on in a stable order of Key::live_less, into the kept scratch
    // array, so that a sort allocates nothing once it has grown; the expired ones into the
    // expired scratch array, in list order. Links are left as they are.
    const live_t& sorted_live(entry_t* from)
    {
        live_t& live = live_scratch_;
        live.clear();
        expired_scratch_.clear();
        for (entry_t* entry = from; entry != nullptr; entry = entry->next) {
            if (!traits::expired(entry->ref)) {
                live.emplace_back(entry->key, entry);
            } else {
                expired_scratch_.push_back(entry);
            }
        }
        const auto less = [](const auto& a, const auto& b) { return Key::live_less(*a.first, *b.first); };
        if (live.size() > kInsertionSorted) {
            // Nodes added in a burst mostly share one priority: in order already, they are spared
            // the sort and its buffer.
            if (!std::is_sorted(live.begin(), live.end(), less)) std::stable_sort(live.begin(), live.end(), less);
            return live;
        }
        // The few entries added in a frame: a stable insertion sort, without the buffer
        // std::stable_sort takes.
        for (std::size_t i = 1; i < live.size(); ++i) {
            const auto moved = live[i];
            std::size_t at = i;
            for (; at > 0 && less(moved, live[at - 1]); --at) live[at] = live[at - 1];
            live[at] = moved;
        }
        return live;
    }

    void sort_all()
    {
        const live_t& live = sorted_live(first_);
        first_ = last_ = nullptr;
        for (const auto& [node, entry] : live) link_back(entry);
        for (entry_t* const entry : expired_scratch_) link_back(entry);
        for (entry_t* entry = first_; entry != nullptr; entry = entry->next) entry->sorted = true;
    }

    // The entries before the added ones are in order but for those expired since, which passes
    // skip wherever they stand: sort the live added ones and merge them in from the back (equal
    // ones after the older), so that nodes added at the end of their priority cost a comparison
    // or two, not a walk over the whole list. The expired added ones stay at the back.
    void merge_added()
    {
        entry_t* firstAdded = last_;
        while (firstAdded->previous != nullptr && !firstAdded->previous->sorted) firstAdded = firstAdded->previous;
        const live_t& live = sorted_live(firstAdded);
        // The older entries end before the added ones.
        last_ = firstAdded->previous;
        (last_ != nullptr ? last_->next : first_) = nullptr;
        entry_t* at = nullptr;  // the added ones go before it; null: at the back
        for (auto next = live.rbegin(); next != live.rend(); ++next) {
            for (;;) {
                entry_t* const before = at != nullptr ? at->previous : last_;
                if (before == nullptr) break;
                if (!traits::expired(before->ref) && !Key::live_less(*next->first, *before->key)) break;
                at = before;
            }
            link_before(next->second, at);
            next->second->sorted = true;
            at = next->second;
        }
        for (entry_t* const entry : expired_scratch_) {
            link_back(entry);
            entry->sorted = true;
        }
    }

    struct depth_guard {
        explicit depth_guard(std::int32_t& depth) : depth(depth) { ++depth; }
        ~depth_guard() { --depth; }
        std::int32_t& depth;
    };

    std::vector<chunk_t*> chunks_;
    std::size_t unused_ = kChunk;  // the entries of the last chunk never used yet
    entry_t* first_ = nullptr;
    entry_t* last_ = nullptr;
    entry_t* free_ = nullptr;  // freed entries, chained through next
    std::size_t count_ = 0;
    pointer_index_t<Node, entry_t*> index_;
    std::int32_t pass_depth_ = 0;
    std::int32_t generation_seen_ = 0;
    static constexpr std::size_t kInsertionSorted = 16;
    live_t live_scratch_;
    std::vector<entry_t*> expired_scratch_;
};

}  // namespace rothmel::ptr_container
