/*
 * Decides in what order companions and enemies act. Each unit gets a `turn_key_t` with its cheap
 * facts read at once, while stacking, threat and chain distance are worked out when a comparison
 * first asks for them. `companion_before` and `enemy_before` compare two keys, and
 * `insertion_order` turns those answers into a list of indices. With a memo, costly results
 * outlive one `turn_order_t` and are reused while the numbers and sources they were stored under
 * still match. The player's position and the chain are read once per object, so a new one is
 * needed after units move.
 */
#include "battle/logic/turn/turn_order.h"

#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>

#include "battle/battle_system.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/support/chain_scans.h"
#include "battle/support/unit_geometry.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kCompanionSide = 0x02u;
constexpr std::uint32_t kFirstInOrder = 0x01u;
constexpr std::int32_t kOpponentRelation = 2;
// Stands for "no other living companion". Two units that both get it tie on chain distance.
constexpr std::int64_t kNoChainDistance = std::numeric_limits<std::int32_t>::max();

bool is_party_companion(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & kCompanionSide) != 0; }

// Widened to 64 bits before subtracting, so neither the differences nor the squares can overflow
// 32 bits. No root is needed, because the results are only compared with each other.
std::int64_t squared_distance(stratum::horizontal_t a, stratum::horizontal_t b)
{
    const std::int64_t dx = std::int64_t{a.x} - b.x;
    const std::int64_t dz = std::int64_t{a.z} - b.z;
    return dx * dx + dz * dz;
}

// The unit's place in the chain table: the player first, units outside the chain last.
std::pair<std::int32_t, bool> chain_position(const unit::unit_t& unit)
{
    if ((unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0)
        return {-1, false};
    const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit);
    if (valet == nullptr || unit::friendly_byte(unit.sides) == 0 || valet->chain_position < 0)
        return {std::numeric_limits<std::int32_t>::max(), false};
    return {valet->chain_position, valet->chain_trailing};
}

// Kept reach tests are dropped past this many target areas: the party's few, a few times moved.
constexpr std::size_t kKeptTouches = 16;

// Whether the viewer sees the target as an opponent and reaches its area from where it stands;
// the viewer's range cells are worked out once, on the first target it sees. With a kept entry
// a touch found before for the same source and area is taken from it: the cells are a function
// of the source within a step, and the touch (no line test) of the cells and the area alone.
// The sight is tested every time.
class range_test_t {
public:
    range_test_t(unit::unit_t& viewer, reach_kept_t* kept) : viewer_(viewer), kept_(kept) {}

    // Sight comes first, both as a gate and because it is not kept: a stored touch says nothing
    // about whether the viewer can still see the target.
    bool reaches(unit::unit_t& target)
    {
        if (!unit_visible_to(viewer_, target, kOpponentRelation))
            return false;
        return kept_ != nullptr ? kept_touch(target.area()) : touches(target.area());
    }

    // With a kept entry: whether it was kept for the viewer's present source; from now on it is.
    bool check_source()
    {
        if (!source_kept_) {
            unit_range_source_t source = unit_range_source(viewer_);
            source_kept_ = kept_->source && *kept_->source == source;
            if (!*source_kept_ || kept_->touches.size() >= kKeptTouches) {
                kept_->source = std::move(source);
                kept_->touches.clear();
            }
        }
        return *source_kept_;
    }

private:
    // The cells are fetched on the first touch that is really needed, so a viewer that sees
    // nobody, or whose touches were all kept, never has its range worked out here.
    bool touches(const stratum::both_edge_t& area)
    {
        if (cells_ == nullptr)
            cells_ = &unit_range_cells(viewer_, unkept_);
        return rect_touches_cells(viewer_, area, false, *cells_);
    }

    bool kept_touch(const stratum::both_edge_t& area)
    {
        check_source();
        for (const auto& [kept_area, touched] : kept_->touches)
            if (kept_area == area)
                return touched;
        const bool touched = touches(area);
        kept_->touches.emplace_back(area, touched);
        return touched;
    }

    unit::unit_t& viewer_;
    reach_kept_t* kept_;
    std::optional<bool> source_kept_;
    // Read while nothing asks for the viewer's reach again.
    const range_points_t* cells_ = nullptr;
    range_points_t unkept_;
};

// Whether the unit reaches the player or a member of the chain other than itself.
bool party_in_reach(const unit_ptr& player, const std::vector<unit_ptr>& chain, unit::unit_t& unit, range_test_t& range)
{
    bool threat = player && range.reaches(*player);
    for (const unit_ptr& member : chain)
        threat = threat || (member.get() != &unit && range.reaches(*member));
    return threat;
}

// The smallest squared distance from the unit to a living companion of the chain other than it.
std::int64_t nearest_chain_distance(const std::vector<std::pair<const unit::unit_t*, stratum::horizontal_t>>& living,
                                    const unit::unit_t& unit)
{
    std::int64_t nearest = kNoChainDistance;
    for (const auto& [member, position] : living)
        if (member != &unit)
            nearest = std::min(nearest, squared_distance(position, unit.position()));
    return nearest;
}

// A file of enemies facing the same way along a straight axis moves from its head.
bool corridor_order(const turn_key_t& a, const turn_key_t& b, bool& decided)
{
    decided = true;
    const stratum::horizontal_t pa = a.area.lo;
    const stratum::horizontal_t pb = b.area.lo;
    switch (a.dir) {
    case 0: return pa.z < pb.z;
    case 2: return pa.x > pb.x;
    case 4: return pa.z > pb.z;
    case 6: return pa.x < pb.x;
    default: decided = false; return false;
    }
}

}  // namespace

// True means the unit is fast and the caller should handle it now. A slow unit is appended to
// `slow`, yet gives false just as one of ordinary speed does, so the return value alone cannot
// tell those two apart.
bool split_by_speed(std::vector<std::shared_ptr<unit::unit_t>>& slow, unit::unit_t& unit)
{
    const std::int32_t speed = unit::passive_27_sign(unit);
    if (speed > 0)
        return true;
    if (speed < 0)
        slow.push_back(unit.shared_unit());
    return false;
}

turn_order_t::turn_order_t(system_t& battle, turn_order_memo_t* memo)
    : battle_(battle), player_(battle.active_player()), memo_(memo)
{
    // A new sort number makes threats stored on older keys stale. Kept entries contain room
    // numbers, which mean nothing on another floor, so a floor change drops them all.
    if (memo_ != nullptr) {
        sort_ = ++memo_->sorts;
        if (memo_->floor != battle_.floor()) {
            memo_->kept.clear();
            memo_->floor = battle_.floor();
        }
    }
    if (player_) {
        player_position_ = player_->position();
        player_room_ = room_of(player_position_);
    }
}

// -1 means there is no floor to ask. `enemy_before` treats -1 as being outside any room.
std::int32_t turn_order_t::room_of(stratum::horizontal_t position) const
{
    const stratum::floor_t* floor = battle_.floor();
    return floor != nullptr ? floor->room_index_at(position).first : -1;
}

// Without a unit the key stays blank, and both comparisons place blank keys last. Resetting the
// key also discards its lazy answers. `kept` is supplied only when a memo is in use, and its
// address is stored in the key, so the vector holding it must not reallocate afterwards.
void turn_order_t::make_key(turn_key_t& key, unit::unit_t* unit, kept_key_t* kept) const
{
    key = {};
    if (!unit)
        return;
    key.unit = unit;
    key.hostile = unit::hostile_byte(unit->sides);
    key.size = unit->size;
    key.dir = unit->dir;
    key.area = unit->area();
    const stratum::horizontal_t position = unit->position();
    key.player_distance = squared_distance(position, player_position_);
    if (kept == nullptr) {
        key.room = room_of(position);
        return;
    }
    // Another unit at the place starts its entry afresh; a move keeps only the reach tests, which
    // check their own source.
    if (kept->unit != unit)
        *kept = {unit, position, room_of(position), 0, 0, {}};
    else if (kept->position != position) {
        kept->position = position;
        kept->room = room_of(position);
        // Chain numbers start at 1, so 0 matches none and the distance is measured again from the
        // new cell.
        kept->chain = 0;
    }
    key.room = kept->room;
    key.kept = kept;
}

// Expired units all share the entry for a null address, which holds a blank key. The pairwise
// comparisons hold two returned references at once, so adding an entry must not move the existing
// ones.
turn_key_t& turn_order_t::key_of(const std::shared_ptr<unit::unit_t>& unit)
{
    const auto [entry, made] = keys_by_unit_.try_emplace(unit.get());
    if (made)
        make_key(entry->second, unit.get(), nullptr);
    return entry->second;
}

const std::vector<unit_ptr>& turn_order_t::chain()
{
    if (!chain_) {
        chain_.emplace();
        chain_for_each(battle_, [&](unit::unit_t& member) { chain_->push_back(member.shared_unit()); });
    }
    return *chain_;
}

// Companions below 1 HP are left out: one with 0.5 HP does not draw enemies by distance. Positions
// are copied so that `chain_number` can detect a move by comparing lists.
const std::vector<std::pair<const unit::unit_t*, stratum::horizontal_t>>& turn_order_t::living_chain()
{
    if (!living_chain_) {
        living_chain_.emplace();
        for (const unit_ptr& member : chain())
            if (member->stored_hp() >= 1.0)
                living_chain_->emplace_back(member.get(), member->position());
    }
    return *living_chain_;
}

// Gives the present living chain a number that changes whenever a member or its position does. If
// the memo stands at 4 and one companion has moved, the number becomes 5, and distances stored
// under 4 are measured again. It reads the memo, so it may be called only when there is one.
std::uint32_t turn_order_t::chain_number()
{
    if (chain_number_ == 0) {
        const auto& living = living_chain();
        if (memo_->chain == 0 || memo_->living_chain != living) {
            memo_->living_chain = living;
            ++memo_->chain;
        }
        chain_number_ = memo_->chain;
    }
    return chain_number_;
}

// True when the unit shares its cell with the player or with another chain member. The chain is
// searched only if the player test fails. The key must hold a unit.
bool turn_order_t::stacked(turn_key_t& key)
{
    if (!key.stacked) {
        unit::unit_t& unit = *key.unit;
        bool stacked = player_ && &unit != player_.get() && unit.position() == player_position_;
        if (!stacked) {
            std::vector<unit_ptr> sharing;
            chain_members_sharing_cell(battle_, unit, sharing);
            stacked = !sharing.empty();
        }
        key.stacked = stacked;
    }
    return *key.stacked;
}

// Numbers the current set of targets by their sight facts and areas, in the same way as
// `chain_number`. If even one target has no sight facts, the result is 0, which tells `threat`
// that nothing stored can be relied on. As 0 is a real answer, an optional marks whether the
// number has been worked out.
std::uint32_t turn_order_t::targets_number()
{
    if (!targets_number_) {
        std::vector<threat_target_t> targets;
        bool seen = true;
        const auto take = [&](const unit::unit_t& target) {
            const std::optional<sight_facts_t> sight = opponent_sight_facts(target);
            seen = seen && sight.has_value();
            if (sight)
                targets.push_back({*sight, target.area()});
        };
        if (player_)
            take(*player_);
        for (const unit_ptr& member : chain())
            take(*member);
        if (seen && (memo_->targets == 0 || memo_->threat_player != player_.get() || memo_->threat_targets != targets)) {
            memo_->threat_player = player_.get();
            memo_->threat_targets = std::move(targets);
            ++memo_->targets;
        }
        targets_number_ = seen ? memo_->targets : 0;
    }
    return *targets_number_;
}

bool turn_order_t::threat(turn_key_t& key)
{
    if (!key.threat || key.threat_sort != sort_) {
        key.threat_sort = sort_;
        unit::unit_t& unit = *key.unit;
        // Units without an owner skip the memo and are tested directly.
        kept_key_t* kept = unit.owner != nullptr ? key.kept : nullptr;
        range_test_t range(unit, kept != nullptr ? &kept->reach : nullptr);
        if (kept == nullptr)
            key.threat = party_in_reach(player_, chain(), unit, range);
        else {
            // The threat is a function of the viewer's address (the kept entry is the unit's), sides
            // and source and of its targets' sight facts and areas: kept while all are the same.
            const bool same_source = range.check_source();
            const std::uint32_t targets = targets_number();
            // Four things force a fresh test: a changed source, targets that cannot be numbered, a
            // different target number, or changed sides. The new answer is stored with the number
            // and sides it was found for.
            if (!same_source || targets == 0 || kept->threat_targets != targets || kept->threat_sides != unit.sides) {
                kept->threat = party_in_reach(player_, chain(), unit, range);
                kept->threat_targets = targets;
                kept->threat_sides = unit.sides;
            }
            key.threat = kept->threat;
        }
    }
    return *key.threat;
}

std::int64_t turn_order_t::chain_distance(turn_key_t& key)
{
    if (!key.chain_distance) {
        kept_key_t* kept = key.kept;
        if (kept == nullptr)
            key.chain_distance = nearest_chain_distance(living_chain(), *key.unit);
        else {
            // The kept entry is the unit's at the cell it stands on (make_key saw to it).
            const std::uint32_t chain = chain_number();
            if (kept->chain != chain) {
                kept->chain_distance = nearest_chain_distance(living_chain(), *key.unit);
                kept->chain = chain;
            }
            key.chain_distance = kept->chain_distance;
        }
    }
    return *key.chain_distance;
}

bool turn_order_t::is_stacked(unit::unit_t& unit) { return stacked(key_of(unit.shared_unit())); }

bool turn_order_t::threatens_party(unit::unit_t& unit) { return threat(key_of(unit.shared_unit())); }

// A unit sharing a cell goes first, so that the cell is cleared. Next come members without the
// trailing mark, then lower chain positions: {3, false} goes before {0, true}. If either unit is
// not a party companion the two tie, and the given order stands.
bool turn_order_t::companion_before(turn_key_t& a, turn_key_t& b)
{
    if (!a.unit || !b.unit)
        return a.unit && !b.unit;
    if (!is_party_companion(*a.unit) || !is_party_companion(*b.unit))
        return false;
    const bool stacked_a = stacked(a);
    if (stacked_a != stacked(b))
        return stacked_a;
    const auto [pa, mark_a] = chain_position(*a.unit);
    const auto [pb, mark_b] = chain_position(*b.unit);
    if (mark_a != mark_b)
        return !mark_a;
    return pa < pb;
}

// If both units threaten the party the matter is decided as a tie, so the distance rule is not
// consulted. If neither does, `decided` is false and the caller goes on.
bool turn_order_t::threat_order(turn_key_t& a, turn_key_t& b, bool& decided)
{
    const bool threat_a = threat(a);
    const bool threat_b = threat(b);
    decided = threat_a || threat_b;
    return threat_a && !threat_b;
}

// Chain distance is asked for only when both units are equally far from the player, which spares
// the chain walk in other cases.
bool turn_order_t::distance_order(turn_key_t& a, turn_key_t& b)
{
    if (a.player_distance != b.player_distance)
        return a.player_distance < b.player_distance;
    return chain_distance(a) < chain_distance(b);
}

// Rules in falling priority: the first-in-order bit when both hostile bytes are set, smaller size,
// then for touching units threat inside the player's room or file order outside rooms, and finally
// distance. Because the middle rules apply only to touching pairs, the relation need not be
// transitive: A before B and B before C does not promise A before C.
bool turn_order_t::enemy_before(turn_key_t& a, turn_key_t& b)
{
    if (!a.unit || !b.unit)
        return a.unit && !b.unit;
    if (a.hostile != 0 && b.hostile != 0 && (a.hostile & kFirstInOrder) != (b.hostile & kFirstInOrder))
        return (a.hostile & kFirstInOrder) != 0;
    if (a.size != b.size)
        return a.size < b.size;
    if (areas_adjacent(a.area, b.area)) {
        bool decided = false;
        bool first = false;
        if (player_room_ != -1 && a.room == player_room_ && b.room == player_room_)
            first = threat_order(a, b, decided);
        else if (a.room == -1 && b.room == -1 && a.dir == b.dir)
            first = corridor_order(a, b, decided);
        if (decided)
            return first;
    }
    // The sizes are equal by now, so testing one is enough. Larger units are not ranked by
    // distance and keep their given order.
    return a.size == 1 && distance_order(a, b);
}

bool turn_order_t::companion_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b)
{
    return companion_before(key_of(a.lock()), key_of(b.lock()));
}

bool turn_order_t::enemy_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b)
{
    return enemy_before(key_of(a.lock()), key_of(b.lock()));
}

// A stable insertion sort that yields indices into `keys` and leaves the keys in place. It ends
// with a definite order even for a comparison that is not transitive, which `std::sort` does not
// permit. If C goes before B but not before A, then A, B, C gives {0, 2, 1}. `settled` is either
// empty or as long as `keys`; a set entry i says that key i is known to stay behind key i - 1.
void turn_order_t::insertion_order(std::span<turn_key_t* const> keys, key_before_t before,
                                   std::vector<std::size_t>& order, std::span<const std::uint8_t> settled)
{
    order.resize(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The comparison with the last one would say "stay", as it did when the two were sorted.
        if (!settled.empty() && settled[i] != 0 && order[i - 1] == i - 1)
            continue;
        const std::size_t moving = order[i];
        std::size_t j = i;
        for (; j > 0 && (this->*before)(*keys[moving], *keys[order[j - 1]]); --j)
            order[j] = order[j - 1];
        order[j] = moving;
    }
}

// The route without a memo. `keys_` gets its full size before pointers into it are taken. The
// returned list belongs to this object and is overwritten by the next call.
const std::vector<std::size_t>& turn_order_t::order_by(std::span<unit::unit_t* const> units, key_before_t before)
{
    keys_.resize(units.size());
    std::vector<turn_key_t*> picked;
    picked.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        make_key(keys_[i], units[i], nullptr);
        picked.push_back(&keys_[i]);
    }
    insertion_order(picked, before, order_);
    return order_;
}

// Grows the storage and never shrinks it, so entries beyond `count` keep their old contents.
// Growing may reallocate, which is why this has to come before the first `key_at`.
void turn_order_t::use_places(std::size_t count)
{
    // Sized before any key is made: the keys point into `kept`.
    if (memo_->kept.size() < count)
        memo_->kept.resize(count);
    if (memo_->placed.size() < count)
        memo_->placed.resize(count);
}

void turn_order_t::key_at(unit::unit_t* unit, std::uint32_t place)
{
    make_key(memo_->placed[place], unit, &memo_->kept[place]);
}

// Every place must have been keyed through `key_at` first. The result indexes `places`, not the
// units: with places {4, 7}, an answer of {1, 0} puts place 7 first. The list lives in the memo
// until the next call overwrites it.
const std::vector<std::size_t>& turn_order_t::order_of(std::span<const std::uint32_t> places, key_before_t before,
                                                       std::span<const std::uint8_t> settled)
{
    std::vector<turn_key_t*>& picked = memo_->picked;
    picked.clear();
    for (const std::uint32_t place : places)
        picked.push_back(&memo_->placed[place]);
    insertion_order(picked, before, memo_->order, settled);
    return memo_->order;
}

const std::vector<std::size_t>& turn_order_t::enemy_order_of(std::span<const std::uint32_t> places,
                                                             std::span<const std::uint8_t> settled)
{
    return order_of(places, &turn_order_t::enemy_before, settled);
}

// A true answer means the two can be compared without asking for a threat. False is the cautious
// answer: it also covers blank keys and touching pairs that the file rule would decide.
bool turn_order_t::settles_behind(std::uint32_t ahead, std::uint32_t place) const
{
    // enemy_before asks for threats only of units of one size whose areas touch.
    const turn_key_t& a = memo_->placed[ahead];
    const turn_key_t& b = memo_->placed[place];
    return a.unit != nullptr && b.unit != nullptr && (a.size != b.size || !areas_adjacent(a.area, b.area));
}

// Tells whether the player, its position, the floor and the living chain are the same as at the
// last recorded view. A false answer also records the present view, so the caller has to renew its
// keys then; asking again with nothing changed gives true. The first call for a memo is false.
bool turn_order_t::keys_hold()
{
    // Compared in place: a view made only to be compared would copy the chain at every rerun.
    const auto& chain = living_chain();
    std::optional<keyed_view_t>& kept = memo_->keyed_view;
    const bool hold = kept && kept->player == player_.get() && kept->player_position == player_position_ &&
                      kept->floor == battle_.floor() && kept->living_chain == chain;
    if (!hold)
        kept = keyed_view_t{player_.get(), player_position_, battle_.floor(), chain};
    return hold;
}

const std::vector<std::size_t>& turn_order_t::companion_order_of(std::span<const std::uint32_t> places)
{
    return order_of(places, &turn_order_t::companion_before);
}

const std::vector<std::size_t>& turn_order_t::enemy_order_of(std::span<const std::uint32_t> places)
{
    return order_of(places, &turn_order_t::enemy_before);
}

// Expired entries become null addresses and end up last. The keys hold plain pointers, so the
// units must be owned elsewhere while the sort runs.
void turn_order_t::sort_by_keys(weak_unit_list_t& units, key_before_t before)
{
    std::vector<unit::unit_t*> addresses;
    addresses.reserve(units.size());
    for (const std::weak_ptr<unit::unit_t>& unit : units)
        addresses.push_back(unit.lock().get());
    std::vector<std::uint32_t> places;
    if (memo_ != nullptr) {
        // With a memo the list's own positions are the places, keyed as the turn step keys them.
        use_places(addresses.size());
        for (std::uint32_t i = 0; i < addresses.size(); ++i) {
            key_at(addresses[i], i);
            places.push_back(i);
        }
    }
    const std::vector<std::size_t>& order = memo_ != nullptr ? order_of(places, before) : order_by(addresses, before);
    weak_unit_list_t sorted;
    sorted.reserve(units.size());
    // `order` names each index exactly once, so no entry is moved from twice.
    for (const std::size_t index : order)
        sorted.push_back(std::move(units[index]));
    units = std::move(sorted);
}

void turn_order_t::sort_companions(weak_unit_list_t& units) { sort_by_keys(units, &turn_order_t::companion_before); }

void turn_order_t::sort_enemies(weak_unit_list_t& units) { sort_by_keys(units, &turn_order_t::enemy_before); }

// Lists shorter than two return before a `turn_order_t` is built, which leaves the memo and its
// sort number untouched.
void sort_companions(system_t& battle, weak_unit_list_t& units, turn_order_memo_t* memo)
{
    if (units.size() >= 2)
        turn_order_t(battle, memo).sort_companions(units);
}

void sort_enemies(system_t& battle, weak_unit_list_t& units, turn_order_memo_t* memo)
{
    if (units.size() >= 2)
        turn_order_t(battle, memo).sort_enemies(units);
}

}  // namespace rothmel::battle::logic
