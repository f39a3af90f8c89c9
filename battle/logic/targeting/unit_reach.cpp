/*
 * Reduces a skill list to one distance in cells. The first pass looks up each skill, drops those a
 * hostile unit may not use and gathers pairs of range and line mode, returning at once on a far
 * range. The second measures the offsets of each distinct pair and keeps the largest, starting
 * from the tuning's base reach.
 */
#include "battle/logic/targeting/unit_reach.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "battle/btConfig.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kNoRange = 0x22FFFFFF;
constexpr std::size_t kRangeIdOffset = 12;
constexpr std::size_t kSideFlagsOffset = 84;
constexpr std::uint8_t kHostileUsable = 0x20;
constexpr std::size_t kUnitSizeOffset = 16;
constexpr std::size_t kReachBonusOffset = 72;
constexpr std::uint8_t kReachBonus = 0x08;

// Ranges that reach the whole floor or the party wherever it stands.
bool reaches_far(std::int32_t range)
{
    switch (static_cast<std::uint32_t>(range)) {
    case 0x220000F0u:
    case 0x220000F5u:
    case 0x220000F6u:
    case 0x220000F7u:
    case 0x220000F8u:
    case 0x220000F9u:
    case 0x220000FAu:
    case 0x220000FCu:
    case 0x220000FDu:
        return true;
    default:
        return false;
    }
}

// The larger of the x and z distances counts, so a diagonal step is one cell: offsets (2, -3) and
// (1, 1) give 3. No offsets give 0. The work is done in 64 bits and cut to INT32_MAX at the end.
std::int32_t farthest_offset(const range_points_t& offsets)
{
    std::int64_t farthest = 0;
    for (const stratum::horizontal_t p : offsets)
        farthest = std::max<std::int64_t>({farthest, std::llabs(p.x), std::llabs(p.z)});
    return static_cast<std::int32_t>(std::min<std::int64_t>(farthest, INT32_MAX));
}

}  // namespace

std::int32_t unit_reach(std::span<const info::skillinf_t* const> skills, unit::unit_t& unit)
{
    // Each range and line mode once, gathered in one block rather than a node apiece.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    ranges.reserve(skills.size());
    const bool hostile = unit::hostile_byte(unit.sides) != 0;
    for (const info::skillinf_t* entry : skills) {
        // The entry serves only for its id; the fields below are read from the table's row. Null
        // entries and unknown ids are passed over.
        const info::skillinf_t* skill = entry != nullptr ? find_skillinf(entry->id) : nullptr;
        if (skill == nullptr)
            continue;
        if (hostile && (fields::read_at<std::uint8_t>(*skill, kSideFlagsOffset) & kHostileUsable) == 0)
            continue;
        const std::int32_t range = fields::read_at<std::int32_t>(*skill, kRangeIdOffset);
        // This return passes by both the base reach and the bonus, whatever was gathered before
        // it.
        if (reaches_far(range))
            return bt_config_int(183, 10);
        if (range != kNoRange)
            ranges.emplace_back(range, range_line_mode(unit, *skill));
    }
    // std::unique drops only neighbouring duplicates, so the pairs have to be sorted first.
    std::sort(ranges.begin(), ranges.end());
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    std::int32_t reach = bt_config_int(182, 3);
    const std::int32_t size = unit.record != nullptr ? fields::read_at<std::int32_t>(*unit.record, kUnitSizeOffset) : 1;
    for (const auto& [range, mode] : ranges) {
        range_key_t key;
        key.id = range;
        reach = std::max(reach, farthest_offset(range_offsets_all(rangeinf_find(key, size), mode)));
    }
    // Added last, on top of the largest range: a reach of 3 with the default bonus becomes 5. The
    // 64-bit sum is clamped, so a large tuning value cannot overflow.
    if (unit.record != nullptr && (fields::read_at<std::uint8_t>(*unit.record, kReachBonusOffset) & kReachBonus) != 0)
        reach = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{reach} + bt_config_int(184, 2), INT32_MIN, INT32_MAX));
    return reach;
}

}  // namespace rothmel::battle::logic
