// What the item and money actions share: who a unit is to the party, which inventory records are
// cursed equipment or not yet known, and the one-line log messages these actions write.
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/act/action.h"
#include "battle/text/battle_message.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::unit {
class unit_t;
struct skill_use_t;
}

namespace rothmel::battle::logic {

inline constexpr std::uint32_t kValetSide = 0x02u;
inline constexpr std::uint32_t kBossHostility = 0x02u;

bool is_player_character(const unit::unit_t& unit);
bool is_valet(const unit::unit_t& unit);
// The player character or one of its companions.
bool is_player_side(const unit::unit_t& unit);
// The kind id of the unit's current record (the owner word of the items it wears); 0 without one.
std::int32_t kind_id_of(const unit::unit_t& unit);
// An individual piece whose owner word is the kind.
bool worn_by(const item_t& item, std::int32_t kind);
// A worn piece with the curse flag: never stolen, freed only by the uncursing actions.
bool is_cursed_equipment(const item_t& item);
// A record whose identity the party does not know yet.
bool is_unidentified(const item_t& item);
// Clears the unknown mark and sets the known one; records without an id stay as they are.
void identify(item_t& item);

// A thief or taker keeps away for some turns after its haul.
void keep_away(unit::unit_t& thief);
// The hit seed selector of the use: 1 for the use of an item, 0 for a skill.
std::int32_t use_seed_selector(const unit::skill_use_t* use);
// Index in [0, n) from the seed the single item of an appraisal or a curse is picked with.
std::size_t pick_choice(std::size_t n);

// A kind-4 line of the message; an empty text adds nothing.
void push_line(act::action_t& order, const bttext_message_t& message);
// Message `id` naming the item (with its count above one).
void push_item_line(act::action_t& order, std::int32_t id, const item_t& item);
// Message `id` naming the unit.
void push_unit_line(act::action_t& order, std::int32_t id, const unit::unit_t& unit);

}  // namespace rothmel::battle::logic
