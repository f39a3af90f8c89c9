// A shop's goods: the unit records it offers, built from the numbers a script gives (table keys,
// unit ids and special entries), each record once, ordered by the records' sort key.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "zentlib/data/table_records.h"

namespace rothmel::camp {

// The unit record a special entry stands for; the shop keeps a private copy of it.
inline constexpr std::int32_t kSpecialItemId = 0x80200ff;

struct shop_goods_t {
    std::vector<const info::unitinf_t*> items;
    std::uint32_t special_count = 0;
    std::shared_ptr<info::unitinf_t> special_item;
};

// Mode 0 reads keys from the shop table and takes special entries; 1 and 2 read keys from the
// exchange table and ignore special entries; any other mode skips keys and special entries.
shop_goods_t build_shop_goods(std::int32_t mode, const std::vector<std::uint32_t>& numbers);

}  // namespace rothmel::camp
