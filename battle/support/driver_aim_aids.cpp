// The driver's aim aids on the floor: the direction guide while the facing key is held, the grid
// with the diagonal rays while the diagonal key is held, and the cells the basic attack reaches.
#include <limits>
#include <memory>

#include "battle/battle_system.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"
#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"
#include "platform/clock.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kAttackPreviewColour = 0xFFFFD680u;
constexpr double kAttackPreviewDelay = 0.1;

stratum::floor_t* floor_of(system_t& system) { return system.floor_holder.floor.get(); }

}  // namespace

void main_t::update_direction_guide()
{
    // Losing control, having decided, or letting go of the key each takes the guide down at the
    // next call.
    if (!(in_control && undecided && facing_held)) {
        direction_guide.clear();
        return;
    }
    // The guide is built once and then kept, so a change of facing shows up only after
    // refresh_direction_guide is called.
    if (direction_guide.empty())
        refresh_direction_guide();
}

void main_t::refresh_direction_guide()
{
    // This stops a refresh from raising a guide nobody asked for. One already showing is rebuilt
    // whatever the keys say.
    if (direction_guide.empty() && !(in_control && undecided && facing_held))
        return;
    // Cleared before the floor and player are checked, so a missing one leaves no stale guide
    // behind.
    direction_guide.clear();
    stratum::floor_t* floor = floor_of(*system);
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (floor == nullptr || !player)
        return;
    direction_guide.push_back(floor->grid_lines());
    direction_guide.push_back(floor->direction_rays(player->dir, player->area()));
}

void main_t::update_grid_overlay()
{
    if (!(in_control && undecided && diagonal_held)) {
        grid_overlay.clear();
        return;
    }
    stratum::floor_t* floor = floor_of(*system);
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    // A grid already up stays as it was built. With no floor or player nothing is stored, so the
    // next call tries again.
    if (!grid_overlay.empty() || floor == nullptr || !player)
        return;
    grid_overlay.push_back(floor->grid_lines());
    grid_overlay.push_back(floor->diagonal_rays(player->area()));
}

// The timer holds the state: 0 means not started, a time means waiting, and the largest double
// means drawn. Started at 12.0, it waits until 12.1 and draws on the first call after that; a
// changed facing draws at once. Suppressing resets it to 0, so the delay starts over.
void main_t::update_attack_preview(bool suppressed)
{
    attack_preview_t& preview = attack_preview;
    if (suppressed) {
        preview.timer = 0.0;
        preview.marker.reset();
        return;
    }
    const double now = GetElapsedSeconds();
    if (preview.timer == 0.0) {
        preview.timer = now + kAttackPreviewDelay;
        // A sum of exactly 0 would read as not started, so the smallest positive double takes its
        // place.
        if (preview.timer == 0.0)
            preview.timer = std::numeric_limits<double>::denorm_min();
    }
    stratum::floor_t* floor = floor_of(*system);
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (floor == nullptr || !player || (player->dir == preview.facing && !(now > preview.timer)))
        return;
    preview.facing = player->dir;
    // No clock reading exceeds this value, so from here on only a new facing redraws the cells.
    preview.timer = std::numeric_limits<double>::max();
    // The old marker is let go before the new one is made, so this field does not hold it during
    // the call.
    preview.marker.reset();
    preview.marker = floor->cell_outlines(logic::unit_attack_cells(*player, player->dir), kAttackPreviewColour);
}

}  // namespace rothmel::battle
