/*
 * Works out what a unit gains and loses in HP at a turn's end and records it as amounts, log lines
 * and side orders. Passives and special traps first fill two maps keyed by source, which are then
 * softened, scaled by factors and summed into groups. hp_recorder_t turns each group into one
 * whole number in the caller's record. The order of these steps matters, because each works on
 * what the earlier ones left in the maps. The unit's HP is not set here; the record carries the
 * total.
 */
#include "battle/unit/turn_hp_changes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/numeric.h"
#include "base/stored_values.h"
#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/battle_system.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/hold.h"
#include "battle/unit/lower.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::unit {

namespace {

// Source keys besides condition ids.
constexpr std::int32_t kWhileCounting = -3;
constexpr std::int32_t kMirrorSource = -2;
constexpr std::int32_t kTrapKeyA = -4;
constexpr std::int32_t kTrapKeyB = -5;
constexpr std::int32_t kPoison = 0x24000001;
constexpr std::int32_t kGainKey4 = 0x24000004;
constexpr std::int32_t kHeldAttack = 0x24000007;

constexpr std::int32_t kFixedKind = 22;
constexpr std::int32_t kShareKind = 23;
constexpr std::int32_t kHeldAttackKind = 74;
constexpr std::int32_t kPoisonDroppedKind = 76;
constexpr std::int32_t kPoisonHealsKind = 124;
constexpr std::int32_t kFactorKind = 44;
constexpr std::int32_t kNoFactorKey = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kAttackEffect = 2;

using source_map_t = std::map<std::int32_t, double>;

// Gains are held as positive and losses as negative numbers. The two are not set off against each
// other, so one source can show both.
struct source_maps_t {
    source_map_t gains;
    source_map_t losses;

    bool empty() const { return gains.empty() && losses.empty(); }
};

// The float column a unit reads a passive's value from, by its side bytes: the side column, or
// the recovery column for a positive value.
struct value_columns_t {
    std::size_t side = 0;
    std::size_t recovery = 0;
};

// The hostile byte picks the side column and wins over the friendly one. With hostile 0x04 the
// side column is 1 and the recovery column 2; with both bytes 0 each is column 0.
value_columns_t value_columns_of(std::uint32_t sides)
{
    const std::uint32_t friendly = friendly_byte(sides), hostile = hostile_byte(sides);
    value_columns_t columns;
    columns.side = (hostile & 0x02u) != 0 ? 2 : hostile != 0 ? 1 : 0;
    columns.recovery = ((hostile & 0x04u) != 0 || (friendly & 0x0Cu) != 0) ? 2 : columns.side;
    return columns;
}

float passive_value(const info::passiveinf_t& row, const value_columns_t& columns)
{
    // The side column decides the sign. With side 1 and recovery 2, a negative float at offset 36
    // is used as it is, while a positive one is replaced by the float at offset 40.
    const float value = fields::read_at<float>(row, 32 + 4 * columns.side);
    return value > 0.0f ? fields::read_at<float>(row, 32 + 4 * columns.recovery) : value;
}

// Sums per source; the while-counting source keeps only its largest gain and loss.
void add_to_source(source_maps_t& maps, std::int32_t key, double u)
{
    // Zero creates no entry, so the maps stay empty when nothing happens. Losses of -3 and -5 from
    // one condition give -8, but from the while-counting source they give -5.
    if (u > 0.0) {
        double& gain = maps.gains[key];
        gain = key == kWhileCounting ? std::max(gain, u) : gain + u;
    } else if (u < 0.0) {
        double& loss = maps.losses[key];
        loss = key == kWhileCounting ? std::min(loss, u) : loss + u;
    }
}

// Decides whether a passive's source is active: the while-counting key follows the controller's
// count, and other keys must be among the unit's entry sources.
struct passive_gate_t {
    std::vector<std::int32_t> ids;  // sorted
    bool counting = false;

    bool applies(std::int32_t key) const
    {
        return key == kWhileCounting ? counting : std::binary_search(ids.begin(), ids.end(), key);
    }
};

void add_share_changes(unit_t& unit, const passive_gate_t& gate, const value_columns_t& columns,
                       source_maps_t& maps, hp_change_t& record)
{
    for (const auto& [row, count] : unit.collect_passives(kShareKind)) {
        const std::int32_t key = fields::passive_param(*row, 0);
        if (gate.applies(key))
            add_to_source(maps, key, static_cast<double>(passive_value(*row, columns)) * count);
    }
    // Leaving here keeps base_hp unset when no share applies.
    if (maps.empty())
        return;
    // NaN marks a base not yet chosen; a value already in the record is kept and used for the
    // shares.
    if (std::isnan(record.base_hp))
        record.base_hp = unit.max_hp();
    // Scales whatever the maps hold, so this function must run before fixed amounts are added. A
    // share of -0.25 with count 2 is -0.5 here, and with a base of 1000 it becomes -500.
    for (source_map_t* map : {&maps.gains, &maps.losses})
        for (auto& [key, value] : *map)
            value *= record.base_hp;
}

void add_fixed_changes(unit_t& unit, const passive_gate_t& gate, const value_columns_t& columns, source_maps_t& maps)
{
    for (const auto& [row, count] : unit.collect_passives(kFixedKind)) {
        const std::int32_t key = fields::passive_param(*row, 0);
        if (gate.applies(key))
            add_to_source(maps, key, passive_value(*row, columns) * static_cast<float>(count));
    }
}

void add_held_attack(unit_t& unit, source_maps_t& maps)
{
    const passive_counts_t rows = unit.collect_passives(kHeldAttackKind);
    if (rows.empty() || !unit.hold)
        return;
    const std::shared_ptr<unit_t> held = held_of(*unit.hold);
    // A unit that is itself the held one takes no damage from this; only its holder does.
    if (!held || held.get() == &unit)
        return;
    for (const auto& [row, count] : rows) {
        const info::skillinf_t* skill = find_skillinf(fields::passive_param(*row, 0));
        if (skill == nullptr || skill->kind != kAttackEffect)
            continue;
        // The held unit is the attacker and this unit the target. The hit is computed once per row
        // and multiplied by the count, so a damage of 12 with count 2 costs 24. A miss adds
        // nothing.
        if (const std::optional<double> damage =
                compute_hit_hook.call_or(std::optional<double>{}, *skill, *held, unit, nullptr))
            maps.losses[kHeldAttack] -= count * *damage;
    }
}

void turn_poison(unit_t& unit, source_maps_t& maps)
{
    // Healing takes precedence over dropping when the unit has both passives. A poison loss of -30
    // is removed and becomes a gain of 30 under the same key.
    if (unit.has_passive(kPoisonHealsKind)) {
        const auto found = maps.losses.find(kPoison);
        if (found == maps.losses.end())
            return;
        maps.gains[kPoison] -= found->second;
        maps.losses.erase(found);
    } else if (unit.has_passive(kPoisonDroppedKind)) {
        maps.losses.erase(kPoison);
    }
}

void collect_passive_changes(unit_t& unit, source_maps_t& maps, hp_change_t& record)
{
    const passive_list_t* granted = unit.entries();
    passive_gate_t gate;
    gate.counting = logic::controller_of(unit).count >= 1;
    // A unit that has no entries and is not counting stops here, which also leaves out its held
    // attack.
    if (!gate.counting && (granted == nullptr || granted->empty()))
        return;
    if (!unit.has_passive(kShareKind) && !unit.has_passive(kFixedKind) && !unit.has_passive(kHeldAttackKind))
        return;
    gate.ids = entry_sources(unit);
    const value_columns_t columns = value_columns_of(unit.sides);
    // Shares go first because they scale the whole maps, and the poison step goes last because it
    // needs the finished poison sum.
    add_share_changes(unit, gate, columns, maps, record);
    add_fixed_changes(unit, gate, columns, maps);
    add_held_attack(unit, maps);
    turn_poison(unit, maps);
}

bool exempt_from_special_traps(const unit_t& unit)
{
    return unit.record != nullptr && (fields::read_at<std::uint8_t>(*unit.record, 70) & 0x40u) != 0;
}

// Returns the source key of a special trap, or 0 for any other object; callers use 0 as the sign
// to pass it over.
std::int32_t special_trap_key(const lower_t& object)
{
    if (dynamic_cast<const ltrap_t*>(&object) == nullptr || object.record == nullptr)
        return 0;
    return object.record->id == kSpecialTrapA ? kTrapKeyA : object.record->id == kSpecialTrapB ? kTrapKeyB : 0;
}

// The first trap under the unit whose strike lands hurts it; the others wait.
void collect_trap_changes(unit_t& unit, source_maps_t& maps)
{
    if (unit.owner == nullptr || exempt_from_special_traps(unit) || !rect_hits_special_trap(*unit.owner, unit.area()))
        return;
    unit.owner->lowers.any_in_area(unit.area(), [&](lower_t& object) {
        const std::int32_t key = special_trap_key(object);
        // The trap's record id doubles as the id of the skill it strikes with.
        const info::skillinf_t* skill = key != 0 ? find_skillinf(object.record->id) : nullptr;
        if (skill == nullptr || skill->kind != kAttackEffect)
            return false;
        // The unit stands in as attacker as well as target, and the object tells the computation
        // which trap strikes.
        const std::optional<double> damage = compute_hit_hook.call_or(std::optional<double>{}, *skill, unit, unit, &object);
        // A miss returns false so that the search goes on to the next object in the area.
        if (!damage)
            return false;
        maps.losses[key] -= *damage;
        return true;
    });
}

void soften_for_difficulty(const unit_t& unit, source_maps_t& maps)
{
    if (unit.owner == nullptr || (unit.owner->difficulty_flags() & kDifficultyMildTurnLosses) == 0 ||
        friendly_byte(unit.sides) == 0)
        return;
    // The limit holds per source, not for the turn: losses of -30 and -12 from two conditions
    // become -1 each, 2 in all. Factors are applied afterwards and can raise a loss above 1 again.
    for (auto& [key, value] : maps.losses)
        value = std::max(value, -1.0);
}

void apply_loss_factors(unit_t& unit, source_maps_t& maps)
{
    if (!unit.has_passive(kFactorKind))
        return;
    std::map<std::int32_t, float> factors;
    for (const auto& [row, count] : unit.collect_passives(kFactorKind)) {
        const std::int32_t key = fields::passive_param(*row, 1);
        // Factors for one source are added, not multiplied, so two rows of 0.25 scale its loss by
        // 0.5. Rows without a key are left out.
        if (key != kNoFactorKey)
            factors[key] += static_cast<float>(count) * fields::passive_addend(*row);
    }
    for (const auto& [key, factor] : factors) {
        const auto found = maps.losses.find(key);
        if (found == maps.losses.end())
            continue;
        found->second *= factor;
        // A negative factor turns the loss into a gain: -20 times -0.5 is 10, which must move to
        // the other map because the recorder ignores a loss that is not below zero.
        if (factor < 0.0f) {
            maps.gains[key] += found->second;
            maps.losses.erase(found);
        }
    }
}

// The record's amounts, log lines and side orders, bound to one unit's turn.
class hp_recorder_t {
public:
    hp_recorder_t(unit_t& unit, act::order_list_t& orders, unit_t* other, hp_change_t& record)
        : unit_(unit), orders_(orders), other_(other), record_(record)
    {
    }

    void gain(double value, std::int32_t text_id)
    {
        if (!(value > 0.0))
            return;
        // Halves round to the even number and the result is at least 1: 2.5 gives 2, and 0.3 still
        // gives 1.
        const std::int32_t n = std::max(1, truncate_to_int32(round_half_even_double(value)));
        add_amount(n);
        // Text id 0 counts the amount but writes no line.
        if (text_id == 0)
            return;
        // One gain text may have several lines, each its own order. They are read from 0 upwards
        // until one is blank, and that blank line is what ends the loop.
        for (std::int32_t line = 0;; ++line) {
            bttext_message_t message = bttext_plain_text(text_id, line);
            // A white line holds no placeholder, so filling it could not make it show anything.
            if (trimmed_length(message.text) == 0)
                return;
            std::u16string text = filled(std::move(message), n);
            text.resize(trimmed_length(text));
            if (text.empty())
                return;
            append_unit_line(orders_, unit_, other_, shared_text(text), record_.log_delay);
        }
    }

    void loss(double value, std::int32_t text_id, std::int32_t cause, const felling_party_t& detail)
    {
        if (!(value < 0.0))
            return;
        // This comes ahead of the log line so that the mirror or sound order precedes it and a
        // raised log_delay already applies to it.
        present_loss_source(text_id);
        // Only the first loss sets the cause, as -1 means none yet. Later losses add to the total
        // but leave the cause alone, even when they are larger.
        if (record_.cause == -1) {
            record_.cause = cause;
            record_.cause_detail = detail;
        }
        const std::int32_t n = std::min(-1, truncate_to_int32(round_half_even_double(value)));
        add_amount(n);
        // Negated in 64 bits because -2147483648 has no positive 32-bit counterpart; the line then
        // shows 2147483647.
        const std::int64_t shown = -std::int64_t{n};
        append_unit_line(orders_, unit_, other_,
                         shared_text(filled(bttext_plain_text(text_id, 0),
                                            static_cast<std::int32_t>(std::min<std::int64_t>(
                                                shown, std::numeric_limits<std::int32_t>::max())))),
                         record_.log_delay);
    }

private:
    static bool is_white(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000'; }

    static std::size_t trimmed_length(const std::u16string& text)
    {
        // The reverse search stops at the last character that is not white, and base() points just
        // past it. "ab" followed by two spaces gives 2, and a text of white characters alone gives
        // 0.
        return static_cast<std::size_t>(
            std::find_if(text.rbegin(), text.rend(), [](char16_t c) { return !is_white(c); }).base() - text.begin());
    }

    std::u16string filled(bttext_message_t message, std::int32_t n) const
    {
        bttext_put_unit_of(message, unit_);
        bttext_put_num(message, n);
        bttext_put_col(message, u"[]");
        return message.text;
    }

    void add_amount(std::int32_t n)
    {
        // The total stops at the 32-bit limits, while each amount is kept as it came.
        record_.total = saturating_add(record_.total, n);
        record_.amounts.push_back(n);
    }

    void present_loss_source(std::int32_t text_id)
    {
        switch (text_id) {
        case 160:
            append_mirror();
            // Delays are only ever raised, so the lines recorded after this one wait at least 0.5
            // as well.
            record_.log_delay = std::max(record_.log_delay, 0.5);
            break;
        case 15:
            record_.pop_delay = std::max(record_.pop_delay, 0.05);
            break;
        case 151:
            append_speech(u"sc016");
            break;
        case 161:
        case 283:
            if (camera_shows_point_hook.call_or(false, stratum::rect_center(unit_.area())))
                append_speech(u"sb024");
            break;
        default:
            break;
        }
    }

    void append_mirror()
    {
        auto mirror = std::make_shared<act::mirror_t>();
        address_to_none(*mirror);
        // The targets are all units on the battle's map, this one included.
        if (unit_.owner != nullptr)
            for (const auto& [serial, unit] : unit_.owner->units)
                if (unit)
                    mirror->targets.push_back(order_id(serial));
        set_order_flags(*mirror, true, false);
        mirror->target = order_id(unit_);
        mirror->value = unit_.record != nullptr ? unit_.record->id : 0;
        mirror->cells = unit_.area();
        orders_.push_back(std::move(mirror));
    }

    void append_speech(const char16_t* sound)
    {
        auto speech = std::make_shared<act::se_speak_t>();
        speech->target = order_id(unit_);
        speech->sound = sound;
        speech->voices = speech_voices(unit_, 12);
        append_about(orders_, std::move(speech), unit_, other_);
    }

    unit_t& unit_;
    act::order_list_t& orders_;
    unit_t* other_;
    hp_change_t& record_;
};

// One sum per group of sources, g for gains and l for losses; record_sums gives each its text id
// and cause.
struct source_sums_t {
    double g0 = 0, g1 = 0, g3 = 0, g4 = 0;
    double l0 = 0, l1 = 0, l2 = 0, l4 = 0, l5 = 0, l7 = 0;
};

source_sums_t sum_sources(const source_maps_t& maps)
{
    source_sums_t sums;
    // Gains under a held-attack, trap or mirror key, such as a loss turned round by a negative
    // factor, have no group of their own and land in g0.
    for (const auto& [key, value] : maps.gains)
        (key == kPoison ? sums.g1 : key == kGainKey4 ? sums.g4 : key == kWhileCounting ? sums.g3 : sums.g0) += value;
    for (const auto& [key, value] : maps.losses)
        (key == kPoison       ? sums.l1
         : key == kHeldAttack ? sums.l7
         : key == kMirrorSource ? sums.l2
         : key == kTrapKeyA   ? sums.l4
         : key == kTrapKeyB   ? sums.l5
                              : sums.l0) += value;
    return sums;
}

// Who last put the poison (slot 0) or the hold (slot 1) on the unit, as the dungeon record keeps it.
felling_party_t felling_party(std::size_t slot)
{
    const felling_record_t record = felling_record(dungeon_instance().get(), slot);
    return {record.id, record.friendly, record.hostile};
}

// The order of the calls is the order of the log lines and also settles the cause. With l0 at -10
// and l1 at -50 the cause becomes 3, not 1, if the record had none before.
void record_sums(hp_recorder_t& recorder, const source_sums_t& sums)
{
    const felling_party_t first = felling_party(0), second = felling_party(1);
    recorder.loss(sums.l2, 160, 5, {});
    recorder.gain(sums.g0, 16);
    recorder.gain(sums.g1, 159);
    recorder.gain(sums.g4, 133);
    recorder.gain(sums.g3, 0);
    recorder.loss(sums.l0, 14, 3, {});
    recorder.loss(sums.l1, 15, 1, first);
    recorder.loss(sums.l7, 151, second.id == 0 ? 1 : 0, second);
    recorder.loss(sums.l4, 161, 5, {});
    recorder.loss(sums.l5, 283, 5, {});
}

}  // namespace

bool rect_hits_special_trap(system_t& battle, const stratum::both_edge_t& rect)
{
    return battle.lowers.any_in_rect(rect, [](lower_t& object) { return special_trap_key(object) != 0; });
}

// Adds to the caller's record without resetting it, so several calls can build up one total.
// `skip` leaves both the record and the orders untouched.
void collect_turn_hp_changes(unit_t& unit, act::order_list_t& orders, unit_t* other, hp_change_t& record,
                             std::uint32_t flags, bool skip)
{
    if (skip)
        return;
    source_maps_t maps;
    if ((flags & kPassiveHpChanges) != 0)
        collect_passive_changes(unit, maps, record);
    if ((flags & kSpecialTrapHpChanges) != 0)
        collect_trap_changes(unit, maps);
    if (maps.empty())
        return;
    // Softening precedes the factors: a loss of -30 with a factor of 2 ends at -2 on a mild
    // difficulty, where the reverse order would give -1.
    soften_for_difficulty(unit, maps);
    apply_loss_factors(unit, maps);
    hp_recorder_t recorder(unit, orders, other, record);
    record_sums(recorder, sum_sources(maps));
}

}  // namespace rothmel::battle::unit
