/*
 * Picks the floor records whose tables serve items, traps, rewards and youriki. Each public picker
 * turns the difficulty into a signed offset, by style column and for items also by floor band, and
 * chosen() resolves it through floor_record_at_offset. Nothing is cached, so a pick follows the
 * system's current floor and difficulty.
 */
#include "battle/floor_choices.h"

#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kSerialBlock = 1000;

std::size_t current_style(const system_t& system)
{
    return system.floor_state.record != nullptr ? style_column(*system.floor_state.record) : 0;
}

// One of the difficulty's offsets by style column; 0 without a difficulty.
using style_offsets_t = std::int8_t (info::difficultyinf_t::*)[4];

std::int32_t style_offset(const system_t& system, style_offsets_t offsets)
{
    if (system.difficulty == nullptr)
        return 0;
    return (system.difficulty->*offsets)[current_style(system)];
}

std::int32_t item_offset(const system_t& system)
{
    if (system.difficulty == nullptr)
        return 0;
    const std::int32_t floor = static_cast<std::int32_t>(floor_number(system.floor_state.word));
    // The first band whose limit reaches the floor wins, so limits must ascend; a limit of 0 ends
    // the list. With limits 5, 10, 0, floor 7 takes the second band and floor 12 gets offset 0.
    for (const info::difficulty_item_band_t& band : system.difficulty->item_offset_bands) {
        if (band.floor_limit == 0)
            return 0;
        if (band.floor_limit >= floor)
            return band.offsets[current_style(system)];
    }
    return 0;
}

const info::floorinf_t* chosen(const system_t& system, std::int32_t offset)
{
    // Checked here because the search could otherwise find a neighbouring record while there is no
    // current one.
    return system.floor_state.record != nullptr ? floor_record_at_offset(system, offset) : nullptr;
}

}  // namespace

std::size_t style_column(const info::floorinf_t& floor)
{
    constexpr std::int32_t kFirstStyle = 0x25100008;
    // Widened to 64 bits so that a negative id cannot overflow the subtraction. 0x25100008 gives
    // column 1, 0x2510000A column 3 and 0x2510000B column 0.
    const std::int64_t style = std::int64_t{floor.stage_id} - kFirstStyle;
    return style >= 0 && style < 3 ? static_cast<std::size_t>(style) + 1 : 0;
}

const info::floorinf_t* floor_record_at_offset(const system_t& system, std::int32_t offset)
{
    const std::int64_t serial = system.floor_state.serial;
    // Steps run back towards the current serial: from 2005, offset 3 tries 2008, 2007, 2006, then
    // 2005. Offset 0 skips the loop.
    const std::int64_t step = offset > 0 ? -1 : 1;
    for (std::int64_t tried = serial + offset; offset != 0; tried += step) {
        // Serials outside the block are passed over, not clamped: from 2998 with offset 5, 3003 to
        // 3000 are skipped and 2999 is the first looked up.
        if (tried / kSerialBlock == serial / kSerialBlock)
            if (const info::floorinf_t* record = find_floor_record(static_cast<std::int32_t>(tried)))
                return record;
        if (tried == serial)
            break;
    }
    return system.floor_state.record;
}

const info::floorinf_t* item_floor_record(const system_t& system)
{
    return chosen(system, item_offset(system));
}

const info::floorinf_t* trap_floor_record(const system_t& system)
{
    return chosen(system, style_offset(system, &info::difficultyinf_t::trap_offsets));
}

const info::floorinf_t* reward_floor_record(const system_t& system)
{
    return chosen(system, style_offset(system, &info::difficultyinf_t::reward_offsets));
}

const info::floorinf_t* youriki_floor_record(const system_t& system)
{
    return chosen(system, style_offset(system, &info::difficultyinf_t::youriki_offsets));
}

}  // namespace rothmel::battle
