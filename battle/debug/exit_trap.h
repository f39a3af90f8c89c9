// The result the floor's way-out traps give at this moment, as the typed word that wins a battle
// at once asks for it: the first trap that leaves the dungeon (exit, second exit, retreat) wins
// outright; else a skip to a later floor; else the way down to the next floor.
#pragma once
#include <cstdint>
#include <memory>

namespace rothmel::battle {

class system_t;
namespace unit {
class ltrap_t;
}

// A battle's result as the latest-result record holds it, with the trap that gives it.
struct exit_record_t {
    std::shared_ptr<unit::ltrap_t> trap;
    std::int32_t result = -1;
    std::int32_t value = 0;
    std::uint32_t flags = 0;
    bool boss_alive = false;
};

// From `start`: the way-out trap's result 4 and its destination code, the start's flags and boss
// flag kept; the start unchanged when the floor has no way-out trap.
exit_record_t find_exit_trap(system_t& system, const exit_record_t& start);

}  // namespace rothmel::battle
