// Every floor object of a battle, sorted by cell number; sorted again lazily at the first query
// after objects were added or moved. The index owns the objects.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/unit/lower.h"

namespace rothmel::battle::unit {

using lower_ptr = std::shared_ptr<lower_t>;
using lower_predicate_t = std::function<bool(lower_t&)>;

class lower_cell_index_t {
public:
    struct entry_t {
        stratum::grid_no cell = -1;
        lower_ptr object;
    };
    using iterator = std::vector<entry_t>::const_iterator;

    bool add(const lower_ptr& object);
    // After an object moved.
    void touch();
    void resort();
    void erase_entries_with_key(serial_t serial);

    std::pair<iterator, iterator> equal_range(stratum::grid_no cell);
    bool any_at(stratum::grid_no cell, const lower_predicate_t& predicate);
    bool occupied(const stratum::both_edge_t& rect);
    // Cells row by row, then the objects of each cell in index order.
    bool any_in_rect(const stratum::both_edge_t& rect, const lower_predicate_t& predicate);
    // Each object once, by serial.
    bool any_in_area(const stratum::both_edge_t& rect, const lower_predicate_t& predicate);
    bool any_on_cells(const std::vector<stratum::grid_no>& cells, const lower_predicate_t& predicate);
    std::vector<lower_ptr> objects_in_rect(const stratum::both_edge_t& rect);
    std::vector<lower_ptr> objects_on_cells(const std::vector<stratum::grid_no>& cells);
    std::vector<lower_ptr> objects_where(const lower_predicate_t& predicate) const;

    lower_ptr find(serial_t serial) const;
    const std::vector<entry_t>& entries() const { return entries_; }

private:
    void bump();

    std::vector<entry_t> entries_;
    std::uint32_t sorted_version_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace rothmel::battle::unit
