// The battle's game interface over a driver without a core: a carried herb becomes the player's
// turn through the driver, a dropped stack lies whole beside the player, a thrown piece is laid
// for its flight and leaves the rest in the bag, equipping logs and costs the turn, a skill from
// the list is the player's turn (one used on a carried item names it), refusals change nothing, the gauges and what lies underfoot
// come from the live player, a preview puts back the units it set aside, and an interface that
// outlives its driver answers as without a player.
#include "battle/io/battle_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "battle/battle_system.h"
#include "battle/demo_battle_fixture.h"
#include "battle/floor_objects.h"
#include "battle/io/skill_preview.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/support/battle_main.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit_fixture.h"
#include "battle/act/hud_orders.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

constexpr double kStoredHp = 42.0;
constexpr std::int32_t kThrowModeSkill = 0x10000020;
constexpr std::int32_t kStackThrow = 0x10000034;
constexpr std::uint32_t kThrowableFlag = 0x80;
constexpr std::int32_t kBroadModeSkill = 0x1000002A;
constexpr std::int32_t kDaggerThrow = 0x10000031;
constexpr std::int32_t kStoneThrow = 0x10000032;
constexpr std::int32_t kStone = 0x21000205;
// The demo's ring of the eight cells around the user, aimed at the units in it one by one, any
// side taken.
constexpr std::int32_t kRingRange = 0x22000105;
constexpr std::uint8_t kAnySide = 0x30;
// The unit that wears the party's equipment.
constexpr std::int32_t kWearer = 10;

// A weapon's class flags, which its wearer's record must share.
info::unitinf_t with_class(info::unitinf_t record)
{
    record.stack_limit = 1;
    return record;
}

// A throw skill that flies over every unit in its way.
info::skillinf_t flying_over(info::skillinf_t row)
{
    fields::write_at<std::uint8_t>(row, 0x55, 0x04);
    return row;
}

// What the driver was handed as the player's turn.
struct handed_use_t {
    std::int32_t slot = 0;
    std::int32_t skill = 0;
    std::int32_t second = 0;
    std::shared_ptr<unit::litem_t> floor_item;
    std::int32_t chosen_item = 0;
    std::int32_t chosen_index = unit::kNoItemSlot;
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
        // The herb names a skill of its own: using it runs that skill. A stack of the herb's
        // kind is thrown in the plain mode with its throw skill.
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     skill_row(kHerb, 0x22000102, 0, 0, 0),
                                     skill_row(kThrowModeSkill, 0x220000F1, 0, 0, 0),
                                     skill_row(kStackThrow, 0x220000F1, 0, 0, 0),
                                     skill_row(kBroadModeSkill, 0x220000F1, 0, 0, 0),
                                     flying_over(skill_row(kDaggerThrow, kRingRange, 0, 0, kAnySide)),
                                     skill_row(kStoneThrow, kRingRange, 0, 0, kAnySide),
                                 }));
        // Herbs can be thrown, daggers not; the wearer's record takes daggers' class.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    with_class(unit_record(kWearer, 0, 150.0f, 0)),
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    with_class(unit_record(kDagger, 7, 0.0f, 0)),
                                    unit_record(kHerb, 6, 0.0f, kThrowableFlag),
                                    unit_record(kStone, 8, 0.0f, kThrowableFlag),
                                }));
        folder_.write("btText", text_document(R"({"1": {"10": "Hero", "553648641": "Dagger"},
                                                   "2": {"290": "<unit> wears <item>.", "291": "<unit> took off <item>."}})"));
        lay_two_rooms();
        status_instance().for_update().hp = kStoredHp;
        driver_ = make_battle_main(system_, nullptr, nullptr);
        driver_->hooks.count_turn.set([this](system_t&) { ++turns_; });
        driver_->hooks.player_action_turn.set(
            [this](system_t&, act::order_list_t&, unit::player_unit_t&, unit::skill_use_t& use) {
                handed_ = handed_use_t{use.item_slot, use.skill != nullptr ? use.skill->id : 0,
                                       use.second != nullptr ? use.second->id : 0, use.source.lock(),
                                       use.item_id, use.item_index};
            });
        driver_->play = [this](const act::order_list_t& orders) {
            for (const std::shared_ptr<act::order_t>& order : orders)
                if (const auto* line = dynamic_cast<const act::log_t*>(order.get()))
                    lines_.emplace_back(line->text.view());
        };
        io_ = make_io(driver_);
        items_container().view_for_update().records = {carried_stack(kHerb, 3), carried_stack(kDagger, 1)};
        // Previews read the range table of this test's folder.
        logic::unload_range_table();
    }
    void TearDown() override
    {
        logic::unload_range_table();
        unit_fixture::TearDown();
    }

    std::shared_ptr<main_t> driver_;
    std::shared_ptr<io_t> io_;
    std::optional<handed_use_t> handed_;
    int turns_ = 0;
    std::vector<std::u16string> lines_;
    battle_text_scope_t texts_;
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

// The herbs lying on one cell, each with its pieces.
std::vector<std::int32_t> herbs_on(system_t& system, stratum::horizontal_t cell)
{
    std::vector<std::int32_t> pieces;
    for (const auto& [at, count] : herbs_lying(system))
        if (at == cell)
            pieces.push_back(count);
    return pieces;
}

TEST_F(BattleIoFixture, ThrowingOneOfThreeHerbsLeavesTwoAndLaysOneOnThePlayersCellForTheThrow)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    EXPECT_TRUE(io_->can_place_item(0, false));
    EXPECT_EQ(io_->use_item_with(0, {}, 0), camp::io_t::handed_to_battle);
    ASSERT_EQ(items_container().view().records[0].pieces(), 2);
    EXPECT_EQ(herbs_on(system_, {2, 2}), std::vector<std::int32_t>{1}) << "one piece lies ready to fly";
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->skill, kThrowModeSkill) << "the mode's skill carries the flight";
    EXPECT_EQ(handed_->second, kStackThrow) << "the herb's kind picks the throw skill";
    EXPECT_EQ(handed_->slot, unit::kNoItemSlot) << "the use takes nothing more from the bag";
    ASSERT_NE(handed_->floor_item, nullptr);
    EXPECT_EQ(handed_->floor_item->item.pieces(), 1);
    EXPECT_EQ(turns_, 1);
}

TEST_F(BattleIoFixture, ThrowingTheLastPieceRemovesTheRecord)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    items_container().view_for_update().records[0].stack.count = 1;
    EXPECT_EQ(io_->use_item_with(0, {}, 0), camp::io_t::handed_to_battle);
    ASSERT_EQ(items_container().view().records.size(), 1u);
    EXPECT_EQ(items_container().view().records[0].id, kDagger);
    EXPECT_EQ(herbs_on(system_, {2, 2}), std::vector<std::int32_t>{1});
}

// Each refusal keeps the bag and the floor as they were and hands nothing to the driver.
TEST_F(BattleIoFixture, ThrowsOfUnthrowableItemsUnknownModesOrOutsideTheBagAreRefused)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    struct case_t {
        std::int32_t index;
        std::int32_t mode;
        const char* why;
    };
    for (const case_t& refused : {case_t{1, 0, "a dagger is not throwable"}, case_t{0, 3, "no skill for mode 3"},
                                  case_t{0, 1, "the table has no skill of mode 1"}, case_t{-1, 0, "no index"},
                                  case_t{2, 0, "past the bag"}}) {
        SCOPED_TRACE(refused.why);
        EXPECT_EQ(io_->use_item_with(refused.index, {}, refused.mode), camp::io_t::nothing);
    }
    EXPECT_FALSE(io_->can_place_item(1, false));
    EXPECT_FALSE(io_->can_place_item(0, true)) << "the herb is not marked for the special throw";
    EXPECT_FALSE(handed_);
    EXPECT_EQ(items_container().view().records[0].pieces(), 3);
    EXPECT_TRUE(herbs_lying(system_).empty());
}

// The menus' first item action is the plain throw; the others are refused.
TEST_F(BattleIoFixture, TheFirstItemActionThrowsAndTheOthersAreRefused)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    EXPECT_TRUE(io_->item_action_allowed(0, 0));
    EXPECT_FALSE(io_->item_action_allowed(0, 1));
    EXPECT_FALSE(io_->item_action_allowed(1, 0)) << "a dagger is not throwable";
    for (const std::int32_t variant : {1, 2, 3})
        EXPECT_EQ(io_->item_action(0, {}, variant), camp::io_t::nothing) << variant;
    EXPECT_EQ(items_container().view().records[0].pieces(), 3);
    EXPECT_EQ(io_->item_action(0, {}, 0), camp::io_t::handed_to_battle);
    EXPECT_EQ(items_container().view().records[0].pieces(), 2);
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->second, kStackThrow);
}

TEST_F(BattleIoFixture, WithoutAPlayerNothingIsThrown)
{
    fill_floor_object_hooks(system_);
    EXPECT_FALSE(io_->can_place_item(0, false));
    EXPECT_EQ(io_->use_item_with(0, {}, 0), camp::io_t::nothing);
    EXPECT_EQ(items_container().view().records[0].pieces(), 3);
}

item_t carried_dagger(std::int32_t owner)
{
    item_t dagger;
    dagger.id = kDagger;
    dagger.info = find_unitinf(kDagger);
    dagger.flags = item_flags::individual | item_flags::identified;
    dagger.words[0] = owner;
    return dagger;
}

TEST_F(BattleIoFixture, EquippingADaggerWearsItLogsItAndCostsTheTurn)
{
    make_player({2, 2});
    items_container().view_for_update().records[1] = carried_dagger(0);
    const camp::io_t::item_ref_t dagger{1};
    ASSERT_TRUE(io_->can_equip(dagger, false));
    EXPECT_EQ(io_->equip_item(dagger, 0), camp::io_t::handed_to_battle);
    EXPECT_EQ(items_container().view().records[1].owner(), 10) << "the hero wears it";
    EXPECT_EQ(lines_, std::vector<std::u16string>{u"[80ffff]Hero[] wears [ffff40]{00}Dagger[]."});
    EXPECT_EQ(turns_, 1) << "changing what is worn costs the turn";

    lines_.clear();
    ASSERT_TRUE(io_->can_unequip(dagger, false));
    EXPECT_EQ(io_->unequip_item(dagger), camp::io_t::data_changed);
    EXPECT_EQ(items_container().view().records[1].owner(), 0);
    EXPECT_EQ(lines_, std::vector<std::u16string>{u"[80ffff]Hero[] took off [ffff40]{00}Dagger[]."});
    EXPECT_EQ(turns_, 1) << "taking off takes no turn";
}

// Over a battle the status panel's figures are the player unit's own, those its blows go by:
// the worn dagger's plus and the dungeon's HP bonus alike; the previews start from them.
TEST_F(BattleIoFixture, ThePanelsFiguresAreThePlayerUnitsOwn)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    set_ivalue(0, kHero);
    item_t dagger = carried_dagger(kHero);
    dagger.words[1] = 4;
    items_container().view_for_update().records[1] = dagger;
    set_max_hp_bonus(dungeon_instance().for_update(), 20.0);
    bump_state_revision();
    camp::io_t::equip_preview_t shown;
    io_->get_current_equip_preview(shown, nullptr, true, 0);
    const stat_block_t figures = player->statistics();
    for (std::size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(shown.values[i], static_cast<std::int32_t>(figures[i])) << "figure " << i;
    camp::io_t::equip_preview_t taking_off;
    io_->get_current_equip_preview(taking_off, &items_container().view().records[1], false, 0);
    EXPECT_EQ(taking_off.differences[1], -4) << "taking the dagger off takes its plus away";
}

TEST_F(BattleIoFixture, StacksCannotBeWornAndUnwornOrFixedItemsStayAsTheyAre)
{
    make_player({2, 2});
    EXPECT_FALSE(io_->can_equip({0}, false));
    EXPECT_EQ(io_->equip_item({0}, 0), camp::io_t::nothing);
    items_container().view_for_update().records[1] = carried_dagger(0);
    EXPECT_EQ(io_->unequip_item({1}), camp::io_t::nothing) << "not worn";
    item_t fixed = carried_dagger(10);
    fixed.flags |= item_flags::locked;
    items_container().view_for_update().records[1] = fixed;
    EXPECT_FALSE(io_->can_unequip({1}, false));
    EXPECT_EQ(io_->unequip_item({1}), camp::io_t::nothing);
    EXPECT_EQ(items_container().view().records[1].owner(), 10);
    EXPECT_EQ(turns_, 0);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(BattleIoFixture, ASkillFromTheListIsThePlayersTurnAndWithoutAPlayerNoneIsListed)
{
    std::vector<entry_element_t> skills;
    io_->get_master_list(skills);
    EXPECT_TRUE(skills.empty());
    const info::skillinf_t* herb_skill = find_skillinf(kHerb);
    ASSERT_NE(herb_skill, nullptr);
    EXPECT_FALSE(io_->can_use_skill(herb_skill));
    EXPECT_EQ(io_->use_skill(herb_skill, {}), camp::io_t::nothing);

    make_player({2, 2});
    EXPECT_TRUE(io_->can_use_skill(herb_skill));
    EXPECT_EQ(io_->use_skill(nullptr, {}), camp::io_t::nothing);
    EXPECT_EQ(io_->use_skill(herb_skill, {}), camp::io_t::handed_to_battle);
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->skill, kHerb);
    EXPECT_EQ(handed_->slot, unit::kNoItemSlot);
}

TEST_F(BattleIoFixture, ASkillUsedOnACarriedItemNamesTheItemAndItsPlaceAsThePlayersTurn)
{
    const info::skillinf_t* herb_skill = find_skillinf(kHerb);
    ASSERT_NE(herb_skill, nullptr);
    EXPECT_EQ(io_->use_skill_ref(herb_skill, 1, 0, 0), camp::io_t::nothing) << "no player";
    make_player({2, 2});
    for (const std::int32_t index : {-1, 2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(io_->use_skill_ref(herb_skill, index, 0, 0), camp::io_t::nothing);
    }
    EXPECT_EQ(io_->use_skill_ref(nullptr, 1, 0, 0), camp::io_t::nothing);
    EXPECT_FALSE(handed_);
    EXPECT_EQ(io_->use_skill_ref(herb_skill, 1, 0, 0), camp::io_t::handed_to_battle);
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->skill, kHerb);
    EXPECT_EQ(handed_->chosen_item, kDagger);
    EXPECT_EQ(handed_->chosen_index, 1);
    EXPECT_EQ(handed_->slot, unit::kNoItemSlot) << "the skill is not an item of the bag";
    EXPECT_EQ(turns_, 1);
}

TEST_F(BattleIoFixture, APreviewIsEmptyWithoutAPlayerOrFloor)
{
    const info::skillinf_t* herb_skill = find_skillinf(kHerb);
    EXPECT_EQ(io_->skill_preview(herb_skill).page, nullptr);
    make_player({2, 2});
    EXPECT_EQ(io_->skill_preview(nullptr).page, nullptr);
    system_.floor_holder.floor.reset();
    EXPECT_EQ(io_->skill_preview(herb_skill).page, nullptr);
}

// A skill that passes through unseen units, previewed from the corridor: the goblin in the dark
// room beyond is set aside for the computation, so it is not marked, and it stands where it
// stood afterwards.
TEST_F(BattleIoFixture, AUnitInTheDarkIsNotMarkedByAPreviewAndStandsWhereItStood)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({5, 2});
    player->dir = 2;
    const std::shared_ptr<unit::enemy_unit_t> goblin = make_enemy(kGoblin, 1, 0x0100, {9, 2});
    goblin->presentation = std::make_shared<int>(0);
    info::skillinf_t piercing = skill_row(0x22000040, 0x220000F1, 0, 0, 0);
    fields::write_at<std::uint8_t>(piercing, 0x52, 0x20);
    const preview_cells_t cells = preview_cells(piercing, *player);
    EXPECT_TRUE(cells.hits.empty());
    EXPECT_EQ(goblin->position(), (stratum::horizontal_t{9, 2}));
    EXPECT_EQ(goblin->area().hi, (stratum::horizontal_t{10, 3}));
    EXPECT_EQ(player->position(), (stratum::horizontal_t{5, 2}));
}

// The herb lying under the player is used from the floor: the use names the lying item, takes
// nothing from the bag and is the player's turn.
TEST_F(BattleIoFixture, AHerbUnderfootIsUsedFromTheFloorAsThePlayersTurn)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    const std::shared_ptr<unit::litem_t> lying = add_floor_item(system_, carried_stack(kHerb, 2), {2, 2});
    ASSERT_NE(lying, nullptr);
    EXPECT_TRUE(io_->underfoot_can_use(lying->item));
    EXPECT_EQ(io_->underfoot_use(lying->item), camp::io_t::handed_to_battle);
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->skill, kHerb);
    EXPECT_EQ(handed_->slot, unit::kNoItemSlot) << "the bag keeps its herbs";
    EXPECT_EQ(handed_->floor_item, lying);
    EXPECT_EQ(turns_, 1);
    EXPECT_EQ(items_container().view().records[0].pieces(), 3);
}

// A throw from a stack underfoot flies one piece split off onto the same cell; a single piece
// flies as it lies. The bag is never touched and no piece is lost or doubled.
TEST_F(BattleIoFixture, AThrowUnderfootFliesOnePieceAndLeavesTheRestLying)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    const std::shared_ptr<unit::litem_t> stack = add_floor_item(system_, carried_stack(kHerb, 3), {2, 2});
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(io_->underfoot_actions_allowed(stack->item));
    bool keep_open = true;
    EXPECT_EQ(io_->underfoot_item_action(stack->item, keep_open, 0), camp::io_t::handed_to_battle);
    std::vector<std::int32_t> pieces = herbs_on(system_, {2, 2});
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<std::int32_t>{1, 2}));
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->skill, kThrowModeSkill);
    EXPECT_EQ(handed_->second, kStackThrow);
    ASSERT_NE(handed_->floor_item, nullptr);
    EXPECT_NE(handed_->floor_item, stack) << "a piece split off flies";
    EXPECT_EQ(handed_->floor_item->item.pieces(), 1);
    EXPECT_EQ(stack->item.pieces(), 2);

    system_.lowers.erase_entries_with_key(stack->serial);
    const std::shared_ptr<unit::litem_t> alone = handed_->floor_item;
    handed_.reset();
    EXPECT_EQ(io_->underfoot_item_action(alone->item, keep_open, 0), camp::io_t::handed_to_battle);
    ASSERT_TRUE(handed_);
    EXPECT_EQ(handed_->floor_item, alone) << "the last piece flies as it lies";
    EXPECT_EQ(herbs_on(system_, {2, 2}), std::vector<std::int32_t>{1});
    EXPECT_EQ(items_container().view().records[0].pieces(), 3);
}

// Each refusal answers -1 (or false) with the floor and the bag as they were.
TEST_F(BattleIoFixture, UsesAndThrowsUnderfootThatCannotBeAreRefused)
{
    fill_floor_object_hooks(system_);
    make_player({2, 2});
    const std::shared_ptr<unit::litem_t> herb = add_floor_item(system_, carried_stack(kHerb, 3), {2, 2});
    const std::shared_ptr<unit::litem_t> dagger = add_floor_item(system_, carried_stack(kDagger, 1), {2, 2});
    const std::shared_ptr<unit::litem_t> beside = add_floor_item(system_, carried_stack(kHerb, 1), {3, 2});
    ASSERT_NE(herb, nullptr);
    ASSERT_NE(dagger, nullptr);
    ASSERT_NE(beside, nullptr);
    struct case_t {
        const char* why;
        item_t entry;
        std::int32_t mode;
    };
    const item_t nothing_there = carried_stack(0x00000777, 1);
    for (const case_t& c : {case_t{"a dagger has no use and is not throwable", dagger->item, 0},
                            case_t{"the table has no skill of mode 1", herb->item, 1},
                            case_t{"no skill for mode 3", herb->item, 3},
                            case_t{"nothing of that lies under the player", nothing_there, 0}}) {
        SCOPED_TRACE(c.why);
        bool keep_open = true;
        EXPECT_EQ(io_->underfoot_item_action(c.entry, keep_open, c.mode), camp::io_t::nothing);
        EXPECT_TRUE(keep_open);
    }
    EXPECT_FALSE(io_->underfoot_can_use(dagger->item));
    EXPECT_EQ(io_->underfoot_use(dagger->item), camp::io_t::nothing);
    EXPECT_FALSE(io_->underfoot_actions_allowed(dagger->item));
    EXPECT_FALSE(io_->underfoot_can_use(nothing_there));
    // The herb beside the player is of the same kind as the one underfoot, but only that one counts.
    system_.lowers.erase_entries_with_key(herb->serial);
    EXPECT_FALSE(io_->underfoot_can_use(beside->item));
    EXPECT_FALSE(io_->underfoot_actions_allowed(beside->item));
    EXPECT_EQ(io_->underfoot_use(beside->item), camp::io_t::nothing);

    driver_->end_driver();
    const std::shared_ptr<unit::litem_t> again = add_floor_item(system_, carried_stack(kHerb, 3), {2, 2});
    bool keep_open = true;
    EXPECT_FALSE(io_->underfoot_can_use(again->item)) << "an ended driver";
    EXPECT_EQ(io_->underfoot_use(again->item), camp::io_t::nothing);
    EXPECT_EQ(io_->underfoot_item_action(again->item, keep_open, 0), camp::io_t::nothing);
    EXPECT_FALSE(handed_);
    EXPECT_EQ(again->item.pieces(), 3);
    EXPECT_EQ(beside->item.pieces(), 1);
    EXPECT_EQ(items_container().view().records[0].pieces(), 3);
}

// A skill from a list shows its whole reach as aimed; the same skill as an item's action shows
// that reach as range and aims only at the cell of the nearest unit it would hit.
TEST_F(BattleIoFixture, AnItemsActionAimsAtTheNearestUnitItWouldHitAndShowsTheRestAsRange)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    player->dir = 2;
    // The demo's ring of the eight cells around the user, aimed at the opponents in it one by one.
    folder_.write("btRange", demo_file_bytes(demo_stage() / "data" / "btRange.dat"));
    const std::shared_ptr<unit::enemy_unit_t> far = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    const std::shared_ptr<unit::enemy_unit_t> near = make_enemy(kGoblin, 1, 0x0100, {3, 2});
    const info::skillinf_t* herb_skill = find_skillinf(kHerb);
    ASSERT_NE(herb_skill, nullptr);
    const info::skillinf_t reach = skill_row(0x22000040, 0x22000105, 0, 0, 0x20);
    const preview_cells_t listed = preview_cells(reach, *player);
    const preview_cells_t action = preview_cells(reach, *player, preview_form_t::item);
    EXPECT_EQ(listed.aim, (std::vector<stratum::horizontal_t>{{3, 2}, {3, 3}})) << "the whole reach at the units";
    EXPECT_EQ(action.aim, (std::vector<stratum::horizontal_t>{{3, 2}}));
    EXPECT_EQ(action.hits, listed.hits);
    for (const stratum::horizontal_t cell : listed.aim) {
        if (cell == stratum::horizontal_t{3, 2})
            continue;
        EXPECT_TRUE(std::find(action.range.begin(), action.range.end(), cell) != action.range.end()) << cell.x << "," << cell.z;
    }
    EXPECT_TRUE(std::find(action.range.begin(), action.range.end(), stratum::horizontal_t{3, 2}) == action.range.end())
        << "the aimed cell is not range too";
    EXPECT_FALSE(action.low) << "nothing lies two rows south";
    EXPECT_EQ(near->position(), (stratum::horizontal_t{3, 2}));
    EXPECT_EQ(far->position(), (stratum::horizontal_t{3, 3}));

    EXPECT_NE(io_->action_preview(&reach, herb_skill).page, nullptr);
    EXPECT_EQ(io_->action_preview(nullptr, herb_skill).page, nullptr);
    system_.floor_holder.floor.reset();
    EXPECT_EQ(io_->action_preview(&reach, herb_skill).page, nullptr) << "no floor to mark";
}

// The throw tests look at the units the throw would meet: a friend among them makes it unclear
// (in the plain mode only the nearest counts), a hostile unit the player sees is a hit, and a
// flight over every unit is clear and hits no one.
TEST_F(BattleIoFixture, AThrowIsClearOfFriendsAndHitsAHostileUnitThePlayerSees)
{
    folder_.write("btRange", demo_file_bytes(demo_stage() / "data" / "btRange.dat"));
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    player->dir = 2;
    items_container().view_for_update().records.push_back(carried_stack(kStone, 2));
    constexpr std::int32_t kStoneIndex = 2;
    constexpr std::int32_t kPlain = 0;
    constexpr std::int32_t kEveryTarget = 2;
    EXPECT_TRUE(io_->can_target_with_item(kStoneIndex, kPlain)) << "nothing in the way";
    EXPECT_FALSE(io_->can_target_area_with_item(kStoneIndex, kPlain));

    make_enemy(kGoblin, 1, 0x0100, {3, 2});
    make_enemy(kGoblin, 1, 0x0002, {1, 1});  // a friend farther off
    EXPECT_TRUE(io_->can_target_with_item(kStoneIndex, kPlain)) << "the plain throw stops at the nearest, the foe";
    EXPECT_FALSE(io_->can_target_with_item(kStoneIndex, kEveryTarget)) << "the friend is met too";
    EXPECT_TRUE(io_->can_target_area_with_item(kStoneIndex, kPlain));
    EXPECT_TRUE(io_->can_target_area_with_item(kStoneIndex, kEveryTarget));

    // The dagger's throw flies over them all.
    EXPECT_TRUE(io_->can_target_with_item(1, kEveryTarget));
    EXPECT_FALSE(io_->can_target_area_with_item(1, kEveryTarget));

    for (const std::int32_t mode : {1, 3, -2}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(io_->can_target_with_item(kStoneIndex, mode)) << "no skill for the mode";
        EXPECT_FALSE(io_->can_target_area_with_item(kStoneIndex, mode));
    }
    for (const std::int32_t index : {-1, 3, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(io_->can_target_with_item(index, kPlain));
        EXPECT_FALSE(io_->can_target_area_with_item(index, kPlain));
    }
}

TEST_F(BattleIoFixture, AFriendNearestTheThrowMakesItUnclearAndWithoutAPlayerNothingIsClear)
{
    folder_.write("btRange", demo_file_bytes(demo_stage() / "data" / "btRange.dat"));
    items_container().view_for_update().records.push_back(carried_stack(kStone, 2));
    EXPECT_FALSE(io_->can_target_with_item(2, 0)) << "no player";
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    player->dir = 2;
    make_enemy(kGoblin, 1, 0x0002, {3, 2});
    make_enemy(kGoblin, 1, 0x0100, {1, 1});
    EXPECT_FALSE(io_->can_target_with_item(2, 0));
    EXPECT_TRUE(io_->can_target_area_with_item(2, 2)) << "the foe farther off is met by the broad throw";
    driver_.reset();
    EXPECT_FALSE(io_->can_target_with_item(1, 0)) << "the battle is gone";
    EXPECT_FALSE(io_->can_target_area_with_item(2, 2));
}

TEST(BattleIoFactory, NoBattleRunningGivesNoInterface) { EXPECT_EQ(make_io(), nullptr); }

}  // namespace
}  // namespace rothmel::battle::test
