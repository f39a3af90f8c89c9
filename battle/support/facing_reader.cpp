// The driver's facing reader: a press of the facing key turns the player toward a unit its basic
// attack would reach, enemies first, then free targets, then allies.
#include "battle/support/facing_reader.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kDirectionCount = 8;
// A player with this passive is never turned by the facing key's press.
constexpr std::int32_t kNoAutoFacingPassive = 0x24000006;
constexpr std::array<std::int32_t, 3> kFacingRelations = {logic::kRelationEnemy, logic::kRelationFreeOnly,
                                                          logic::kRelationAlly};
constexpr std::array<std::int32_t, kDirectionCount> kOffsetX = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<std::int32_t, kDirectionCount> kOffsetZ = {-1, -1, 0, 1, 1, 1, 0, -1};

struct facing_target_t {
    std::int32_t direction;
    std::shared_ptr<unit::unit_t> unit;
};

}  // namespace

unit::sight_t effective_sight(unit::unit_t& unit)
{
    unit::sight_t sight = unit.sight();
    const stratum::floor_t* floor = unit.owner != nullptr ? unit.owner->floor_holder.floor.get() : nullptr;
    if (floor != nullptr && act::is_cell_free(*floor, unit.position()))
        sight.blind = true;
    return sight;
}

float step_distance_to_unit(stratum::horizontal_t from, std::int32_t direction, const unit::unit_t& unit)
{
    const std::size_t d = direction >= 0 && direction < kDirectionCount ? static_cast<std::size_t>(direction) : 0;
    const stratum::float_point_t centre = stratum::rect_center(unit.area());
    const float dx = static_cast<float>(from.x + kOffsetX[d]) - centre.x;
    const float dz = static_cast<float>(from.z + kOffsetZ[d]) - centre.z;
    return std::sqrt(dx * dx + dz * dz);
}

facing_result_t main_t::read_facing()
{
    const press_t press = facing_press;
    facing_press = {};
    const float previous_x = cursor.prev_screen_x;
    const float previous_y = cursor.prev_screen_y;
    cursor.prev_screen_x = cursor.screen_x;
    cursor.prev_screen_y = cursor.screen_y;
    if (!in_control || !undecided)
        return {};
    if (press.pressed)
        if (const std::int32_t found = facing_target(); found != -1) {
            // The found unit's preview is worked out afresh; the pointer's markers wait for the
            // next refresh.
            drop_hover_markers();
            hover.last_x = kNoCursorCell;
            hover.last_z = kNoCursorCell;
            return {found, false};
        }
    const std::int32_t way = cursor.direction;
    if (way == -1 || !pointer_moved_since_facing_read(previous_x, previous_y) || hover.marker_kind == 0 ||
        !hover_dirty || (diagonal_held && way % 2 == 0))
        return {};
    return {way, true};
}

bool main_t::pointer_moved_since_facing_read(float previous_x, float previous_y) const
{
    // A NaN on either side counts as a move.
    return !(cursor.screen_x == previous_x) || !(cursor.screen_y == previous_y);
}

std::int32_t main_t::facing_target()
{
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player || player->own_set_contains(kNoAutoFacingPassive))
        return -1;
    const unit::sight_t sight = effective_sight(*player);
    const logic::margin_options_t margin{sight.radius, sight.blind};
    const std::int32_t facing = player->dir >= 0 && player->dir < kDirectionCount ? player->dir : 0;
    for (const std::int32_t relation : kFacingRelations) {
        // Clockwise from the one after the facing; the facing itself comes last.
        std::vector<facing_target_t> found;
        for (std::int32_t k = 1; k <= kDirectionCount; ++k) {
            const std::int32_t direction = (facing + k) % kDirectionCount;
            if (std::shared_ptr<unit::unit_t> unit = logic::find_target_in_direction(*player, relation, direction, margin))
                found.push_back({direction, std::move(unit)});
        }
        if (found.empty())
            continue;
        // Surrounded, the nearest counts rather than the order.
        facing_target_t best = found.front();
        if (found.size() == kDirectionCount) {
            float best_distance = step_distance_to_unit(player->position(), best.direction, *best.unit);
            for (const facing_target_t& entry : found) {
                const float distance = step_distance_to_unit(player->position(), entry.direction, *entry.unit);
                if (distance < best_distance) {
                    best = entry;
                    best_distance = distance;
                }
            }
        }
        return best.direction;
    }
    return -1;
}

}  // namespace rothmel::battle
