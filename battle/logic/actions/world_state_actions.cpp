/*
 * Sets darkness and time stop in the battle's field conditions and queues the orders that show
 * them, once for the whole target list. Both refuse, changing nothing, when trap_use holds or
 * there is no battle. The remaining actions just report success.
 */
#include "battle/logic/actions/world_state_actions.h"

#include <algorithm>
#include <memory>

#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/support/order_emission.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kTimeStopBegins = 240;
constexpr std::int32_t kTimeStopKept = 239;

}  // namespace

float shown_darkness(float darkness, const std::optional<float>& terrain_scale)
{
    if (!terrain_scale || *terrain_scale == 1.0f)
        return darkness;
    const float scale = *terrain_scale;
    const float half = scale * 0.5f;
    // Holds for a scale of zero, where the result is zero.
    if (half == scale)
        return half;
    // Works out to scale times darkness: scale 0.8 and darkness 0.75 give 0.4 * 0.5 + 0.4 = 0.6.
    return (scale - half) * ((darkness - 0.5f) + (darkness - 0.5f)) + half;
}

bool dark_kfh_t::global_before_compute(target_list&)
{
    if (trap_use(skill_use) || system == nullptr)
        return false;
    const float darkness = param_float(5);
    // The field keeps the unscaled value; only the order carries the scaled one.
    system->field_conditions.darkness = darkness;
    append_suborder(*order, std::make_unique<act::show_dark_so>(
                                shown_darkness(darkness, system->field_conditions.terrain_scale), kDarknessRequest));
    return true;
}

bool the_world_t::global_before_compute(target_list&)
{
    if (trap_use(skill_use) || system == nullptr)
        return false;
    std::int32_t& turns = system->field_conditions.time_stop;
    const std::int32_t asked = param_word(0);
    std::int32_t text_id = kTimeStopKept;
    if (turns <= 0) {
        turns = asked;
        text_id = kTimeStopBegins;
    } else {
        // A running stop is never shortened: with 3 left, asking 5 gives 5 and asking 2 leaves 3.
        turns = std::max(turns, asked);
    }
    bttext_message_t message = bttext_plain_text(text_id, 0);
    bttext_put_unit_of(message, *user->unit);
    append_suborder(*order, std::make_unique<act::the_world_so>(system));
    push_kind4_line(*order, message);
    return true;
}

bool hit_t::compute(subject_ref_t, unit::unit_snapshot_t&) { return true; }

bool hit_t::is_hit(unit::unit_snapshot_t&) { return true; }

bool nothing_t::compute(subject_ref_t, unit::unit_snapshot_t&) { return true; }

}  // namespace rothmel::battle::logic
