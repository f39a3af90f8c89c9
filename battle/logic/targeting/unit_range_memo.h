// Each unit's basic attack reach kept for one turn step. Every approaching enemy's threat count
// and every re-sort of the enemies asks for the other units' reach, and most of them stand as
// they stood; a reach is kept with everything it was worked out from (the range key, the unit's
// volume, the number of companions, the line mode, the unit's area, its link flag, the corner of
// the unit it holds and the floor), and is worked out afresh when any of it differs. The floor's
// cells and the range table do not change within a step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "battle/battle_ids.h"
#include "battle/logic/targeting/range_table.h"

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

struct unit_range_source_t {
    std::int32_t range_id = 0;
    passive_counts_t extensions;
    std::uint8_t range_flag = 0;
    std::int32_t volume = 0;
    std::size_t companions = 0;
    std::int32_t mode = 0;
    stratum::both_edge_t area;
    std::int32_t link_flag = 0;
    std::optional<stratum::horizontal_t> linked_corner;
    const stratum::floor_t* floor = nullptr;

    bool operator==(const unit_range_source_t&) const = default;
};

class unit_range_memo_t {
public:
    // The unit's reach kept for the same source, else the one `make` works out, kept from now.
    template <class Make>
    const range_points_t& cells(serial_t unit, const unit_range_source_t& source, Make make)
    {
        kept_t& kept = kept_[unit];
        if (!kept.cells || kept.source != source) {
            kept.source = source;
            kept.cells = make();
        }
        return *kept.cells;
    }

private:
    struct kept_t {
        unit_range_source_t source;
        std::optional<range_points_t> cells;
    };
    std::map<serial_t, kept_t> kept_;
};

// Lends the battle a memo while it lives (a turn step); scopes nest, the innermost one answers.
class unit_range_memo_scope_t {
public:
    explicit unit_range_memo_scope_t(const system_t& battle);
    ~unit_range_memo_scope_t();
    unit_range_memo_scope_t(const unit_range_memo_scope_t&) = delete;
    unit_range_memo_scope_t& operator=(const unit_range_memo_scope_t&) = delete;

private:
    friend unit_range_memo_t* unit_range_memo_of(const system_t* battle);

    const system_t& battle_;
    unit_range_memo_t memo_;
    unit_range_memo_scope_t* outer_;
};

// The memo the innermost living scope lends the battle; none outside a scope or for another
// battle.
unit_range_memo_t* unit_range_memo_of(const system_t* battle);

}  // namespace rothmel::battle::logic
