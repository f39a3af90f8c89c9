// The order in which the members of a group act within one pass of the turn step: companions
// stacked on a shared cell first, then the party chain front to back; enemies that threaten the
// party before those that do not, and a file of enemies in a corridor from its head. Each sort
// keeps its own caches, since the comparators ask the same unit many times.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_range_memo.h"
#include "battle/support/battle_sorts.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// The extra-action passes' filter: fast units stay (true), slow ones go to the slow list, units
// of normal speed are dropped.
bool split_by_speed(std::vector<std::shared_ptr<unit::unit_t>>& slow, unit::unit_t& unit);

// One viewer's reach tests: whether its reach, worked out from `source`, touches each area.
struct reach_kept_t {
    std::optional<unit_range_source_t> source;
    std::vector<std::pair<stratum::both_edge_t, bool>> touches;
};

// What one list place hands from one sort of a pass to the next, each part with what it was
// worked out from, so that it is used again only where those are the same: the room of the
// unit's cell (the floor's cells do not change within a step), its nearest distance to the
// living chain (for the same unit at the same cell and the same chain) and its reach tests.
struct kept_key_t {
    const unit::unit_t* unit = nullptr;
    stratum::horizontal_t position{};
    std::int32_t room = -1;
    // The living chain's number in the memo the distance was taken for; 0: none kept.
    std::uint32_t chain = 0;
    std::int64_t chain_distance = 0;
    reach_kept_t reach;
    // The threat, for the memo's targets number (0: none kept), the unit's sides and the source
    // `reach` holds.
    std::uint32_t threat_targets = 0;
    std::uint32_t threat_sides = 0;
    bool threat = false;
};

// What a threat test reads of one of its targets: its sight facts and the area its reach touches.
struct threat_target_t {
    sight_facts_t sight;
    stratum::both_edge_t area;

    bool operator==(const threat_target_t&) const = default;
};

// What the comparators read of one unit, taken once per sort: nothing they read changes while a
// sort runs. The costly parts are worked out on first use only, as most pairs never need them.
struct turn_key_t {
    // None when the unit has gone; a unit's key lives no longer than one view of the battle,
    // during which no unit is destroyed.
    unit::unit_t* unit = nullptr;
    std::uint32_t hostile = 0;
    std::int32_t size = 0;
    std::int32_t dir = 0;
    stratum::both_edge_t area{};
    std::int32_t room = -1;
    std::int64_t player_distance = 0;
    std::optional<bool> stacked;
    std::optional<bool> threat;
    std::optional<std::int64_t> chain_distance;
    // The memo's sort `threat` was worked out in: a key kept over sorts asks its threat again in
    // each, as the unit's reach may have changed with nothing the key holds.
    std::uint32_t threat_sort = 0;
    // The memo's entry for the unit's place, if the sort has a memo.
    kept_key_t* kept = nullptr;
};

// What every key of a sort was made against: the player where it stood, the floor, the living
// chain. Keys made against the same hold for as long as their units' own fields do.
struct keyed_view_t {
    const unit::unit_t* player = nullptr;
    stratum::horizontal_t player_position{};
    const stratum::floor_t* floor = nullptr;
    std::vector<std::pair<const unit::unit_t*, stratum::horizontal_t>> living_chain;
};

// What the sorts of one pass's reruns hand on, by the units' places (the caller's, or the list's
// own), and the lists every sort takes again, so that the reruns allocate nothing.
struct turn_order_memo_t {
    std::vector<kept_key_t> kept;
    // The keys made by place for the sort to come, and those it sorts.
    std::vector<turn_key_t> placed;
    std::vector<turn_key_t*> picked;
    const stratum::floor_t* floor = nullptr;
    // The living chain of the last sort that asked for it, and its number (a new one for each
    // change).
    std::vector<std::pair<const unit::unit_t*, stratum::horizontal_t>> living_chain;
    std::uint32_t chain = 0;
    // The threat tests' targets (the player, then the chain) of the last sort that asked for them,
    // and their number, likewise.
    const unit::unit_t* threat_player = nullptr;
    std::vector<threat_target_t> threat_targets;
    std::uint32_t targets = 0;
    std::vector<std::size_t> order;
    // The sorts made with the memo, and the view the last one keyed against.
    std::uint32_t sorts = 0;
    std::optional<keyed_view_t> keyed_view;
};

// One sort's view of the battle: the player's position and room taken once, and the units' keys.
class turn_order_t {
public:
    explicit turn_order_t(system_t& battle, turn_order_memo_t* memo = nullptr);

    bool companion_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b);
    bool enemy_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b);

    // Cached per unit for the sort.
    bool is_stacked(unit::unit_t& unit);
    bool threatens_party(unit::unit_t& unit);

    // The list sorted by insertion over keys made once per entry, side by side with the list;
    // the same order as an insertion sort with the comparator above.
    void sort_companions(weak_unit_list_t& units);
    void sort_enemies(weak_unit_list_t& units);
    // With a memo: the caller's places 0 to count - 1 name where the units' kept parts are; a
    // unit is keyed at its place while the caller has it at hand, and the orders of the places
    // keyed in this view are indices into `places`, valid until the memo's next sort.
    void use_places(std::size_t count);
    void key_at(unit::unit_t* unit, std::uint32_t place);
    const std::vector<std::size_t>& companion_order_of(std::span<const std::uint32_t> places);
    const std::vector<std::size_t>& enemy_order_of(std::span<const std::uint32_t> places);
    // The same order, where `settled[i]` says that the place at i stays behind the one at i - 1
    // whenever that one is still last: the two stood side by side in this order the last sort
    // made, neither key has changed, and settles_behind holds for them.
    const std::vector<std::size_t>& enemy_order_of(std::span<const std::uint32_t> places,
                                                   std::span<const std::uint8_t> settled);
    // Whether the enemy keyed at `place` may stay behind the one at `ahead` on the strength of an
    // earlier sort: their order does not turn on a threat, which may change with no key changing.
    bool settles_behind(std::uint32_t ahead, std::uint32_t place) const;
    // Whether the keys kept at the memo's places were made against this view of the battle; the
    // memo keeps this view for the next sort to ask.
    bool keys_hold();

private:
    using key_before_t = bool (turn_order_t::*)(turn_key_t&, turn_key_t&);

    void make_key(turn_key_t& key, unit::unit_t* unit, kept_key_t* kept) const;
    // The comparators' keys, made on a unit's first comparison.
    turn_key_t& key_of(const std::shared_ptr<unit::unit_t>& unit);
    void insertion_order(std::span<turn_key_t* const> keys, key_before_t before, std::vector<std::size_t>& order,
                         std::span<const std::uint8_t> settled = {});
    void sort_by_keys(weak_unit_list_t& units, key_before_t before);
    // Without a memo: keys made in `keys_`, the order in `order_`.
    const std::vector<std::size_t>& order_by(std::span<unit::unit_t* const> units, key_before_t before);
    const std::vector<std::size_t>& order_of(std::span<const std::uint32_t> places, key_before_t before,
                                             std::span<const std::uint8_t> settled = {});
    bool companion_before(turn_key_t& a, turn_key_t& b);
    bool enemy_before(turn_key_t& a, turn_key_t& b);
    bool stacked(turn_key_t& key);
    bool threat(turn_key_t& key);
    std::int64_t chain_distance(turn_key_t& key);
    // The valet chain's members in walk order, walked once per sort.
    const std::vector<std::shared_ptr<unit::unit_t>>& chain();
    // Where the chain's living members stand, taken once per sort: every distance reads them.
    const std::vector<std::pair<const unit::unit_t*, stratum::horizontal_t>>& living_chain();
    // The memo's number for this sort's living chain.
    std::uint32_t chain_number();
    // The memo's number for this sort's threat targets; 0 while one of them is hidden.
    std::uint32_t targets_number();
    bool threat_order(turn_key_t& a, turn_key_t& b, bool& decided);
    bool distance_order(turn_key_t& a, turn_key_t& b);
    std::int32_t room_of(stratum::horizontal_t position) const;

    system_t& battle_;
    std::shared_ptr<unit::unit_t> player_;
    stratum::horizontal_t player_position_{};
    std::int32_t player_room_ = -1;
    std::unordered_map<const unit::unit_t*, turn_key_t> keys_by_unit_;
    std::optional<std::vector<std::shared_ptr<unit::unit_t>>> chain_;
    std::optional<std::vector<std::pair<const unit::unit_t*, stratum::horizontal_t>>> living_chain_;
    std::uint32_t chain_number_ = 0;
    std::optional<std::uint32_t> targets_number_;
    turn_order_memo_t* memo_;
    // The memo's number for this sort; 0 without a memo.
    std::uint32_t sort_ = 0;
    // The orders' keys and result without a memo.
    std::vector<turn_key_t> keys_;
    std::vector<std::size_t> order_;
};

// Sorts an acting list of companions or of enemies; lists of fewer than two stay as they are.
// By insertion, as the comparators are no strict weak orders: units they do not tell apart keep
// their serial order.
// A memo carries the units' kept parts from one sort of a pass to the next.
void sort_companions(system_t& battle, weak_unit_list_t& units, turn_order_memo_t* memo = nullptr);
void sort_enemies(system_t& battle, weak_unit_list_t& units, turn_order_memo_t* memo = nullptr);

}  // namespace rothmel::battle::logic
