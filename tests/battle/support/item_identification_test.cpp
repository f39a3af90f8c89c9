// Identifying floor items and carried items by the caller's id test.
#include "battle/support/item_identification.h"

#include <gtest/gtest.h>

#include "battle/act/action.h"
#include "battle/act/effect_suborders.h"
#include "battle/unit/lower.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

const info::unitinf_t kKnownFromStart = unit_record(0x21000601, 6, 0.0f, 0x01);
const info::unitinf_t kPlainHerb = unit_record(0x21000602, 6, 0.0f, 0);

class item_identification_test : public unit_fixture {
protected:
    // The item keeps a pointer to the record, so the record must outlive it; the two used here are
    // namespace constants.
    std::shared_ptr<unit::litem_t> lay(const info::unitinf_t& record, std::uint32_t flags)
    {
        item_t data;
        data.id = record.id;
        data.info = &record;
        data.flags = flags;
        data.stack.count = 1;
        auto item = std::make_shared<unit::litem_t>(unit::object_init_t{&system_, system_.take_serial(), &record, 2, 2},
                                                    data);
        system_.lowers.add(item);
        return item;
    }

    // Says yes to any id and notes it, so tested_ shows which items were asked about and in what
    // order.
    item_id_test_t counting_test()
    {
        return [this](std::int32_t id) {
            tested_.push_back(id);
            return true;
        };
    }

    std::vector<std::int32_t> tested_;
};

// The item known from the start and the one already identified are not put to the test. The same
// record with the unidentified flag is, so that flag outweighs the record. The goblin's carried
// herb is asked about last, giving three ids.
TEST_F(item_identification_test, only_items_not_yet_known_are_tested_and_become_known)
{
    auto from_start = lay(kKnownFromStart, 0);
    auto partly = lay(kKnownFromStart, item_flags::unidentified);
    auto unknown = lay(kPlainHerb, 0);
    auto known = lay(kPlainHerb, item_flags::identified);
    auto enemy = make_enemy(kGoblin, 1);
    item_t carried;
    carried.id = kPlainHerb.id;
    carried.info = &kPlainHerb;
    carried.stack.count = 1;
    enemy->give_item(carried);

    std::vector<serial_t> made_known;
    // Three items become known but the callback is told of two: the carried herb is identified
    // without a call.
    identify_items(system_, counting_test(), [&](unit::litem_t& item, item_t&) { made_known.push_back(item.serial); });

    EXPECT_EQ(tested_, (std::vector<std::int32_t>{kKnownFromStart.id, kPlainHerb.id, kPlainHerb.id}));
    EXPECT_EQ(made_known, (std::vector<serial_t>{partly->serial, unknown->serial}));
    // Masking with both flags checks two things at once: identified was set and unidentified was
    // cleared.
    EXPECT_EQ(partly->item.flags & (item_flags::identified | item_flags::unidentified), item_flags::identified);
    EXPECT_TRUE(unknown->item.is_identified());
    // Known through its record alone, so its own flags stay 0.
    EXPECT_EQ(from_start->item.flags, 0u);
    EXPECT_TRUE(enemy->any_saved_entry([](const item_t& item) { return item.is_identified(); }));
}

TEST_F(item_identification_test, the_action_form_shows_the_new_name_under_the_items_actor)
{
    auto unknown = lay(kPlainHerb, 0);
    lay(kPlainHerb, item_flags::identified);
    act::action_t action;
    identify_items_with_footer(system_, [](std::int32_t) { return true; }, action);
    ASSERT_EQ(action.suborders.size(), 1u);
    const auto* footer = dynamic_cast<const act::footer_so*>(action.suborders[0].get());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->unit, id_of(*unknown));

    // The first call made the herb known, so a second finds nothing to name and adds no footer.
    identify_items_with_footer(system_, [](std::int32_t) { return true; }, action);
    EXPECT_EQ(action.suborders.size(), 1u);
}

}  // namespace
}  // namespace rothmel::battle::test
