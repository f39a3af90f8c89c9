// The hover markers: the outline of the cell under the pointer and the way from the player toward
// it, while the player has control. Moving the pointer over the field turns the player toward
// the hovered cell; a pointer at rest turns nobody, however the camera moves beneath it.
#include <memory>
#include <vector>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"
#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"

namespace rothmel::battle {

namespace {

// White, apart from the range preview's sky blue, the strike's warm outline and the facing
// ray's orange; the way toward the cell fainter than the cell itself.
constexpr std::uint32_t kHoveredCellColour = 0xFFFFFFFFu;
constexpr std::uint32_t kHoverWayColour = 0x90FFFFFFu;
constexpr std::int32_t kPlainMarker = 2;
constexpr std::int32_t kDirectionalMarker = 3;

bool inside(const stratum::both_edge_t& rect, std::int32_t x, std::int32_t z)
{
    return rect.lo.x <= x && x < rect.hi.x && rect.lo.z <= z && z < rect.hi.z;
}

}  // namespace

void main_t::drop_hover_markers()
{
    hover.cell_markers.clear();
    hover.marker_kind = 0;
}

bool main_t::pointer_moved_since_turn()
{
    if (hover.pointer_x == hover_t::kUnsetPointer && hover.pointer_y == hover_t::kUnsetPointer) {
        hover.pointer_x = cursor.screen_x;
        hover.pointer_y = cursor.screen_y;
        return false;
    }
    return cursor.screen_x != hover.pointer_x || cursor.screen_y != hover.pointer_y;
}

void main_t::refresh_hover_markers()
{
    hover_dirty = true;
    stratum::floor_t* floor = system->floor_holder.floor.get();
    const stratum::grid_no cell = stratum::to_grid_no(cursor.x, cursor.z);
    if (!(in_control && undecided && cursor.over_field) || floor == nullptr || cell == -1) {
        drop_hover_markers();
        return;
    }
    // Made before the old ones go, so that an unchanged marker is the same overlay.
    std::vector<std::shared_ptr<void>> markers{floor->cell_outlines({{cursor.x, cursor.z}}, kHoveredCellColour)};
    std::int32_t kind = kPlainMarker;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (player && !inside(player->area(), cursor.x, cursor.z)) {
        const stratum::float_point_t from = stratum::rect_center(player->area());
        const stratum::float_point_t to = stratum::rect_center({{cursor.x, cursor.z}, {cursor.x + 1, cursor.z + 1}});
        const std::int32_t way = act::dir8_from_offset(to.x - from.x, to.z - from.z);
        if (way >= 0 && way < 8) {
            if (pointer_moved_since_turn())
                face(way, true);
            hover_dirty = false;
            kind = kDirectionalMarker;
            markers.push_back(floor->direction_ray(player->position(), way, kHoverWayColour));
        }
    }
    hover.cell_markers = std::move(markers);
    hover.marker_kind = kind;
}

}  // namespace rothmel::battle
