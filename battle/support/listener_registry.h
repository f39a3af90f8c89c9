// The battle's listeners: parts of the game that want to hear of the battle driver's events hold
// themselves and register weakly, so a listener that goes away simply stops hearing. A dispatch
// may run inside another (a listener's reaction can cause a second event); only the outermost
// dispatch erases the entries of listeners that are gone, so the walks never lose their place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace rothmel::battle {

// What each event asks of a listener is the event's own; the registry only holds them.
class battle_listener_t {
public:
    virtual ~battle_listener_t() = default;
};

class listener_registry_t {
public:
    // Outside a dispatch, the gone listeners at the front are dropped first.
    void add(const std::shared_ptr<battle_listener_t>& listener);
    // Hands every live listener, in registration order, to the event.
    void dispatch(const std::function<void(battle_listener_t&)>& event);

    std::size_t entry_count() const { return entries_.size(); }
    bool dispatching() const { return nesting_ > 0; }

private:
    std::map<std::uint64_t, std::weak_ptr<battle_listener_t>> entries_;
    std::uint64_t next_key_ = 0;
    std::int32_t nesting_ = 0;
};

}  // namespace rothmel::battle
