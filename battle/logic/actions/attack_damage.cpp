/*
 * Carries one blow as a single double through a fixed chain of steps, with the row, both units and
 * the row's flag bytes gathered once in a context the helpers share. The base value comes first
 * because, for an item, it also switches the bonus source to the item's passives, which the later
 * steps then read. Lethal and critical rolls follow, then defence, the multipliers, the element
 * and the difficulty. After truncation the row's fixed results replace or limit the number, so no
 * multiplier can undo them. The rolls move seeds, so their order and early exits are part of the
 * outcome.
 */
#include "battle/logic/actions/attack_damage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/support/passive_row.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {

namespace {

using namespace attack_flags;

constexpr std::int32_t kRaceOfPassive30 = 0x28000001;
constexpr double kDamageLimit = 2147483648.0;
constexpr std::int32_t kOwnElement = -2;

// The context refers to the inputs and both units instead of copying them, so it is valid only
// while they live. f0 to f3 are the row's bytes 0x20 to 0x23, and an element of -1 means none.
struct attack_context_t {
    const damage_inputs_t& in;
    attack_row_t row;
    unit::unit_t& attacker;
    unit::unit_t& target;
    std::uint8_t f0;
    std::uint8_t f1;
    std::uint8_t f2;
    std::uint8_t f3;
    bool class_bit;
    std::size_t class_index;
    std::int32_t element;
    // 0 when the row lacks kLethalWithPassive37, 1 when the source has passive 37 as well, -1 when
    // it does not. At -1 stat_base leaves out the row's scale and addend, first_multiplier leaves
    // out its factor, and fixed_results keeps the blow from killing.
    std::int32_t tri_state;
};

std::int32_t race_of(const unit::unit_t& unit) { return unit.record != nullptr ? attack_race(*unit.record) : 0; }

// The race the target counts as for the race bonuses.
std::int32_t race_against(unit::unit_t& target)
{
    return target.has_passive(30) ? kRaceOfPassive30 : race_of(target);
}

// The row asks for the item's power and the use carries an item with a record.
bool item_based(const damage_inputs_t& in, const attack_row_t& row)
{
    return (row.extra_flags() & kItemBased) && in.modifier != nullptr && in.item != nullptr && in.item->info != nullptr;
}

// The item's element for an item-based row, else the row's own, -2 standing for the user's.
std::int32_t element_of(const damage_inputs_t& in, const attack_row_t& row)
{
    if (item_based(in, row))
        return record_element(in.item->info);
    return row.element() == kOwnElement ? record_element(in.attacker.unit->record) : row.element();
}

attack_context_t context_of(const damage_inputs_t& in)
{
    const attack_row_t row(in.effect);
    unit::unit_t& attacker = *in.attacker.unit;
    std::int32_t tri_state = 0;
    if (row.mode_flags() & kLethalWithPassive37)
        tri_state = in.source.has(37) ? 1 : -1;
    return {in,
            row,
            attacker,
            *in.target.unit,
            row.mode_flags(),
            row.extra_flags(),
            row.more_flags(),
            row.fourth_flags(),
            has_attack_class(row, attacker.record),
            class_index_of(*in.target.unit),
            element_of(in, row),
            tri_state};
}

double count_times(std::uint32_t count, float value) { return static_cast<float>(count) * value; }

// A percentage as a chance; when the three percentages reach 100 the critical and lethal ones
// share their own sum instead.
double shared_chance(const attack_row_t& row, std::int32_t percent)
{
    // Critical 30, hit 40 and lethal 20 add up to 90, so a critical is 0.30. With hit 50 the sum
    // is 100 and the critical becomes 30 / (30 + 20) = 0.6, the lethal 0.4. DBL_MIN keeps the
    // divisor above zero.
    if (row.critical_percent() + row.hit_percent() + row.lethal_percent() < 100)
        return percent / 100.0;
    return percent / std::max(DBL_MIN, static_cast<double>(row.critical_percent() + row.lethal_percent()));
}

bool has_element(std::int32_t element) { return element >= 0 && element <= 2; }

// The unit's own conditions: entries that carry a condition row.
bool has_own_conditions(unit::unit_t& unit)
{
    const passive_list_t* entries = unit.entries();
    return entries != nullptr && std::any_of(entries->begin(), entries->end(),
                                             [](const auto& entry) { return entry.second.condition != nullptr; });
}

bool own_condition_with(unit::unit_t& unit, std::size_t offset, std::uint8_t bit)
{
    const passive_list_t* entries = unit.entries();
    return entries != nullptr && std::any_of(entries->begin(), entries->end(), [&](const auto& entry) {
               return entry.second.condition != nullptr &&
                      (fields::read_at<std::uint8_t>(*entry.second.condition, offset) & bit) != 0;
           });
}

bool has_marked_condition(unit::unit_t& unit) { return own_condition_with(unit, 0x33, 0x10); }

// The entry names one of the unit's conditions, or INT_MIN for any grouped one.
bool condition_listed_match(unit::unit_t& unit, const info::passiveinf_t& row)
{
    const std::int32_t listed = row_parameter(row, 0);
    if (listed == kUnsetParameter)
        return own_condition_with(unit, 0x32, 0x08);
    const passive_list_t* entries = unit.entries();
    return entries != nullptr && std::any_of(entries->begin(), entries->end(), [&](const auto& entry) {
               return entry.second.condition != nullptr && entry.second.id == listed;
           });
}

// A matching row adds its rate once, whatever its count, unlike the sums made with count_times.
double condition_listed_sum(unit::unit_t& unit, const passive_counts_t& rows, std::size_t index)
{
    double sum = 0.0;
    for (const auto& [row, count] : rows)
        if (condition_listed_match(unit, *row))
            sum += row_rate(*row, index);
    return sum;
}

// lo: the lowest negative value seen, hi: the highest non-negative one.
struct spread_t {
    // Values of -0.5, -0.2, 0.1 and 0.3 leave lo at -0.5 and hi at 0.3, a sum of -0.2: the
    // strongest malus and the strongest bonus count and the weaker ones do not stack. A NaN fails
    // both comparisons and changes nothing.
    double lo = 0.0;
    double hi = 0.0;
    void add(double v)
    {
        if (v < 0.0)
            lo = std::min(lo, v);
        else
            hi = std::max(hi, v);
    }
    double sum() const { return lo + hi; }
};

double lethal_chance_of_passive_20(const attack_context_t& c, const info::passiveinf_t& row)
{
    double v = row_rate(row, c.class_index);
    if (c.in.battle_flag)
        v *= static_cast<float>(bt_config_double(64, 1.0));
    return v;
}

bool passive_20_lethal(const attack_context_t& c)
{
    // Passive 80 on the target ends this before a seed is touched. Past this point the seeds are
    // touched, and stepped unless the row is of the secondary class, even if no entry has a chance
    // above zero.
    if (!c.in.source.has(20) || c.target.has_passive(80))
        return false;
    touch_seeds();
    if (!c.row.secondary_class())
        step_seed(seed_role_t::lethal);
    for (const auto& [row, count] : c.in.source.collect(20)) {
        const double v = lethal_chance_of_passive_20(c, *row);
        if (!(v > 0.0))
            continue;
        // An entry held several times gets one draw per count. The first success stops the loop,
        // so how many draws are used depends on their results.
        for (std::uint32_t i = 0; i < count; ++i)
            if (draw_chance(seed_role_t::lethal, v))
                return true;
    }
    return false;
}

bool race_lethal(const attack_context_t& c)
{
    // This takes the race from the unit record, so passive 30 on the target does not change it
    // here as it does for the race bonuses. Race 0 never matches.
    const std::int32_t race = race_of(c.target);
    return race != 0 && c.in.source.has(71) &&
           c.in.source.any(71, [&](const info::passiveinf_t& row) { return row_parameter(row, 0) == race; });
}

bool lethal_not_rolled(const attack_context_t& c)
{
    // An exact-lethal row needs no roll because fixed_results sets its damage from the target's
    // maximum HP. The side bits tested here exempt a target altogether, even from the sure race
    // kill.
    const std::uint32_t friendly = unit::friendly_byte(c.target.sides);
    const std::uint32_t hostile = unit::hostile_byte(c.target.sides);
    return (c.f1 & kExactLethal) || !c.in.with_rolls || (hostile & 0x06) || (friendly & 0x0c);
}

bool roll_lethal(const attack_context_t& c)
{
    if (lethal_not_rolled(c))
        return false;
    const std::int32_t race = race_of(c.target);
    if ((c.f1 & kSureLethalRace) && race != 0 && race == c.row.listed_race())
        return true;
    // The sources are tried in order and the first that applies decides alone: a row with its own
    // percentage that fails its draw does not go on to the configured chance or the passives. The
    // listed race above wins without any draw.
    if (c.row.lethal_percent() != 0) {
        touch_seeds();
        return draw_chance(seed_role_t::lethal, shared_chance(c.row, c.row.lethal_percent()));
    }
    if (c.f1 & kConfigLethal) {
        touch_seeds();
        return draw_chance(seed_role_t::lethal, bt_config_double(63, 0.0));
    }
    if (!c.class_bit)
        return false;
    return race_lethal(c) || passive_20_lethal(c);
}

bool special_target(const unit::unit_t& target)
{
    return (unit::hostile_byte(target.sides) & 0x04) || (unit::friendly_byte(target.sides) & 0x0c);
}

double passive_21_chance(const attack_context_t& c, const info::passiveinf_t& row)
{
    if (!special_target(c.target))
        return row_rate(row, c.class_index);
    // For special targets the second parameter holds the chance in ten-thousandths, so 2500 is
    // 0.25. An unset one gives NaN, which critical_chance skips instead of reading it as a chance
    // of zero.
    const std::int32_t p2 = row_parameter(row, 1);
    return p2 == kUnsetParameter ? std::numeric_limits<double>::quiet_NaN() : p2 / 10000.0;
}

double critical_chance(const attack_context_t& c, bool secondary)
{
    double p = 0.0;
    if (c.row.critical_percent() != 0) {
        p = shared_chance(c.row, c.row.critical_percent());
    } else if (c.class_bit) {
        // The best entry is taken, not the sum. Entries whose first parameter is not 0 count only
        // for a secondary blow.
        for (const auto& [row, count] : c.attacker.collect_passives(21)) {
            if (row_parameter(*row, 0) != 0 && !secondary)
                continue;
            const double v = passive_21_chance(c, *row);
            if (!std::isnan(v))
                p = std::max(p, v);
        }
    }
    // Passive 83 is a ceiling: a chance of 0.5 against a rate of 0.1 becomes 0.1, and with several
    // entries the lowest rate holds.
    if (p > 0.0 && c.target.has_passive(83))
        for (const auto& [row, count] : c.target.collect_passives(83))
            if (!std::isnan(row_rate(*row, 0)))
                p = std::min(p, static_cast<double>(row_rate(*row, 0)));
    return p;
}

bool roll_critical(const attack_context_t& c, bool secondary)
{
    if (c.in.modifier != nullptr && !c.attacker.has_passive(129))
        return false;
    const double p = critical_chance(c, secondary);
    // A row with the class bit goes on to step and draw even when its chance is zero, so the
    // critical seed is used for it all the same. Other rows leave the seeds alone unless they have
    // a chance.
    if (!c.class_bit && !(p > 0.0))
        return false;
    touch_seeds();
    if (!c.row.secondary_class())
        step_seed(seed_role_t::critical);
    return draw_chance(seed_role_t::critical, p);
}

// The attacker's passive-61 bonus on its second stat, for the player's side.
double passive_61_stat(const attack_context_t& c, double v)
{
    float a = 0.0f;
    float b = 0.0f;
    for (const auto& [row, count] : c.in.source.collect(61)) {
        a += static_cast<float>(count) * row_rate(*row, 1);
        b += static_cast<float>(count) * row_rate(*row, 0);
    }
    // The sign is turned for a negative stat so that a positive rate still raises it: with a =
    // 0.2, 100 becomes 120 and -100 becomes -80. The flat part b is added afterwards and is not
    // scaled by a.
    if (a != 0.0f)
        v *= 1.0 + (v < 0.0 ? -a : a);
    if (b != 0.0f)
        v += b;
    return v;
}

std::int32_t base_stat_id(const attack_context_t& c)
{
    // The first flag that is set wins, so a cooperative row ignores the HP flags and an HP row
    // ignores the magical one.
    if (c.f1 & kCooperative)
        return 28;
    if (c.f0 & kBaseMaxHp)
        return 19;
    if (c.f0 & kBaseHp)
        return 23;
    return (c.f0 & kMagical) ? 4 : 2;
}

double stat_base(const attack_context_t& c)
{
    const std::int32_t id = base_stat_id(c);
    double v = snapshot_stat(c.in.attacker, c.in.target, id, 0.0);
    const bool player_side = (unit::friendly_byte(c.attacker.sides) & unit::kPlayerSide) != 0;
    if (player_side && id == 2)
        v = passive_61_stat(c, v);
    // At least 1 is used as the multiplier, so a player without MP keeps the plain stat instead of
    // dropping to zero.
    if ((c.f2 & kScaledByMp) && player_side)
        if (const auto* player = dynamic_cast<const unit::player_unit_t*>(&c.attacker))
            v *= std::max(1, player->player_mp());
    return c.tri_state >= 0 ? c.row.scale() * v + c.row.addend() : v;
}

// The item's value for its kind, from its four values for the attacker's statistics; from here
// on the item's passives answer for the attacker.
double item_base(const attack_context_t& c)
{
    const item_t& item = *c.in.item;
    const std::int32_t slot = stat_slot(item);
    const double v = slot < 0 ? 0.0 : stat_slots(item, c.in.attacker.stats)[static_cast<std::size_t>(slot)];
    // From this call the source answers with the item's passives, so the rolls and bonuses that
    // attack_damage works out later use them. Passive 37 was already asked of the earlier source
    // when the context was built.
    c.in.source.answer_from(build_passive_map(item, 0, true));
    // The addend is inside the scaling here, unlike in stat_base: with a value of 50, an addend of
    // 10 and a scale of 2 this gives 120, where stat_base gives 110. An item without a slot still
    // yields the scaled addend.
    return (c.row.addend() + v) * c.row.scale();
}

double base_value(const attack_context_t& c, bool& secondary)
{
    if (item_based(c.in, c.row)) {
        secondary = true;
        return item_base(c);
    }
    // FLT_MAX is only a placeholder that outlasts the multipliers; fixed_results replaces it with
    // a value taken from the target's maximum HP.
    if (c.f1 & kExactLethal)
        return FLT_MAX;
    if (c.f0 & kFixed)
        return c.row.addend();
    secondary = c.row.secondary_class();
    return stat_base(c);
}

double first_multiplier(const attack_context_t& c, bool critical)
{
    // Bonuses are added to one multiplier and not compounded: two of 0.2 give 1.4, not 1.44.
    double m = 1.0;
    const std::int32_t race = race_against(c.target);
    if (c.class_bit && c.in.source.has(57) && race != 0)
        for (const auto& [row, count] : c.in.source.collect(57))
            if (row_parameter(*row, 0) == race)
                m += count_times(count, row_rate(*row, 1));
    if ((c.f2 & kRaceBonus) && c.row.listed_race() != 0 && c.row.listed_race() == race)
        m += bt_config_double(69, 0.0);
    if (c.in.modifier == nullptr) {
        if (c.class_bit && has_own_conditions(c.attacker))
            m += condition_listed_sum(c.attacker, c.in.source.collect(63), c.class_index);
        spread_t spread;
        // The callback returns false even for a matching row, so that the walk visits all entries
        // and the spread can find both extremes.
        c.in.source.any(6, [&](const info::passiveinf_t& row) {
            const std::int32_t skill = row_parameter(row, 1);
            const std::int32_t mode = row_parameter(row, 0);
            const bool counts = (skill == kUnsetParameter || skill == c.row.id()) &&
                                ((mode == 1 && (c.f0 & kPhysical)) || (mode == 3 && (c.f0 & kMagical)));
            if (counts)
                spread.add(row_rate(row, 1));
            return false;
        });
        m += spread.sum();
    }
    spread_t guard;
    c.target.for_each_passive(7, [&](const info::passiveinf_t& row) {
        guard.add(row_rate(row, 1));
        return false;
    });
    m += guard.sum();
    if (critical)
        m += bt_config_double(157, 0.0);
    if (c.tri_state >= 0) {
        const double f = c.row.factor();
        // A factor below 1 scales the whole multiplier, while one of 1 or more only adds its
        // excess: with m = 1.4, a factor of 0.5 gives 0.7 and a factor of 1.5 gives 1.9.
        m = f < 1.0 ? f * m : m + (f - 1.0);
    }
    return m;
}

double race_multiplier(const attack_context_t& c)
{
    const std::int32_t kind = c.attacker.record != nullptr ? c.attacker.record->id : 0;
    double m = 1.0;
    for (const auto& [row, count] : c.target.collect_passives(31))
        for (std::size_t i = 0; i < 4; ++i)
            if (row_parameter(*row, i) == kind) {
                m += count_times(count, row_rate(*row, 1));
                // An entry counts once even if several of its four parameters name the attacker's
                // record id.
                break;
            }
    return m;
}

double element_factor(const attack_context_t& c, double damage)
{
    double positive = 0.0;
    double negative = 0.0;
    double strictly_negative = 0.0;
    for (const auto& [row, count] : c.target.collect_passives(5)) {
        const std::int32_t p1 = row_parameter(*row, 0);
        if (p1 != c.element && p1 != kUnsetParameter)
            continue;
        const double e = count_times(count, row_rate(*row, c.class_index));
        const std::int32_t p2 = row_parameter(*row, 1);
        if (p2 > 0) {
            positive += e;
        } else {
            negative += e;
            if (p2 < 0)
                strictly_negative += e;
        }
    }
    // Entries with a second parameter above zero combine with those below zero as a product, not a
    // sum. With 0.5 from the first kind and 0.4 from the second, negative is (1 - 0.4) * 0.5 + 0.4
    // = 0.7, which leaves 0.3 of the damage, the same as 0.6 * 0.5.
    if (positive != 0.0)
        negative = (1.0 - strictly_negative) * positive + negative;
    double bonus = 0.0;
    if (c.in.modifier == nullptr)
        for (const auto& [row, count] : c.in.source.collect(4))
            if (row_parameter(*row, 0) == c.element)
                bonus += count_times(count, row_rate(*row, c.class_index));
    // Reductions above 1 in total turn the damage negative: 1.5 makes 100 into -50. The later
    // steps that ask for d > 0 let such a value pass unchanged.
    return (bonus - negative + 1.0) * damage;
}

double controller_spread(unit::unit_t& unit, const passive_counts_t& rows, std::size_t value_index)
{
    if (controller_of(unit).count <= 0)
        return 0.0;
    spread_t spread;
    for (const auto& [row, count] : rows)
        spread.add(count_times(count, row_rate(*row, value_index)));
    return spread.sum();
}

double second_multiplier(const attack_context_t& c, bool secondary)
{
    double m = 1.0;
    // Passive 8 counts only without a modifier skill, while the target's passives below apply in
    // either case. An entry whose first parameter is 1 needs a secondary blow.
    if (c.in.modifier == nullptr)
        for (const auto& [row, count] : c.in.source.collect(8))
            if (row_parameter(*row, 0) != 1 || secondary)
                m += count_times(count, row_rate(*row, 1));
    for (const auto& [row, count] : c.target.collect_passives(9))
        m += count_times(count, row_rate(*row, 1));
    if (has_own_conditions(c.target))
        m += condition_listed_sum(c.target, c.target.collect_passives(72), c.class_index);
    if (c.in.source.has(79))
        m += controller_spread(c.attacker, c.in.source.collect(79), 0);
    if (c.target.has_passive(79))
        m += controller_spread(c.target, c.target.collect_passives(79), 1);
    return m;
}

// (first value, second value) of the last counting entry: D := b x D + a + D.
double add_bonus(double damage, const passive_counts_t& rows, bool with_mode_one)
{
    float a = 0.0f;
    float b = 0.0f;
    // Later entries overwrite earlier ones and the count is ignored. With a = 5 and b = 0.2,
    // damage of 100 becomes 20 + 5 + 100 = 125; if no entry counts, a and b stay 0 and the damage
    // is unchanged.
    for (const auto& [row, count] : rows) {
        if (row_parameter(*row, 0) == 1 && !with_mode_one)
            continue;
        a = row_rate(*row, 0);
        b = row_rate(*row, 1);
    }
    return b * damage + a + damage;
}

double attacker_bonus(const attack_context_t& c, double damage, std::int32_t kind)
{
    if (!c.in.source.has(kind))
        return damage;
    // Both bits of 0x0c must be set; one alone does not admit the entries whose first parameter is
    // 1.
    const bool with_mode_one = (c.row.byte(0x55) & 0x0c) == 0x0c;
    return add_bonus(damage, c.in.source.collect(kind), with_mode_one);
}

double defender_bonus(const attack_context_t& c, double damage, std::int32_t kind)
{
    if (!c.target.has_passive(kind))
        return damage;
    return add_bonus(damage, c.target.collect_passives(kind), true);
}

double class_bonuses(const attack_context_t& c, double d)
{
    if (d > 0.0 && (c.f0 & (kPhysical | kMagical)))
        d = attacker_bonus(c, d, (c.f0 & kPhysical) ? 96 : 97);
    if (!(d > 0.0))
        return d;
    if (unit::lock_chain(c.target))
        d = defender_bonus(c, d, 75);
    if (c.f0 & (kPhysical | kMagical))
        d = defender_bonus(c, d, (c.f0 & kPhysical) ? 88 : 89);
    // Tested again because the bonuses above may hold negative values and push the damage to zero
    // or below.
    if (!(d > 0.0))
        return d;
    double g = 1.0;
    if ((c.f2 & kDoubleWhenMarked) && has_marked_condition(c.attacker))
        g = 2.0;
    if ((c.f3 & 0x01) && has_marked_condition(c.target))
        g *= 1.5;
    // The three factors multiply, so a row that meets all of them ends at 2 * 1.5 * 0.5 = 1.5.
    if (c.f1 & kHalf)
        g *= 0.5;
    return g != 1.0 ? g * d : d;
}

const info::difficultyinf_t* difficulty_of(const unit::unit_t& target)
{
    return target.owner != nullptr ? target.owner->difficulty : nullptr;
}

double difficulty_factor(const attack_context_t& c, double d)
{
    const info::difficultyinf_t* row = difficulty_of(c.target);
    if (row == nullptr)
        return d;
    const float f = row->factor_12[unit::hostile_byte(c.target.sides) == 0 ? 0 : 1];
    // Passive 101 shields the target's side from a reduction but not from an increase. A factor of
    // exactly 1 leaves the damage as it is, without the floor of 1.
    if (f > 1.0f || (f < 1.0f && !c.target.has_passive(101)))
        return std::max(1.0, f * d);
    return d;
}

double element_weakness(const attack_context_t& c, double d)
{
    if (!(d > 0.0) || !has_element(c.element))
        return d;
    double s = 0.0;
    for (const auto& [row, count] : c.target.collect_passives(44))
        if (row_parameter(*row, 0) == c.element)
            s += count_times(count, row_rate(*row, 0));
    // The summed rates are the factor itself, not an addition to 1: a rate of 1.5 turns 100 into
    // 150. A sum of zero, as when no entry matches, means no change.
    return s != 0.0 ? s * d : d;
}

std::uint8_t difficulty_flags(const attack_context_t& c)
{
    const info::difficultyinf_t* row = difficulty_of(c.target);
    return row != nullptr ? row->flags : 0;
}

// The row's fixed results after the rounding.
double fixed_results(const attack_context_t& c, double d, bool lethal)
{
    const double hp = c.in.target_hp;
    if (c.f1 & kOnePoint)
        d = 1.0;
    // The lethal value is built from the largest of damage, maximum HP and present HP, so it
    // exceeds them all. An exact-lethal row at 350 maximum HP gets the double just below 351.
    if (lethal)
        d = lethal_value(std::max({d, c.in.target.max_hp, hp}));
    else if (c.f1 & kExactLethal)
        d = std::max(c.in.target.max_hp, std::nexttoward(std::floor(c.in.target.max_hp + 1.0), 0.0L));
    const bool friendly = unit::friendly_byte(c.target.sides) != 0;
    const std::uint8_t flags = difficulty_flags(c);
    // This comes after the lethal results so that it also overrides them. A blow of 80 at 50 HP
    // becomes 49 and leaves 1.
    if (((flags & 0x04) && friendly) || c.tri_state < 0 || (c.f2 & kNonLethal))
        if (hp - d < 1.0)
            d = hp - 1.0000000000000002;
    if ((flags & 0x10) && d > 1.0 && friendly && !c.target.has_passive(101))
        d = 1.0;
    return d;
}

bool race_immune(const attack_context_t& c)
{
    const std::int32_t race = race_of(c.target);
    return c.class_bit && race != 0 && c.in.source.has(kRaceImmunityPassive) &&
           c.in.source.any(kRaceImmunityPassive,
                           [&](const info::passiveinf_t& row) { return row_parameter(row, 0) == race; });
}

}  // namespace

std::size_t class_index_of(const unit::unit_t& target)
{
    const std::uint32_t hostile = unit::hostile_byte(target.sides);
    if (hostile & 0x02)
        return 2;
    return hostile != 0 ? 1 : 0;
}

double lethal_value(double v)
{
    // For 350 the logarithm's floor is 2, so the next power is 1000 and the result is the double
    // just below it. An exact power moves up: 1000 gives just under 10000. The argument must be
    // above zero.
    const double next_power = std::pow(10.0, std::floor(std::log10(v)) + 1.0);
    return static_cast<double>(std::nexttoward(next_power, -static_cast<long double>(DBL_MAX)));
}

double truncate_damage(double damage)
{
    // NaN has to be caught first, since std::min would hand it on as the magnitude.
    if (std::isnan(damage))
        return 0.0;
    const double magnitude = std::min(std::trunc(std::fabs(damage)), kDamageLimit);
    return std::copysign(magnitude, damage);
}

bool hit_chance_roll(double p)
{
    if (!(p > 0.0))
        return false;
    touch_seeds();
    return draw_chance(seed_role_t::attack_hit, p);
}

damage_result_t attack_damage(const damage_inputs_t& in)
{
    const attack_context_t c = context_of(in);
    damage_result_t out;
    // This must run before the rolls: it sets the secondary flag that roll_critical reads and may
    // switch the source.
    double d = base_value(c, out.secondary);

    out.lethal = roll_lethal(c);
    out.critical = !out.lethal && in.with_rolls && roll_critical(c, out.secondary);
    // A critical hit skips defence entirely besides gaining the configured amount. Otherwise half
    // of stat 16 is taken off, so 100 against 60 leaves 70.
    if (out.critical)
        d += bt_config_double(158, 0.0);
    else if (!((c.f0 & kNoDefence) || in.modifier != nullptr))
        d -= 0.5 * snapshot_stat(in.attacker, in.target, 16, 0.0);
    d = std::max(1.0, d);

    d = std::max(1.0, first_multiplier(c, out.critical) * d);
    // The floor is 0 here and not 1, so enough negative passive-31 rates can cancel the blow,
    // though not make it negative.
    d = std::max(0.0, race_multiplier(c) * d);
    if (!in.skip_element && has_element(c.element))
        d = element_factor(c, d);
    d = second_multiplier(c, out.secondary) * d;
    d = class_bonuses(c, d);
    d = difficulty_factor(c, d);
    d = element_weakness(c, d);

    d = fixed_results(c, truncate_damage(d), out.lethal);
    // The damage is dropped only at the end, so the rolls have moved their seeds and the lethal
    // and critical results stay set.
    if (c.f0 & kNoDamage)
        d = 0.0;
    else if (d > 0.0 && race_immune(c)) {
        d = 0.0;
        out.race_spared = true;
    }
    out.damage = d;
    return out;
}

}  // namespace rothmel::battle::logic
