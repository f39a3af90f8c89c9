#include "battle/logic/turn/turn_order.h"

#include <cstdint>
#include <limits>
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
constexpr std::int64_t kNoChainDistance = std::numeric_limits<std::int32_t>::max();

bool is_party_companion(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & kCompanionSide) != 0; }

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

// Whether the viewer sees the target as an opponent and reaches its area from where it stands;
// the viewer's range cells are worked out once, on the first target it sees.
class range_test_t {
public:
    explicit range_test_t(unit::unit_t& viewer) : viewer_(viewer) {}

    bool reaches(unit::unit_t& target)
    {
        if (!unit_visible_to(viewer_, target, kOpponentRelation))
            return false;
        if (!cells_)
            cells_ = unit_range_cells(viewer_);
        return rect_touches_cells(viewer_, target.area(), false, *cells_);
    }

private:
    unit::unit_t& viewer_;
    std::optional<range_points_t> cells_;
};

// The smallest squared distance from the unit to a living companion of the chain other than it.
std::int64_t nearest_chain_distance(system_t& battle, const unit::unit_t& unit)
{
    std::int64_t nearest = kNoChainDistance;
    chain_for_each(battle, [&](unit::unit_t& member) {
        if (&member != &unit && member.stored_hp() >= 1.0)
            nearest = std::min(nearest, squared_distance(member.position(), unit.position()));
    });
    return nearest;
}

}  // namespace

bool split_by_speed(std::vector<std::shared_ptr<unit::unit_t>>& slow, unit::unit_t& unit)
{
    const std::int32_t speed = unit::passive_27_sign(unit);
    if (speed > 0)
        return true;
    if (speed < 0)
        slow.push_back(unit.shared_unit());
    return false;
}

turn_order_t::turn_order_t(system_t& battle) : battle_(battle), player_(battle.active_player())
{
    if (player_) {
        player_position_ = player_->position();
        player_room_ = room_of(player_position_);
    }
}

std::int32_t turn_order_t::room_of(stratum::horizontal_t position) const
{
    const stratum::floor_t* floor = battle_.floor();
    return floor != nullptr ? floor->room_index_at(position).first : -1;
}

bool turn_order_t::is_stacked(unit::unit_t& unit)
{
    if (const auto found = stacked_.find(&unit); found != stacked_.end())
        return found->second;
    bool stacked = player_ && &unit != player_.get() && unit.position() == player_position_;
    if (!stacked) {
        std::vector<unit_ptr> sharing;
        chain_members_sharing_cell(battle_, unit, sharing);
        stacked = !sharing.empty();
    }
    stacked_.emplace(&unit, stacked);
    return stacked;
}

bool turn_order_t::threatens_party(unit::unit_t& unit)
{
    if (const auto found = threat_.find(&unit); found != threat_.end())
        return found->second;
    range_test_t range(unit);
    bool threat = player_ && range.reaches(*player_);
    if (!threat)
        threat = walk_valet_chain(battle_, [&](unit::unit_t& member) { return &member != &unit && range.reaches(member); });
    threat_.emplace(&unit, threat);
    return threat;
}

bool turn_order_t::companion_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b)
{
    const std::shared_ptr<unit::unit_t> ua = a.lock();
    const std::shared_ptr<unit::unit_t> ub = b.lock();
    if (!ua || !ub)
        return ua && !ub;
    if (!is_party_companion(*ua) || !is_party_companion(*ub))
        return false;
    const bool stacked_a = is_stacked(*ua);
    if (stacked_a != is_stacked(*ub))
        return stacked_a;
    const auto [pa, mark_a] = chain_position(*ua);
    const auto [pb, mark_b] = chain_position(*ub);
    if (mark_a != mark_b)
        return !mark_a;
    return pa < pb;
}

bool turn_order_t::threat_order(unit::unit_t& a, unit::unit_t& b, bool& decided)
{
    const bool threat_a = threatens_party(a);
    const bool threat_b = threatens_party(b);
    decided = threat_a || threat_b;
    return threat_a && !threat_b;
}

bool turn_order_t::corridor_order(const unit::unit_t& a, const unit::unit_t& b, bool& decided) const
{
    decided = true;
    const stratum::horizontal_t pa = a.position();
    const stratum::horizontal_t pb = b.position();
    switch (a.dir) {
    case 0: return pa.z < pb.z;
    case 2: return pa.x > pb.x;
    case 4: return pa.z > pb.z;
    case 6: return pa.x < pb.x;
    default: decided = false; return false;
    }
}

bool turn_order_t::distance_order(unit::unit_t& a, unit::unit_t& b)
{
    const std::int64_t da = squared_distance(a.position(), player_position_);
    const std::int64_t db = squared_distance(b.position(), player_position_);
    if (da != db)
        return da < db;
    return nearest_chain_distance(battle_, a) < nearest_chain_distance(battle_, b);
}

bool turn_order_t::enemy_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b)
{
    const std::shared_ptr<unit::unit_t> ua = a.lock();
    const std::shared_ptr<unit::unit_t> ub = b.lock();
    if (!ua || !ub)
        return ua && !ub;
    const std::uint32_t ha = unit::hostile_byte(ua->sides);
    const std::uint32_t hb = unit::hostile_byte(ub->sides);
    if (ha != 0 && hb != 0 && (ha & kFirstInOrder) != (hb & kFirstInOrder))
        return (ha & kFirstInOrder) != 0;
    if (ua->size != ub->size)
        return ua->size < ub->size;
    if (areas_adjacent(ua->area(), ub->area())) {
        const std::int32_t room_a = room_of(ua->position());
        const std::int32_t room_b = room_of(ub->position());
        bool decided = false;
        bool first = false;
        if (player_room_ != -1 && room_a == player_room_ && room_b == player_room_)
            first = threat_order(*ua, *ub, decided);
        else if (room_a == -1 && room_b == -1 && ua->dir == ub->dir)
            first = corridor_order(*ua, *ub, decided);
        if (decided)
            return first;
    }
    return ua->size == 1 && distance_order(*ua, *ub);
}

void sort_companions(system_t& battle, weak_unit_list_t& units)
{
    if (units.size() < 2)
        return;
    turn_order_t order(battle);
    sort_turn_units_a(units, [&](const auto& a, const auto& b) { return order.companion_turn_order(a, b); });
}

void sort_enemies(system_t& battle, weak_unit_list_t& units)
{
    if (units.size() < 2)
        return;
    turn_order_t order(battle);
    sort_turn_units_b(units, [&](const auto& a, const auto& b) { return order.enemy_turn_order(a, b); });
}

}  // namespace rothmel::battle::logic
