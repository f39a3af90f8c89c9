// A boss whose reservation names a cell is treated as standing there while its AI decides: the
// holder puts it back on its own cell when released or destroyed, whichever comes first.
#pragma once
#include <memory>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

class reserved_position_t {
public:
    reserved_position_t(const std::shared_ptr<unit::unit_t>& unit, stratum::horizontal_t saved);
    reserved_position_t(const reserved_position_t&) = delete;
    reserved_position_t& operator=(const reserved_position_t&) = delete;
    // A unit still alive goes back to its saved low corner; its facing stays.
    ~reserved_position_t();

private:
    std::weak_ptr<unit::unit_t> unit_;
    stratum::horizontal_t saved_;
};

// Empty unless the unit is a boss (hostile bit 0x02) owning a departure reservation with a cell.
std::unique_ptr<reserved_position_t> take_reserved_position(unit::unit_t& unit);
void release_reserved_position(std::unique_ptr<reserved_position_t>& holder);

}  // namespace rothmel::battle::logic
