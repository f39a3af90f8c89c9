#include "battle/unit/unit_cell_index.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

namespace {

// Past this many cells an area is kept aside and a rectangle is answered by every unit: one
// look at each unit then costs less than a look at each cell.
constexpr std::int64_t kMostFiledCells = 64;

std::int64_t cell_key(std::int32_t x, std::int32_t z)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                     static_cast<std::uint32_t>(z));
}

bool fileable(const stratum::both_edge_t& area)
{
    const std::int64_t width = std::int64_t{area.hi.x} - area.lo.x;
    const std::int64_t depth = std::int64_t{area.hi.z} - area.lo.z;
    return width > 0 && depth > 0 && width * depth <= kMostFiledCells;
}

template <class Visit>
void for_each_cell(const stratum::both_edge_t& area, Visit&& visit)
{
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            visit(cell_key(x, z));
}

}  // namespace

void unit_cell_index_t::file(serial_t serial, const stratum::both_edge_t& area, bool tracked)
{
    const bool aside = !tracked || !fileable(area);
    filed_[serial] = {area, aside};
    if (aside)
        aside_.push_back(serial);
    else
        for_each_cell(area, [&](std::int64_t key) { cells_[key].push_back(serial); });
}

void unit_cell_index_t::unfile(serial_t serial)
{
    const auto filing = filed_.find(serial);
    if (filing == filed_.end())
        return;
    if (filing->second.aside)
        std::erase(aside_, serial);
    else
        // Emptied cells keep their lists, so that a unit stepping back and forth allocates nothing.
        for_each_cell(filing->second.area, [&](std::int64_t key) {
            if (const auto cell = cells_.find(key); cell != cells_.end())
                std::erase(cell->second, serial);
        });
    filed_.erase(filing);
}

void unit_cell_index_t::add(const unit_t& unit, bool tracked)
{
    unfile(unit.serial);
    file(unit.serial, unit.area(), tracked);
}

void unit_cell_index_t::remove(serial_t serial) { unfile(serial); }

void unit_cell_index_t::moved(const unit_t& unit)
{
    // Only this battle's own units tell it their moves, so a unit kept aside here was kept aside
    // for its area alone.
    const auto filing = filed_.find(unit.serial);
    if (filing == filed_.end())
        return;
    if (filing->second.aside || !fileable(unit.area())) {
        unfile(unit.serial);
        file(unit.serial, unit.area(), true);
        return;
    }
    // Filed again in place: a move allocates nothing once its cells have been seen.
    for_each_cell(filing->second.area, [&](std::int64_t key) {
        if (const auto cell = cells_.find(key); cell != cells_.end())
            std::erase(cell->second, unit.serial);
    });
    filing->second.area = unit.area();
    for_each_cell(unit.area(), [&](std::int64_t key) { cells_[key].push_back(unit.serial); });
}

void unit_cell_index_t::refile_all(const system_t& system)
{
    cells_.clear();
    filed_.clear();
    aside_.clear();
    for (const auto& [serial, unit] : system.units)
        if (unit)
            file(serial, unit->area(), unit->owner == &system && unit->serial == serial);
}

bool unit_cell_index_t::units_near(const system_t& system, const stratum::both_edge_t& rect,
                                   std::vector<unit_t*>& found)
{
    found.clear();
    if (!fileable(rect))
        return false;
    if (filed_.size() != system.units.size())
        refile_all(system);
    // Kept from one question to the next: nothing here calls out while it is in use.
    thread_local std::vector<serial_t> serials;
    serials.assign(aside_.begin(), aside_.end());
    for_each_cell(rect, [&](std::int64_t key) {
        if (const auto cell = cells_.find(key); cell != cells_.end())
            serials.insert(serials.end(), cell->second.begin(), cell->second.end());
    });
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    for (const serial_t serial : serials)
        if (const auto unit = system.units.find(serial); unit != system.units.end() && unit->second)
            found.push_back(unit->second.get());
    return true;
}

void unit_cell_index_t::units_near_or_all(const system_t& system, const stratum::both_edge_t& rect,
                                          std::vector<unit_t*>& found)
{
    if (units_near(system, rect, found))
        return;
    for (const auto& [serial, unit] : system.units)
        if (unit)
            found.push_back(unit.get());
}

}  // namespace rothmel::battle::unit
