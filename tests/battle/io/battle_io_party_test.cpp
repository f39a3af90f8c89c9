// The battle interface's answers about the party over a driver without a core: the companions
// on the floor and in the stored roster, which of them may be called in, and a player who knows
// every item learning the unknown ones in the bag, from a menu or on wearing a piece that grants
// it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/io/battle_io.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "battle/unit_fixture.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"

// Its own namespace: the unity build joins this file with the other interface tests.
namespace rothmel::battle::test::party {
namespace {

// The unit that wears the party's equipment.
constexpr std::int32_t kWearer = 10;
constexpr std::int32_t kKnowsEveryItem = 0x24000060;
constexpr std::int32_t kScroll = 0x21000203;
constexpr std::int32_t kBlade = 0x21000204;

// Shares the wearer's class, so that the wearer may put it on.
info::unitinf_t wearable(info::unitinf_t record)
{
    record.stack_limit = 1;
    return record;
}

item_t carried(std::int32_t id, std::uint32_t flags)
{
    item_t item;
    item.id = id;
    item.info = find_unitinf(id);
    item.flags = flags;
    item.stack.count = 1;
    return item;
}

item_t wearable_piece(std::int32_t id)
{
    item_t piece = carried(id, item_flags::individual | item_flags::identified);
    piece.words[0] = 0;
    return piece;
}

class BattleIoParty : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    wearable(unit_record(kWearer, 0, 150.0f, 0)),
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kSecondCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    wearable(unit_record(kDagger, 7, 0.0f, 0)),
                                    wearable(unit_record(kBlade, 7, 0.0f, 0)),
                                    unit_record(kHerb, 6, 0.0f, 0),
                                    unit_record(kScroll, 6, 0.0f, 0),
                                }));
        // The condition and the dagger grant knowing every item.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kKnowsEveryItem, 143, 0),
                                       passive_row(kDagger, 143, 0),
                                   }));
        lay_two_rooms();
        driver_ = make_battle_main(system_, nullptr, nullptr);
        io_ = make_io(driver_);
    }

    std::shared_ptr<main_t> driver_;
    std::shared_ptr<io_t> io_;
};

TEST_F(BattleIoParty, CompanionsOnTheFloorAndInTheRosterAndWhoMayBeCalledIn)
{
    make_player({2, 2});
    const std::shared_ptr<unit::valet_unit_t> fighting = make_valet(kCompanion, {3, 2}, 0);
    dvalet_section_for_update()[kSecondCompanion].kind_id = kSecondCompanion;
    dvalet_section_for_update()[kGoblin].kind_id = kGoblin;

    std::vector<std::int32_t> ids;
    io_->get_companion_ids(ids);
    EXPECT_EQ(ids, std::vector<std::int32_t>{kCompanion});
    EXPECT_EQ(io_->count_companions(), 1);
    std::vector<camp::io_t::companion_entry_t> roster;
    io_->get_companion_list(roster);
    ASSERT_EQ(roster.size(), 3u);
    EXPECT_EQ(roster[0].id, kCompanion);
    EXPECT_TRUE(roster[0].present);
    EXPECT_EQ(roster[1].id, kSecondCompanion);
    EXPECT_FALSE(roster[1].present);
    EXPECT_EQ(roster[2].id, kGoblin);
    EXPECT_FALSE(roster[2].present);

    EXPECT_TRUE(io_->is_companion_present(kCompanion));
    EXPECT_FALSE(io_->can_call_companion(kCompanion)) << "already fighting";
    EXPECT_TRUE(io_->can_call_companion(kSecondCompanion));
    EXPECT_FALSE(io_->can_call_companion(kGoblin)) << "its record is no unit's";
    EXPECT_FALSE(io_->can_call_companion(kThirdCompanion)) << "not in the roster";

    // Fallen, it no longer counts as present and may be called again.
    fighting->valet_set_hp(0.0);
    EXPECT_FALSE(io_->is_companion_present(kCompanion));
    EXPECT_TRUE(io_->can_call_companion(kCompanion));
}

TEST_F(BattleIoParty, WithoutABattleNoCompanionIsPresentOrMayBeCalled)
{
    make_player({2, 2});
    make_valet(kCompanion, {3, 2}, 0);
    dvalet_section_for_update()[kSecondCompanion].kind_id = kSecondCompanion;
    driver_.reset();
    std::vector<std::int32_t> ids{1};
    io_->get_companion_ids(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(io_->count_companions(), 0);
    std::vector<camp::io_t::companion_entry_t> roster;
    io_->get_companion_list(roster);
    ASSERT_EQ(roster.size(), 2u) << "the roster is the stored one";
    EXPECT_FALSE(roster[0].present);
    EXPECT_FALSE(io_->is_companion_present(kCompanion));
    EXPECT_FALSE(io_->can_call_companion(kSecondCompanion));
}

TEST_F(BattleIoParty, APlayerWhoKnowsEveryItemLearnsTheUnknownOnesInTheBag)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    items_container().view_for_update().records = {carried(kHerb, item_flags::unidentified),
                                                   carried(kScroll, 0), carried(kHerb, item_flags::identified)};
    const auto flags = [](std::size_t index) { return items_container().view().records[index].flags; };

    io_->refresh_player();
    EXPECT_EQ(flags(0), item_flags::unidentified) << "without the passive nothing is learned";

    unit::add_passives_of(*player, kKnowsEveryItem, 10.0);
    bump_state_revision();
    io_->refresh_player();
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(flags(index) & (item_flags::unidentified | item_flags::identified), item_flags::identified) << index;
    EXPECT_FALSE(mark_item_identified(kHerb)) << "the dungeon knows the herb already";
    EXPECT_FALSE(mark_item_identified(kScroll));
}

// Only a piece whose own rows grant knowing every item starts the identification when worn.
TEST_F(BattleIoParty, WearingAPieceThatGrantsKnowingEveryItemTeachesTheBag)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    unit::add_passives_of(*player, kKnowsEveryItem, 10.0);
    bump_state_revision();
    items_container().view_for_update().records = {carried(kScroll, item_flags::unidentified), wearable_piece(kBlade),
                                                   wearable_piece(kDagger)};
    const auto scroll_known = [] {
        return (items_container().view().records[0].flags & item_flags::identified) != 0;
    };
    ASSERT_EQ(io_->equip_item(camp::io_t::item_ref_t{1}, 0), camp::io_t::handed_to_battle);
    EXPECT_FALSE(scroll_known()) << "the blade grants nothing";
    ASSERT_EQ(io_->equip_item(camp::io_t::item_ref_t{2}, 0), camp::io_t::handed_to_battle);
    EXPECT_TRUE(scroll_known());
}

TEST_F(BattleIoParty, MarkingAnIdKnownTeachesEveryCopyAndTheDungeon)
{
    items_container().view_for_update().records = {carried(kHerb, item_flags::unidentified),
                                                   carried(kHerb, item_flags::unidentified)};
    io_->mark_item_known(kHerb);
    for (const item_t& item : items_container().view().records)
        EXPECT_EQ(item.flags & item_flags::identified, item_flags::identified);
    EXPECT_FALSE(mark_item_identified(kHerb));
}

// The appraise list's target: with a player it becomes known with every copy of its id and the
// dungeon's record; without one nothing changes, since no tool could be spent.
TEST_F(BattleIoParty, IdentifyingAnEntryTeachesItsIdOnlyWithAPlayer)
{
    items_container().view_for_update().records = {carried(kHerb, item_flags::unidentified),
                                                   carried(kScroll, item_flags::unidentified),
                                                   carried(kHerb, item_flags::unidentified)};
    const auto known = [](std::size_t index) {
        const std::uint32_t flags = items_container().view().records[index].flags;
        return (flags & (item_flags::unidentified | item_flags::identified)) == item_flags::identified;
    };
    io_->identify_item(items_container().view_for_update().records[0]);
    EXPECT_FALSE(known(0)) << "no player";

    make_player({2, 2});
    io_->identify_item(items_container().view_for_update().records[0]);
    EXPECT_TRUE(known(0));
    EXPECT_TRUE(known(2)) << "the other copy of the id";
    EXPECT_FALSE(known(1)) << "another id stays unknown";
    EXPECT_FALSE(mark_item_identified(kHerb)) << "the dungeon knows the herb already";
}

}  // namespace
}  // namespace rothmel::battle::test::party
