// One use of a skill or an item by one unit, whoever started it: it announces the use, aims,
// runs the skill's actions over the targets, settles deaths and bosses' falls, lets the targets
// react, flies a thrown item, charges the costs and records everything in one use order.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "battle/logic/turn/player_action.h"
#include "battle/logic/turn/use_quirks.h"
#include "battle/unit/skill_use.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// A use chosen together with a warp destination keeps the unit there while it lives.
class warping_t;

using unit_list_t = std::vector<std::shared_ptr<unit::unit_t>>;
using subjects_callback_t = std::function<void(std::vector<act::subject_t>&)>;

// What the uses need of the warps and the use rolls, which live with the turn step. Unset: no
// quirk is ever rolled, and a warp is neither shown nor ended by the use.
struct use_links_t {
    hook_t<use_quirks_t(unit::unit_t&, const unit::skill_use_t&)> roll_use_quirks{"roll_use_quirks"};
    hook_t<void(warping_t&)> finish_warp{"finish_warp"};
};
use_links_t& use_links();
// The use's quirks through the link; none while it is unset (quietly: headless battles leave it so).
use_quirks_t linked_use_quirks(unit::unit_t& user, const unit::skill_use_t& use);

// Use results: nothing executed, executed, executed with a step asked for the user.
inline constexpr std::int32_t kUseNotExecuted = 0;
inline constexpr std::int32_t kUseExecuted = 1;
inline constexpr std::int32_t kUseStepRequested = 2;

// `out_action` gets the use order as soon as it exists; `orders` gets it only when the use was
// executed. `use_flags` bit 0 announces the use; bits 0 and 2 together charge nothing.
// `collected_out` gets the units the actions gathered, and is left alone when they gathered none.
std::int32_t execute_skill(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& user,
                           bool turned, unit::skill_use_t& use, const use_quirks_t* quirks, std::int32_t commit,
                           std::int32_t snapshot_passives, FLICK_WEAPON* evasion_out, std::uint8_t* use_flags,
                           unit_list_t* collected_out, const unit_list_t* preset_targets,
                           std::shared_ptr<warping_t>* warp, std::int32_t rule116_mode, std::int32_t rule130_mode,
                           subjects_callback_t on_subjects);

}  // namespace rothmel::battle::logic
