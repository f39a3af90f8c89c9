// What the units wear: the records of an item container (in practice "items") seen by wearer.
// It has no storage of its own: a record is worn by unit u when it is an individual item whose
// owner is u, and every operation scans the records in container order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "zentlib/store/item_container.h"

namespace rothmel {

class equipment_t {
public:
    // Asked once while the item is worn and locked; true means the lock may come off again.
    using confirm_t = std::function<bool()>;

    explicit equipment_t(item_container_t& container) : records_(container.records) {}

    std::int32_t can_equip(std::size_t index, std::int32_t unit) const;
    std::int32_t can_unequip(std::size_t index) const;
    // selector 0, 1, 2: the first record of kind 7, 8 or 9 the unit wears; else (or none) npos.
    std::size_t find_equipped(std::int32_t unit, std::int32_t selector) const;
    // The first weapon (kind 7) the unit wears, or npos.
    std::size_t find_kind7(std::int32_t unit) const { return find_equipped(unit, 0); }
    // Takes an individual item off its wearer.
    void unequip(std::size_t index);
    // 1, or 2 when the item ends worn and locked; confirm may be empty.
    std::int32_t equip(std::size_t index, std::int32_t unit, bool lock, const confirm_t& confirm);

private:
    std::vector<item_t>& records_;
};

}  // namespace rothmel
