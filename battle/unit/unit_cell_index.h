// The battle's units by the cells their areas cover, kept true on every join, leave and move,
// so that a question about a few cells reads the units standing there, not every unit. Units
// whose areas are empty or too wide to file cell by cell, and units another battle moves, are
// kept aside and offered to every question. Entries are serials looked up in the battle's unit
// map on every question, and the map is filed afresh when it was changed past add and remove.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {

class unit_t;

class unit_cell_index_t {
public:
    // `tracked`: the unit's moves are told to this index.
    void add(const unit_t& unit, bool tracked);
    void remove(serial_t serial);
    // After the unit's area changed.
    void moved(const unit_t& unit);
    // Every unit of the battle whose area may overlap the rectangle, each once, by serial; false
    // (and nothing found) when the rectangle is too wide to look up cell by cell.
    bool units_near(const system_t& system, const stratum::both_edge_t& rect, std::vector<unit_t*>& found);
    // As units_near, or every unit of the battle in its order when the rectangle is too wide.
    void units_near_or_all(const system_t& system, const stratum::both_edge_t& rect, std::vector<unit_t*>& found);

private:
    struct filing_t {
        stratum::both_edge_t area{};
        bool aside = false;
    };

    void file(serial_t serial, const stratum::both_edge_t& area, bool tracked);
    void unfile(serial_t serial);
    void refile_all(const system_t& system);

    std::unordered_map<std::int64_t, std::vector<serial_t>> cells_;
    std::unordered_map<serial_t, filing_t> filed_;
    std::vector<serial_t> aside_;
};

}  // namespace rothmel::battle::unit
