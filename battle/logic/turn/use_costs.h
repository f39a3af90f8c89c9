// What an executed use costs: a companion's skill draws on the party's TP, the player's skill on
// MP, DP and TP, and an item the player used leaves the inventory or the floor. Each charge is
// recorded as one consumed-values suborder of the use order; low TP makes the unit speak.
#pragma once
#include <cstdint>

#include "battle/act/action.h"
#include "battle/unit/skill_use.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Speech occasions of a falling TP pool.
inline constexpr std::int32_t kSpeechTpLow = 33;
inline constexpr std::int32_t kSpeechTpEmpty = 34;

// Use flag bits: announce the use; the single or second execution; a first or second execution
// of a two-step skill. Bits 0 and 2 together leave costs and items alone.
inline constexpr std::uint8_t kUseAnnounce = 0x01;
inline constexpr std::uint8_t kUseCharged = 0x02;
inline constexpr std::uint8_t kUseTwoStep = 0x04;

// A cost byte on the current amount: v >= 0 costs v; -n costs everything there is, at least n.
std::int32_t cost_on(std::int8_t cost, std::int32_t current);
// The speech a TP change asks for: empty when it falls to 0 from above, low when it falls
// through 10 or 20; 0 for none.
std::int32_t tp_speech_code(std::int32_t before, std::int32_t after);

struct cost_context_t {
    act::action_t& order;
    unit::skill_use_t& use;
    unit::unit_t& user;
    bool companion_user = false;
    bool active_player = false;
    std::uint8_t use_flags = 0;
    // The use order's outcome after the passes (2 or more: something took effect).
    std::int32_t outcome = 0;
};

// The charges and the item consumption of one executed use.
void charge_use_costs(const cost_context_t& context);
// Where a use that companions follow was made: the player's place and facing, or a companion's
// under its kind, for this step's warps.
void record_usage(const cost_context_t& context);

// Consumes one piece of the use's item from the inventory entry when it qualifies; true when it
// did.
bool take_item_at(act::action_t& order, const unit::skill_use_t& use, std::size_t entry);

}  // namespace rothmel::battle::logic
