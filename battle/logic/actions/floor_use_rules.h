// Rules the floor-wide actions share about where a use comes from: a use that takes its power
// from a fixed record (a trap's) may be one that reaches no target, and a trap's use by the
// player leaves event code 13 on the user's record.
#pragma once
#include <cstdint>

#include "base/random.h"
#include "battle/act/action.h"
#include "battle/support/log_entries.h"
#include "battle/support/seed_roles.h"
#include "battle/text/battle_message.h"
#include "battle/unit/skill_use.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

inline constexpr std::int32_t kTrapUseEvent = 13;

// The use takes its power from a fixed record, as a trap's does.
inline bool trap_use(const unit::skill_use_t* use) { return use != nullptr && use->stats_record != nullptr; }
// A trap's use that is not to touch its targets.
inline bool trap_use_without_targets(const unit::skill_use_t* use) { return trap_use(use) && use->active == 0; }

// The unit is the player or on the player's side (bit 0x01 of its friendly byte).
bool player_side(const unit::unit_t& unit);

// Shuffles the range with the dungeon word of the role; the stored word moves on with every draw.
template <class Range>
void shuffle_with_seed(seed_role_t role, Range& range)
{
    touch_seeds();
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(role)];
    xorshift32_t engine(word);
    shuffle_range(engine, range.begin(), range.end());
    word = engine.x;
}

// Event code 13 on the order's user record for a trap's use by the player's side (bit 0x01).
void note_player_trap_use(act::action_t& order, const unit::skill_use_t* use, const unit::unit_t& user);

// The text as a log line of kind 4, unless it is empty.
void push_kind4_line(act::action_t& order, const bttext_message_t& message);

}  // namespace rothmel::battle::logic
