// The driver's range preview: whether the basic attack the way the player faces reaches the
// unit under the pointer, and the outline of that unit's cells (or the player's, hovered itself)
// on the floor.
#include <memory>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/support/battle_main.h"
#include "battle/support/facing_reader.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "dungeon/floor.h"
#include "battle/logic/targeting/target_tests.h"
#include "dungeon/floor_overlays.h"

namespace rothmel::battle {

namespace {

// Sky blue, apart from the strike's warm outline and the grid's white.
constexpr std::uint32_t kPreviewColour = 0xFF60C0FFu;
// A held unit counts where its holder's next step puts it.
constexpr std::int32_t kWhereHeldGoesNext = 1;

bool contains(const stratum::both_edge_t& rect, std::int32_t x, std::int32_t z)
{
    return rect.lo.x <= x && x < rect.hi.x && rect.lo.z <= z && z < rect.hi.z;
}

// The unit on the cell that the player's basic attack reaches: by its range record in the
// player's facing, or among its cells all around when the attack's range asks for that.
std::shared_ptr<unit::unit_t> previewed_target(unit::player_unit_t& player, stratum::horizontal_t cell)
{
    const logic::range_key_t key = logic::attack_range_key(player);
    const unit::sight_t sight = effective_sight(player);
    const logic::margin_options_t margin{sight.radius, sight.blind};
    if (key.flag == 0) {
        const std::int32_t reach = player.area().hi.x - player.area().lo.x;
        return logic::find_unit_in_range(player, cell, true, logic::rangeinf_find(key, reach), margin,
                                         kWhereHeldGoesNext);
    }
    return logic::find_unit_at_cell(player, cell, logic::unit_range_cells(player), margin, kWhereHeldGoesNext);
}

bool sealed_enemy(unit::unit_t& unit)
{
    return dynamic_cast<unit::enemy_unit_t*>(&unit) != nullptr && unit.own_set_contains(unit::kSealedEnemyCondition);
}

stratum::both_edge_t area_after_next_step(const unit::unit_t& unit)
{
    if (unit::lock_chain(unit))
        if (const std::shared_ptr<unit::hug_t> link = unit.hold_link.lock())
            return unit::next_area(*link);
    return unit.area();
}

}  // namespace

void main_t::update_range_preview()
{
    if (!cursor.over_field || cursor.x == kNoCursorCell || cursor.z == kNoCursorCell) {
        // Coming back onto the same cell works the preview out again.
        hover.preview_active = false;
        hover.last_x = kNoCursorCell;
        return;
    }
    if (cursor.x == hover.last_x && cursor.z == hover.last_z)
        return;
    hover.last_x = cursor.x;
    hover.last_z = cursor.z;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player) {
        hover.preview_active = false;
        return;
    }
    if (contains(player->area(), cursor.x, cursor.z)) {
        hover.preview_active = true;
        hover.on_player = true;
        hover.preview_rect = player->area();
        return;
    }
    const std::shared_ptr<unit::unit_t> target = previewed_target(*player, {cursor.x, cursor.z});
    if (!target || sealed_enemy(*target)) {
        hover.preview_active = false;
        return;
    }
    hover.preview_active = true;
    hover.on_player = false;
    hover.preview_rect = area_after_next_step(*target);
}

void main_t::show_range_preview()
{
    stratum::floor_t* floor = system->floor_holder.floor.get();
    if (!(in_control && undecided && hover.preview_active) || floor == nullptr) {
        hover.marker.reset();
        return;
    }
    if (hover.marker && hover.marked_rect == hover.preview_rect)
        return;
    hover.marked_rect = hover.preview_rect;
    hover.marker = floor->cell_outlines(logic::rect_cells(hover.preview_rect), kPreviewColour);
    if (hover.on_player)
        DebugPrintf("battle: the range preview outlines the player");
    else
        DebugPrintf("battle: the range preview outlines the unit at cell %d,%d", static_cast<int>(hover.preview_rect.lo.x),
                    static_cast<int>(hover.preview_rect.lo.z));
}

}  // namespace rothmel::battle
