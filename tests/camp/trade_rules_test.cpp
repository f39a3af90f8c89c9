// The quantities a trade may offer: room in the bag, money in the purse and its cap, all summed
// in 64 bits, so huge data never offers more than the money or room allows.
#include "camp/menus/trade_rules.h"

#include <gtest/gtest.h>

#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t kHerb = 0x101;
constexpr std::int32_t kSword = 0x26000101;

// The rules are plain functions of numbers and a container, so these tests need no menu or scene,
// only item records for the stack limits.
class TradeRules : public rothmel::test::store_fixture_t {
protected:
    void SetUp() override
    {
        store_fixture_t::SetUp();
        // The largest 32-bit stack limit, used to push the room beyond what 32 bits can hold.
        auto huge = rothmel::test::item_record(kHerb + 1, 6);
        huge.stack_limit = 0x7fffffff;
        folder.write("btUnit", rothmel::test::fld1_of(std::vector{rothmel::test::item_record(kHerb, 6), huge, rothmel::test::item_record(kSword, 7)}));
    }
    item_container_t& items() { return items_container().view_for_update(); }
};

TEST_F(TradeRules, RoomCountsFreeEntriesAndPartialStacks)
{
    items().push_copy(make(kHerb, 3));
    items().push_copy(make(kSword));
    struct case_t {
        const char* name;
        std::int32_t id;
        std::uint32_t limit;
        std::int64_t room;
    };
    // The bag holds two entries, 3 herbs and a sword. With a limit of 3 one entry is free: 99 +
    // (99 - 3) = 195. A limit of 1 is already exceeded, and the unsigned difference must not wrap
    // into a huge room. The last case has 0xfffffffe - 2 free entries, and its product still fits
    // in a signed 64-bit number.
    const case_t cases[] = {
        {"one free entry of 99 and 96 more on the stack of 3", kHerb, 3, 195},
        {"no free entry: what the stack still takes", kHerb, 2, 96},
        {"equipment takes one entry each", kSword, 5, 3},
        {"a bag over its limit has no room for equipment", kSword, 1, 0},
        {"a huge stack limit times a huge free count stays exact", kHerb + 1, 0xfffffffeu, 0xfffffffcLL * 0x7fffffffLL},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        items().limit = c.limit;
        EXPECT_EQ(room_for_goods(items(), c.id), c.room);
    }
}

TEST_F(TradeRules, GoodsOfferTheLeastOfRoomAndMoney)
{
    struct case_t {
        const char* name;
        std::int64_t room;
        std::int64_t amount;
        std::int32_t price;
        bool exchange;
        trade_offer_t offer;
    };
    // Prices of goods are negative, as a change to the purse. The offer is the smaller of the room
    // and the amount divided by the price: 1000 / 100 = 10, while 100000 / 100 = 1000 is cut to
    // the room of 195. A price of 0 has to be handled without dividing.
    const case_t cases[] = {
        {"room 195, money for 1000", 195, 100000, -100, false, {195, 0}},
        {"money for 10", 195, 1000, -100, false, {10, 0}},
        {"the amount equals the price: one", 195, 100, -100, false, {1, 0}},
        {"one less: too little money", 195, 99, -100, false, {0, kShortMessage}},
        {"the same at the exchange counter", 195, 99, -100, true, {0, kShortExchangeMessage}},
        {"no room", 0, 1000, -100, false, {0, kNoRoomMessage}},
        {"free goods: one at a time", 195, 0, 0, false, {1, 0}},
        {"a huge purse and room list at most the row limit", 0x7fffffffLL * 0x7fffffffLL, 0x7fffffff, -1, false,
         {static_cast<std::int32_t>(kMostQuantityRows), 0}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const trade_offer_t offer = goods_offer(c.room, c.amount, c.price, c.exchange);
        EXPECT_EQ(offer.most, c.offer.most);
        EXPECT_EQ(offer.message, c.offer.message);
    }
}

TEST_F(TradeRules, SalesOfferWhatIsHeldUnderTheCap)
{
    items().push_copy(make(kHerb, 3));
    items().push_copy(make(kSword));
    items().push_copy(make(kHerb, 4));
    // The argument is an entry's index, but the answer covers every entry of the same item: 3 + 4
    // = 7 from either herb stack. Index 3 is past the end and gives 0.
    EXPECT_EQ(held_for_sale(items(), 0), 7);
    EXPECT_EQ(held_for_sale(items(), 1), 1);
    EXPECT_EQ(held_for_sale(items(), 3), 0);

    struct case_t {
        const char* name;
        std::int64_t held;
        std::int64_t amount;
        std::int32_t price;
        std::int64_t cap;
        trade_offer_t offer;
    };
    // The room under the cap is divided by the price and rounded down, so 5 left at a price of 10
    // sells nothing. A purse above its cap must give 0, not a negative count, and a price of 0 is
    // answered with the full-purse message instead of a division.
    const case_t cases[] = {
        {"all 7 fit", 7, 0, 50, kDefaultMoneyCap, {7, 0}},
        {"the cap leaves room for 2", 7, 99999899, 50, kDefaultMoneyCap, {2, 0}},
        {"the cap leaves room for none", 7, 0x7fffffff - 5, 10, 0x7fffffff, {0, kPurseFullMessage}},
        {"a purse above its cap", 7, 200, 10, 100, {0, kPurseFullMessage}},
        {"nothing held", 0, 0, 50, kDefaultMoneyCap, {0, kNothingHeldMessage}},
        {"no price", 7, 0, 0, kDefaultMoneyCap, {0, kPurseFullMessage}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const trade_offer_t offer = sale_offer(c.held, c.amount, c.price, c.cap);
        EXPECT_EQ(offer.most, c.offer.most);
        EXPECT_EQ(offer.message, c.offer.message);
    }
}

}  // namespace
}  // namespace rothmel::camp
