// The units' battle view on the test stage (ROTHMEL_TEST_STAGE=battle-view:units): the demo's
// saved battle ("stage\battle.dat") on a Lantern Caves floor with its actors, the radar and the
// battle log. Keys go through the key configuration's bindings: the direction keys step the
// player, its "wait a turn" key (Space) stays in place and P passes; each is a whole turn of the
// battle, played as its orders (regeneration and losses, deaths with their rewards, sleep, what
// the player picks up). 1 to 3 give the enemy nearest the player a form (transformed, scaled,
// disguised), 4 blinds the player, 5 lays a loss of HP every turn on the nearest enemy and 0 ends
// them all. Logged for the end-to-end checks: the player's cell and room after each turn, the keys
// of the route into the next room an enemy stands in, each condition given or ended, each key's
// orders once played and the battle log's lines among them, each unit that leaves the battle,
// each floor item with the keys onto it, and each enemy's actor as it appears (with its room and
// its place in the window) or fades out.
#pragma once
#include <optional>

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {
class interface_t;
}

namespace rothmel::battle {

class units_stage_battle_t;

// What other stages build on: the battle shown and the facade its orders play through, both
// kept alive by the core.
struct units_view_t {
    units_stage_battle_t& battle;
    Interface::interface_t& facade;
};

inline constexpr const char* kUnitsStageValue = "battle-view:units";
inline constexpr const char* kUnitsBattlePath = "stage\\battle.dat";

// Adds the view to the test stage's contents, before the first frame.
void InstallUnitsStage();
// Builds the view into the core, before the first frame; none when the battle cannot be built.
std::optional<units_view_t> DecorateUnitsView(core::core_t& core);

}  // namespace rothmel::battle
