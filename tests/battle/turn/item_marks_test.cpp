// Learning an item's kind: the inventory copies become identified, the dungeon remembers the id
// once, and id 0 changes nothing.
#include "battle/logic/turn/item_marks.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

namespace item_marks_test {

// Stocks the inventory with two herbs and a dagger, one herb also carrying the locked bit, and
// checks which records learning an id marks as identified. The stocking order matters because the
// tests address records by index: 0 and 2 are herbs, 1 is the dagger that has to stay
// unidentified.
class item_marks_fixture : public unit_fixture {
protected:
    void stock_unidentified_herbs()
    {
        item_container_t& items = items_container().view_for_update();
        items.records.push_back(make_item_ref(kHerb, 1));
        items.records.push_back(make_item_ref(kDagger, 1));
        item_t locked = make_item_ref(kHerb, 1);
        locked.flags |= item_flags::locked;
        items.records.push_back(locked);
    }
};

TEST_F(item_marks_fixture, learning_an_item_twice_marks_the_inventory_both_times_but_reports_new_once)
{
    stock_unidentified_herbs();
    EXPECT_TRUE(logic::learn_item(kHerb));
    item_container_t& items = items_container().view_for_update();
    // Takes the mark off the first herb by hand, so the second call has a copy to mark although
    // the id is already known. Its false return then speaks of the id, not of the inventory.
    items.records[0].flags = (items.records[0].flags & ~item_flags::identified) | item_flags::unidentified;
    EXPECT_FALSE(logic::learn_item(kHerb));
    const std::vector<item_t>& records = items_container().view().records;
    EXPECT_TRUE(records[0].is_identified());
    EXPECT_FALSE(records[1].is_identified());
    EXPECT_TRUE(records[2].is_identified());
    EXPECT_NE(records[2].flags & item_flags::locked, 0u) << "other flags stay";
}

TEST_F(item_marks_fixture, id_zero_is_never_learned_and_leaves_the_inventory_alone)
{
    stock_unidentified_herbs();
    EXPECT_FALSE(logic::learn_item(0));
    for (const item_t& item : items_container().view().records)
        EXPECT_FALSE(item.is_identified());
}

}  // namespace item_marks_test

}  // namespace rothmel::battle::test
