// A battle scenario: the seeds, an open floor, the units that stand on it and the player's
// commands, read from a JSON document:
//   {"seeds": {"battle": N, "store": N},
//    "floor": {"width": W, "height": H, "record": N (optional: the floor table's row, whose enemy
//              weights give the kinds a call brings)},
//    "units": [{"id": "0x01000001", "side": "player", "x": 3, "z": 3, "dir": 2}, ...],
//    "commands": [{"command": "step", "dir": 2}, {"command": "skill", "skill": "0x03000051", "dir": 2}, ...]}
// Positions are floor cells: the field's walkable cells run from (2, 2). Sides: "player" (exactly one), "companion", "enemy", "boss"; enemies and bosses may give a
// "level" and a "seed" each unit. Commands: "step" and "attack" (dir), "wait" (optional dir),
// "pass", "skill" (skill, dir, optional "chosen": the unit the player chose with it, as a companion
// to summon, and optional "on": the place in the bag of the carried item it is used on, counting
// the "bag" items and then the "worn" ones), "throw" (item, skill, dir). Ids are numbers or "0x"
// texts.
// An optional "bag": ["0x00000101", ...] puts those items into the party's bag, one each.
// An optional "worn": [...] puts those items (unit types 7 to 9) into the bag, worn by the player.
// An optional "collected": [...] gives the party those companions (unit type 1), none of them on
// the floor.
// An optional "money": N gives the party that much money (0 to the default cap).
// Bad input is refused whole with a logged error naming the place; nothing of it runs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/rogue_map.h"

namespace rothmel::battlesim {

// Bounds of one scenario, so that any file runs in a bounded time.
inline constexpr std::size_t kMaxUnits = 64;
inline constexpr std::size_t kMaxCommands = 1000;
inline constexpr std::size_t kMaxBagItems = 64;
// The party's money cap when the configuration names none.
inline constexpr std::int32_t kMaxMoney = 99999999;
inline constexpr std::int32_t kMaxFloorSide = ROGUE::kMaxOpenField;
// An open field of width x height walkable cells starts at this cell on both axes: its walls
// take the columns and rows before it. Unit positions are floor cells, so they lie from here to
// here + width - 1 (and height - 1).
inline constexpr std::int32_t kFieldFirstCell = 2;

enum class side_t { player, companion, enemy, boss };

struct scenario_unit_t {
    std::int32_t id = 0;  // the unit table's row
    side_t side = side_t::enemy;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t dir = 4;
    std::int32_t level = 1;
    std::optional<std::uint64_t> seed;  // unset: drawn from the battle seed
};

enum class command_kind_t { step, wait, pass, attack, skill, throw_item };

struct scenario_command_t {
    command_kind_t kind = command_kind_t::pass;
    std::int32_t dir = -1;  // -1: keep the facing (wait only)
    std::int32_t skill = 0;
    std::int32_t item = 0;
    std::int32_t chosen = 0;  // the unit the player chose with a skill (a companion to summon)
    std::int32_t on = -1;  // the bag place of the carried item the skill is used on; -1 none
};

struct scenario_t {
    std::uint64_t battle_seed = 1;
    std::uint64_t store_seed = 1;
    std::int32_t width = 17;
    std::int32_t height = 13;
    std::int32_t floor_record = 0;  // the floor table's row; 0: none
    std::vector<scenario_unit_t> units;
    std::vector<scenario_command_t> commands;
    std::vector<std::int32_t> bag;  // unit table rows of the items in the party's bag
    std::vector<std::int32_t> worn;  // the same, of items the player wears
    std::vector<std::int32_t> collected;  // unit table rows of the party's companions
    std::int32_t money = 0;  // the party's money
};

// The scenario in the text, checked against the loaded tables; empty (with one logged error)
// when anything in it is wrong. `label` names the text in the error.
std::optional<scenario_t> read_scenario(std::string_view label, std::string_view text);
// The same from a file.
std::optional<scenario_t> read_scenario_file(const std::string& path);

// The command's name and fields as one line of text.
std::string describe(const scenario_command_t& command);

}  // namespace rothmel::battlesim
