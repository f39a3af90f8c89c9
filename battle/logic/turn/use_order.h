// The use order of one skill or item use: the acting unit's record, the battle serial, the active
// player's serial and area, a copy of the skill record, whether a blind player sees the effects
// and, when the skill asks for it, the roll of living units. The skill execution fills the rest.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

struct use_order_args_t {
    unit::unit_t& user;
    // Something other than a decision caused the use.
    bool use_mark = false;
    std::uint8_t use_flags = 0;
    const info::skillinf_t& skill;
    std::int32_t value = 0;
    // The user's record also carries its condition marks.
    bool user_conditions = true;
};

std::shared_ptr<act::action_t> make_use_order(const use_order_args_t& args);

// Whether a blind active player (passive 29) is kept from seeing the effects of this user's use.
bool effects_hidden_from_player(const unit::unit_t& user, const info::skillinf_t& skill, unit::unit_t* player);

}  // namespace rothmel::battle::logic
