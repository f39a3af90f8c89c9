// Where an attack asks about the attacker's passives: live from the attacking unit.
#pragma once
#include <cstdint>
#include <functional>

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

private:
    unit::unit_t& unit_;
};

}  // namespace rothmel::battle::logic
