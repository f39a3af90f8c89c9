// The units' battle view on the test stage (ROTHMEL_TEST_STAGE=battle-view:units): the demo's
// saved battle ("stage\battle.dat") on a Lantern Caves floor with its actors, the radar and the
// battle log; the party sets out with two herbs in its bag. Keys go through the key
// configuration's bindings: the direction keys step the player, its "wait a turn" key (Space)
// stays in place and P passes; Enter attacks the faced cell, 1 to 3 use the hero's skills and T
// throws a potion. Each is a whole turn of the battle, played as its orders (the use with its
// costs and the targets' counters, regeneration and losses, deaths with their rewards, sleep, what
// the player picks up). 6 to 8 give the enemy nearest the player a form (transformed, scaled,
// disguised), 4 blinds the player, 5 lays a loss of HP every turn on the nearest enemy and 0 ends
// them all. Logged for the end-to-end checks: the player's cell and room after each turn, every
// unit's HP (and the player's MP and TP) when it changed, the keys of the routes into the other
// rooms enemies stand in (the nearest first), each condition given or ended, each key's orders
// once played and the battle log's lines among them, each unit that leaves the battle, each floor
// item with the keys onto it, the bag's pieces when they change, each enemy's actor as it appears
// (with its room and its place in the window) or fades out, and each unit's cell (with its
// actor's place in the window) when it stands somewhere new.
#pragma once
#include <functional>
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
// `arrange`, when given, changes the restored battle before its actors are made; its false keeps
// the view empty.
using units_arrange_t = std::function<bool(units_stage_battle_t& battle)>;
std::optional<units_view_t> DecorateUnitsView(core::core_t& core, const units_arrange_t& arrange = {});

}  // namespace rothmel::battle
