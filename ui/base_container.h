// The container behind the widget registry and the advancables: entries are kept front first,
// their order is restored lazily by a sort policy, and a pass may be iterated safely while the
// calls it makes add, remove or move entries. Every entry carries the stamp of the last pass that
// visited it, so a pass that restarts after a change visits each object at most once, and
// objects inserted during the pass (stamp 0) are still visited.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>

#include "ui/menu_lock.h"

namespace rothmel::menu2 {

enum class pass_direction { front_to_back, back_to_front };

// Never reorders; a refresh only runs when something set the dirty flag.
struct no_operate_t {
    static constexpr bool kAlwaysRefresh = false;
    template <class Entries>
    static bool Reorder(Entries&)
    {
        return false;
    }
};

// Greatest priority first, stable within equal priorities; an ordered sequence is left alone.
struct GroupSortFunc {
    static constexpr bool kAlwaysRefresh = true;
    template <class Entries>
    static bool Reorder(Entries& entries)
    {
        const auto greater = [](const auto& a, const auto& b) { return a.object->GetPriority() > b.object->GetPriority(); };
        const auto outOfOrder = std::adjacent_find(entries.begin(), entries.end(),
                                                   [&](const auto& a, const auto& b) { return greater(b, a); });
        if (outOfOrder == entries.end()) return false;
        std::stable_sort(entries.begin(), entries.end(), greater);
        return true;
    }
};

template <class Object, class Sort>
class CBaseContainer {
public:
    struct entry_t {
        Object* object;
        std::uint32_t stamp;
    };
    using entries_t = std::deque<entry_t>;

    CBaseContainer() = default;
    virtual ~CBaseContainer() = default;
    CBaseContainer(const CBaseContainer&) = delete;
    CBaseContainer& operator=(const CBaseContainer&) = delete;

    typename entries_t::iterator Find(const Object* object)
    {
        menu_lock_t lock(GetMenuLock());
        return std::find_if(entries_.begin(), entries_.end(), [object](const entry_t& e) { return e.object == object; });
    }
    bool Contains(const Object* object) { return Find(object) != entries_.end(); }

    // Inserts at the front; false for null or an object already held.
    bool Add(Object* object)
    {
        menu_lock_t lock(GetMenuLock());
        if (object == nullptr || Contains(object)) return false;
        entries_.push_front({object, 0});
        dirty_ = true;
        revision_ = NextNonZero(revision_);
        OnAdded();
        return true;
    }

    void Remove(const Object* object)
    {
        menu_lock_t lock(GetMenuLock());
        const auto found = Find(object);
        if (found == entries_.end()) return;
        entries_.erase(found);
        revision_ = NextNonZero(revision_);
        OnRemoved();
    }

    void Refresh()
    {
        menu_lock_t lock(GetMenuLock());
        if (!Sort::kAlwaysRefresh && !dirty_) return;
        if (Sort::Reorder(entries_)) revision_ = NextNonZero(revision_);
        dirty_ = false;
        OnRefreshed();
    }

    // Calls the operation once on every held object, however the calls change the container.
    template <class Operation>
    void ForEach(Operation&& operation, pass_direction direction = pass_direction::front_to_back)
    {
        menu_lock_t lock(GetMenuLock());
        pass_stamp_ = NextNonZero(pass_stamp_);
        const std::uint32_t stamp = pass_stamp_;
        while (!WalkOnce(operation, direction, stamp)) {
        }
    }

    std::size_t size() const { return entries_.size(); }
    std::uint32_t revision() const { return revision_; }

protected:
    virtual void OnAdded() {}
    virtual void OnRemoved() {}
    virtual void OnRefreshed() {}

    void RefreshIfDirty()
    {
        if (dirty_) Refresh();
    }
    void MarkChanged()
    {
        dirty_ = true;
        revision_ = NextNonZero(revision_);
    }
    // Moves an entry to the front with its stamp.
    void MoveToFront(typename entries_t::iterator entry)
    {
        const entry_t moved = *entry;
        entries_.erase(entry);
        entries_.push_front(moved);
        MarkChanged();
    }

    entries_t entries_;
    bool dirty_ = false;

private:
    // One walk; false when a call changed the container and the walk must start again.
    template <class Operation>
    bool WalkOnce(Operation& operation, pass_direction direction, std::uint32_t stamp)
    {
        RefreshIfDirty();
        const std::uint32_t revision = revision_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            entry_t& entry = entries_[direction == pass_direction::front_to_back ? i : entries_.size() - 1 - i];
            if (entry.object == nullptr || entry.stamp == stamp) continue;
            entry.stamp = stamp;
            operation(entry.object);
            RefreshIfDirty();
            if (revision_ != revision) return false;
        }
        return true;
    }

    std::uint32_t pass_stamp_ = 0;
    std::uint32_t revision_ = 1;
};

}  // namespace rothmel::menu2
