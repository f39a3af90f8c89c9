// What the shops pay and ask for an item: the table price in tens, raised by the plus and the
// attributes of equipment, and the storage expansion steps priced from their own table.
#pragma once
#include <cstdint>

#include "zentlib/data/table_records.h"

namespace rothmel {

struct item_t;

// 0 for records that are no items; item may be null.
std::int32_t item_buy_price(const info::unitinf_t& unit, const item_t* item);
// At least 1 for an item that has a price at all.
std::int32_t item_sell_price(const info::unitinf_t& unit, const item_t* item);
// The next storage expansion step (the run of set bits of variable 17 from bit 12), or -1 when
// every step is bought.
std::int32_t expansion_index();

}  // namespace rothmel
