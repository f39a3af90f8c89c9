/*
 * Keeps level, best level and experience consistent with the level table. set_experience turns
 * experience into a level and hands it to set_level_capped, which applies the cap and, on a level
 * change, has clamp_exp_to_level move the experience into the new range. make_level_record takes
 * the same path from a default record.
 */
#include "zentlib/data/level_rules.h"

#include <algorithm>
#include <limits>

#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {
constexpr std::int32_t no_level_cap = 32767;
constexpr std::int32_t default_level_cap = 100;
}  // namespace

std::int32_t levelinf_exp(std::int32_t level)
{
    if (level < 1)
        return 0;
    const info::levelinf_t* first = tables::btLevel.begin();
    const auto count = static_cast<std::int64_t>(tables::btLevel.end() - first);
    // An empty table has count 0, so levels from 1 up then need the maximum.
    if (level >= count)
        return std::numeric_limits<std::int32_t>::max();
    return first[level].exp;
}

void clamp_exp_to_level(level_record_t& record, std::int32_t reset)
{
    if (reset == 1)
        record.exp = 0;
    const std::int32_t low = levelinf_exp(record.level);
    const std::int32_t next = record.level == std::numeric_limits<std::int32_t>::max()
                                  ? std::numeric_limits<std::int32_t>::max()
                                  : levelinf_exp(record.level + 1);
    // With levels 5 and 6 beginning at 1000 and 1500, level 5 holds 1000 to 1499. Taking at least
    // low keeps the range from inverting past the table's end, where both bounds are 2147483647.
    const std::int64_t high = std::max<std::int64_t>(low, std::int64_t{next} - 1);
    if (record.exp > high)
        record.exp = static_cast<std::int32_t>(high);
    else if (record.exp < low)
        record.exp = low;
    record.best_level = std::max(record.best_level, record.level);
}

level_change_t set_level_capped(level_record_t& record, std::int32_t new_level, std::int32_t cap, std::int32_t reset)
{
    const std::int32_t old_level = record.level;
    // Read before the clamp, which raises best_level itself and would hide a new best.
    const std::int32_t old_best = record.best_level;
    if (new_level <= 0) {
        record.level = 1;
        record.exp = 0;
    } else {
        const std::int32_t level = std::min(new_level, cap);
        if (level != old_level) {
            record.level = level;
            clamp_exp_to_level(record, reset);
        } else if (reset != 0) {
            clamp_exp_to_level(record, reset);
        }
    }
    if (old_best < record.level) {
        record.best_level = record.level;
        return {2, old_best, record.level};
    }
    // Kinds 1 and -1 carry the best level in both fields, not the level: going from 5 to 7 with
    // best 10 gives {1, 10, 10}.
    if (old_level < record.level)
        return {1, old_best, record.best_level};
    if (old_level > record.level)
        return {-1, old_best, record.best_level};
    return {};
}

level_change_t set_experience(level_record_t& record, std::int32_t experience, std::int32_t cap)
{
    record.exp = std::max(experience, 0);
    const info::levelinf_t* first = tables::btLevel.begin();
    const info::levelinf_t* last = tables::btLevel.end();
    const auto* above = std::upper_bound(first, last, record.exp,
                                         [](std::int32_t exp, const info::levelinf_t& r) { return exp < r.exp; });
    // The last record beginning at or below the experience, but at least 1: if levels 1 to 3 begin
    // at 0, 100 and 300, then 150 gives 2. An empty table gives 1.
    const auto position = static_cast<std::int32_t>(std::max<std::ptrdiff_t>(above - first - 1, 1));
    return set_level_capped(record, position, cap, 0);
}

std::int32_t level_cap_by_kind(std::int32_t kind)
{
    if (kind == 0)
        return config::tuning_int(6, default_level_cap);
    if (kind == 2)
        return no_level_cap;
    return config::tuning_int(8, default_level_cap);
}

level_record_t make_level_record(std::int32_t level)
{
    level_record_t record;
    set_level_capped(record, level, level_cap_by_kind(2), 0);
    return record;
}

}  // namespace rothmel
