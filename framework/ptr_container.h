// Containers of node references that survive changes made while a pass over them runs: nodes add
// nodes, die or re-order themselves from inside their own calls. Entries are kept in a linked
// list; expired entries are dropped lazily (at the ends when something is added while no pass
// runs, anywhere by the outermost pass), and ordered containers re-sort only when their family's
// generation counter moved since their last sort (an order changed). Entries added since the
// last sort are sorted among themselves and merged in from the back, so many nodes added in one
// frame cost one merge, not a sort of the whole list each. Entries live in recycled blocks
// (framework/node_pool.h). An index from each node to its entries (a flat table,
// framework/pointer_index.h) lets a removal find them without walking the list, so many nodes
// finishing in one frame cost time in proportion to their number, not to its square.
#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <list>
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
    // key: the node the entry was added for, until the entry is emptied by a removal; sorted:
    // the entry was in place at the last sort (the entries added since are at the back); pinned:
    // the node keeps itself alive through its calls (enter_pinned).
    struct entry_t {
        Ref ref;
        Node* key = nullptr;
        bool sorted = false;
        bool pinned = false;
    };
    using entries_t = std::list<entry_t, node_pool::allocator_t<entry_t>>;

    container_t()
    {
        if constexpr (ordered) generation_seen_ = Key::family_generation();
    }
    virtual ~container_t() = default;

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
        if (append(node)) entries_.back().pinned = true;
    }

    // Empties in place every entry that refers to the object; nothing is unlinked, so a
    // running pass is not disturbed.
    void remove(const Node* object)
    {
        if (object == nullptr) return;
        index_.take_all(object, [](const typename entries_t::iterator& entry) {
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
            auto it = entries_.begin();
            while (it != entries_.end()) {
                auto next = std::next(it);
                // The pass waits on memory: the next node is fetched while this one runs (a
                // prefetch of an emptied or expired entry's key does no harm).
                if (next != entries_.end()) __builtin_prefetch(next->key);
                if (!call_live(*it, call) || traits::expired(it->ref)) erase(it);
                it = next;
            }
        } else {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) call_live(*it, call);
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
            } else if (!entries_.empty() && !entries_.back().sorted) {
                merge_added();
            }
        }
    }

    // Frees every entry when idle, else empties each in place.
    void release_entries()
    {
        index_.clear();
        if (pass_depth_ == 0) {
            entries_.clear();
        } else {
            for (auto& entry : entries_) entry = entry_t{};
        }
    }

    // Whether the object's entry is the last of the list.
    bool is_last(const Node* object) const { return !entries_.empty() && entries_.back().key == object; }

    std::int32_t pass_depth() const { return pass_depth_; }
    std::int32_t generation_seen() const { return generation_seen_; }
    std::size_t entry_count() const { return entries_.size(); }
    const entries_t& entries() const { return entries_; }

protected:
    // Drops expired entries at the back, then at the front, while no pass runs.
    void prune_ends()
    {
        if (pass_depth_ != 0) return;
        while (!entries_.empty() && traits::expired(entries_.back().ref)) erase(std::prev(entries_.end()));
        while (!entries_.empty() && traits::expired(entries_.front().ref)) erase(entries_.begin());
    }

    // Prunes, then appends a non-null node; true when something was appended.
    template <class T>
    bool append(const std::shared_ptr<T>& node)
    {
        prune_ends();
        if (!node) return false;
        Node* const object = node.get();
        if constexpr (detail::keeps_weak_self<Node>) object->weak_self = std::shared_ptr<Node>(node);
        entries_.push_back(entry_t{Ref(node), object, false});
        index_.insert(object, std::prev(entries_.end()));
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

    // A live entry's key is its node, alive while the entry is: sorts compare through the keys
    // without locking a reference per comparison.
    using live_t = std::vector<std::pair<const Node*, typename entries_t::iterator>>;

    // The live entries of a list in a stable order of Key::live_less, into the kept scratch
    // array, so that a sort allocates nothing once it has grown; the expired ones go to the back
    // of `expired` in list order. Splicing relinks list nodes, so the index's positions stay valid.
    const live_t& sorted_live(entries_t& from, entries_t& expired)
    {
        live_t& live = live_scratch_;
        live.clear();
        for (auto it = from.begin(); it != from.end();) {
            const auto next = std::next(it);
            if (!traits::expired(it->ref)) {
                live.emplace_back(it->key, it);
            } else {
                expired.splice(expired.end(), from, it);
            }
            it = next;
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
        entries_t expired;
        for (const auto& [node, entry] : sorted_live(entries_, expired)) entries_.splice(entries_.end(), entries_, entry);
        entries_.splice(entries_.end(), expired);
        for (auto& entry : entries_) entry.sorted = true;
    }

    // The entries before the added ones are in order but for those expired since, which passes
    // skip wherever they stand: sort the live added ones and merge them in from the back (equal
    // ones after the older), so that nodes added at the end of their priority cost a comparison
    // or two, not a walk over the whole list. The expired added ones stay at the back.
    void merge_added()
    {
        auto firstAdded = entries_.end();
        while (firstAdded != entries_.begin() && !std::prev(firstAdded)->sorted) --firstAdded;
        entries_t added;
        added.splice(added.end(), entries_, firstAdded, entries_.end());
        for (auto& entry : added) entry.sorted = true;
        entries_t expired;
        const live_t& live = sorted_live(added, expired);
        auto at = entries_.end();
        for (auto next = live.rbegin(); next != live.rend(); ++next) {
            while (at != entries_.begin()) {
                const auto before = std::prev(at);
                if (!traits::expired(before->ref) && !Key::live_less(*next->first, *before->key)) break;
                at = before;
            }
            entries_.splice(at, added, next->second);
            at = next->second;
        }
        entries_.splice(entries_.end(), expired);
    }

    // Unlinks an entry and its place in the index.
    void erase(typename entries_t::iterator entry)
    {
        if (entry->key != nullptr) index_.erase(entry->key, entry);
        entries_.erase(entry);
    }

    struct depth_guard {
        explicit depth_guard(std::int32_t& depth) : depth(depth) { ++depth; }
        ~depth_guard() { --depth; }
        std::int32_t& depth;
    };

    entries_t entries_;
    pointer_index_t<Node, typename entries_t::iterator> index_;
    std::int32_t pass_depth_ = 0;
    std::int32_t generation_seen_ = 0;
    static constexpr std::size_t kInsertionSorted = 16;
    live_t live_scratch_;
};

}  // namespace rothmel::ptr_container
