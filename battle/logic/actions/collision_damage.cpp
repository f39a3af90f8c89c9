/*
 * Works out what a crash costs a unit, applies it and builds the record that presents it. The
 * amount is a configured share of maximum HP chosen by side, optionally scaled by a passive. Once
 * the lowered HP is stored it is read back to decide whether the unit died, and that answer steers
 * the body set, the event and the record's down marks. Conditions are cured last, when the HP
 * change is already in place.
 */
#include "battle/logic/actions/collision_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/attack_log_lines.h"
#include "battle/logic/actions/damage_cures.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/support/order_emission.h"
#include "battle/support/passive_row.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_snapshot.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kPlayerRate = 65;
constexpr std::uint32_t kPartyRate = 66;
constexpr std::uint32_t kFoeRate = 67;
constexpr double kDefaultRate = 0.01;
constexpr std::int32_t kScalingPassive = 7;
constexpr std::int32_t kGoesDown = 1;
constexpr std::int32_t kSameSideDeath = 5;
constexpr std::int32_t kSameSideDownEvent = 16;
constexpr std::int32_t kOtherSideDownEvent = 17;

// The friendly bits are tested first, 0x01 before 0x02, so the hostile byte matters only when
// neither is set. There, bit 0x02 moves the key from 67 to 68.
std::uint32_t rate_key(const unit::unit_t& unit)
{
    const std::uint32_t friendly = unit::friendly_byte(unit.sides);
    if ((friendly & 0x01) != 0)
        return kPlayerRate;
    if ((friendly & 0x02) != 0)
        return kPartyRate;
    return kFoeRate + ((unit::hostile_byte(unit.sides) & 0x02) != 0 ? 1 : 0);
}

// neg + 1 + pos over the unit's passive-7 values: the largest above 0 and the smallest below 0.
double scaling(unit::unit_t& unit)
{
    // Values of 0.5, 0.2 and -0.3 give -0.3 + 1 + 0.5 = 1.2. Only the extremes count: smaller
    // values and the stack count add nothing.
    double pos = 0.0, neg = 0.0;
    for (const auto& [row, count] : unit.collect_passives(kScalingPassive)) {
        const double value = row_rate(*row, 0);
        if (value > 0.0)
            pos = std::max(pos, value);
        else if (value < 0.0)
            neg = std::min(neg, value);
    }
    return neg + 1.0 + pos;
}

void log_damage(act::action_t& order, const unit::unit_t& unit, std::int32_t amount)
{
    bttext_message_t message = bttext_plain_text(kDamageLine, 0);
    if (message.text.empty())
        return;
    bttext_put_unit_of(message, unit);
    bttext_put_num(message, amount);
    bttext_put_col(message, kColourEnd);
    push_show_log_shared<6>(order, log_text_t(std::u16string_view(message.text)));
}

bool same_side(const unit::unit_t& a, const unit::unit_t& b)
{
    // Only whether the friendly byte is zero matters, so a player and a party member share a side,
    // as do two units with no friendly bit.
    return (unit::friendly_byte(a.sides) == 0) == (unit::friendly_byte(b.sides) == 0);
}

}  // namespace

std::int32_t collision_amount(unit::unit_t& unit, double max_hp)
{
    // The rate is a plain fraction. At the default 0.01, a maximum of 240 gives 2.4 and so 2
    // damage, and a maximum of 30 gives 0.3, raised to 1.
    double raw = bt_config_double(rate_key(unit), kDefaultRate) * max_hp;
    if (unit.has_passive(kScalingPassive))
        raw *= scaling(unit);
    const double rounded = std::floor(rothmel::round_half_even_double(raw));
    // A NaN rate deals the least damage rather than an undefined amount.
    if (!(rounded >= 1.0))
        return 1;
    // The limit is applied before the cast, because converting a double beyond the int32 range is
    // undefined.
    return rounded >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(rounded);
}

std::unique_ptr<act::crash_t> collision_damage(const collision_t& collision, unit::unit_t& unit,
                                               const stratum::both_edge_t& from_cells, bool stopped)
{
    // Read once and reused, so the amount, the HP cap and the crash record agree on one maximum.
    const double max_hp = unit.max_hp();
    const double before = unit.stored_hp_limited(max_hp);
    const std::int32_t amount = collision_amount(unit, max_hp);
    unit.set_stored_hp_capped(before - amount, false, max_hp);
    const bool dead = unit.stored_hp() < 1.0;
    // The collision's user and order must be set, as they are dereferenced unconditionally; bodies
    // and subject may be null.
    const bool same = same_side(*collision.user, unit);
    if (dead && collision.bodies != nullptr)
        collision.bodies->insert(unit.shared_unit());
    if (dead && collision.subject != nullptr && record_shows_events(unit.record))
        add_event(*collision.subject, same ? kSameSideDownEvent : kOtherSideDownEvent);
    log_damage(*collision.order, unit, amount);

    auto crash = std::make_unique<act::crash_t>();
    // Takes the HP from before and after the hit, plus the full amount as a negative number.
    crash->damage = act::hp_ex(before, unit.stored_hp_limited(max_hp), max_hp, -static_cast<double>(amount));
    crash->unit = static_cast<std::int32_t>(unit.serial);
    crash->sub_id = unit.race();
    crash->row = unit.record;
    crash->flags = static_cast<std::int32_t>(unit.sides);
    crash->from_cells = from_cells;
    crash->to_cells = unit.area();
    crash->direction = collision.facing;
    crash->down_mark = dead ? kGoesDown : 0;
    // -1 stands for a survivor, 5 for a death on the user's own side and 0 for a death on the
    // other.
    crash->down_text = dead ? (same ? kSameSideDeath : 0) : -1;
    crash->immovable = stopped ? 1 : 0;

    unit::unit_snapshot_t hurt(unit.shared_unit());
    cure_conditions_on_damage(*collision.order, hurt, nullptr);
    return crash;
}

}  // namespace rothmel::battle::logic
