/*
 * Tests the operations that scripts run on the item lists: erasing, selecting, adding, storing
 * all, shortcuts, flags and the storage limit. They share state, namely the "items" and "strage"
 * containers and one current selection, which select_list_item and make_selected_item set and
 * add_list_item then acts on. The fixture writes a unit table with one stackable and one wearable
 * item and resets the storage settings around each test.
 */
#include "zentlib/store/item_lists.h"

#include <gtest/gtest.h>

#include <climits>

#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {

constexpr std::int32_t herb = 0x00000601;
constexpr std::int32_t mail = 0x2a000601;
constexpr std::int32_t hero = 10;

class ItemLists : public test::store_fixture_t {
protected:
    void SetUp() override
    {
        store_fixture_t::SetUp();
        folder.write("btUnit", test::fld1_of(std::vector{test::item_record(herb, 6), test::item_record(mail, 8)}));
        // Removing the query and marking the settings stale go together, so nothing from an
        // earlier test is still used. StorageLimitOnlyGrows relies on this mark, because it
        // installs its query without setting one itself.
        install_storage_settings_query(nullptr);
        mark_storage_settings_stale();
    }
    void TearDown() override
    {
        install_storage_settings_query(nullptr);
        mark_storage_settings_stale();
        store_fixture_t::TearDown();
    }
    // Goes through view_for_update because the tests change the records in place.
    item_container_t& items() { return items_container().view_for_update(); }
    std::vector<std::int32_t> counts()
    {
        std::vector<std::int32_t> out;
        for (const item_t& r : items_container().view().records)
            out.push_back(r.pieces());
        return out;
    }
};

// Stacks are used up from the last one: taking 5 from {3, 4} removes the 4 and one piece of the 3,
// leaving {2}. The result tells whether a record disappeared, not whether enough pieces were
// found: 2 from {5} gives false, while 9 from {1, 1} gives true although only 2 were there.
TEST_F(ItemLists, ErasingByIdTakesFromTheBack)
{
    struct case_t {
        std::vector<std::int32_t> stacks;
        std::int32_t count;
        std::vector<std::int32_t> left;
        bool removed;
    };
    for (const case_t& c : {case_t{{3, 4}, 5, {2}, true}, case_t{{5}, 2, {3}, false}, case_t{{1, 1}, 9, {}, true}}) {
        items().records.clear();
        for (const std::int32_t n : c.stacks)
            items().push_copy(make(herb, n));
        EXPECT_EQ(erase_items_by_id(herb, c.count), c.removed);
        EXPECT_EQ(counts(), c.left);
    }
}

TEST_F(ItemLists, ErasingTakesWornItemsOffOnlyWhenNeeded)
{
    items().push_copy(individual(mail, hero, 1, 0, 0));
    items().push_copy(individual(mail, 0, 2, 0, 0));
    EXPECT_TRUE(erase_items_by_id(mail, 1));
    ASSERT_EQ(items().records.size(), 1u);
    EXPECT_EQ(items().records[0].owner(), hero);
    // Only the worn item is left now, so it is taken in spite of its owner.
    EXPECT_TRUE(erase_items_by_id(mail, 1));
    EXPECT_TRUE(items().records.empty());
}

TEST_F(ItemLists, SelectingByPosition)
{
    items().push_copy(make(herb, 1));
    items().push_copy(make(herb, 2));
    // Positions count from 1 at the front, and negative ones count from the back, so -1 is the
    // second of two stacks.
    EXPECT_TRUE(select_list_item(list_t::items, -1));
    EXPECT_EQ(selected_item()->stack.count, 2);
    EXPECT_EQ(selected_group(), 1);
    // A position outside the list fails and also drops the earlier selection, leaving a null item
    // and, as the last check shows, group 0.
    EXPECT_FALSE(select_list_item(list_t::items, 3));
    EXPECT_EQ(selected_item(), nullptr);
    EXPECT_TRUE(select_list_item(list_t::items, 1));
    EXPECT_FALSE(select_list_item(list_t::items, 0));
    EXPECT_EQ(selected_group(), 0);
}

TEST_F(ItemLists, AScriptThatSkipsTheCheckCannotMoveALockedWornItem)
{
    item_t worn = individual(mail, hero, 0, 0, 0);
    worn.flags |= item_flags::locked;
    items().push_copy(worn);
    ASSERT_TRUE(select_list_item(list_t::items, 1));
    EXPECT_EQ(can_add_list_item(list_t::strage), item_locked);
    // The add makes the same check itself and fails before it touches either list, so the item is
    // neither lost nor taken off its owner.
    EXPECT_FALSE(add_list_item(list_t::strage));
    ASSERT_EQ(items().records.size(), 1u);
    EXPECT_EQ(items().records[0].owner(), hero);
    EXPECT_TRUE(strage_container().view().records.empty());
}

TEST_F(ItemLists, AddingAMadeItemSelectsItsRecord)
{
    ASSERT_TRUE(make_selected_item(herb, 4, 0, 0x10));
    // A made item belongs to no list yet and reports group -1. Adding it moves the selection to
    // the stored record, in group 2, and it no longer counts as a copy.
    EXPECT_EQ(selected_group(), -1);
    EXPECT_TRUE(add_list_item(list_t::strage));
    EXPECT_EQ(selected_group(), 2);
    EXPECT_FALSE(item_selection().copy);
    EXPECT_EQ(selected_item()->stack.count, 4);

    clear_item_selection();
    EXPECT_FALSE(add_list_item(list_t::items));
    EXPECT_EQ(selected_group(), 0);
}

TEST_F(ItemLists, StoringAllKeepsWornItemsInMode2)
{
    items().push_copy(individual(mail, hero, 3, 4, 0));
    items().push_copy(make(herb, 2));
    // Mode 0 reports success although both records stay where they are.
    EXPECT_TRUE(store_all(0));
    EXPECT_EQ(items().records.size(), 2u);

    // The worn item leaves "items" for a scratch list, then comes back and is worn again.
    EXPECT_EQ(can_store_all(2), 0);
    EXPECT_TRUE(store_all(2));
    ASSERT_EQ(items().records.size(), 1u);
    EXPECT_EQ(items().records[0].id, mail);
    EXPECT_EQ(items().records[0].owner(), hero);
    EXPECT_EQ(strage_container().view().records.size(), 1u);
}

TEST_F(ItemLists, DamagedStackCountsStayBounded)
{
    items().push_copy(make(herb, 2'000'000'000));
    EXPECT_FALSE(store_all(3));  // a bounded share moves; the rest stays in the bag
    EXPECT_FALSE(strage_container().view().records.empty());
    ASSERT_EQ(items().records.size(), 1u);
    // INT32_MAX is more than the record can still hold, so it is used up completely and removed.
    EXPECT_TRUE(erase_items_by_id(herb, INT32_MAX));
    EXPECT_TRUE(items().records.empty());
}

TEST_F(ItemLists, ShortcutEntriesOutsideTheRowAreRefused)
{
    test::log_capture_t log;
    // Entry 9 is accepted and lands at index 9 of the section. The two refused calls change
    // nothing there and log one line each.
    EXPECT_TRUE(set_shortcut_slot(77, true, 0, 9));
    EXPECT_FALSE(set_shortcut_slot(78, true, 1, 5));
    EXPECT_FALSE(set_shortcut_slot(79, false, 0, -1));
    EXPECT_EQ(shortcut_section()[9], 77);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ItemLists, FlagsOnAStackKeepItsOwnBits)
{
    ASSERT_TRUE(make_selected_item(herb, 1, 0, 0));
    const std::uint32_t before = selected_item()->flags;
    // All 32 bits are asked for, yet bit 0x01 stays clear and bit 0x20 keeps its former value.
    EXPECT_TRUE(set_selected_item_flags(0xFFFFFFFFu));
    EXPECT_EQ(selected_item()->flags & 0x01u, 0u);
    EXPECT_EQ(selected_item()->flags & 0x20u, before & 0x20u);
}

TEST_F(ItemLists, StorageLimitOnlyGrows)
{
    install_storage_settings_query([](storage_settings_t& s) {
        s = {10, 50, 30, false};
        return true;
    });
    // The limit starts above both the computed 40 and the maximum of 50, and the raise leaves it
    // at 60. From 20 the same call does lift it to 40.
    strage_container().view_for_update().limit = 60;
    const storage_raise_t raised = raise_storage_limit(0x1000);  // 30 + 10
    EXPECT_TRUE(raised.valid);
    EXPECT_EQ(raised.recognised, 0x1000u);
    EXPECT_EQ(strage_container().view().limit, 60u);

    strage_container().view_for_update().limit = 20;
    raise_storage_limit(0x1000);
    EXPECT_EQ(strage_container().view().limit, 40u);
    // Three bits are three steps: 30 + 3 x 10 = 60, which is cut to 50.
    raise_storage_limit(0x7000);  // 60, held at the maximum
    EXPECT_EQ(strage_container().view().limit, 50u);
}

}  // namespace
}  // namespace rothmel
