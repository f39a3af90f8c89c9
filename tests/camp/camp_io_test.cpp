/*
 * Checks the camp's item, equipment and gauge operations against a store with small tables of its
 * own. SetUp writes a hero, a few items and two skills; a test then pushes entries into the item
 * container, and camp_io_t works on them by index. Outcomes are mostly checked twice, by the
 * returned code and by the counts or owners left in the container, so a refusal must also leave
 * the data alone.
 */
#include "camp/camp_io.h"

#include <gtest/gtest.h>

#include "zentlib/data/record_fields.h"
#include "zentlib/store/status_record.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t hero = 10;
constexpr std::int32_t salve = 0x00000401;  // use kind 3, a skill of type 15
constexpr std::int32_t tonic = 0x00000402;  // use kind 4, a skill of type 14
constexpr std::int32_t stone = 0x00000403;  // use kind 3 without a skill
// The next id, blade + 1, is taken by the axe in SetUp.
constexpr std::int32_t blade = 0x26000501;
constexpr std::int32_t mail = 0x2a000501;

class CampIo : public rothmel::test::store_fixture_t {
protected:
    void SetUp() override
    {
        store_fixture_t::SetUp();
        auto wearer = rothmel::test::item_record(hero, 1);
        // For the wearer and the weapons this field acts as a mask of weapon types. The sword
        // shares bit 0x01 with the hero; the axe has only 0x02 and so cannot be worn.
        wearer.stack_limit = 0x01;  // weapon type 1 only
        auto sword = rothmel::test::item_record(blade, 7);
        sword.stack_limit = 0x01;
        auto axe = rothmel::test::item_record(blade + 1, 7);
        axe.stack_limit = 0x02;
        folder.write("btUnit", rothmel::test::fld1_of(std::vector{wearer, used(salve, 3), used(tonic, 4),
                                                                  used(stone, 3), sword, axe,
                                                                  rothmel::test::item_record(mail, 8)}));
        // The stone has a unit record but no row here, which makes it an item of use kind 3 that
        // cannot be used.
        folder.write("btSkill", rothmel::test::fld1_of(std::vector{skill(salve, 15), skill(tonic, 14)}));
    }

    static info::unitinf_t used(std::int32_t id, std::int32_t use_kind)
    {
        auto record = rothmel::test::item_record(id, 10);
        // The use kind is written by its position in the record, so this number has to follow any
        // change of the layout.
        fields::write_at(record, 32, use_kind);
        return record;
    }
    static info::skillinf_t skill(std::int32_t id, std::int32_t kind)
    {
        auto row = rothmel::test::blank<info::skillinf_t>();
        row.id = id;
        row.kind = kind;
        return row;
    }
    // Fetched anew for each access, so a check sees the container as the last operation left it.
    item_container_t& items() { return items_container().view_for_update(); }

    camp_io_t io;
};

TEST_F(CampIo, UsingAStackOfTwoLeavesOneAndAStackOfOneIsUsedUp)
{
    items().push_copy(make(salve, 2));
    EXPECT_EQ(io.use_item(0, 0, 1, 1), io_t::used_partly);
    ASSERT_EQ(items().records.size(), 1u);
    EXPECT_EQ(items().records[0].stack.count, 1);
    // Taking the last one removes the entry instead of leaving it with a count of 0.
    EXPECT_EQ(io.use_item(0, 0, 1, 1), io_t::used_up);
    EXPECT_TRUE(items().records.empty());
}

TEST_F(CampIo, UsesThatCannotHappenChangeNothing)
{
    items().push_copy(make(salve, 2));
    items().push_copy(make(tonic, 2));
    items().push_copy(make(stone, 2));
    struct use_case_t {
        std::int32_t index, before, after;
    };
    // The refusals in order: a before of 0, an after of 0, the first index past the three items, a
    // negative index, and the stone without a skill.
    for (const use_case_t c : {use_case_t{0, 0, 1}, {0, 1, 0}, {3, 1, 1}, {-1, 1, 1}, {2, 1, 1}})
        EXPECT_EQ(io.use_item(c.index, 0, c.before, c.after), io_t::nothing) << c.index;
    for (const item_t& entry : items().records)
        EXPECT_EQ(entry.stack.count, 2);
    // The tonic can be used with valid arguments, so the loop's refusals do not come from a store
    // that refuses everything.
    EXPECT_EQ(io.use_item(1, 0, 1, 1), io_t::used_partly);
}

TEST_F(CampIo, UsabilityFollowsTheUseKindAndTheSkill)
{
    items().push_copy(make(salve, 1));
    items().push_copy(make(tonic, 1));
    items().push_copy(make(stone, 1));
    EXPECT_EQ(io.item_skill_usability(0), 1);
    EXPECT_EQ(io.item_skill_usability(1), 1);
    EXPECT_EQ(io.item_skill_usability(2), 0);
    // Index 3 is past the last item. It gives the same 0 as the stone, so the result does not tell
    // a missing item from an unusable one.
    EXPECT_EQ(io.item_skill_usability(3), 0);
    EXPECT_TRUE(io.is_item_skill_usable(0));
}

// An empty tuning map means that the value falls back to 1.
struct tp_case_t {
    std::map<std::uint32_t, double> tuning;
    std::int32_t stored_max;
    std::int32_t expected;
};

TEST_F(CampIo, TpIsTheTuningValueWithinTheStoredMaximum)
{
    // The value is cut to the stored maximum and then raised to at least 0: 7 with a maximum of 5
    // gives 5, and the fallback 1 with a maximum of -3 gives 0. Both fields of the gauge receive
    // this result.
    for (const tp_case_t& c : {tp_case_t{{}, 5, 1}, {{}, 0, 0}, {{{3, 7.0}}, 5, 5}, {{{3, 4.0}}, 9, 4},
                               {{{3, -2.0}}, 9, 0}, {{}, -3, 0}}) {
        const rothmel::test::tuning_t tuning(c.tuning);
        status_instance().for_update().tp = c.stored_max;
        io_t::gauge_t out;
        io.get_tp(out);
        EXPECT_EQ(out.current, c.expected) << c.stored_max;
        EXPECT_EQ(out.maximum, c.expected);
    }
}

TEST_F(CampIo, HpAndMpNeverGoNegative)
{
    status_instance().for_update().hp = -4.0;
    io_t::hp_t hp;
    io.get_hp(hp);
    EXPECT_EQ(hp.current, 0.0);
    status_instance().for_update().mp = 6;
    // Value 14 limits the mp: 6 stays 6 under a limit of 9, while a limit of -2 gives 0 and not
    // -2.
    set_ivalue(14, 9);
    io_t::gauge_t mp;
    io.get_mp(mp);
    EXPECT_EQ(mp.current, 6);
    set_ivalue(14, -2);
    io.get_mp(mp);
    EXPECT_EQ(mp.current, 0);
}

TEST_F(CampIo, EquippingWearsTheItemAndTakesTheOtherOff)
{
    items().push_copy(individual(blade, hero, 0, 0, 0));
    items().push_copy(individual(blade, 0, 0, 0, 0));
    // Wearing the second blade clears the owner of the first, so the hero never holds two weapons
    // of the same kind here.
    EXPECT_EQ(io.equip_item({1}, 0), io_t::data_changed);
    EXPECT_EQ(items().records[0].owner(), 0);
    EXPECT_EQ(items().records[1].owner(), hero);
    // Equipping what is already worn keeps it on, and still reports a change.
    EXPECT_EQ(io.equip_item({1}, 0), io_t::data_changed);
    EXPECT_EQ(items().records[1].owner(), hero);
}

TEST_F(CampIo, EquipAndUnequipRefuseIndexesOutsideTheItems)
{
    items().push_copy(individual(blade, hero, 0, 0, 0));
    // With a single item, 1 is the first index out of range.
    for (const std::int32_t index : {-1, 1, 1000}) {
        EXPECT_EQ(io.equip_item({index}, 0), io_t::nothing);
        EXPECT_EQ(io.unequip_item({index}), io_t::nothing);
    }
    EXPECT_EQ(items().records[0].owner(), hero);
}

TEST_F(CampIo, AnItemTheHeroCannotWearIsRefused)
{
    items().push_copy(individual(blade + 1, 0, 0, 0, 0));
    items().push_copy(make(salve, 1));
    EXPECT_EQ(io.equip_item({0}, 0), io_t::nothing);
    EXPECT_EQ(items().records[0].owner(), 0);
    // The salve fails for another reason than the axe: it is no equipment at all.
    EXPECT_EQ(io.equip_item({1}, 0), io_t::nothing);
}

TEST_F(CampIo, UnequipTakesTheItemOff)
{
    items().push_copy(individual(mail, hero, 0, 0, 0));
    EXPECT_EQ(io.unequip_item({0}), io_t::data_changed);
    EXPECT_EQ(items().records[0].owner(), 0);
    // Taking off an item that nobody wears reports a change as well, so the code does not show
    // whether it was worn.
    EXPECT_EQ(io.unequip_item({0}), io_t::data_changed);
}

TEST_F(CampIo, BattleOnlyQueriesAnswerNeutrally)
{
    EXPECT_FALSE(io.is_battle());
    EXPECT_TRUE(io.is_ready());
    EXPECT_EQ(io.get_3d_layer(), nullptr);
    EXPECT_EQ(io.drop_item(0, 0), io_t::nothing);
    EXPECT_EQ(io.use_skill(nullptr, {}), io_t::nothing);
    EXPECT_FALSE(io.can_place_item(0, false));
    // The container is empty here, so even an index without an item gets the neutral answer.
    EXPECT_TRUE(io.avoids_equip_lock({0}));
    EXPECT_DOUBLE_EQ(io.get_display_rate(), 1.0);
}

}  // namespace
}  // namespace rothmel::camp
