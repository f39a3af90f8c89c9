/*
 * Turns a unit's basic attack into the floor cells it reaches. The range key and line mode are
 * read from the unit, the range table gives the record for that key and the unit's volume, the
 * record gives offsets, and placed_at_unit lays them around the unit's area. The all-directions
 * path asks the memo lent to the unit's battle first and works the cells out itself when there is
 * none.
 */
#include "battle/logic/targeting/unit_range_cells.h"

#include "battle/battle_system.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/unit_range_memo.h"
#include "battle/unit/unit.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

// Measured along x alone; the z extent plays no part. An area from x 4 to x 5 gives 1.
std::int32_t volume_of(const unit::unit_t& unit) { return unit.area().hi.x - unit.area().lo.x; }

// A unit outside any battle stands on no floor: every cell reads as the default cell.
const system_t& battle_of(const unit::unit_t& unit)
{
    // Built on the first call and shared by later ones, so the placing code can take a reference
    // whether or not the unit has an owner.
    static const system_t kNoBattle;
    return unit.owner != nullptr ? *unit.owner : kNoBattle;
}

// Every user of a unit's attack cells and reach searches them for a unit on them.
range_points_t placed_at_unit(range_points_t offsets, rangeinf_t* record, unit::unit_t& unit, std::int32_t add_linked)
{
    return in_search_order(
        range_cells(std::move(offsets), record, battle_of(unit), &unit, unit.area(), link_flag_of(unit), add_linked));
}

}  // namespace

range_key_t attack_range_key(unit::unit_t& unit)
{
    unit::attack_description_t description;
    unit.attack_info_ex(description);
    return {description.skill, std::move(description.conditions), static_cast<std::uint8_t>(description.flag)};
}

std::int32_t attack_line_mode(unit::unit_t& unit)
{
    const info::skillinf_t* row = unit.attack_skill().row;
    return row != nullptr ? range_line_mode(unit, *row) : kFullMode;
}

range_points_t range_cells_for(const range_key_t& key, unit::unit_t& unit, std::int32_t mode, std::int32_t direction,
                               std::int32_t add_linked)
{
    rangeinf_t* record = rangeinf_find(key, volume_of(unit));
    return placed_at_unit(range_offsets(record, mode, direction), record, unit, add_linked);
}

range_points_t unit_attack_cells(unit::unit_t& unit, std::int32_t direction)
{
    return range_cells_for(attack_range_key(unit), unit, attack_line_mode(unit), direction, 1);
}

namespace {

// The source's cells for the unit.
range_points_t worked_out_cells(unit::unit_t& unit, const range_key_t& key, std::int32_t volume, std::size_t companions,
                                std::int32_t mode)
{
    // Volume, companions and mode are handed in rather than read again, so that the cells match
    // the source they are kept under.
    rangeinf_t* record = rangeinf_find_in(load_range_table(), key, volume, companions);
    return placed_at_unit(range_offsets_all(record, mode), record, unit, 1);
}

std::size_t companion_count() { return store_sections().avalet.get().size(); }

}  // namespace

// The unit must have an owner, as the floor is read through it. unit_range_cells keeps to this: a
// null owner gets no memo and returns before asking for a source. The corner is filled in only at
// link flag 1, so at another flag it cannot make two sources differ.
unit_range_source_t unit_range_source(unit::unit_t& unit)
{
    range_key_t key = attack_range_key(unit);
    const std::int32_t volume = volume_of(unit);
    const std::int32_t mode = attack_line_mode(unit);
    const std::int32_t link_flag = link_flag_of(unit);
    return {key.id,
            std::move(key.extensions),
            key.flag,
            volume,
            companion_count(),
            mode,
            unit.area(),
            link_flag,
            link_flag == 1 ? linked_unit_corner(unit) : std::nullopt,
            unit.owner->floor()};
}

const range_points_t& unit_range_cells(unit::unit_t& unit, range_points_t& unkept)
{
    unit_range_memo_t* memo = unit_range_memo_of(unit.owner);
    if (memo == nullptr) {
        const range_key_t key = attack_range_key(unit);
        const std::int32_t volume = volume_of(unit);
        const std::int32_t mode = attack_line_mode(unit);
        unkept = worked_out_cells(unit, key, volume, companion_count(), mode);
        return unkept;
    }
    const unit_range_source_t source = unit_range_source(unit);
    // The lambda runs, if at all, inside this call, while `source` is alive. The reference
    // returned points into the memo's entry for the serial, which a later call with a different
    // source overwrites.
    return memo->cells(unit.serial, source, [&] {
        return worked_out_cells(unit, {source.range_id, source.extensions, source.range_flag}, source.volume,
                                source.companions, source.mode);
    });
}

range_points_t unit_range_cells(unit::unit_t& unit)
{
    // Ends with this call, so the cells are returned by value.
    range_points_t unkept;
    return unit_range_cells(unit, unkept);
}

}  // namespace rothmel::battle::logic
