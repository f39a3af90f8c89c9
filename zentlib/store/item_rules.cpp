/*
 * Rolls new items and sums the numbers an item adds to a unit's stats. init_item is the way in: an
 * individual item with a floor passes through roll_item_attributes, which fills slots and draws
 * the plus, and other items go straight to apply_roll, which settles the lock and identification
 * flags. Two kinds of randomness meet here: the engines of the roll context decide chances and
 * values, while game variable 23 seeds the placing of attributes in a two-slot item. The stat
 * functions at the end change no item and funnel into add_stats, which only adds to what the
 * caller passes.
 */
#include "zentlib/store/item_rules.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "zentlib/data/dungeon_drops.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::int32_t seed_variable = 23;
// Attribute 2 is absent, so a floor roll never picks it. The special attribute and the curse are
// rolled apart from this list.
constexpr std::array<std::int32_t, 8> regular_attributes{1, 3, 4, 5, 6, 7, 8, 9};
constinit std::atomic<battle_running_query_t> running_query{nullptr};

// Zero maps to zero here and a nonzero word never becomes zero, which is why slot_seed replaces a
// zero seed before drawing.
std::uint32_t xorshift32_step(std::uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Variable 23, or a fresh stepped random word when it is 0.
std::uint32_t slot_seed()
{
    std::uint32_t s = static_cast<std::uint32_t>(get_ivalue(seed_variable));
    if (s == 0) {
        unsigned char id[16];
        copy_random_id(id);
        std::memcpy(&s, id, sizeof s);
        s = xorshift32_step(s);
    }
    return s;
}

// Gives an even draw from 0 to n-1 out of 31 bits; n must not be 0. Values in the last, incomplete
// group of n are drawn again, since they would favour small remainders. With n = 3 the top two
// values, 2147483646 and 2147483647, are refused; with n = 2 every value is accepted at the first
// step.
std::uint32_t draw_slot_index(std::uint32_t& s, std::uint32_t n)
{
    for (;;) {
        s = xorshift32_step(s);
        const std::uint32_t r = s >> 1;
        if (r / n < 0x7FFFFFFFu / n || 0x7FFFFFFFu % n == n - 1)
            return r % n;
    }
}

// Table flag 0x08 gives an item two slots, otherwise one. The slots are words[2] and words[3]; a
// value of 0 or less means empty.
std::int32_t slot_count(const item_t& item) { return (item_table_flags(item) & 0x08) ? 2 : 1; }
std::int32_t& slot(item_t& item, std::int32_t index) { return item.words[2 + index]; }

// Writes the attribute, shuffles the slots and stores the advanced seed in variable 23. The seed
// comes by value, so the caller's own copy stays where it was.
void assign_attribute_slot(item_t& item, std::int32_t index, std::int32_t attribute, std::uint32_t s)
{
    slot(item, index) = attribute;
    const std::int32_t n = slot_count(item);
    for (std::int32_t i = 1; i < n; ++i) {
        // With two slots this is a single draw of 0 or 1, and 0 swaps them: {3, 5} becomes {5, 3}.
        // With one slot the loop does not run and nothing is drawn.
        const auto j = static_cast<std::int32_t>(draw_slot_index(s, static_cast<std::uint32_t>(i + 1)));
        if (j != i)
            std::swap(slot(item, i), slot(item, j));
    }
    set_ivalue(seed_variable, static_cast<std::int32_t>(s));
    // Filled slots move to the front in their order, so a shuffle shows only when both are filled:
    // {5, 0} swapped to {0, 5} comes back as {5, 0}.
    std::stable_partition(item.words + 2, item.words + 2 + n, [](std::int32_t v) { return v > 0; });
}

bool is_equipment_roll_kind(std::int32_t kind) { return kind == 7 || kind == 8; }

// The rate record of a key: the difficulty's table when its mode byte admits the current floor,
// else the drop table of the current mode and rank.
const info::droppedinf_t* rate_record(std::int32_t key, std::int32_t difficulty)
{
    const info::droppedinf_t* record = difficulty_drop_table(difficulty).find(key);
    if (record != nullptr && mode_admits(*record))
        return record;
    return mode_drop_table().find(key);
}

// A key without a record has rate 0, which keeps its attribute out of the weighted list.
double rate_of(std::int32_t key, std::int32_t difficulty, std::int32_t level)
{
    const info::droppedinf_t* record = rate_record(key, difficulty);
    return record != nullptr ? interpolate_band(*record, level) : 0.0;
}

// Counts rows among the item's own passives, not their values: kinds 2 and 21 for a kind-7 item,
// kind 3 otherwise. The result raises the plus roll as if the item had that many more attributes.
std::uint32_t own_passive_count(const item_t& item, std::int32_t kind)
{
    std::uint32_t count = 0;
    const auto [first, last] = find_passiveinf_range(item.id);
    for (const info::passiveinf_t* row = first; row != last; ++row) {
        const std::int32_t k = fields::passive_kind(*row);
        if (kind == 7 ? (k == 2 || k == 21) : k == 3)
            ++count;
    }
    return count;
}

// Straight line through (bottom, start) and (top, end), taken from the tuning values. With bottom
// 1 and top 99, level 50 gives t = 0.5, so start 0 and end 2 yield 1.0. Levels outside the two
// ends are extrapolated, not held. Equal levels would divide by zero, hence t = 1 there.
double plus_rate(std::int32_t level)
{
    const double end = config::tuning_float(105, 0.0f);
    const double start = config::tuning_float(103, 0.0f);
    const double top = config::tuning_float(104, 99.0f);
    const double bottom = config::tuning_float(102, 1.0f);
    const double t = top == bottom ? 1.0 : (level - bottom) / (top - bottom);
    return start == end ? start : start + (end - start) * t;
}

// Half to even, held inside +-limit; NaN gives 0.
std::int64_t round_bounded(double value, double limit)
{
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast because converting a double outside the range of the integer
    // type is undefined. A value of 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(value, -limit, limit)));
}

// Both ends are included: 2 to 5 gives n = 4 and adds a remainder of 0 to 3. An empty or
// single-value range returns low without touching the engine.
std::int64_t draw_plus_value(Xorshift::xorshift_t<64>& engine, std::int64_t low, std::int64_t high)
{
    if (low >= high)
        return low;
    const auto n = static_cast<std::uint32_t>(high - low + 1);
    for (;;) {
        const std::uint32_t r = engine.next();
        if (r / n < 0xFFFFFFFFu / n || 0xFFFFFFFFu % n == n - 1)
            return low + r % n;
    }
}

// Draws the item's total and stores what is left after the base value. Must run after the
// attributes are set, because their count enters the bonus.
void roll_plus(item_t& item, const info::floorinf_t& floor, Xorshift::xorshift_t<64>& roll, std::uint32_t own)
{
    const std::int32_t kind = item_kind(item);
    const std::int64_t bonus = round_bounded((attribute_count(item) + own) * plus_rate(fields::floor_level(floor)), 1e6);
    const fields::plus_range_t range = fields::floor_plus_range(floor, kind);
    std::int64_t low = range.low;
    std::int64_t high = range.high;
    // A positive bonus lifts the lower end and a negative one pulls down the upper end, so the
    // range narrows. For 0 to 3, a bonus of 2 gives 2 to 3 and -2 gives 0 to 1. When the ends
    // cross, the draw returns low: a bonus of 5 gives exactly 5.
    if (bonus > 0)
        low += bonus;
    else
        high += bonus;
    const std::int64_t value = draw_plus_value(roll, low, high);
    const std::int64_t cap = std::max(config::tuning_int(10, 99), 0);
    // Kinds 6 to 8 imply that info is set, since item_kind returns 0 without it. A drawn 12 on a
    // base of 10 stores a plus of 2; a draw below the base stores a negative plus, down to -cap.
    const double base = (kind >= 6 && kind <= 8) ? fields::item_base_value(*item.info) : 0.0;
    if (item.individual())
        item.words[1] = static_cast<std::int32_t>(std::clamp(round_bounded(value - base, 1e9), -cap, cap));
}

void identify(item_t& item, bool known)
{
    if (item.id == 0)
        return;
    // Both bits are cleared first so that exactly one of them is set afterwards.
    item.flags &= ~(item_flags::identified | item_flags::unidentified);
    item.flags |= known ? item_flags::identified : item_flags::unidentified;
}

// Whether the player already knows the id in this dungeon; learns it on first sight.
struct knowledge_t {
    bool known = false;
    bool identify_now = false;
};
// Reads the dungeon's entry for the id, where magnitude 0 means not yet met, 1 met but unknown,
// and 2 or more known. A known entry marked negative also asks for identification at once. On
// first sight the outcome is decided and recorded, so later items of that id follow it.
knowledge_t dungeon_knowledge(const item_t& item, item_roll_context_t& context)
{
    const flag_value_t entry = dungeon_flag_entry(item.id);
    if (entry.magnitude != 0)
        return {entry.magnitude >= 2, entry.magnitude >= 2 && entry.negative};
    const std::uint32_t table = item_table_flags(item);
    bool known = false;
    // Table bit 0x01 makes the id known without a draw. The top bit keeps it unknown, also without
    // a draw, and only the remaining ids use the streak chance.
    if (item.info != nullptr && (table & 0x01))
        known = true;
    else if (item.info == nullptr || !(table & 0x80000000u)) {
        const double p = config::tuning_float(item.individual() ? 38 : 39, 0.0f);
        identification_streak_t& streak = identification_streak();
        known = streak_chance(streak.last_outcome, streak.run_length, p, context.engines[3]);
    }
    if (item.id != 0) {
        auto& map = dungeon_instance().for_update().flag_map.for_update();
        // Only the magnitude is written; the entry's sign is left as it is. Id 0 is never
        // recorded.
        map[item.id].magnitude = known ? 2 : 1;
    }
    return {known, false};
}

}  // namespace

item_roll_context_t& store_roll_context()
{
    static item_roll_context_t context = [] {
        item_roll_context_t c;
        for (auto& engine : c.engines)
            engine.seed();
        return c;
    }();
    return context;
}

void install_battle_running_query(battle_running_query_t query) { running_query.store(query); }

bool battle_running()
{
    // The pointer is loaded once, so the null test and the call see the same function even if
    // another is installed in between.
    const battle_running_query_t query = running_query.load();
    return query != nullptr && query();
}

identification_streak_t& identification_streak()
{
    static identification_streak_t streak;
    return streak;
}

std::int32_t item_kind(const item_t& item) { return item.info != nullptr ? item.info->type : 0; }
std::uint32_t item_table_flags(const item_t& item) { return item.info != nullptr ? fields::item_flag_word(*item.info) : 0; }

// Key under which the drop tables hold an attribute's rate. Kind 8 has its own keys, 20 higher:
// attribute 3 is key 3 on kind 7 and key 23 on kind 8, and 19 becomes 39. The curse shares one key
// for all kinds, and 0 stands for no key.
std::int32_t attribute_key(std::int32_t attribute, std::int32_t kind)
{
    if (attribute >= 1 && attribute <= 9)
        return kind == 8 ? attribute + 20 : attribute;
    if (attribute == special_attribute)
        return kind == 8 ? 39 : 19;
    return attribute == curse_attribute ? curse_attribute : 0;
}

std::int32_t attribute_passive_source(std::int32_t attribute, std::int32_t kind)
{
    std::uint32_t source = 0;
    switch (attribute) {
    case special_attribute: source = 0x24010001; break;
    case 1: source = 0x24010002; break;
    case 3: source = 0x24000001; break;
    case 4: source = 0x24000002; break;
    case 5: source = 0x24000003; break;
    case 6: source = 0x24000004; break;
    case 7: source = 0x24000006; break;
    case 8: source = 0x24000005; break;
    case 9: source = 0x24000008; break;
    default: return -1;
    }
    // The kind is folded into the source number: attribute 3 gives 0x24800001 on kind 7 and
    // 0x24400001 on any other kind.
    return static_cast<std::int32_t>(source | (kind == 7 ? 0x00800000u : 0x00400000u));
}

std::int32_t attribute_word(std::int32_t attribute)
{
    if (attribute == 1)
        return 265;
    if (attribute >= 3 && attribute <= 9)
        return 264 + attribute;
    return attribute == special_attribute ? 266 : 0;
}

// Returns true only when the attribute was accepted. The curse and the special attribute are flags
// and need no slot; any other positive number goes into the slots of a kind-7 or kind-8 item.
bool add_attribute(item_t& item, std::int32_t attribute)
{
    if (attribute <= 0)
        return false;
    const std::uint32_t table = item_table_flags(item);
    if (attribute == curse_attribute) {
        if ((item.info == nullptr || !(table & 0x04)) && item.individual() && !(item.flags & item_flags::locked)) {
            item.flags |= item_flags::locked;
            return true;
        }
        return false;
    }
    if (!is_equipment_roll_kind(item_kind(item)) || !item.individual())
        return false;
    if (attribute == special_attribute) {
        // The guard looks at the passives of the item's own id and at those its attributes and
        // special flag bring.
        if (has_special_guard(item))
            return false;
        item.flags |= special_flag;
        return true;
    }
    // A single slot is overwritten by a different attribute, without a draw and without touching
    // variable 23.
    if (slot_count(item) == 1) {
        if (slot(item, 0) == attribute)
            return false;
        slot(item, 0) = attribute;
        return true;
    }
    // While a slot is empty it takes the attribute even if the other slot holds the same one. The
    // checks further down apply only when both slots are filled.
    for (std::int32_t i = 0; i < 2; ++i)
        if (slot(item, i) <= 0) {
            assign_attribute_slot(item, i, attribute, slot_seed());
            return true;
        }
    if (attribute == 1 && has_attribute(item, 1))
        return false;
    std::array<std::int32_t, 2> candidates{};
    std::uint32_t count = 0;
    // Only slots holding something else may be replaced. Adding 3 to {3, 5} therefore replaces the
    // 5 and gives {3, 3}, while adding 3 to {3, 3} changes nothing.
    for (std::int32_t i = 0; i < 2; ++i)
        if (slot(item, i) != attribute)
            candidates[count++] = i;
    if (count == 0)
        return false;
    if (count == 1) {
        assign_attribute_slot(item, candidates[0], attribute, slot_seed());
        return true;
    }
    std::uint32_t s = slot_seed();
    const std::uint32_t chosen = draw_slot_index(s, 2);
    set_ivalue(seed_variable, static_cast<std::int32_t>(s));
    assign_attribute_slot(item, candidates[chosen], attribute, s);
    // assign_attribute_slot has stored the state after its shuffle; this puts back the state after
    // the choosing draw. The stored seed thus moves on by one step, not two, and later draws
    // depend on that.
    set_ivalue(seed_variable, static_cast<std::int32_t>(s));
    return true;
}

bool would_add_attribute(const item_t& item, std::int32_t attribute)
{
    if (!item.individual())
        return false;
    // The trial works on a copy of the item, but variable 23 is global and a two-slot trial may
    // advance it, so it has to be put back.
    const std::int32_t seed = get_ivalue(seed_variable);
    item_t copy = item;
    const bool changed = add_attribute(copy, attribute);
    if (get_ivalue(seed_variable) != seed)
        set_ivalue(seed_variable, seed);
    return changed;
}

bool has_attribute(const item_t& item, std::int32_t value)
{
    // Both words are compared whatever the slot count, so asking for 0 would match an empty slot
    // holding 0.
    return item.individual() && (item.words[2] == value || item.words[3] == value);
}

std::int32_t attribute_count(const item_t& item)
{
    if (!item.individual())
        return 0;
    return (item.words[2] > 0 ? 1 : 0) + (item.words[3] > 0 ? 1 : 0);
}

std::int32_t append_count(const item_t& item) { return attribute_count(item) + ((item.flags & special_flag) ? 1 : 0); }

// INT32_MIN stands for no special value, as 0 could be a real one.
std::int32_t special_value(const item_t& item)
{
    const std::int32_t kind = item_kind(item);
    if ((kind == 6 || kind == 10 || kind == 11) && fields::item_special_kind(*item.info) != 0)
        return fields::item_special_value(*item.info);
    return INT32_MIN;
}

void roll_item_attributes(item_t& item, const info::floorinf_t& floor, item_roll_context_t& context,
                          std::int32_t difficulty, std::int32_t mode, std::int32_t selector)
{
    // The item draws from a copy while the shared engine moves on by one step. However many draws
    // this item needs, the next one starts from the same state.
    Xorshift::xorshift_t<64> roll = context.engines[0];
    context.engines[0].discard(1);
    const std::int32_t kind = item_kind(item);
    if (is_equipment_roll_kind(kind)) {
        const std::uint32_t own = own_passive_count(item, kind);
        const std::int32_t level = fields::floor_level(floor);
        // Slots already filled are skipped. Since the special attribute and the curse are rolled
        // only at i = 0, an item that arrives with an attribute gets neither roll.
        for (std::int32_t i = attribute_count(item); i < slot_count(item); ++i) {
            std::vector<weighted_entry_t> list;
            double total = 0.0;
            for (const std::int32_t a : regular_attributes) {
                const double w = rate_of(attribute_key(a, kind), difficulty, level);
                if (w > 0.0) {
                    list.push_back({w, static_cast<std::uint64_t>(a)});
                    total += w;
                }
            }
            // The chance of filling the slot is the mean of the positive rates, and the pick is
            // then weighted by them. Rates 0.2 and 0.4 give a chance of 0.3.
            if (!list.empty() && xorshift64_chance(roll, total / static_cast<double>(list.size())))
                add_attribute(item, static_cast<std::int32_t>(weighted_pick(roll, list, total)));
            if (i != 0)
                continue;
            const double special = rate_of(attribute_key(special_attribute, kind), difficulty, level);
            // The chance is tested before the guard, so engine 1 is asked whether or not the item
            // can take the flag. The curse below follows the same order with engine 2.
            if (xorshift64_chance(context.engines[1], special) && !has_special_guard(item))
                item.flags |= special_flag;
            if (floor.stage_id != 0x25000001) {
                const double curse = rate_of(curse_attribute, difficulty, level);
                if (xorshift64_chance(context.engines[2], curse) && !(item_table_flags(item) & 0x04) &&
                    !(item.flags & item_flags::locked) && item.individual())
                    item.flags |= item_flags::locked;
            }
        }
        // Table flag 0x200 promises at least one regular attribute; if the rolls left none,
        // attribute 1 is given.
        if ((item_table_flags(item) & 0x200) &&
            std::none_of(regular_attributes.begin(), regular_attributes.end(),
                         [&](std::int32_t a) { return has_attribute(item, a); }))
            add_attribute(item, 1);
        roll_plus(item, floor, roll, own);
    }
    apply_roll(item, context, mode, selector);
}

void apply_roll(item_t& item, item_roll_context_t& context, std::int32_t mode, std::int32_t selector)
{
    // Mode 0 leaves the lock as rolled, -1 removes it and any other value sets it.
    if (mode != 0 && item.individual()) {
        if (mode != -1)
            item.flags |= item_flags::locked;
        else
            item.flags &= ~item_flags::locked;
    }
    if (!battle_running()) {
        identify(item, true);
        return;
    }
    // Asked before the selector is looked at, so an item identified by force still enters its id
    // in the dungeon's record.
    const knowledge_t knowledge = dungeon_knowledge(item, context);
    if (knowledge.identify_now || selector >= 2) {
        identify(item, true);
        return;
    }
    // The order of these cases is the rule: table bits win over the selector, the selector over
    // the item's own flags, and the dungeon's knowledge counts only for an item with neither
    // identification flag yet.
    const std::uint32_t table = item_table_flags(item);
    if (item.info != nullptr && (table & 0x01)) {
        identify(item, true);
    } else if (item.info != nullptr && (table & 0x04)) {
        identify(item, false);
    } else if (selector == 1) {
        identify(item, false);
    } else if (item.individual() && (item.flags & 0x21) == 0x21) {
        identify(item, false);
    } else if (!(item.flags & (item_flags::identified | item_flags::unidentified))) {
        identify(item, knowledge.known);
    }
}

// The count matters only for stacks. Without a floor an individual item keeps its attributes and
// plus, and only the lock and identification are settled.
void init_item(item_t& item, const info::floorinf_t* floor, item_roll_context_t& context, std::int32_t difficulty,
               std::int32_t count, std::int32_t mode, std::int32_t selector)
{
    if (item.individual()) {
        if (floor != nullptr)
            roll_item_attributes(item, *floor, context, difficulty, mode, selector);
        else
            apply_roll(item, context, mode, selector);
        return;
    }
    item.stack.count = count;
    apply_roll(item, context, mode, selector);
}

void init_item_default(item_t& item, const info::floorinf_t* floor, item_roll_context_t& context,
                       std::int32_t difficulty)
{
    const std::int32_t count = !item.individual() && item.info != nullptr ? item.info->stack_init : 1;
    init_item(item, floor, context, difficulty, count, 0, 0);
}

void add_stats(const item_t& item, double& base, stat_block_t& bonus, double& passive_sum, double& plus_sum,
               const stat_block_t& scales, bool skip_passives)
{
    const std::int32_t kind = item_kind(item);
    if (kind < 6 || kind > 9)
        return;
    if (kind <= 8)
        base += fields::item_base_value(*item.info);
    const std::uint16_t descriptors = fields::item_bonus_descriptors(*item.info);
    std::array<std::int64_t, 4> sums{};
    for (int k = 0; k < 4; ++k) {
        // Each of the four bonuses has one hex digit: 8 switches it on, 4 scales it and the low
        // two bits name the stat. Digit 0xD is on, scaled and for stat 1, so a value of 0.5 with a
        // scale of 51 gives 25.5, counted as 25.
        const unsigned d = (descriptors >> (4 * k)) & 0xFu;
        if (!(d & 0x8u))
            continue;
        const unsigned target = d & 0x3u;
        double value = fields::item_bonus_value(*item.info, k);
        if (d & 0x4u)
            value *= scales[target];
        // Fractions are cut per bonus, not from the sum: two bonuses of 0.6 on one stat add 0.
        sums[target] += round_bounded(std::trunc(value), 2147483647.0);
    }
    for (std::size_t i = 0; i < 4; ++i)
        bonus[i] += static_cast<double>(sums[i]);
    if (!item.individual() || !is_equipment_roll_kind(kind))
        return;
    if (!skip_passives) {
        // Built with any_owner, so an item nobody wears still shows its passives. Every row
        // pointer in this map comes from the table and is set.
        const passive_map_ptr map = build_passive_map(item, 0, true);
        const auto [first, last] = map->equal_range(66);
        for (auto it = first; it != last; ++it) {
            const info::passiveinf_t& row = *it->second.passive.row;
            passive_sum += it->second.count * (kind == 7 ? fields::passive_addend(row) : fields::passive_factor(row));
        }
    }
    if (item.plus() != 0)
        plus_sum += item.plus();
}

std::int32_t stat_slot(const item_t& item)
{
    const std::int32_t kind = item_kind(item);
    if (kind == 7 && (fields::item_weapon_mask(*item.info) & 0x10))
        return 3;
    if (kind == 6 || kind == 7)
        return 1;
    return kind == 8 ? 2 : -1;
}

void add_stat_slots(const item_t& item, stat_block_t& record, const stat_block_t& scales, bool skip_passives)
{
    const std::int32_t index = stat_slot(item);
    if (index < 0) {
        double scratch = 0.0;
        double passive_scratch = 0.0;
        double plus_scratch = 0.0;
        // Kind 9 has no slot of its own but still adds its bonuses to the record. The scratch sums
        // are dropped.
        add_stats(item, scratch, record, passive_scratch, plus_scratch, scales, skip_passives);
        return;
    }
    // The chosen slot takes the base, passive and plus sums alike.
    double& chosen = record[static_cast<std::size_t>(index)];
    // One element is passed three times and is also part of record. This works because add_stats
    // only adds to its outputs and never reads them to decide anything.
    add_stats(item, chosen, record, chosen, chosen, scales, skip_passives);
}

stat_block_t stat_slots(const item_t& item, const stat_block_t& scales)
{
    stat_block_t record{};
    add_stat_slots(item, record, scales, false);
    return record;
}

stat_block_t stat_summary(const item_t& item, const stat_block_t& scales)
{
    // Kinds 6 to 8 are those with a slot; any other would index the bonuses with -1.
    const std::int32_t kind = item_kind(item);
    if (kind < 6 || kind > 8)
        return {};
    double base = 0.0;
    stat_block_t bonus{};
    double passive_sum = 0.0;
    double plus_sum = 0.0;
    add_stats(item, base, bonus, passive_sum, plus_sum, scales, false);
    return {plus_sum, passive_sum, bonus[static_cast<std::size_t>(stat_slot(item))], base};
}

}  // namespace rothmel
