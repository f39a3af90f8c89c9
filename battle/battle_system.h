// The battle system as the units see it: the objects of one battle by serial, the object
// counter their serials come from, the battle's own random state and the switches units read.
// A first cut; the battle process, its driver and its script side build on it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "battle/battle_ids.h"
#include "battle/unit/lower_cell_index.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
}

// A companion's place in the chain: keys without the trailing flag first, then by position
// (unsigned).
struct chain_key_t {
    std::uint32_t position = 0;
    bool trailing = false;

    bool operator<(const chain_key_t& other) const
    {
        return trailing != other.trailing ? !trailing : position < other.position;
    }
};

class system_t {
public:
    // 0x20000000 | the counter's low 24 bits, then the counter moves on; a serial that wrapped
    // onto a living object is passed over.
    serial_t take_serial();
    bool serial_in_use(serial_t serial) const;

    std::shared_ptr<unit::unit_t> find_unit(serial_t serial) const;
    void add_unit(const std::shared_ptr<unit::unit_t>& unit);

    std::uint32_t object_counter = 0;
    // Units only; floor objects lie in `lowers`.
    std::map<serial_t, std::shared_ptr<unit::unit_t>> units;
    unit::lower_cell_index_t lowers;
    // The companions in chain order; gone ones stay until the outermost walk passes them.
    std::map<chain_key_t, std::weak_ptr<unit::unit_t>> valet_chain;
    // Walks of the chain running now, nested ones included.
    std::int32_t chain_walks = 0;
    // The battle's 64-bit random state (initial items of enemies, drops).
    Xorshift::xorshift_t<64> random;
    // While set, the player and the companions keep at least 1 HP.
    bool defeat_forbidden = false;
    // While set, the field-wide condition rows join every unit's passives.
    bool field_conditions = false;
};

}  // namespace rothmel::battle
