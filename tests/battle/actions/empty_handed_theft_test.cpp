// A theft from an enemy that carries nothing: an item found on it from the drop tables of a drawn
// race (tuning value 97 the chance), else the battle's fallback item, else nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/actions/items_fixture.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/steal_action.h"
#include "battle/logic/actions/theft_generation.h"
#include "battle/unit/enemy_unit.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::battle::test {

namespace empty_handed_theft_test {

constexpr std::int32_t kSteal = 0x220000d0;
constexpr std::int32_t kSecondSteal = kSteal | 0x00800000;
// Items of the generation races the bag's items leave out, one more of the picky race (under ids
// of the drop tables' other classes), and a unit (not an item) of that race.
constexpr std::int32_t kCharm = 0x000002b0;    // race 0x21000022
constexpr std::int32_t kRope = 0x020002b1;     // race 0x21000023
constexpr std::int32_t kBell = 0x290002b2;     // race 0x21000024
constexpr std::int32_t kTonic = 0x010002b3;    // race 0x21000061
constexpr std::int32_t kDraught = 0x260002b4;  // race 0x21000060
constexpr std::int32_t kImp = 0x020002b5;      // a unit of race 0x21000060

info::droppedinf_t drop(std::int32_t id, std::int16_t weight_percent)
{
    auto record = rothmel::test::blank<info::droppedinf_t>();
    record.id = id;
    record.first_level = 1;
    record.last_level = 10;
    record.step = 1;
    record.bands[0] = {1, 10, weight_percent, weight_percent};
    record.mode_flags = 0x01;
    return record;
}

// Every item row of the drop table below; the pebble's race is never drawn.
const std::set<std::int32_t> kDroppedItems{kBagPotion, kBagScroll, kBagBlade, kBagFirewood, kBagCandy,
                                           kBagShield, kBagHerb,   kCharm,    kRope,        kBell,
                                           kTonic,     kDraught};

class empty_handed_theft : public items_fixture {
protected:
    void write_tables() override
    {
        items_fixture::write_tables();
        std::vector<info::unitinf_t> units = unit_rows();
        for (const auto& [id, race] : std::map<std::int32_t, std::int32_t>{{kCharm, 0x21000022},
                                                                           {kRope, 0x21000023},
                                                                           {kBell, 0x21000024},
                                                                           {kTonic, 0x21000061},
                                                                           {kDraught, 0x21000060}})
            units.push_back(bag_item_record(id, 6, race));
        units.push_back(bag_item_record(kImp, 0, 0x21000060));
        write_units(units);
        std::vector<info::droppedinf_t> drops{drop(kBagPebble, 100), drop(kImp, 100)};
        for (const std::int32_t id : kDroppedItems)
            drops.push_back(drop(id, id == kDraught ? 200 : 100));
        std::ranges::sort(drops, {}, &info::droppedinf_t::id);
        folder_.write("btDroppednormal", rothmel::test::fld1_of(drops));
        folder_.write("btDropped", rothmel::test::fld1_of(std::vector<info::droppedinf_t>{}));
        tables::btDroppednormal.invalidate();
        tables::btDropped.invalidate();
        system_.floor_number = 5;
        // The fallback item is read through the data layer's tuning values, as start-up installs them.
        install_battle_tuning_reader();
    }

    void TearDown() override
    {
        config::install_tuning_reader(nullptr);
        items_fixture::TearDown();
    }

    // A steal row without the hit test, then one with it: the second finds the enemy's hands
    // empty once the first has taken what it carried (a pebble, whose race is never drawn).
    void use_double_steal()
    {
        info::skillinf_t second = effect_row(kSecondSteal, 37, kItemRowHitTest);
        use_skill_rows({effect_row(kSteal, 37, 0), second});
    }
};

TEST_F(empty_handed_theft, the_drop_tables_offer_the_item_rows_of_the_race_with_their_weights)
{
    struct candidates_case_t {
        std::string name;
        std::int32_t level;
        std::int32_t race;
        std::map<std::int32_t, double> weights;
    };
    const std::vector<candidates_case_t> cases = {
        {"two rows of the race, no unit", 5, 0x21000060, {{kBagPotion, 1.0}, {kDraught, 2.0}}},
        {"a race of two rows", 5, 0x21000040, {{kBagScroll, 1.0}, {kBagHerb, 1.0}}},
        {"past the tables' levels: none", 20, 0x21000060, {}},
        {"a race no row has: none", 5, 0x21000050, {}},
    };
    for (const candidates_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = logic::race_drop_candidates(0, c.level, c.race);
        std::map<std::int32_t, double> weights;
        for (const auto& entry : found.entries)
            weights[entry.value->id] = entry.weight;
        EXPECT_EQ(weights, c.weights);
    }
}

TEST_F(empty_handed_theft, tuning_value_97_is_the_chance_of_a_found_item_and_128_on_the_fallback)
{
    struct found_case_t {
        std::string name;
        std::map<std::uint32_t, std::int32_t> config;
        bool generated;
        std::int32_t fallback;
    };
    const std::vector<found_case_t> cases = {
        {"a sure chance finds an item of a drawn race", {{97, 1}, {128, 1}, {129, kBagScroll}}, true, kBagScroll},
        {"no chance finds none", {{97, 0}}, false, 0},
        {"a fallback that is no item row gives none", {{97, 0}, {128, 1}, {129, kImp}}, false, 0},
        {"a negative chance finds none", {{97, -5}}, false, 0},
    };
    for (const found_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_config(c.config);
        const item_t found = logic::generated_theft_item(system_);
        EXPECT_EQ(kDroppedItems.contains(found.id), c.generated) << std::hex << found.id;
        if (c.generated)
            EXPECT_EQ(found.pieces(), 1) << "the rows start no stack, so it holds one";
        else
            EXPECT_EQ(found.id, 0);
        EXPECT_EQ(logic::fallback_theft_item(system_).id, c.fallback);
    }
}

TEST_F(empty_handed_theft, a_companion_finds_an_item_on_the_enemy_it_has_just_robbed)
{
    use_config({{97, 1}});
    use_double_steal();
    goblin->give_item(stack_of(kBagPebble, 1));
    const auto run = use_skill(kSteal, *companion, {goblin.get()});
    const std::vector<item_t>& bag = items_container().view().records;
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag[0].id, kBagPebble);
    EXPECT_TRUE(kDroppedItems.contains(bag[1].id)) << std::hex << bag[1].id;
    EXPECT_TRUE(goblin->ai().has_stolen);
    EXPECT_EQ(kind4_lines(run->order).size(), 2u);
}

TEST_F(empty_handed_theft, a_picky_thief_gets_the_fallback_item_and_never_a_found_one)
{
    struct picky_case_t {
        std::string name;
        std::map<std::uint32_t, std::int32_t> config;
        std::vector<std::int32_t> carried;
        bool robbed;
    };
    const std::vector<picky_case_t> cases = {
        {"the fallback item", {{97, 1}, {128, 1}, {129, kBagScroll}}, {kBagScroll}, true},
        {"no fallback: nothing, and the enemy is not marked robbed", {{97, 1}}, {}, false},
    };
    use_row(kSteal, 37, {});
    for (const picky_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_config(c.config);
        const auto picky = make_enemy(kPickyThief, 1, 0x0100, {8, 3});
        const auto victim = make_enemy(kGoblin, 1, 0x0100, {9, 3});
        const auto run = use_skill(kSteal, *picky, {victim.get()});
        std::vector<std::int32_t> carried;
        for (const item_t& item : picky->level_record().held_items)
            carried.push_back(item.id);
        EXPECT_EQ(carried, c.carried);
        EXPECT_EQ(victim->ai().has_stolen, c.robbed);
        EXPECT_EQ(kind4_lines(run->order).size(), c.carried.size());
        system_.remove_unit(picky->serial);
        system_.remove_unit(victim->serial);
    }
}

}  // namespace empty_handed_theft_test

}  // namespace rothmel::battle::test
