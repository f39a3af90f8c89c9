/*
 * Holds one dungeon state for the program and works out, from it and a difficulty, which drop
 * records apply at a level. A query picks two tables, one by difficulty and one by mode and stage,
 * and merges them so that an admitted difficulty record hides mode records with the same id. What
 * is left is narrowed to one id class, then weighted by level band or tested against a level range
 * and step. The state is read anew on each call, so a mode change affects only later queries.
 */
#include "zentlib/data/dungeon_drops.h"

#include <algorithm>
#include <unordered_set>

#include "zentlib/data/tables.h"

namespace rothmel {

namespace {

constinit dungeon_state_t state;

// 32-bit FNV-1a over the id's four bytes in memory order.
struct id_hash {
    // Going through unsigned keeps the shifts well defined for negative ids; the low byte is mixed
    // first.
    std::size_t operator()(std::int32_t id) const
    {
        std::uint32_t hash = 2166136261u;
        const auto bits = static_cast<std::uint32_t>(id);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 16777619u;
        }
        return hash;
    }
};

enum class id_class_t { class0, class1, gear_0x26, gear_0x29, gear_0x2a, other, none };

// The class is the id's top byte: 0x26000005 gives gear_0x26, 0x02000000 gives other. Negative ids
// give none, which no query here asks for, so such records are never listed.
id_class_t id_class(std::int32_t id)
{
    if (id < 0)
        return id_class_t::none;
    switch (static_cast<std::uint32_t>(id) >> 24) {
    case 0: return id_class_t::class0;
    case 1: return id_class_t::class1;
    case 0x26: return id_class_t::gear_0x26;
    case 0x29: return id_class_t::gear_0x29;
    case 0x2A: return id_class_t::gear_0x2a;
    default: return id_class_t::other;
    }
}

id_class_t gear_class(std::int32_t selector)
{
    if (selector < 0)
        return id_class_t::gear_0x29;
    return selector == 0 ? id_class_t::gear_0x26 : id_class_t::gear_0x2a;
}

// Walks the difficulty table (records the mode admits) and then the mode table (ids not seen
// yet), handing each record of the wanted class to take.
template <class Take>
void walk_drop_records(std::int32_t difficulty, id_class_t wanted, Take take)
{
    // Both tables are chosen once, before the walk, from the state as it stands now.
    const drop_table_t by_difficulty = difficulty_drop_table(difficulty);
    const drop_table_t by_mode = mode_drop_table();
    std::unordered_set<std::int32_t, id_hash> seen;
    for (const info::droppedinf_t& record : by_difficulty) {
        // A refused record is not marked as seen, so the mode table may still supply its id.
        if (!mode_admits(record))
            continue;
        if (id_class(record.id) == wanted)
            take(record);
        // Marked whether or not take keeps the record: an admitted record whose weight is 0 at
        // this level still hides its mode-table counterpart.
        seen.insert(record.id);
    }
    for (const info::droppedinf_t& record : by_mode)
        if (!seen.contains(record.id) && id_class(record.id) == wanted)
            take(record);
}

// Collects the records with a positive weight at v. The sum covers just the entries kept, so it is
// the total to scale a weighted pick by; with no entries it stays 0.
drop_candidates_t weights(std::int32_t difficulty, std::int32_t v, id_class_t wanted)
{
    drop_candidates_t list;
    // An upper bound, since each record adds at most one entry.
    list.entries.reserve(difficulty_drop_table(difficulty).size() + mode_drop_table().size());
    walk_drop_records(difficulty, wanted, [&](const info::droppedinf_t& record) {
        const double weight = interpolate_band(record, v);
        if (weight > 0.0) {
            list.entries.emplace_back(weight, record.id);
            list.sum += weight;
        }
    });
    return list;
}

std::vector<std::int32_t> ids(std::int32_t difficulty, std::int32_t v, id_class_t wanted)
{
    std::vector<std::int32_t> list;
    walk_drop_records(difficulty, wanted, [&](const info::droppedinf_t& record) {
        if (eligible_at(record, v))
            list.push_back(record.id);
    });
    return list;
}

}  // namespace

// Writes through this reference skip the stage limits and the change mark that set_dungeon_mode
// applies.
dungeon_state_t& dungeon_state() { return state; }

void set_dungeon_mode(std::int32_t mode, std::int32_t stage, std::int32_t param, bool option)
{
    state.dungeon_mode = mode;
    // Caps the stage at 3 and raises it to at least 1 in a nonzero mode, or 0 in mode 0: mode 1
    // with stage 0 gives 1, mode 3 with stage 5 gives 3.
    stage = stage > 3 ? 3 : std::max(stage, mode != 0 ? 1 : 0);
    state.dungeon_stage = stage;
    // Uses the limited stage: with the option set, stages 1, 2 and 3 give -1, 0 and 1, while stage
    // 0 stays 0.
    state.dungeon_stage_shift = stage != 0 && option ? stage - 2 : stage;
    state.dungeon_param = param;
    state.dungeon_option = option;
    state.dungeon_state_changed = true;
}

void clear_dungeon_state()
{
    state = dungeon_state_t{};
    // Must follow the reset, which has just put this flag back to false.
    state.dungeon_state_changed = true;
}

std::string DungeonModeName(std::int32_t mode)
{
    switch (mode) {
    case 0: return "Normal";
    case 1: return "Kaerazu";
    case 2: return "_rouge";
    case 3: return "Kodoku";
    default: return std::to_string(mode);
    }
}

// A binary search, so the table must be in ascending id order. An empty table or an absent id
// gives null.
const info::droppedinf_t* drop_table_t::find(std::int32_t id) const
{
    const info::droppedinf_t* first = begin();
    const info::droppedinf_t* last = end();
    const auto* found = std::lower_bound(first, last, id, [](const auto& r, std::int32_t key) { return r.id < key; });
    return found != last && found->id == id ? found : nullptr;
}

// Mode 1 has one table for stage 1 and another shared by stages 2 and 3; mode 3 uses a single
// table for all three. Any other pair, mode 2 included, falls back to the general table.
drop_table_t mode_drop_table()
{
    const std::int32_t stage = state.dungeon_stage;
    if (state.dungeon_mode == 1 && stage == 1)
        return {tables::btDroppedkaeraz1, "droppedinf_kaeraz1_t"};
    if (state.dungeon_mode == 1 && (stage == 2 || stage == 3))
        return {tables::btDroppedkaeraz2, "droppedinf_kaeraz2_t"};
    if (state.dungeon_mode == 3 && stage >= 1 && stage <= 3)
        return {tables::btDroppedkodoku1, "droppedinf_kodoku1_t"};
    return {tables::btDropped, "droppedinf_nml_dungeon_t"};
}

// 0 is normal, 1 and -1 are both easy, -2 and below very easy, and 2 and above nightmare.
drop_table_t difficulty_drop_table(std::int32_t difficulty)
{
    if (difficulty == 0)
        return {tables::btDroppednormal, "droppedinf_normal_t"};
    if (difficulty == 1 || difficulty == -1)
        return {tables::btDroppedeasy, "droppedinf_easy_t"};
    if (difficulty <= -2)
        return {tables::btDroppedveryeasy, "droppedinf_veryeasy_t"};
    return {tables::btDroppednightmare, "droppedinf_nightmare_t"};
}

// Modes 1 and 3 admit nothing when the stage is outside 1 to 3; the other modes ignore the stage
// and test bit 0x01.
bool mode_admits(const info::droppedinf_t& record)
{
    const std::int32_t stage = state.dungeon_stage;
    switch (state.dungeon_mode) {
    case 1:
        if (stage == 1)
            return (record.mode_flags & 0x10) != 0;
        return (stage == 2 || stage == 3) && (record.mode_flags & 0x20) != 0;
    case 3:
        return stage >= 1 && stage <= 3 && (record.mode_flags & 0x80) != 0;
    default:
        return (record.mode_flags & 0x01) != 0;
    }
}

// Band ends are inclusive, and the first match decides even if its weight comes out as 0. A band
// from 10 to 20 with weights 50 and 100 gives, at 15, t = 0.5, weight 75 and result 0.75.
double interpolate_band(const info::droppedinf_t& record, std::int32_t v)
{
    for (const info::droppedinf_band_t& band : record.bands) {
        if (band.low > v || v > band.high)
            continue;
        const double w0 = band.weight_low;
        const double w1 = band.weight_high;
        double weight = w0;
        if (w0 != w1) {
            // A band one level wide would divide by zero, so it takes the high weight.
            const double t = band.high == band.low ? 1.0 : double(v - band.low) / double(band.high - band.low);
            weight = w0 + (w1 - w0) * t;
        }
        return std::max(0.0, weight / 100.0);
    }
    return 0.0;
}

// With first level 5, last level 20 and step 5, the levels 5, 10, 15 and 20 are eligible.
bool eligible_at(const info::droppedinf_t& record, std::int32_t v)
{
    if (v < record.first_level || v > record.last_level)
        return false;
    // Widened to 64 bits so that the subtraction cannot overflow.
    const std::int64_t offset = std::int64_t{v} - record.first_level;
    // A step of 0 repeats nothing: only the first level is eligible.
    return record.step == 0 ? offset == 0 : offset % record.step == 0;
}

// Follows the same precedence as walk_drop_records: the difficulty record if admitted, else the
// mode table's, whose mode flags are not tested. Null when neither has the id.
const info::droppedinf_t* find_drop_record(std::int32_t id, std::int32_t difficulty)
{
    const info::droppedinf_t* record = difficulty_drop_table(difficulty).find(id);
    if (record != nullptr && mode_admits(*record))
        return record;
    return mode_drop_table().find(id);
}

drop_candidates_t drop_weights_class0(std::int32_t difficulty, std::int32_t v)
{
    return weights(difficulty, v, id_class_t::class0);
}

drop_candidates_t drop_weights_class1(std::int32_t difficulty, std::int32_t v)
{
    return weights(difficulty, v, id_class_t::class1);
}

drop_candidates_t drop_weights_other(std::int32_t difficulty, std::int32_t v)
{
    return weights(difficulty, v, id_class_t::other);
}

drop_candidates_t drop_weights_gear(std::int32_t difficulty, std::int32_t v, std::int32_t selector)
{
    return weights(difficulty, v, gear_class(selector));
}

std::vector<std::int32_t> drop_ids_class0(std::int32_t difficulty, std::int32_t v)
{
    return ids(difficulty, v, id_class_t::class0);
}

std::vector<std::int32_t> drop_ids_class1(std::int32_t difficulty, std::int32_t v)
{
    return ids(difficulty, v, id_class_t::class1);
}

std::vector<std::int32_t> drop_ids_other(std::int32_t difficulty, std::int32_t v)
{
    return ids(difficulty, v, id_class_t::other);
}

std::vector<std::int32_t> drop_ids_gear(std::int32_t difficulty, std::int32_t v, std::int32_t selector)
{
    return ids(difficulty, v, gear_class(selector));
}

}  // namespace rothmel
