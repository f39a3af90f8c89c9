/*
 * Orders the rows that one skill use runs, makes rows for actions without a table entry, and
 * decides from a unit's side bytes whether a row may touch it.
 */
#include "battle/logic/actions/effect_list.h"

#include <algorithm>
#include <limits>

#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

bool runs_first(const info::skillinf_t* row) { return (row->flags_85[0] & kFrontFlag) != 0; }

}  // namespace

std::vector<const info::skillinf_t*> build_effect_list(const info::skillinf_t& main_row)
{
    // Further rows share the main id with one bit added: id 0x12 finds its rows under 0x00800012.
    const auto [first, last] = skillinf_equal_range(main_row.id | kEffectRowBit);
    std::vector<const info::skillinf_t*> rows;
    for (const info::skillinf_t* row = first; row != last; ++row)
        rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const info::skillinf_t* a, const info::skillinf_t* b) {
        return a->file_order < b->file_order;
    });
    // The stable partition keeps the file order inside both groups. Orders 1, 2, 3 with 2 flagged
    // become 2, main, 1, 3.
    const auto partition = std::stable_partition(rows.begin(), rows.end(), runs_first);
    rows.insert(partition, &main_row);
    return rows;
}

info::skillinf_t make_fixed_row(std::int32_t kind)
{
    info::skillinf_t row{};
    row.kind = kind;
    for (std::size_t offset : {0x24, 0x28, 0x2c, 0x30})
        fields::write_at<std::uint32_t>(row, offset, 0x80000000u);
    for (std::size_t offset : {0x34, 0x38, 0x3c, 0x40})
        fields::write_at<std::uint32_t>(row, offset, 0x7fc00000u);
    row.flags_84 = kResistFlag;
    return row;
}

bool filter_admits(std::uint8_t filter, std::uint8_t friendly, std::uint8_t hostile)
{
    // With none of the bits 0x02 to 0x40 set there is no condition, whatever bit 0x01 says.
    if ((filter & 0x7e) == 0)
        return true;
    const bool matches = ((filter & 0x02) && (friendly & 0x01)) || ((filter & 0x04) && (friendly & 0x02))
                         || ((filter & 0x08) && (hostile & 0x01)) || ((filter & 0x10) && (hostile & 0x02))
                         || ((filter & 0x20) && ((hostile & 0x04) || (friendly & 0x0c)));
    // Bit 0x01 picks the sense: filter 0x03 admits units with friendly bit 0x01, filter 0x02 those
    // without it.
    return (filter & 0x01) != 0 ? matches : !matches;
}

bool admits_target(const info::skillinf_t& row, const unit::unit_t& unit)
{
    return filter_admits(row.target_filter, static_cast<std::uint8_t>(unit::friendly_byte(unit.sides)),
                         static_cast<std::uint8_t>(unit::hostile_byte(unit.sides)));
}

}  // namespace rothmel::battle::logic
