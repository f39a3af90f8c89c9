/*
 * Decides for the AI whether a skill may be used, from the rule its parameters carry. An earlier
 * verdict, a missing rule or the HP limit can settle the answer alone. After them up to three
 * chances are tried in a fixed order; the first that allows the use ends the test, and when none
 * does the use is held back. The chances all start from copies of one engine state, while the
 * actor's stored engine moves on by a single step.
 */
#include "battle/logic/actions/usage_rate.h"

#include <algorithm>
#include <functional>

#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/support/floor_object_callbacks.h"
#include "battle/unit/unit.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

std::int32_t rule_id(const info::skillinf_t& row)
{
    const std::int32_t named = fields::read_at<std::int32_t>(row, 0x20);
    // A non-zero id at 0x20 wins over the row's own id. Clearing the bit gives ids that differ
    // only in it the same rule.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(named != 0 ? named : row.id) & ~kEffectRowBit);
}

const document_value_t* usage_rule(const info::skillinf_t& row)
{
    const document_object_t* members = bt_param_lookup(rule_id(row)).as_object();
    const document_value_t* rule = members != nullptr ? members->find("usage-rate") : nullptr;
    return rule != nullptr && rule->is_object() ? rule : nullptr;
}

using counter_t = std::function<std::int32_t()>;

double indexed(const document_value_t& rule, std::string_view key, const counter_t& count, double fallback)
{
    return bt_param_number_at(rule, key, [&] { return static_cast<std::uint32_t>(count()); }, fallback);
}

// A chance test that starts from the one engine state every chance of the call shares.
bool chance_from(const Xorshift::xorshift_t<64>& shared, double p)
{
    Xorshift::xorshift_t<64> engine = shared;
    return xorshift64_chance(engine, p);
}

bool life_holds_back(const document_value_t& rule, unit::unit_t& actor)
{
    const double limit = bt_param_number(rule, "life", 0.0);
    // Written as a negation so that a NaN limit also counts as no limit.
    if (!(limit > 0.0))
        return false;
    const double maximum = actor.max_hp();
    // The divisor is at least 1, so a maximum of 0 is harmless. With a limit of 0.5, 120 of 200 HP
    // gives 0.6 and holds back, while 80 gives 0.4 and does not.
    const double ratio = actor.stored_hp_limited(maximum) / (maximum < 1.0 ? 1.0 : maximum);
    return ratio >= limit;
}

}  // namespace

std::int32_t count_side_units(const unit::unit_t& unit, const system_t& system)
{
    // Friendly is looked at first, so a unit with both side bytes set is counted among the
    // friendly ones.
    std::uint32_t (*side)(std::uint32_t) = nullptr;
    if (unit::friendly_byte(unit.sides) != 0)
        side = unit::friendly_byte;
    else if (unit::hostile_byte(unit.sides) != 0)
        side = unit::hostile_byte;
    else
        return 0;
    return static_cast<std::int32_t>(std::ranges::count_if(system.units, [&](const auto& entry) {
        return entry.second && side(entry.second->sides) != 0 && entry.second->stored_hp() >= 1.0;
    }));
}

std::int32_t check_usage_rate(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t& row, std::int32_t prior)
{
    if (prior != 0)
        return prior == 1 ? kAiGood : kAiNoteDirection;
    const document_value_t* rule = usage_rule(row);
    if (rule == nullptr)
        return kAiGood;
    Xorshift::xorshift_t<64>& stored = actor.ai().action_engine;
    // Copied before the step, so the chances see the state from before it. The step also precedes
    // the HP gate, so a use held back there advances the stored engine just the same.
    const Xorshift::xorshift_t<64> shared = stored;
    stored.discard(1);
    if (life_holds_back(*rule, actor))
        return kAiNoteDirection;
    system_t* system = actor.owner;
    const auto counted = [system](std::int32_t (*count)(const system_t&)) -> counter_t {
        return [system, count] { return system != nullptr ? count(*system) : 0; };
    };
    const double d = indexed(*rule, "distance",
                             [&] { return system != nullptr ? distance_to_player(*system, actor) : 0; }, 1.0);
    const double friendly =
        indexed(*rule, "friendly-unit", [&] { return system != nullptr ? count_side_units(actor, *system) : 0; }, 0.0);
    if (friendly > 0.0 && chance_from(shared, friendly * d))
        return kAiGood;
    const double traps = indexed(*rule, "trap", counted(trap_count), 0.0);
    // The sense is reversed here: a failed chance allows the use. With 0.2 from the table and a
    // distance factor of 1.5, the chance that the traps stand in the way is 0.3. A table value of
    // 0 skips the test and allows nothing by itself.
    if (traps > 0.0 && !chance_from(shared, traps * d))
        return kAiGood;
    const double ignited = indexed(*rule, "ignited-trap", counted(ignited_trap_count), 0.0);
    if (ignited > 0.0 && chance_from(shared, ignited * d))
        return kAiGood;
    return kAiNoteDirection;
}

}  // namespace rothmel::battle::logic
