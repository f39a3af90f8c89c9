#include "battle/logic/targeting/range_offsets.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::logic {

namespace {

using stratum::horizontal_t;

constexpr std::int32_t kNoDirection = 8;

// Byte 80 of a skill row: its range's mode.
constexpr std::size_t kRangeModeOffset = 80;
constexpr std::uint8_t kAlwaysFull = 0x04;
constexpr std::uint8_t kAlwaysLine = 0x08;

bool valid_mode(std::int32_t mode) { return mode == kFullMode || mode == kLineMode; }

// A coordinate that leaves the 32-bit range reads as missing, which lies off every floor.
std::int32_t coordinate(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return stratum::kMissing;
    return static_cast<std::int32_t>(value);
}

bool on_line(horizontal_t p) { return p.x == 0 || p.z == 0 || std::llabs(p.x) == std::llabs(p.z); }

range_points_t line_points(const range_points_t& points)
{
    range_points_t kept;
    std::copy_if(points.begin(), points.end(), std::back_inserter(kept), on_line);
    return kept;
}

// The line-only copy is made from the lists as loaded (the direction lists derived so far are
// left out and derived again from the kept lists), so it does not depend on earlier calls.
rangeinf_t::offsets_t& line_offsets(rangeinf_t& record)
{
    if (record.line_offsets)
        return *record.line_offsets;
    const rangeinf_t::offsets_t& full = *record.offsets;
    auto copy = std::make_shared<rangeinf_t::offsets_t>();
    if (full.directional) {
        copy->directional = std::make_unique<std::array<range_points_t, 8>>();
        (*copy->directional)[0] = line_points((*full.directional)[0]);
        (*copy->directional)[1] = line_points((*full.directional)[1]);
    } else {
        copy->base[0] = full.base[0];
        copy->base[1] = line_points(full.base[1]);
        if (copy->base[1].empty())
            copy->base[1].push_back(range_empty_marker);
    }
    record.line_offsets = std::move(copy);
    return *record.line_offsets;
}

rangeinf_t::offsets_t& source_offsets(rangeinf_t& record, std::int32_t mode)
{
    return mode == kLineMode ? line_offsets(record) : *record.offsets;
}

// Odd directions of a mirrored range: the north-east list flipped onto the user's own square.
horizontal_t mirrored(horizontal_t p, std::int32_t direction, std::int64_t volume)
{
    std::int64_t x = p.x, z = p.z;
    if (direction == 3 || direction == 5)
        z = (volume - 1) - z;
    if (direction == 7 || direction == 5)
        x = (volume - 1) - x;
    return {coordinate(x), coordinate(z)};
}

// Quarter turns clockwise, then shifted so that the user's own square maps onto itself.
horizontal_t rotated(horizontal_t p, std::int32_t quarter_turns, std::int64_t volume)
{
    const std::int64_t x = p.x, z = p.z, w = volume > 1 ? volume - 1 : 0;
    switch (quarter_turns) {
    case 1:
        return {coordinate(-z + w), coordinate(x)};
    case 2:
        return {coordinate(-x + w), coordinate(-z + w)};
    case 3:
        return {coordinate(z), coordinate(-x + w)};
    default:
        return p;
    }
}

const range_points_t& direction_list(const rangeinf_t& record, rangeinf_t::offsets_t& source, std::int32_t direction)
{
    std::array<range_points_t, 8>& lists = *source.directional;
    range_points_t& list = lists[static_cast<std::size_t>(direction)];
    if (!list.empty() || direction < 2)
        return list;
    const range_points_t& from = lists[static_cast<std::size_t>(direction % 2)];
    const bool mirror = (record.flags & kRangeMirrored) != 0 && direction % 2 == 1;
    for (const horizontal_t p : from)
        list.push_back(mirror ? mirrored(p, direction, record.volume) : rotated(p, direction / 2, record.volume));
    return list;
}

// The union of a directional range's eight directions, kept in its base list; the marker
// records an empty union.
const range_points_t& directional_union(rangeinf_t& record, std::int32_t mode)
{
    range_points_t& cached = record.offsets->base[static_cast<std::size_t>(mode)];
    if (!cached.empty())
        return cached;
    range_points_t all;
    for (std::int32_t direction = 0; direction < kNoDirection; ++direction)
        append_range_offsets(all, &record, mode, direction);
    if (all.empty())
        all.push_back(range_empty_marker);
    else
        sort_unique_points(all);
    cached = std::move(all);
    return cached;
}

bool is_empty_marker(const range_points_t& points) { return points.size() == 1 && points[0] == range_empty_marker; }

}  // namespace

void sort_unique_points(range_points_t& points)
{
    std::sort(points.begin(), points.end(), point_less);
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

void append_range_offsets(range_points_t& out, rangeinf_t* record, std::int32_t mode, std::int32_t direction)
{
    if (record == nullptr || !record->offsets || !valid_mode(mode) || direction < 0 || direction > kNoDirection)
        return;
    rangeinf_t::offsets_t& source = source_offsets(*record, mode);
    if (!source.directional) {
        const range_points_t& list = source.base[static_cast<std::size_t>(mode)];
        out.insert(out.end(), list.begin(), list.end());
        return;
    }
    // A directional range has eight lists only; no direction stands for all of them.
    if (direction == kNoDirection) {
        const range_points_t& all = directional_union(*record, mode);
        if (!is_empty_marker(all))
            out.insert(out.end(), all.begin(), all.end());
        return;
    }
    const range_points_t& list = direction_list(*record, source, direction);
    out.insert(out.end(), list.begin(), list.end());
}

range_points_t range_offsets(rangeinf_t* record, std::int32_t mode, std::int32_t direction)
{
    range_points_t points;
    append_range_offsets(points, record, mode, direction);
    sort_unique_points(points);
    return points;
}

const range_points_t& range_offsets_all(rangeinf_t* record, std::int32_t mode)
{
    static const range_points_t none;
    if (record == nullptr || !record->offsets || !valid_mode(mode))
        return none;
    // Without direction lists the mode's own list serves, the line-only one in line mode.
    const range_points_t& all = record->offsets->directional
                                    ? directional_union(*record, mode)
                                    : source_offsets(*record, mode).base[static_cast<std::size_t>(mode)];
    return is_empty_marker(all) ? none : all;
}

range_points_t find_range_offsets(std::int32_t id, std::int32_t mode, std::int32_t direction)
{
    range_key_t key;
    key.id = id;
    return range_offsets(rangeinf_find(key, 1), mode, direction);
}

std::int32_t range_line_mode(const unit::unit_t& unit, const info::skillinf_t& skill)
{
    const std::uint8_t mode = fields::read_at<std::uint8_t>(skill, kRangeModeOffset);
    if ((mode & kAlwaysFull) != 0)
        return kFullMode;
    if ((mode & kAlwaysLine) != 0)
        return kLineMode;
    if ((unit::friendly_byte(unit.sides) & 0x01u) != 0 || (unit::hostile_byte(unit.sides) & 0x02u) != 0)
        return kFullMode;
    return kLineMode;
}

}  // namespace rothmel::battle::logic
