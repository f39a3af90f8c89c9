// Suborders that each start one effect, sound or display change on the action's free track at
// an anchor of its motion: the screen shake, a one-shot effect on a unit, a directed effect, a
// sound, a footer text and an item's burn pop-up.
#pragma once
#include <cstdint>

#include "base/basic_string.h"
#include "battle/act/suborder.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

// Shakes the screen so that the given share of it comes before the hit (or the late anchor).
class shake_so final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t spare = 0;
    double amplitude = 0.0;
    double duration = 0.0;  // seconds
    std::uint8_t late = 0;  // 1: against anchor_800 instead of anchor_400
    double lead = 0.0;      // the share of the duration before the anchor
};

// A btSingly record's effect at the target cells, offset from the hit (or from latest when late).
class singly_so : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t id = 0;
    std::int32_t source_unit = 0;
    stratum::both_edge_t cells;
    std::int32_t unit = 0;
    stratum::both_edge_t cells2;
    double offset = 0.0;
    std::uint8_t late = 0;
};

// The unit's flash: the one-shot effect 25 on its own cells at the hit.
class flash_unit_so final : public singly_so {
public:
    flash_unit_so(std::int32_t flashed, const stratum::both_edge_t& area);
};

// A btEffect record from the origin towards the centre of the cells.
class effect_so final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t id = 0;
    std::int32_t origin_b = 0;  // the flying ball's flag bytes
    std::int32_t origin_a = 0;  // the unit it starts from
    std::int32_t param = 0;     // the direction 0-7 it leaves in
    stratum::both_edge_t cells;
    double offset = 0.0;
    std::uint8_t late = 0;
};

// At the hit, or at anchor_800 when late.
class sound_so final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    basic_string_t<char16_t> sound;
    float volume = 1.0f;
    std::uint8_t late = 0;
};

// The unit's footer shows the text once everything else is over.
class footer_so final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit = 0;
    basic_string_t<char16_t> footer;
};

// An item burns: its pop-up over the cell, doubled when twice is set.
template <int N>
class burn_item_t;

template <>
class burn_item_t<0> : public timing_suborder_t<0> {
public:
    burn_item_t(std::int32_t timing_index, std::int32_t twice_flag, stratum::horizontal_t at, std::int32_t item_id)
        : timing_suborder_t<0>(timing_index), twice(twice_flag), cell(at), item(item_id)
    {
    }
    void at_time(Interface::interface_t& facade, const driver::node_ptr& node) override;

    std::int32_t twice;
    stratum::horizontal_t cell;
    std::int32_t item;
};

template <int N>
class burn_item_t : public burn_item_t<0> {
public:
    burn_item_t(std::int32_t twice_flag, stratum::horizontal_t at, std::int32_t item_id)
        : burn_item_t<0>(N, twice_flag, at, item_id)
    {
    }
};

}  // namespace rothmel::battle::act
