// What the battle's interface does for the camp's lower menu, over the demo's tables: the herb
// under the hero goes into the bag as walking onto it does, the sword there is taken and worn,
// the stairs there ask to go down as stepping on them does, and what the bag refuses or what does
// not lie under the hero is refused with nothing changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/hud_orders.h"
#include "battle/demo_battle_fixture.h"
#include "battle/floor_objects.h"
#include "battle/io/battle_io.h"
#include "battle/support/trap_touch.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "tests/dungeon/hand_made_floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

// Exercises the battle's answers to the camp's lower menu on a two-room floor filled from the
// demo's tables. The fixture places a hero at cell 2,2, gives the driver hooks that only record
// log lines and questions, and builds the interface on that driver. A typical test lays an object
// on the floor, reads back the entry reported under the hero, hands it to the matching query and
// action, then checks the result code, the floor, the bag and the log. The bag and the battle
// result are reached through free accessor functions and not through the fixture's system.
constexpr std::int32_t kUnderfootHerb = 0x00000101;
constexpr std::int32_t kSword = 0x26000101;
constexpr std::int32_t kStairs = 0x2b000010;   // kind 3, category 2 (an exit), stays
constexpr std::int32_t kPitfall = 0x2b000002;  // category 3: a fall that asks
// The owner number of the hero: the tests write it into word 0 of a worn sword and expect it from
// owner() once the sword is equipped.
constexpr std::int32_t kHeroUnit = 10;
constexpr stratum::horizontal_t kHeroCell{2, 2};
constexpr stratum::horizontal_t kBesideCell{3, 2};

// The system is declared before the hero, the driver and the interface made from it, so the
// fixture's own pointers to those are released before the system is destroyed.
class BattleIoUnderfoot : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        // The inherited set-up goes first because the next line writes the battle texts into
        // folder_, which belongs to the base.
        demo_battle_fixture::SetUp();
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
        system_.floor_holder.floor = rothmel::test::two_rooms();
        hero_ = std::make_shared<unit::player_unit_t>(
            unit::make_unit_init(system_, find_unitinf(kDemoHero), kHeroCell, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
        system_.add_unit(hero_);
        driver_ = make_battle_main(system_, nullptr, nullptr);
        // Stands in for playback: orders that are not log lines fail the cast and are skipped, and
        // each line's text is copied into a string of its own so it can be read after the orders
        // are gone.
        driver_->play = [this](const act::order_list_t& orders) {
            for (const auto& order : orders)
                if (const auto* line = dynamic_cast<const act::log_t*>(order.get())) lines_.emplace_back(line->text.view());
        };
        // Records the question without answering it, so a test can look at the state in between
        // and then call answer_ itself. The weak pointer returned refers to box_, which the
        // fixture owns, so it does not expire while the test runs.
        driver_->open_question = [this](const std::u16string& question, const std::u16string&, std::function<void(bool)> a) {
            asked_ = question;
            answer_ = std::move(a);
            return std::weak_ptr<void>(box_);
        };
        io_ = make_io(driver_);
        // The bag does not live in system_, so a new system does not empty it; clearing it here
        // lets the tests count records from zero.
        items_container().view_for_update().records.clear();
    }

    // The first item entry the interface reports under the hero.
    item_t reported_item()
    {
        // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
        // only recorded here and the empty list is handled before front() is called.
        camp::io_t::surroundings_t under;
        io_->get_player_surroundings(under);
        EXPECT_EQ(under.items.size(), 1u);
        return under.items.empty() ? item_t{} : under.items.front();
    }
    // Looks the object up by its serial, which the test reads from its own handle, so the question
    // can still be asked after the object has left the floor.
    bool on_floor(const unit::lower_t& object) const { return system_.lowers.find(object.serial) != nullptr; }
    static const std::vector<item_t>& bag() { return items_container().view().records; }

    battle_text_scope_t texts_;
    system_t system_;
    std::shared_ptr<unit::player_unit_t> hero_;
    std::shared_ptr<main_t> driver_;
    std::shared_ptr<io_t> io_;
    std::vector<std::u16string> lines_;
    std::u16string asked_;
    std::function<void(bool)> answer_;
    std::shared_ptr<int> box_ = std::make_shared<int>(0);
};

TEST_F(BattleIoUnderfoot, TheHerbUnderfootGoesIntoTheBagWithItsLineAndLeavesTheFloor)
{
    const auto herb = add_floor_item(system_, make_item_ref(kUnderfootHerb, 2), kHeroCell);
    ASSERT_NE(herb, nullptr);
    const item_t entry = reported_item();
    EXPECT_TRUE(io_->underfoot_can_take(entry));
    // Starts as true so that a false afterwards can only have come from the call; the refusal
    // checks below use the same start value to prove the flag was left alone.
    bool keep_open = true;
    EXPECT_EQ(io_->underfoot_take(entry, keep_open), camp::io_t::data_changed);
    EXPECT_FALSE(keep_open) << "the pick-up sound was the feedback";
    EXPECT_FALSE(on_floor(*herb));
    ASSERT_EQ(bag().size(), 1u);
    EXPECT_EQ(bag()[0].id, kUnderfootHerb);
    // The entry was copied before the take, so it still holds the original piece count to compare
    // with.
    EXPECT_EQ(bag()[0].pieces(), entry.pieces()) << "no piece lost or doubled";
    EXPECT_FALSE(lines_.empty()) << "the battle log names what was taken";

    // Taken once, the same entry finds nothing more.
    keep_open = true;
    // The entry is the test's own copy and outlives the floor object, so it still looks valid. The
    // refusal has to come from what now lies under the hero, and the bag must stay at one record.
    EXPECT_FALSE(io_->underfoot_can_take(entry));
    EXPECT_EQ(io_->underfoot_take(entry, keep_open), camp::io_t::nothing);
    EXPECT_TRUE(keep_open);
    EXPECT_EQ(bag().size(), 1u);
}

TEST_F(BattleIoUnderfoot, WhatTheBagRefusesOrWhatLiesElsewhereStaysOnTheFloor)
{
    // Each case leaves one reason to refuse: a herb underfoot with no free place in the bag, or an
    // empty bag with the herb at cell 3,2 while the hero stands at 2,2.
    struct case_t {
        const char* name;
        stratum::horizontal_t cell;
        bool bag_full;
    };
    for (const case_t& c : {case_t{"the bag is full", kHeroCell, true}, case_t{"beside the hero", kBesideCell, false}}) {
        SCOPED_TRACE(c.name);
        item_container_t& items = items_container().view_for_update();
        items.records.clear();
        // With a limit of 1 the sword pushed next fills the bag; with 15 and no records the bag
        // has room, so only the herb's cell can cause the refusal.
        items.limit = c.bag_full ? 1 : 15;
        if (c.bag_full) items.push_copy(make_item_ref(kSword, 2));
        const auto herb = add_floor_item(system_, make_item_ref(kUnderfootHerb, 2), c.cell);
        ASSERT_NE(herb, nullptr);
        // Taken from the object itself because reported_item() expects exactly one entry under the
        // hero, which does not hold when the herb lies beside him.
        const item_t entry = herb->item;
        bool keep_open = true;
        EXPECT_FALSE(io_->underfoot_can_take(entry));
        EXPECT_EQ(io_->underfoot_take(entry, keep_open), camp::io_t::nothing);
        EXPECT_TRUE(keep_open);
        EXPECT_TRUE(on_floor(*herb));
        EXPECT_EQ(bag().size(), c.bag_full ? 1u : 0u);
        // Takes the refused herb away before the next case; otherwise the first herb would still
        // lie under the hero while the second case tests an item beside him.
        system_.lowers.erase_entries_with_key(herb->serial);
    }
}

TEST_F(BattleIoUnderfoot, TheSwordUnderfootIsTakenAndWornAndTheTurnPasses)
{
    const auto sword = add_floor_item(system_, make_item_ref(kSword, 2), kHeroCell);
    ASSERT_NE(sword, nullptr);
    const item_t entry = reported_item();
    EXPECT_TRUE(io_->underfoot_can_equip(entry));
    // A sword lies here, so an entry for a herb matches nothing underfoot, and the query must
    // refuse it whatever the hero could do with it.
    EXPECT_FALSE(io_->underfoot_can_equip(make_item_ref(kUnderfootHerb, 2))) << "nothing of that lies here";
    bool keep_open = true;
    // Unlike a plain take, which returns data_changed, equipping is passed on to the battle, and
    // the result code tells the menu so.
    EXPECT_EQ(io_->underfoot_equip(entry, keep_open), camp::io_t::handed_to_battle);
    EXPECT_FALSE(keep_open);
    EXPECT_FALSE(on_floor(*sword));
    ASSERT_EQ(bag().size(), 1u);
    // A worn piece remains a record of the bag; what marks it as worn is the owner, here unit 10.
    EXPECT_EQ(bag()[0].owner(), kHeroUnit);
}

// A swap with a full bag: the worn sword is taken off and lies where the herb lay, the herb is
// carried; the exchange is told in the log and no turn passes.
TEST_F(BattleIoUnderfoot, ASwapPutsTheCarriedPieceWhereTheItemUnderfootLayAndCarriesThatItem)
{
    // Gives the floor the hooks it needs to receive an item. Without them the same kind of swap is
    // refused, as ASwapTheFloorRefusesChangesNothing shows.
    fill_floor_object_hooks(system_);
    item_container_t& items = items_container().view_for_update();
    items.limit = 1;
    item_t worn = make_item_ref(kSword, 2);
    // Word 0 is the owner that owner() reads back, so the sword counts as worn by the hero before
    // the swap starts.
    worn.words[0] = kHeroUnit;
    items.push_copy(worn);
    const auto herb = add_floor_item(system_, make_item_ref(kUnderfootHerb, 2), kHeroCell);
    ASSERT_NE(herb, nullptr);
    // The held entry is a shared, constant copy of what was reported, so it keeps the herb's id
    // and piece count through the swap and can be offered a second time below.
    const auto held = std::make_shared<const item_t>(reported_item());
    EXPECT_TRUE(io_->underfoot_can_swap(*held)) << "a full bag makes room by the swap";
    EXPECT_TRUE(io_->can_swap_out(0));
    // The bag holds one record, so 0 is the only valid index and 1 is already past its end.
    EXPECT_FALSE(io_->can_swap_out(1)) << "outside the bag";

    bool sound = true;
    EXPECT_EQ(io_->swap_with_held(held, sound, 0), 5);
    EXPECT_FALSE(sound);
    EXPECT_FALSE(on_floor(*herb));
    ASSERT_EQ(bag().size(), 1u);
    EXPECT_EQ(bag()[0].id, kUnderfootHerb);
    EXPECT_EQ(bag()[0].pieces(), held->pieces()) << "no piece lost or doubled";
    camp::io_t::surroundings_t under;
    io_->get_player_surroundings(under);
    // Exactly one entry may lie under the hero: the herb is gone and the sword has taken its cell.
    ASSERT_EQ(under.items.size(), 1u);
    EXPECT_EQ(under.items[0].id, kSword);
    EXPECT_EQ(under.items[0].owner(), 0) << "taken off before it left the bag";
    EXPECT_GE(lines_.size(), 2u) << "the log tells what was taken and what was put down";

    // The herb is gone from the floor: the same swap finds nothing and changes nothing.
    sound = true;
    EXPECT_EQ(io_->swap_with_held(held, sound, 0), camp::io_t::nothing);
    EXPECT_TRUE(sound);
    EXPECT_EQ(bag()[0].id, kUnderfootHerb);
}

TEST_F(BattleIoUnderfoot, APieceFixedToItsWearerOrAnEmptyBagOffersNoSwap)
{
    // The hooks are filled so that the floor would accept a piece; the refusals below then come
    // from the bag alone.
    fill_floor_object_hooks(system_);
    const auto herb = add_floor_item(system_, make_item_ref(kUnderfootHerb, 2), kHeroCell);
    ASSERT_NE(herb, nullptr);
    const auto held = std::make_shared<const item_t>(reported_item());
    EXPECT_FALSE(io_->underfoot_can_swap(*held)) << "nothing carried to give";
    item_t fixed = make_item_ref(kSword, 2);
    fixed.words[0] = kHeroUnit;
    fixed.flags |= item_flags::locked;
    items_container().view_for_update().push_copy(fixed);
    // This query turns true as soon as something is carried, even if that piece is locked. Whether
    // a given piece may leave is decided by can_swap_out, and swap_with_held must refuse it as
    // well.
    EXPECT_TRUE(io_->underfoot_can_swap(*held));
    EXPECT_FALSE(io_->can_swap_out(0));
    bool sound = true;
    EXPECT_EQ(io_->swap_with_held(held, sound, 0), camp::io_t::nothing);
    EXPECT_TRUE(sound);
    EXPECT_TRUE(on_floor(*herb));
    ASSERT_EQ(bag().size(), 1u);
    EXPECT_EQ(bag()[0].owner(), kHeroUnit);
}

// With a floor that takes nothing (its hook unfilled) the swap is refused before anything moves.
TEST_F(BattleIoUnderfoot, ASwapTheFloorRefusesChangesNothing)
{
    // The sword has neither an owner nor the locked flag set here, and the herb is underfoot, so
    // the unfilled floor hook is what stands in the way.
    items_container().view_for_update().push_copy(make_item_ref(kSword, 2));
    const auto herb = add_floor_item(system_, make_item_ref(kUnderfootHerb, 2), kHeroCell);
    ASSERT_NE(herb, nullptr);
    const auto held = std::make_shared<const item_t>(reported_item());
    bool sound = true;
    EXPECT_EQ(io_->swap_with_held(held, sound, 0), camp::io_t::nothing);
    EXPECT_TRUE(sound);
    EXPECT_TRUE(on_floor(*herb));
    ASSERT_EQ(bag().size(), 1u);
    EXPECT_EQ(bag()[0].id, kSword);
}

TEST_F(BattleIoUnderfoot, TheStairsUnderfootAskToGoDownAndAYesLeavesTheFloor)
{
    const info::unitinf_t* stairs = find_unitinf(kStairs);
    ASSERT_NE(stairs, nullptr);
    // The cast is unchecked and relies on add_floor_trap having made an ltrap_t for this row.
    const auto laid = std::static_pointer_cast<unit::ltrap_t>(add_floor_trap(system_, *stairs, kHeroCell, 1));
    ASSERT_NE(laid, nullptr);
    camp::io_t::surroundings_t under;
    io_->get_player_surroundings(under);
    ASSERT_EQ(under.records.size(), 1u);
    // Compares addresses: the interface must report the very row of the unit table and not a copy
    // of it.
    EXPECT_EQ(under.records[0], stairs);
    EXPECT_TRUE(io_->object_can_act(*stairs));
    EXPECT_EQ(io_->object_act(*stairs), camp::io_t::handed_to_battle);
    // Set only when the question hook ran, so this proves that acting on the stairs asked
    // something. It is fatal because calling an empty function further down would throw.
    ASSERT_TRUE(answer_) << "the stairs ask as stepping on them does";
    EXPECT_FALSE(asked_.empty());
    EXPECT_TRUE(on_floor(*laid)) << "the stairs stay";
    EXPECT_EQ(result_section().get().result, -1) << "nothing is decided before the answer";
    answer_(true);
    EXPECT_EQ(result_section().get().result, kLeftByTrapResult);
}

TEST_F(BattleIoUnderfoot, AnObjectNotUnderTheHeroOrWithoutADriverIsNotActedOn)
{
    const info::unitinf_t* stairs = find_unitinf(kStairs);
    const info::unitinf_t* pitfall = find_unitinf(kPitfall);
    ASSERT_NE(stairs, nullptr);
    ASSERT_NE(pitfall, nullptr);
    add_floor_trap(system_, *stairs, kBesideCell, 1);
    EXPECT_FALSE(io_->object_can_act(*stairs)) << "beside the hero";
    EXPECT_EQ(io_->object_act(*stairs), camp::io_t::nothing);
    EXPECT_FALSE(io_->object_can_act(*pitfall)) << "not laid at all";

    // A second set of stairs now lies under the hero, so the cell no longer explains a refusal;
    // the ended driver does.
    add_floor_trap(system_, *stairs, kHeroCell, 1);
    driver_->end_driver();
    EXPECT_FALSE(io_->object_can_act(*stairs));
    EXPECT_EQ(io_->object_act(*stairs), camp::io_t::nothing);
    // Still empty, so no question was opened on either attempt.
    EXPECT_FALSE(answer_);
    EXPECT_EQ(result_section().get().result, -1);
}

}  // namespace
}  // namespace rothmel::battle::test
