// The duel the units' battle view plays for the end-to-end checks (stage\duel.json): the player
// of the saved battle alone with the units of the list, each placed at an offset from the player's
// cell, with its side, facing, level and HP; the floor record the battle is fought on (a btFloor
// id), the player's facing, MP (with its maximum) and TP may be set too, and passives it holds for
// the duel (btPassive ids).
//   {"floor": 604176385, "player": {"facing": 2, "mp": 20, "tp": 5, "passives": [50331775]},
//    "units": [{"record": 16777504, "side": "enemy", "at": [1, 0], "facing": 6, "hp": 12}, ...]}
// "side" is "enemy" or "boss"; "facing", "level" (1 to 99) and "hp" (above 0) may be left out.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

class system_t;

struct duel_unit_t {
    std::int32_t record = 0;
    std::uint32_t sides = 0;
    stratum::horizontal_t at{0, 0};
    std::int32_t facing = 0;
    std::int32_t level = 1;
    std::optional<double> hp;
};

struct duel_t {
    std::optional<std::int32_t> floor;
    std::optional<std::int32_t> facing;
    std::optional<std::int32_t> mp;
    std::optional<std::int32_t> tp;
    std::vector<std::int32_t> passives;
    std::vector<duel_unit_t> units;
};

// The duel a list's text describes; none, with the reason on the log as an error, when the text
// or one of its entries is not understood (an unknown unit or floor record, side or field value).
std::optional<duel_t> read_duel(std::string_view label, std::string_view text);

// Leaves the active player alone in the battle and puts the duel's units around it; a unit whose
// cells are closed or taken stays out, said on the log. False, with an error, without a player.
bool arrange_duel(system_t& system, const duel_t& duel);

}  // namespace rothmel::battle
