// The battle's game interface over a driver without a core: a carried herb becomes the player's
// turn through the driver, a dropped stack lies whole beside the player, refusals change nothing,
// the gauges and what lies underfoot come from the live player, and an interface that outlives
// its driver answers as without a player.
#include "battle/io/battle_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "battle/battle_system.h"
#include "battle/floor_objects.h"
#include "battle/support/battle_main.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "battle/unit_fixture.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

constexpr double kStoredHp = 42.0;

// What the driver was handed as the player's turn.
struct handed_use_t {
    std::int32_t slot = 0;
    std::int32_t skill = 0;
};

item_t carried_stack(std::int32_t id, std::int32_t count)
{
    item_t item;
    item.id = id;
    item.info = find_unitinf(id);
    item.flags = item_flags::identified;
    item.stack.count = count;
    return item;
}

class BattleIoFixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The herb names a skill of its own: using it runs that skill.
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     skill_row(kHerb, 0x22000102, 0, 0, 0),
                                 }));
        lay_two_rooms();
        status_instance().for_update().hp = kStoredHp;
        driver_ = make_battle_main(system_, nullptr, nullptr);
        driver_->hooks.count_turn.set([this](system_t&) { ++turns_; });
        driver_->hooks.player_action_turn.set(
            [this](system_t&, act::order_list_t&, unit::player_unit_t&, unit::skill_use_t& use) {
                handed_ = handed_use_t{use.item_slot, use.skill != nullptr ? use.skill->id : 0};
            });
        io_ = make_io(driver_);
        items_container().view_for_update().records = {carried_stack(kHerb, 3), carried_stack(kDagger, 1)};
    }

    std::shared_ptr<main_t> driver_;
    std::shared_ptr<io_t> io_;
    std::optional<handed_use_t> handed_;
    int turns_ = 0;
};

TEST_F(BattleIoFixture, UsingACarriedHerbHandsItsSkillToTheDriverAsThePlayersTurn)
{
    make_player({2, 2});
    ASSERT_NE(io_, nullptr);
    EXPECT_TRUE(io_->is_item_skill_usable(0));
    EXPECT_EQ(io_->use_item(0, 0, 0, 0), camp::io_t::handed_to_battle);
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->slot, 0) << "the use takes its piece from the carried herb";
    EXPECT_EQ(handed_->skill, kHerb);
    EXPECT_EQ(turns_, 1);
}

TEST_F(BattleIoFixture, ItemsWithoutASkillAndIndexesOutsideTheBagAreRefused)
{
    make_player({2, 2});
    for (const std::int32_t index : {-1, 1, 2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(io_->item_skill_usability(index), 0);
        EXPECT_EQ(io_->use_item(index, 0, 0, 0), camp::io_t::nothing);
    }
    EXPECT_FALSE(handed_);
    EXPECT_EQ(turns_, 0);
    EXPECT_EQ(items_container().view().records.size(), 2u);
}

TEST_F(BattleIoFixture, WithoutAPlayerTheGaugesComeFromTheStoreAndEveryItemCommandIsRefused)
{
    camp::io_t::hp_t hp;
    io_->get_hp(hp);
    EXPECT_EQ(hp.current, 0.0);
    EXPECT_EQ(hp.maximum, kStoredHp);
    camp::io_t::surroundings_t underfoot;
    io_->get_player_surroundings(underfoot);
    EXPECT_TRUE(underfoot.items.empty());
    EXPECT_FALSE(io_->has_player());
    EXPECT_EQ(io_->item_skill_usability(0), 0);
    EXPECT_EQ(io_->use_item(0, 0, 0, 0), camp::io_t::nothing);
    EXPECT_FALSE(handed_);
}

TEST_F(BattleIoFixture, WithAPlayerTheHpGaugeIsThePlayersAndTheItemUnderItIsReported)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    player->player_set_hp(30.0);
    camp::io_t::hp_t hp;
    io_->get_hp(hp);
    EXPECT_EQ(hp.current, 30.0);
    EXPECT_EQ(hp.maximum, player->max_hp());

    ASSERT_NE(add_floor_item(system_, carried_stack(kHerb, 2), {2, 2}), nullptr);
    ASSERT_NE(add_floor_item(system_, carried_stack(kDagger, 1), {3, 2}), nullptr);
    camp::io_t::surroundings_t underfoot;
    io_->get_player_surroundings(underfoot);
    ASSERT_EQ(underfoot.items.size(), 1u) << "only what lies on the player's cell";
    EXPECT_EQ(underfoot.items[0].id, kHerb);
    EXPECT_EQ(underfoot.items[0].pieces(), 2);
}

// A menu may outlive the battle it was opened on: once the driver is gone (the battle released)
// or has ended, the interface answers as without a player and refuses every command.
TEST_F(BattleIoFixture, AnInterfaceOutlivingItsDriverAnswersAsWithoutAPlayer)
{
    make_player({2, 2});
    driver_->end_driver();
    EXPECT_EQ(make_io(driver_), nullptr) << "an ended driver gives no interface";
    EXPECT_FALSE(io_->has_player());
    EXPECT_EQ(io_->use_item(0, 0, 0, 0), camp::io_t::nothing);

    driver_.reset();
    camp::io_t::hp_t hp;
    io_->get_hp(hp);
    EXPECT_EQ(hp.current, 0.0);
    EXPECT_EQ(hp.maximum, kStoredHp);
    EXPECT_EQ(io_->use_item(0, 0, 0, 0), camp::io_t::nothing);
    EXPECT_EQ(io_->get_interface(), nullptr);
    EXPECT_EQ(io_->get_3d_layer(), nullptr);
    EXPECT_FALSE(handed_);
    EXPECT_EQ(items_container().view().records.front().pieces(), 3);
}

// The herbs on the floor's cells, with their pieces.
std::vector<std::pair<stratum::horizontal_t, std::int32_t>> herbs_lying(system_t& system)
{
    std::vector<std::pair<stratum::horizontal_t, std::int32_t>> lying;
    system.lowers.any_in_rect({{0, 0}, {64, 64}}, [&lying](unit::lower_t& object) {
        if (auto* item = dynamic_cast<unit::litem_t*>(&object); item != nullptr && item->item.id == kHerb)
            lying.emplace_back(item->position(), item->item.pieces());
        return false;
    });
    return lying;
}

TEST_F(BattleIoFixture, DroppingPutsTheWholeStackOnAFreeCellBesideThePlayer)
{
    fill_floor_object_hooks(system_);
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    EXPECT_TRUE(io_->place_item(0));
    EXPECT_EQ(io_->drop_item(0, 0), camp::io_t::data_changed);
    ASSERT_EQ(items_container().view().records.size(), 1u);
    EXPECT_EQ(items_container().view().records[0].id, kDagger);
    const auto lying = herbs_lying(system_);
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_EQ(lying[0].second, 3) << "the whole stack, no piece lost or doubled";
    EXPECT_LE(std::abs(lying[0].first.x - 2), 1);
    EXPECT_LE(std::abs(lying[0].first.z - 2), 1);
    EXPECT_EQ(turns_, 0) << "dropping takes no turn";
}

TEST_F(BattleIoFixture, AWornFixedItemOrAFloorWithoutAFreeCellKeepsTheItemCarried)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    item_t& dagger = items_container().view_for_update().records[1];
    dagger.flags = item_flags::individual | item_flags::identified | item_flags::locked;
    dagger.words[0] = 10;
    EXPECT_FALSE(io_->place_item(1));
    EXPECT_EQ(io_->drop_item(1, 0), camp::io_t::nothing);
    // With no floor no cell is open.
    system_.floor_holder.floor.reset();
    EXPECT_FALSE(io_->place_item(0));
    EXPECT_EQ(io_->drop_item(0, 0), camp::io_t::nothing);
    EXPECT_EQ(items_container().view().records.size(), 2u);
    EXPECT_TRUE(herbs_lying(system_).empty());
}

TEST(BattleIoFactory, NoBattleRunningGivesNoInterface) { EXPECT_EQ(make_io(), nullptr); }

}  // namespace
}  // namespace rothmel::battle::test
