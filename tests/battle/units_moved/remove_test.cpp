// The remove: floor objects cleared by kind before the targets, and foes that vanish from view.
#include "battle/logic/actions/remove_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units_moved/moves_fixture.h"
#include "battle/unit/lower.h"

namespace rothmel::battle::test {

namespace remove_test {

// Uses skill rows of kind 19 on laid objects and on units, then reads back what the action left
// behind. The row's first word holds flags that choose what goes, and its second is the number of
// a line to log. Objects are checked in the erase suborders and in the system's list of lowers,
// units by the mark on their target entry and by the hide suborders.
constexpr std::int32_t kRemove = 19;

class remove_fixture : public moves_fixture {
protected:
    // The system's list and the caller share the object, so its serial can still be read after the
    // action has dropped it from the list.
    std::shared_ptr<unit::lower_t> lay_object(std::int32_t record, stratum::horizontal_t at)
    {
        auto object = std::make_shared<unit::lower_t>(
            unit::object_init_t{&system_, system_.take_serial(), find_unitinf(record), at.x, at.z});
        system_.lowers.add(object);
        return object;
    }

    std::vector<std::int32_t> erased(const act::action_t& order)
    {
        std::vector<std::int32_t> units;
        for (const auto& suborder : order.suborders)
            if (const auto* erase = dynamic_cast<const act::erase_actors_t*>(suborder.get()))
                units.insert(units.end(), erase->units.begin(), erase->units.end());
        return units;
    }
};

TEST_F(remove_fixture, objects_go_by_their_kind_and_the_line_is_logged)
{
    struct remove_case_t {
        std::string name;
        std::int32_t flags;
        bool herb_goes;
    };
    // Both rows share bit 0x08; 0x18 adds 0x10 and 0x28 adds 0x20, the bit that decides the herb.
    const std::vector<remove_case_t> cases = {
        {"no item bit: only the other object goes", 0x18, false},
        {"the item bit takes the herb too", 0x28, true},
    };
    for (const remove_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto herb = lay_object(kHerb, {5, 6});
        const auto other = lay_object(kCrate, {6, 6});
        const auto run = use_row(move_row(kRemove, {c.flags, 167}), *hero, {});
        std::vector<std::int32_t> expected{static_cast<std::int32_t>(other->serial)};
        if (c.herb_goes)
            expected.insert(expected.begin(), static_cast<std::int32_t>(herb->serial));
        // Sorted on both sides, so the check holds whatever order the erasures were queued in.
        std::ranges::sort(expected);
        std::vector<std::int32_t> got = erased(run->order);
        std::ranges::sort(got);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(system_.lowers.find(herb->serial) != nullptr, !c.herb_goes);
        EXPECT_EQ(system_.lowers.find(other->serial), nullptr);
        EXPECT_EQ(lines_at<5>(run->order), std::vector<std::u16string>{u"#167"});
        // In the first case the herb survives. Left on the floor, it would be erased by the 0x28
        // row of the second case and add an unexpected serial.
        system_.lowers.erase_entries_with_key(herb->serial);
    }
}

TEST_F(remove_fixture, the_vanish_bit_hides_living_foes_but_never_the_party_or_a_boss)
{
    const auto boss = enemy_at({6, 6}, kGoblin, 0x0200);
    // Target entries keep the order of this list, so 0, 1 and 2 below are the goblin, the
    // companion and the boss.
    const auto run = use_row(move_row(kRemove, {0x02, 0}), *hero, {goblin.get(), companion.get(), boss.get()});
    EXPECT_EQ(run->order.targets.at(0).down_mark, act::kVanishMark);
    EXPECT_EQ(run->order.targets.at(1).down_mark, 0);
    EXPECT_EQ(run->order.targets.at(2).down_mark, 0);
    std::vector<std::int32_t> hidden;
    for (const auto& suborder : run->order.suborders)
        if (const auto* hide = dynamic_cast<const act::hide_actor_t*>(suborder.get()))
            hidden.push_back(hide->unit);
    EXPECT_EQ(hidden, std::vector<std::int32_t>{number_of(*goblin)});
}

}  // namespace remove_test

}  // namespace rothmel::battle::test
