/*
 * Checks item handling and the player figures offered by the io object: taking, moving, improving
 * and equipping items, then the level summary and stat bonuses. The fixture writes one unit table
 * that holds the items and the character who wears them, and tests fill the item container
 * directly. Commands report through a result with a count of what really changed, so requests
 * beyond a limit are cut and out-of-range indexes leave the containers alone.
 */
#include "zentlib/store/data_io.h"

#include <gtest/gtest.h>

#include "zentlib/store/store_io_fixture.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {

constexpr std::int32_t herb = 0x00000401;
constexpr std::int32_t blade = 0x26000501;
constexpr std::int32_t mail = 0x2a000501;
constexpr std::int32_t hero = 10;

class DataIo : public test::store_fixture_t {
protected:
    void SetUp() override
    {
        // Runs first because the folder written to below belongs to the base fixture.
        store_fixture_t::SetUp();
        auto wearer = test::item_record(hero, 1);
        wearer.stack_limit = 0xFF;  // every weapon type
        auto sword = test::item_record(blade, 7);
        // One bit within the wearer's 0xFF, so the hero may hold this blade.
        sword.stack_limit = 0x01;
        folder.write("btUnit", test::fld1_of(std::vector{test::item_record(herb, 6), wearer, sword,
                                                         test::item_record(mail, 8)}));
    }
    item_container_t& items() { return items_container().view_for_update(); }

    test::store_io_t io;
};

TEST_F(DataIo, TakingMoreThanAStackHoldsRemovesIt)
{
    items().push_copy(make(herb, 3));
    camp::io_t::command_result_t out;
    // Five are asked for and three exist: three are taken and reported, and the emptied record
    // goes instead of staying with a count of 0.
    io.take_items(out, items(), 0, 5);
    EXPECT_EQ(out, (camp::io_t::command_result_t{camp::io_t::data_changed, 3}));
    EXPECT_TRUE(items().records.empty());
}

TEST_F(DataIo, IndexesOutsideTheContainerChangeNothing)
{
    items().push_copy(make(herb, 3));
    camp::io_t::command_result_t out;
    // With one record, index 1 is the first one past the end.
    io.take_items(out, items(), 1, 1);
    EXPECT_EQ(out.result, camp::io_t::nothing);
    // Destination first, then source, then the index in the source.
    EXPECT_FALSE(io.can_move_item(strage_container(), items(), 4));
    EXPECT_FALSE(io.move_item(strage_container(), items(), 4, true));
    ASSERT_EQ(items().records.size(), 1u);
    EXPECT_EQ(items().records[0].stack.count, 3);
    EXPECT_TRUE(strage_container().view().records.empty());
}

TEST_F(DataIo, ALockedWornItemDoesNotMove)
{
    item_t worn = individual(mail, hero, 0, 0, 0);
    // Both conditions are set: the hero owns the item and it is locked.
    worn.flags |= item_flags::locked;
    items().push_copy(worn);
    EXPECT_FALSE(io.can_move_item(strage_container(), items(), 0));
    EXPECT_FALSE(io.move_item(strage_container(), items(), 0, false));
    ASSERT_EQ(items().records.size(), 1u);
    EXPECT_EQ(items().records[0].owner(), hero);

    // With the lock cleared the same item moves although it is still worn, so it was the lock that
    // held it.
    items().records[0].flags &= ~item_flags::locked;
    EXPECT_TRUE(io.move_item(strage_container(), items(), 0, false));
    EXPECT_EQ(strage_container().view().records.size(), 1u);
}

TEST_F(DataIo, PlusRisesToTheCap)
{
    items().push_copy(individual(mail, 0, 98, 0, 0));
    camp::io_t::command_result_t out;
    // From 98 the cap of 99 leaves room for one step, so the count is 1 and not 3.
    io.change_plus(out, items(), 0, 3);
    EXPECT_EQ(out, (camp::io_t::command_result_t{camp::io_t::data_changed, 1}));
    EXPECT_EQ(items().records[0].plus(), 99);
    // Lowering is refused. The result object is reused here, so the count also has to be reset to
    // 0.
    io.change_plus(out, items(), 0, -3);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(items().records[0].plus(), 99);
}

TEST_F(DataIo, LenientEquipChecksAcceptALockedItem)
{
    item_t worn = individual(blade, hero, 0, 0, 0);
    worn.flags |= item_flags::locked;
    items().push_copy(worn);
    items().push_copy(individual(blade, 0, 0, 0, 0));
    // Putting on the free blade would displace the locked one the hero wears. The second argument
    // set to true overlooks the lock, but not an index that does not exist.
    EXPECT_FALSE(io.can_equip({1}, false));
    EXPECT_TRUE(io.can_equip({1}, true));
    EXPECT_FALSE(io.can_unequip({0}, false));
    EXPECT_TRUE(io.can_unequip({0}, true));
    EXPECT_FALSE(io.can_equip({7}, true));
}

TEST_F(DataIo, SummaryAtAndBelowTheLevelCap)
{
    // Sets the level cap to 5, which is also the last record in the table.
    const test::tuning_t tuning({{6, 5.0}});
    auto level = test::blank<info::levelinf_t>();
    std::vector<info::levelinf_t> levels(6, level);
    for (std::int32_t i = 0; i < 6; ++i)
        levels[static_cast<std::size_t>(i)].exp = i * 100;
    folder.write("btLevel", test::fld1_of(levels));
    // Level 5 begins at 500, so 400 lacks 100 and 499 lacks 1. At the cap both figures are given
    // as 0 although 500 is stored.
    store_sections().pc.for_update() = {4, 4, 400};
    camp::io_t::player_summary_t out;
    io.get_player_summary(out);
    EXPECT_EQ(out.missing, 100);
    store_sections().pc.for_update() = {4, 4, 499};
    io.get_player_summary(out);
    EXPECT_EQ(out.missing, 1);
    store_sections().pc.for_update() = {5, 5, 500};
    io.get_player_summary(out);
    EXPECT_EQ(out.exp, 0);
    EXPECT_EQ(out.missing, 0);
    EXPECT_TRUE(out.valid);
}

TEST_F(DataIo, BonusesSkipRowsNamingNoStat)
{
    // p1 is the index of the stat. The first row adds 5 + 0.5 x 30 = 20 to stat 2; the second
    // names 9, outside the four stats, and must add nothing.
    folder.write("btPassive", test::fld1_of(std::vector{
                                  test::passive_row({.source = hero, .kind = 1, .p1 = 2, .addend = 5.0f, .factor = 0.5f}),
                                  test::passive_row({.source = hero, .kind = 1, .p1 = 9, .addend = 7.0f, .rank = 3})}));
    // Variable 0 selects the current character, whose rows are the ones counted.
    set_ivalue(0, hero);
    stat_block_t out{};
    io.get_current_character_bonuses(out, {10.0, 20.0, 30.0, 40.0});
    EXPECT_EQ(out, (stat_block_t{0.0, 0.0, 20.0, 0.0}));
}

}  // namespace
}  // namespace rothmel
