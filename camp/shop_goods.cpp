/*
 * Turns a list of 32-bit numbers into unit records without repeated pointers, ordered by
 * file_order. The top byte of a number decides its path: a key into a goods table picked by mode,
 * a negative count of the special item, or a unit id. Numbers whose lookup finds nothing add no
 * item. The result holds raw pointers, so special_item must live as long as items is used.
 */
#include "camp/shop_goods.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"

namespace rothmel::camp {
namespace {

static_assert(offsetof(info::unitinf_t, file_order) == 64, "the goods sort by the word at byte 64");

// Every record of the key, in table order (the table is sorted by key).
template <class Record>
std::span<const Record> records_of(tables::sorted_t<Record>& table, std::int32_t key)
{
    const Record* first = table.begin();
    const Record* last = table.end();
    // Both searches rely on ascending ids; an unknown key gives an empty span.
    const auto lower = std::partition_point(first, last, [key](const Record& r) { return r.id < key; });
    const auto upper = std::partition_point(lower, last, [key](const Record& r) { return r.id <= key; });
    return {lower, upper};
}

// A goods record holds four unit ids after its key (0 for none).
template <class Record>
void add_key(tables::sorted_t<Record>& table, std::int32_t key, std::vector<const info::unitinf_t*>& items)
{
    static_assert(sizeof(Record::reserved_4) == 4 * sizeof(std::int32_t));
    for (const Record& record : records_of(table, key)) {
        std::int32_t units[4];
        std::memcpy(units, record.reserved_4, sizeof units);
        for (const std::int32_t unit : units)
            if (unit != 0)
                if (const info::unitinf_t* found = find_unitinf(unit)) items.push_back(found);
    }
}

void add_special(shop_goods_t& goods, std::uint32_t number)
{
    // Unsigned negation recovers the count: 0xFFFFFFFB gives 5. Repeated entries keep the largest
    // count, not the sum.
    goods.special_count = std::max(goods.special_count, 0u - number);
    if (goods.special_item) return;
    if (const info::unitinf_t* record = find_unitinf(kSpecialItemId)) {
        // Later entries raise only the count, since a second copy would have its own address and
        // survive the pointer-based unique.
        goods.special_item = std::make_shared<info::unitinf_t>(*record);
        goods.items.push_back(goods.special_item.get());
    }
}

}  // namespace

shop_goods_t build_shop_goods(std::int32_t mode, const std::vector<std::uint32_t>& numbers)
{
    shop_goods_t goods;
    for (const std::uint32_t number : numbers) {
        const std::uint32_t top = number >> 24;
        if (top == 0) {
            const auto key = static_cast<std::int32_t>(number);
            if (mode == 0) add_key(tables::btShop, key, goods.items);
            else if (mode == 1 || mode == 2) add_key(tables::btExchange, key, goods.items);
        } else if (top == 0xff) {
            // Other modes ignore these numbers.
            if (mode == 0) add_special(goods, number);
        } else if (const info::unitinf_t* record = find_unitinf(static_cast<std::int32_t>(number))) {
            goods.items.push_back(record);
        }
    }
    std::vector<const info::unitinf_t*>& items = goods.items;
    // Sorting by address puts equal pointers side by side, which unique needs; the display order
    // comes from the stable sort after it.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const info::unitinf_t* a, const info::unitinf_t* b) { return a->file_order < b->file_order; });
    return goods;
}

}  // namespace rothmel::camp
