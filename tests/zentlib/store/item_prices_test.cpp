/*
 * Checks buy and sell prices, which start from a unit record and, for equipment, add what the
 * item's plus and attributes are worth. Most cases build their records in memory with unit_of and
 * equipment, and only the storage expansion reads a table from the data folder. Sell shares and
 * the attribute factor come from the installed tuning reader, so each test that changes it must
 * leave nullptr behind.
 */
#include "zentlib/store/item_prices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "zentlib/store/chance_rules.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {
namespace {

// Writes the price word at byte 20 and the use word at byte 32 of a zeroed record, copying bytes
// so that neither type nor alignment matters.
info::unitinf_t unit_of(std::int32_t type, std::uint32_t price_word, std::int32_t use_word = 0)
{
    info::unitinf_t unit{};
    unit.type = type;
    std::memcpy(reinterpret_cast<unsigned char*>(&unit) + 20, &price_word, sizeof price_word);
    std::memcpy(reinterpret_cast<unsigned char*>(&unit) + 32, &use_word, sizeof use_word);
    return unit;
}

// Word 1 is the plus and words 2 and 3 are the attribute slots. No unit is attached, since the
// price functions take it separately.
item_t equipment(std::int32_t plus, std::int32_t slot1, std::int32_t slot2)
{
    item_t item;
    item.flags = item_flags::individual;
    item.words[1] = plus;
    item.words[2] = slot1;
    item.words[3] = slot2;
    return item;
}

// Sell shares 14 (equipment) and 15 (the rest), attribute factor 16.
struct price_tuning_t {
    price_tuning_t()
    {
        // Static, because only the address is installed and it has to stay valid after the
        // constructor returns.
        static const config::tuning_reader_t reader{
            [](std::uint32_t, std::int32_t fallback) { return fallback; },
            [](std::uint32_t id, float fallback) {
                return id == 14 ? 0.5f : id == 15 ? 0.25f : id == 16 ? 1.5f : fallback;
            }};
        config::install_tuning_reader(&reader);
    }
    // Clears the hook even when a failed ASSERT leaves the test early, and also when the test has
    // installed another reader in the meantime.
    ~price_tuning_t() { config::install_tuning_reader(nullptr); }
};

TEST(ItemPrices, PriceIsTheLowTwentyOneBitsInTens)
{
    struct case_t {
        const char* name;
        std::int32_t type;
        std::uint32_t word;
        std::int32_t buy;
    };
    // The price is a signed 21-bit number times ten: 0xFFE00000 | 5 keeps only the 5 and gives 50,
    // while 0x1FFFFF is -1 and gives -10. Kinds 6 to 11 are priced here; 5 and 12 on either side
    // give 0.
    const case_t cases[] = {
        {"plain price", 6, 12, 120},
        {"high bits are not part of the price", 10, 0xFFE00000u | 5, 50},
        {"bit 20 is the sign", 11, 0x001FFFFFu, -10},
        {"equipment without an item", 9, 30, 300},
        {"no item kind", 5, 30, 0},
        {"no item kind above", 12, 30, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item_buy_price(unit_of(c.type, c.word), nullptr), c.buy);
    }
}

TEST(ItemPrices, PlusAndAttributesRaiseWeaponsAndArmour)
{
    test::data_folder_t folder;
    price_tuning_t tuning;
    const info::unitinf_t weapon = unit_of(7, 100);  // 1000
    const item_t plus_two = equipment(2, 0, 0);
    // The raised price is cut down to a multiple of ten, and the expected value repeats that step
    // because build_up_cost need not end in a zero.
    EXPECT_EQ(item_buy_price(weapon, &plus_two), static_cast<std::int32_t>(std::trunc((1000 + build_up_cost(2)) / 10.0)) * 10);
    const item_t two_attributes = equipment(0, 4, 9);
    EXPECT_EQ(item_buy_price(unit_of(8, 100), &two_attributes), 2250);  // 1000 x 1.5^2
    // Zero and negative slots both count as empty, so the factor is not applied.
    const item_t empty_slots = equipment(0, 0, -3);
    EXPECT_EQ(item_buy_price(weapon, &empty_slots), 1000);
    // Accessories keep their table price.
    EXPECT_EQ(item_buy_price(unit_of(9, 100), &two_attributes), 1000);
}

TEST(ItemPrices, SellingPaysTheShareButAtLeastOne)
{
    test::data_folder_t folder;
    price_tuning_t tuning;
    const item_t plain = equipment(0, 0, 0);
    EXPECT_EQ(item_sell_price(unit_of(7, 100), &plain), 500);
    EXPECT_EQ(item_sell_price(unit_of(6, 100), nullptr), 250);
    // The floor of 1 does not apply to a free item: a price of 0 sells for 0.
    EXPECT_EQ(item_sell_price(unit_of(6, 0), nullptr), 0);
    // A buy price of 10 at a quarter share is 2; the floor of 1 is shown by a tiny share.
    static const config::tuning_reader_t tiny{[](std::uint32_t, std::int32_t fallback) { return fallback; },
                                              [](std::uint32_t, float) { return 0.01f; }};
    config::install_tuning_reader(&tiny);
    // A buy price of 10 at a share of 0.01 is 0.1, which would be cut to 0 and is raised to 1.
    EXPECT_EQ(item_sell_price(unit_of(6, 1), nullptr), 1);
}

TEST(ItemPrices, HugePlusSaturatesInsteadOfOverflowing)
{
    test::data_folder_t folder;
    static const config::tuning_reader_t reader{[](std::uint32_t, std::int32_t fallback) { return fallback; },
                                                [](std::uint32_t id, float fallback) { return id == 16 ? 1e30f : fallback; }};
    config::install_tuning_reader(&reader);
    const item_t item = equipment(0, 1, 1);
    // 1000 x 1e30 x 1e30 is far beyond 32 bits. The result is the largest int32, which is no
    // multiple of ten, so the cap is not rounded down afterwards.
    EXPECT_EQ(item_buy_price(unit_of(7, 100), &item), 2147483647);
    EXPECT_EQ(item_sell_price(unit_of(7, 100), &item), 2147483647);
    config::install_tuning_reader(nullptr);
}

TEST(ItemPrices, StorageExpansionIsPricedByTheNextStep)
{
    test::data_folder_t folder;
    std::vector<info::expansioninf_t> steps{{100}, {200}, {300}};
    folder.write("btExpansion", test::fld1_of(steps));
    // The record's own price word of 5 plays no part in the results below; the use word of 7 makes
    // the unit an expansion priced from the table.
    const info::unitinf_t expansion = unit_of(6, 5, 7);
    // Bits 12 and 13 are two steps taken. Bit 15 lies behind the gap at 14 and is not counted, so
    // the index is 2 and the third row's price of 300 applies.
    ASSERT_TRUE(set_ivalue(17, (1 << 12) | (1 << 13) | (1 << 15)));
    EXPECT_EQ(expansion_index(), 2);
    EXPECT_EQ(item_buy_price(expansion, nullptr), 300);
    // With three steps taken the three rows are used up: the index becomes -1 and the price 0.
    ASSERT_TRUE(set_ivalue(17, (1 << 12) | (1 << 13) | (1 << 14)));
    EXPECT_EQ(expansion_index(), -1);
    EXPECT_EQ(item_buy_price(expansion, nullptr), 0);
    ASSERT_TRUE(set_ivalue(17, -1));  // every bit up to 30 counts at most
    EXPECT_EQ(expansion_index(), -1);
    // Variable 17 is put back to 0 so that later tests do not start with expansions taken.
    ASSERT_TRUE(set_ivalue(17, 0));
}

}  // namespace
}  // namespace rothmel
