/*
 * Decides whether and how an item can be thrown, and turns a throw from the bag into a skill use.
 * Two skills meet in a throw: one chosen by the mode and one by the item. Preparing a throw puts a
 * piece on the floor before taking it from the bag, so a refusal costs nothing. The same path
 * serves the worn weapon through two links that the battle logic calls, which are installed and
 * removed as a pair.
 */
#include "battle/io/item_throws.h"

#include <array>
#include <utility>

#include "base/debug_log.h"
#include "battle/battle_hooks.h"
#include "battle/battle_system.h"
#include "battle/io/carried_items.h"
#include "battle/logic/turn/player_commands.h"
#include "battle/logic/turn/reactions.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kThrowFlagsByte = 0x44;
constexpr std::uint8_t kThrowable = 0x80;
constexpr std::size_t kSpecialThrowByte = 0x47;
constexpr std::uint8_t kSpecialThrow = 0x04;
// With this passive a throw runs the skill this far above the item's own.
constexpr std::int32_t kStrongThrowPassive = 128;
// Added to the key: 0x10000031 becomes 0x10000061.
constexpr std::int32_t kStrongThrowStep = 0x30;

constexpr std::int32_t kPlainMode = 0;
// The party's hero, who wears the equipment.
constexpr std::int32_t kWearer = 10;

constexpr std::array<std::pair<std::int32_t, std::int32_t>, 4> kModeSkills{{
    {-1, 0x1000002B},
    {0, 0x10000020},
    {1, 0x10000029},
    {2, 0x1000002A},
}};

// Kind 10 tools by their class.
constexpr std::int32_t kOwnSkillClassA = 0x21000060;
constexpr std::int32_t kOwnSkillClassB = 0x21000061;
constexpr std::int32_t kBladeClass = 0x21000062;
constexpr std::int32_t kMarkedClass = 0x21000063;

// The skill table's key for the item's throw, or a record of its own (second).
std::pair<std::int32_t, const info::skillinf_t*> throw_key(const item_t& item)
{
    const info::unitinf_t* info = item.info;
    if (info == nullptr)
        return {kPlainThrowSkill, nullptr};
    switch (info->type) {
    case 6: return {0x10000034, nullptr};
    case 7: return {0x10000031, nullptr};
    case 8: return {0x10000032, nullptr};
    case 9: return {0x10000033, nullptr};
    case 10:
        // Such a tool flies with the skill of its own id. If the table has no such row, it matches
        // neither class below and ends at the plain throw.
        if (info->race_id == kOwnSkillClassA || info->race_id == kOwnSkillClassB)
            if (const info::skillinf_t* own = find_skillinf(item.id))
                return {item.id, own};
        if (info->race_id == kBladeClass)
            return {0x10000035, nullptr};
        // Keeps the low 16 bits of the id with bit 0x40 always set: ids ending in 0x0005 and
        // 0x0045 both give 0x10000045.
        if (info->race_id == kMarkedClass)
            return {0x10000040 | (item.id & 0xFFBF), nullptr};
        return {kPlainThrowSkill, nullptr};
    default: return {kPlainThrowSkill, nullptr};
    }
}

}  // namespace

const info::skillinf_t* throw_mode_skill(std::int32_t mode)
{
    // An unlisted mode such as 3 gives none, as does a listed one whose row is not in the table;
    // callers take either as a refusal.
    for (const auto& [listed, skill] : kModeSkills)
        if (listed == mode)
            return find_skillinf(skill);
    return nullptr;
}

// Tries the most specific row first. A tool's own skill wins outright, so the passive does not
// alter it. Otherwise type 7 with the passive tries 0x10000061, then 0x10000031, then the plain
// throw. The result is null only if the plain row is missing too.
const info::skillinf_t* item_throw_skill(const item_t& item, unit::unit_t& thrower)
{
    const auto [key, own] = throw_key(item);
    if (own != nullptr)
        return own;
    if (thrower.has_passive(kStrongThrowPassive))
        if (const info::skillinf_t* strong = find_skillinf(key + kStrongThrowStep))
            return strong;
    if (const info::skillinf_t* skill = find_skillinf(key))
        return skill;
    return find_skillinf(kPlainThrowSkill);
}

bool item_throwable(const item_t& item, bool special_way)
{
    // The record must be known before its bytes are read below.
    if (item.info == nullptr || item.locked_and_worn())
        return false;
    if ((fields::read_at<std::uint8_t>(*item.info, kThrowFlagsByte) & kThrowable) == 0)
        return false;
    return !special_way || (fields::read_at<std::uint8_t>(*item.info, kSpecialThrowByte) & kSpecialThrow) != 0;
}

// Every test comes before the first change, so a null result from them leaves the bag and the
// floor as they were.
std::unique_ptr<unit::skill_use_t> prepare_item_throw(unit::unit_t& thrower, std::int32_t index, std::int32_t mode)
{
    const info::skillinf_t* mode_skill = throw_mode_skill(mode);
    const item_t* carried = carried_item(index);
    if (thrower.owner == nullptr || mode_skill == nullptr || carried == nullptr || !item_throwable(*carried, false))
        return nullptr;
    const info::skillinf_t* skill = item_throw_skill(*carried, thrower);
    if (skill == nullptr)
        return nullptr;
    // One piece leaves the hands, a worn one taken off.
    item_t piece = *carried;
    // Works on the copy, so the carried entry stays whole until the floor has accepted the piece.
    // From a stack of 5, a piece of 1 is laid down.
    if (piece.individual())
        piece.words[0] = 0;
    else
        piece.stack.count = 1;
    // The floor placement and the skill use get the same token, which ties the placed piece to
    // this throw.
    auto token = std::make_shared<int>(0);
    const floor_item_placement_t placed = thrower.owner->hooks.add_floor_item.call_or(
        floor_item_placement_t{}, piece, thrower.position(), kThrownPlacement, token);
    // The floor refused the piece, and the bag has not been touched yet.
    if (!placed.item)
        return nullptr;
    // From here on the carried pointer may no longer name the thrown item, so the log below reads
    // the copy.
    items_container().view_for_update().erase_one(static_cast<std::size_t>(index), false);
    bump_state_revision();
    DebugPrintf("battle: the player throws carried item 0x%08x with skill 0x%08x facing %d, %d left",
                static_cast<std::uint32_t>(piece.id), static_cast<std::uint32_t>(skill->id), thrower.dir,
                carried_pieces(piece.id));
    return std::make_unique<unit::skill_use_t>(placed.item, mode_skill, skill, std::move(token));
}

namespace {

// The bag's index of the weapon the hero wears; -1 without one.
std::int32_t worn_weapon_index()
{
    // The container's npos becomes -1, which carried_item rejects, so both links answer no when
    // the hero wears no weapon.
    const std::size_t index = equipment_t(items_container().view()).find_kind7(kWearer);
    return index == item_container_t::npos ? -1 : static_cast<std::int32_t>(index);
}

}  // namespace

void install_weapon_throw_links()
{
    // The weapon is looked up at each call, so a change of equipment needs no new link. A yes does
    // not promise a throw, since the floor can still refuse the piece.
    logic::weapon_throwable_link().set([](unit::player_unit_t& player) {
        const item_t* weapon = carried_item(worn_weapon_index());
        return weapon != nullptr && throw_mode_skill(kPlainMode) != nullptr && item_throwable(*weapon, false) &&
               item_throw_skill(*weapon, player) != nullptr;
    });
    logic::command_links().prepare_weapon_throw.set(
        [](unit::unit_t& player) { return prepare_item_throw(player, worn_weapon_index(), kPlainMode); });
}

void remove_weapon_throw_links()
{
    logic::weapon_throwable_link().set(nullptr);
    logic::command_links().prepare_weapon_throw.set(nullptr);
}

}  // namespace rothmel::battle
