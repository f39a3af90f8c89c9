// Suborders that make, show, hide, change and remove units' actors while an action plays: a
// summoned unit's entrance, a removed unit taken away, a hug begun or ended, an actor rebuilt for
// another race or lit, a unit that dashed put on its new cell. Each queues on the action's free
// track at one of its anchors; actor commands of a unit without an actor do nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/captured_place.h"
#include "battle/act/suborder.h"
#include "presentation/interface/aura.h"

namespace rothmel::battle::act {

// A unit's actor built at anchor_400 where the unit stood when the suborder was made, entering by
// its entry kind: 1 drops in from above, 2 and 3 come 0.2 s into a summoning effect (35, 32), 4
// starts hidden and shows 1 s later, 5 plays its "ENTRY" motion; any other kind just appears.
// Its footer and conditions follow the entrance.
class add_actor_t final : public suborder_t, public base_add_unit_actor_t {
public:
    explicit add_actor_t(const std::shared_ptr<unit::unit_t>& battle_unit)
        : base_add_unit_actor_t(battle_unit), keep_unit(battle_unit)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t actor_unit = 0;
    double hp = 0.0;
    double max_hp = 0.0;
    std::vector<std::int32_t> icons;
    std::vector<Interface::condition_aura_entry_t> extra;
    std::int32_t entry = 0;
    bool entry_flag = false;  // the creator's; the entrance does not read it
    std::shared_ptr<unit::unit_t> keep_unit;
    // Let go when the actor shows (kind 5 keeps them until the suborder goes).
    std::vector<std::shared_ptr<const void>> keep;
    // While it lives, the new actor starts hidden bound to it.
    std::weak_ptr<const void> hide_token;

private:
    // Queues the entrance at the node; returns where the actor is built.
    start_t queue_entrance(Interface::interface_t& facade, const driver::node_ptr& at, unit::unit_t& battle_unit);
};

// The actor is removed at anchor_400 (anchor_800 when late); with a delay it is hidden first and
// removed that many seconds later.
class erase_actor_t final : public suborder_t {
public:
    erase_actor_t(std::int32_t unit_id, double seconds, bool at_800) : unit(unit_id), delay(seconds), late(at_800) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    double delay;
    bool late;
};

// The held object is let go at anchor_400 (anchor_800 when late); then every unit's actor goes in
// a burst of smoke of that size.
class erase_actors_t final : public suborder_t {
public:
    erase_actors_t(std::vector<std::int32_t> unit_ids, std::shared_ptr<const void> held_object, bool at_800,
                   std::int32_t burst_size)
        : units(std::move(unit_ids)), held(std::move(held_object)), late(at_800), burst(burst_size)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::vector<std::int32_t> units;
    std::shared_ptr<const void> held;
    bool late;
    std::int32_t burst;
};

// The actor hides at anchor_400 while the token lives; a lasting hide takes a fresh token that the
// actor keeps, so it lasts as long as the actor.
class hide_actor_t final : public suborder_t {
public:
    hide_actor_t(std::int32_t unit_id, std::shared_ptr<std::int32_t> hide_token, bool a, bool b, bool for_good)
        : unit(unit_id), token(std::move(hide_token)), flag_a(a), flag_b(b), lasting(for_good)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::shared_ptr<std::int32_t> token;
    bool flag_a;  // hide at once
    bool flag_b;  // show again at once
    bool lasting;
};

// Shows or hides several actors at the time of the timing index, each bound to its own token;
// entries whose token has ended are skipped.
template <class Entry>
class show_hide_so : public timing_suborder_t<0> {
public:
    show_hide_so(std::int32_t timing_index, std::vector<Entry> list, bool a, bool b, std::int32_t layer)
        : timing_suborder_t<0>(timing_index), entries(std::move(list)), flag_a(a), flag_b(b), value(layer)
    {
    }
    void at_time(Interface::interface_t& facade, const driver::node_ptr& node) override
    {
        for (Entry& entry : entries)
            if (!entry.token.expired())
                queue_entry(facade, node, entry);
    }
    virtual void queue_entry(Interface::interface_t& facade, const driver::node_ptr& node, Entry& entry) = 0;

    std::vector<Entry> entries;
    bool flag_a;  // the fade at once
    bool flag_b;  // the way back at once
    std::int32_t value;  // the layer's priority among the actor's fades
};

struct show_entry_t {
    std::int32_t unit = 0;
    std::weak_ptr<const void> token;
};

template <int N>
class shows_so;

template <>
class shows_so<0> : public show_hide_so<show_entry_t> {
public:
    using show_hide_so<show_entry_t>::show_hide_so;
    void queue_entry(Interface::interface_t& facade, const driver::node_ptr& node, show_entry_t& entry) override;
};

template <int N>
class shows_so : public shows_so<0> {
public:
    shows_so(std::vector<show_entry_t> list, bool a, bool b, std::int32_t layer)
        : shows_so<0>(N, std::move(list), a, b, layer)
    {
    }
};

template <int N>
class hides_so;

template <>
class hides_so<0> : public show_hide_so<hide_entry_t> {
public:
    using show_hide_so<hide_entry_t>::show_hide_so;
    void queue_entry(Interface::interface_t& facade, const driver::node_ptr& node, hide_entry_t& entry) override;
};

template <int N>
class hides_so : public hides_so<0> {
public:
    hides_so(std::vector<hide_entry_t> list, bool a, bool b, std::int32_t layer)
        : hides_so<0>(N, std::move(list), a, b, layer)
    {
    }
};

// The actor is rebuilt for the race at anchor_400 (the start with at_start); its footer follows.
class modify_actor_s final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit = 0;
    std::int32_t race = 0;  // the btActor record
    float dress_a = 0.0f;   // size
    float dress_b = 0.0f;   // alpha
    bool dress_flag = false;
    std::int32_t dress_value = 0;  // the display kind
    std::u16string footer;         // empty: the HP gauge instead
    double hp = 0.0;
    double max_hp = 0.0;
    std::int32_t footer_flag = 0;
    bool at_start = false;
};

// The unit's actor starts hugging the partner's at anchor_400 (the start when that is earlier).
class begin_hug_so final : public suborder_t {
public:
    begin_hug_so(std::int32_t unit_id, std::int32_t partner_id, bool held) : unit(unit_id), partner(partner_id), flag(held)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::int32_t partner;
    bool flag;
};

// At anchor_400 the actor stands on the cell facing the direction and lets go of its partner.
class end_hug_so final : public suborder_t {
public:
    end_hug_so(std::int32_t unit_id, std::int32_t x, std::int32_t z, std::int32_t facing)
        : unit(unit_id), cell_x(x), cell_z(z), direction(facing)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::int32_t cell_x;
    std::int32_t cell_z;
    std::int32_t direction;
};

// The actor's lit state at anchor_400; lighting up with sound plays "sb050" 0.1 s later.
class ignite_actor_t final : public suborder_t {
public:
    ignite_actor_t(std::int32_t unit_id, bool on, bool sound) : unit(unit_id), lit(on), with_sound(sound) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    bool lit;
    bool with_sound;
};

struct turn_actor_t {
    std::int32_t turn_unit = 0;
    std::int32_t direction = 0;
};

struct move_actor_t {
    std::int32_t cell_x = 0;
    std::int32_t cell_z = 0;
    bool dash = false;
    std::int32_t unit = 0;
};

// At anchor_end a unit that dashed is turned and put on its cell; a dash first ends the camera's
// regard and sends the camera to the cell. The creator writes the same unit into both bases.
class dash_actor_t final : public suborder_t, public turn_actor_t, public move_actor_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;
};

}  // namespace rothmel::battle::act
