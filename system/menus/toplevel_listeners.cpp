#include "system/menus/toplevel_listeners.h"

#include <cstdint>
#include <list>

namespace rothmel::sysmenu {
namespace {

struct entry_t {
    toplevel_listener_t callback;
    void* user;
    std::uint32_t stamp;
};

struct listeners_t {
    std::list<entry_t> entries;
    std::uint32_t pass = 0;
    int extra = 0;
};

listeners_t& Listeners()
{
    static listeners_t listeners;
    return listeners;
}

// The next entry not yet called in this pass, walking forwards or backwards.
entry_t* NextUncalled(listeners_t& list, bool forwards)
{
    if (forwards) {
        for (entry_t& entry : list.entries)
            if (entry.stamp != list.pass) return &entry;
    } else {
        for (auto it = list.entries.rbegin(); it != list.entries.rend(); ++it)
            if (it->stamp != list.pass) return &*it;
    }
    return nullptr;
}

}  // namespace

bool AddToplevelListener(toplevel_listener_t callback, void* user)
{
    listeners_t& list = Listeners();
    list.entries.push_back(entry_t{callback, user, list.pass});
    return true;
}

bool RemoveToplevelListener(toplevel_listener_t callback, void* user)
{
    listeners_t& list = Listeners();
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        if (it->callback == callback && it->user == user) {
            list.entries.erase(it);
                    return true;
        }
    }
    return false;
}

void NotifyToplevelListeners(bool open, bool flag)
{
    listeners_t& list = Listeners();
    if (list.entries.empty()) return;
    const std::uint32_t pass = ++list.pass;
    int extra = list.extra;
    // Stamped entries are skipped, so restarting after a change calls none twice; looking the
    // next one up afresh each time keeps the walk valid however the list changed.
    while (entry_t* entry = NextUncalled(list, open)) {
        entry->stamp = pass;
        const toplevel_listener_t callback = entry->callback;
        void* user = entry->user;
            if (open && !flag) {
            callback(open, false, user, 0);
        } else {
            callback(open, flag, user, extra);
            extra = 0;
            list.extra = 0;
        }
    }
}

void SetPendingListenerExtra(int extra) { Listeners().extra = extra; }

}  // namespace rothmel::sysmenu
