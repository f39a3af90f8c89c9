// Where an attack asks about the attacker's passives: live from the attacking unit, or, once an
// attack with an item has handed it the item's table, from that table.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "zentlib/store/passive_map.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

class condition_source_t {
public:
    explicit condition_source_t(unit::unit_t& unit) : unit_(unit) {}

    bool has(std::int32_t kind) const;
    passive_counts_t collect(std::int32_t kind) const;
    // True at the first entry of the kind the predicate accepts.
    bool any(std::int32_t kind, const std::function<bool(const info::passiveinf_t&)>& predicate) const;

    unit::unit_t& unit() const { return unit_; }
    // Every later question is answered by the table (an earlier table is dropped).
    void answer_from(passive_map_ptr table) { table_ = std::move(table); }

private:
    unit::unit_t& unit_;
    passive_map_ptr table_;
};

}  // namespace rothmel::battle::logic
