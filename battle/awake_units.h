// The units kept awake: each step the player has control they take their quiet turn step, as
// they would in a turn, without the player spending one. Keyed by serial; gone units drop out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/battle_ids.h"

namespace rothmel::battle {

class system_t;
namespace unit {
class npc_unit_t;
}

class awake_units_t {
public:
    // Adds (true) or removes (false) the NPC of that serial in the system; a serial that names
    // no NPC there is refused with a log line.
    void set(system_t& system, serial_t serial, bool awake);
    bool empty() const { return units_.empty(); }
    // The live ones in the units' display order; the gone ones are dropped here.
    std::vector<std::shared_ptr<unit::npc_unit_t>> snapshot();

private:
    // FNV-1a over the serial's four bytes, low byte first.
    struct serial_hash_t {
        std::size_t operator()(serial_t serial) const;
    };
    std::unordered_map<serial_t, std::weak_ptr<unit::npc_unit_t>, serial_hash_t> units_;
};

}  // namespace rothmel::battle
