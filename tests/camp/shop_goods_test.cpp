/*
 * Checks how a list of numbers becomes a shop's goods, using small unit, shop and exchange tables
 * written to a data folder. A number can act as a key into the mode's table, as a unit id or as a
 * negative special. Each case compares the resulting ids in order, the special count and whether a
 * special item is set.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "camp/shop_goods.h"
#include "zentlib/data/data_fixture.h"

using namespace rothmel;

namespace {

info::unitinf_t unit(std::int32_t id)
{
    auto record = test::blank<info::unitinf_t>();
    record.id = id;
    record.type = 6;
    return record;
}

info::shopinf_t goods(std::int32_t key, std::int32_t a, std::int32_t b = 0)
{
    auto record = test::blank<info::shopinf_t>();
    record.id = key;
    const std::int32_t units[4] = {a, b, 0, 0};
    // The four unit ids are copied as raw bytes into reserved_4; a zero entry adds no goods.
    std::memcpy(record.reserved_4, units, sizeof units);
    return record;
}

// Units in file order (their sort key): the sword first, then the herb, the oil, the special.
struct shop_tables_t {
    shop_tables_t()
    {
        folder.write("btUnit", test::fld1_of(std::vector{unit(0x26000101), unit(0x101), unit(0x102), unit(camp::kSpecialItemId)}));
        // Key 1's first record names 0x102 before 0x101, so the expected order shows the sorting.
        // 0x999 has no unit record and adds nothing.
        folder.write("btShop", test::fld1_of(std::vector{goods(1, 0x102, 0x101), goods(1, 0x999), goods(2, 0x101)}));
        auto exchange = test::blank<info::exchangeinf_t>();
        exchange.id = 1;
        const std::int32_t units[4] = {0x26000101, 0, 0, 0};
    std::memcpy(exchange.reserved_4, units, sizeof units);
        folder.write("btExchange", test::fld1_of(std::vector{exchange}));
    }
    test::data_folder_t folder;
};

std::vector<std::int32_t> ids(const camp::shop_goods_t& goods)
{
    std::vector<std::int32_t> out;
    for (const info::unitinf_t* record : goods.items) out.push_back(record->id);
    return out;
}

}  // namespace

TEST(ShopGoods, KeysUnitsAndSpecialsMakeOneSortedList)
{
    shop_tables_t tables;
    struct case_t {
        const char* name;
        std::int32_t mode;
        std::vector<std::uint32_t> numbers;
        std::vector<std::int32_t> expected;
        std::uint32_t special_count;
    };
    // Read as signed 32-bit numbers, 0xfffffffd is -3 and 0xfffffffb is -5. Together they yield
    // one special item with count 5, not two entries and not a sum of 8.
    const std::vector<case_t> cases = {
        {"key, unit, key again: each once, by sort key", 0, {1, 0x26000101, 1}, {0x26000101, 0x101, 0x102}, 0},
        {"unknown unit and key add nothing", 0, {0x26000999, 7}, {}, 0},
        {"-3 and -5: count 5, one copy", 0, {0xfffffffd, 0xfffffffb}, {camp::kSpecialItemId}, 5},
        {"the exchange reads its own table, ignores specials", 2, {1, 0xfffffffd}, {0x26000101}, 0},
        {"another mode skips keys", 4, {1, 0x26000101}, {0x26000101}, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const camp::shop_goods_t goods = camp::build_shop_goods(c.mode, c.numbers);
        EXPECT_EQ(ids(goods), c.expected);
        EXPECT_EQ(goods.special_count, c.special_count);
        EXPECT_EQ(goods.special_item != nullptr, c.special_count != 0);
    }
}
