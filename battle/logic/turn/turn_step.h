// One step of play: the player's command, then every companion's and enemy's act in fixed passes
// with the follow-ups that skill uses queue, the turn-end upkeep, and one turn end closing the
// orders. The step decides who acts, when and with which arguments; what an NPC does is its
// AI's choice, reached through the turn step's hooks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_ids.h"
#include "battle/logic/turn/player_action.h"
#include "battle/unit/unit_cell_snapshot.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::logic {

// Made at the start and closed at the end of every step: counts the step and the round.
class turn_scope_t {
public:
    turn_scope_t(system_t& system, act::order_list_t& orders);
    // Raises the counters the step completed and appends the step's one turn end.
    void close();

    system_t* system;
    act::order_list_t* orders;
    bool step_counted = true;
    bool round_counted = true;
};

// What one step hands to every NPC act.
struct npc_step_context_t {
    std::weak_ptr<unit::unit_t> current_actor;
    system_t* system = nullptr;
    act::order_list_t* orders = nullptr;
    unit::unit_cell_snapshot_t tracker;
    // The player's action slot: empty when the player's command made no action.
    std::shared_ptr<act::action_t>* action = nullptr;
    unit::unit_t* player = nullptr;
    // A follow-up was carried out and no NPC act has answered it yet.
    bool reaction_happened = false;
    std::weak_ptr<unit::unit_t> last_actor;
    bool someone_acted = false;
    std::unordered_set<serial_t> acted_set;
    // The serials in the order they joined the acted set (again after a re-arm took them out):
    // a pass's reruns read only what joined since their last run.
    std::vector<serial_t> acted_log;
    // -1: the refresh of the player's surroundings after NPC movement is still due.
    std::int32_t refresh_state = 0;
    // The player was moved onto a trap: the step ends at once.
    bool stop = false;
};

// A pass: the kind handed to the NPC acts (4 re-arms) and the group it asks.
struct turn_pass_t {
    std::int32_t kind = 0;
    std::int32_t group = 0;
};

enum pass_group_t : std::int32_t {
    kCompanionGroup = 0,
    kCompanionExtraGroup = 1,
    kEnemyGroup = 2,
    kEnemyExtraGroup = 3,
};
inline constexpr std::int32_t kRearmKind = 4;

inline constexpr std::array<turn_pass_t, 11> kFullTurnPasses{{
    {1, kCompanionGroup},
    {2, kCompanionGroup},
    {3, kCompanionGroup},
    {kRearmKind, kCompanionExtraGroup},
    {2, kCompanionExtraGroup},
    {3, kCompanionExtraGroup},
    {1, kEnemyGroup},
    {2, kEnemyGroup},
    {kRearmKind, kEnemyExtraGroup},
    {1, kEnemyExtraGroup},
    {2, kEnemyExtraGroup},
}};
inline constexpr std::array<turn_pass_t, 1> kCompanionsOnlyPasses{{{0, kCompanionGroup}}};

// The turn counting before every step: the dungeon's turn serials move on, the recorded skill
// uses of the last step are forgotten, and the active player's touched set is emptied.
void count_turn(system_t& battle);

act::order_list_t advance_turn(unit::unit_t& player, const player_action_t& player_action, bool companions_only,
                               bool no_player_action);

// One act of one NPC inside a step; the result of its act.
std::int32_t run_npc_step(npc_step_context_t& context, unit::unit_t& unit, std::int32_t use_mode,
                          std::int32_t phase_kind, bool ordinary_pass, bool free_move_allowed);

struct npc_action_result_t {
    std::int32_t result = 0;
    // The order list grew during the act.
    bool more = false;
};
// An acting-list entry's turn in its pass, with the extra acts passive 127 and a use that asks
// for one give it.
npc_action_result_t try_npc_action(npc_step_context_t& context, unit::unit_t& unit, turn_pass_t pass,
                                   std::size_t count0);

}  // namespace rothmel::battle::logic
