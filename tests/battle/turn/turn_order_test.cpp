// The order in which a group's units act: the speed filter of the extra passes, companions on a
// shared cell first and then by chain position, and enemies by side, size, corridor file and
// distance, with units the rules do not tell apart keeping their serial order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

#include "battle/logic/targeting/range_table.h"
#include "battle/logic/turn/turn_order.h"
#include "battle/targeting/range_fixture.h"
#include "battle/turn/turn_step_fixture.h"

namespace rothmel::battle::test {
namespace {

class TurnOrder : public turn_step_fixture {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        player_ = make_living_player({5, 5});
    }

    void TearDown() override
    {
        logic::unload_range_table();
        turn_step_fixture::TearDown();
    }

    // The goblins' attack reaches the eight cells around them.
    void use_ranges_around_goblins()
    {
        folder_.write("btRange", range_document_bytes(R"({
            "570425377": {"1": [0, [-1, -1, 0, -1, 1, -1, -1, 0, 1, 0, -1, 1, 0, 1, 1, 1]]}})"));
        logic::unload_range_table();
    }

    static std::vector<serial_t> serials_of(const weak_unit_list_t& units)
    {
        std::vector<serial_t> serials;
        for (const auto& unit : units)
            serials.push_back(unit.lock()->serial);
        return serials;
    }

    // The enemies sorted with the memo, which must give the order a sort without it gives.
    weak_unit_list_t sorted_with(logic::turn_order_memo_t& memo, const weak_unit_list_t& units)
    {
        weak_unit_list_t kept = units;
        logic::sort_enemies(system_, kept, &memo);
        weak_unit_list_t fresh = units;
        logic::sort_enemies(system_, fresh);
        EXPECT_EQ(serials_of(kept), serials_of(fresh));
        return kept;
    }
};

TEST_F(TurnOrder, TheSpeedFilterKeepsFastUnitsAndSetsSlowOnesAside)
{
    const auto fast = make_enemy(kGoblin, 3);
    const auto slow = make_enemy(kGoblin, 3);
    const auto normal = make_enemy(kGoblin, 3);
    unit::add_passives_of(*fast, kFast, 1.0);
    unit::add_passives_of(*slow, kSlow, 1.0);
    std::vector<std::shared_ptr<unit::unit_t>> slow_list;
    EXPECT_TRUE(logic::split_by_speed(slow_list, *fast));
    EXPECT_FALSE(logic::split_by_speed(slow_list, *slow));
    EXPECT_FALSE(logic::split_by_speed(slow_list, *normal));
    ASSERT_EQ(slow_list.size(), 1u);
    EXPECT_EQ(slow_list.front(), slow);
}

TEST_F(TurnOrder, ACompanionOnThePlayersCellActsFirstThenTheChainFrontToBack)
{
    const auto back = make_companion(kCompanion, {7, 5}, 1);
    const auto front = make_companion(kSecondCompanion, {6, 5}, 0);
    const auto stacked = make_companion(kThirdCompanion, {5, 5}, 2);
    weak_unit_list_t units{back, front, stacked};
    logic::sort_companions(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{stacked->serial, front->serial, back->serial}));
}

TEST_F(TurnOrder, UnitsThatAreNoPartyCompanionsKeepTheirSerialOrder)
{
    const auto first = make_enemy(kGoblin, 3, 0x0100, {9, 9});
    const auto second = make_enemy(kGoblin, 3, 0x0100, {6, 5});
    weak_unit_list_t units{first, second};
    logic::sort_companions(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{first->serial, second->serial}));
}

TEST_F(TurnOrder, EnemiesGoBySideMarkThenSizeThenDistance)
{
    const auto far = make_enemy(kGoblin, 3, 0x0200, {12, 12});
    const auto near = make_enemy(kGoblin, 3, 0x0200, {7, 7});
    const auto marked = make_enemy(kGoblin, 3, 0x0100, {14, 14});
    weak_unit_list_t units{far, near, marked};
    logic::sort_enemies(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{marked->serial, near->serial, far->serial}));
    near->size = 2;
    units = {near, far};
    logic::sort_enemies(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{far->serial, near->serial}));
}

TEST_F(TurnOrder, AFileOfEnemiesInACorridorMovesFromItsHead)
{
    struct case_t {
        std::int32_t facing;
        bool back_first;
    };
    // Off the floor every cell is a corridor cell; the two stand side by side along x.
    for (const case_t& c : {case_t{2, false}, case_t{6, true}, case_t{1, true}}) {
        SCOPED_TRACE(c.facing);
        const auto back = make_enemy(kGoblin, 3, 0x0100, {20, 20});
        const auto head = make_enemy(kGoblin, 3, 0x0100, {21, 20});
        back->dir = head->dir = c.facing;
        weak_unit_list_t units{back, head};
        logic::sort_enemies(system_, units);
        const serial_t first = c.back_first ? back->serial : head->serial;
        EXPECT_EQ(units.front().lock()->serial, first);
        system_.remove_unit(back->serial);
        system_.remove_unit(head->serial);
    }
}

TEST_F(TurnOrder, InARoomSharedWithThePlayerAnEnemyWithThePartyInRangeActsBeforeANearerOneWithout)
{
    use_ranges_around_goblins();
    system_.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                    rothmel::test::fill_two_halls);
    player_->move_to({1, 1});
    make_companion(kCompanion, {6, 6}, 0);
    const auto nearer = make_enemy(kGoblin, 3, 0x0100, {4, 4});
    const auto threatening = make_enemy(kGoblin, 3, 0x0100, {5, 5});
    weak_unit_list_t units{nearer, threatening};
    logic::sort_enemies(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{threatening->serial, nearer->serial}));
    logic::turn_order_t order(system_);
    EXPECT_TRUE(order.threatens_party(*threatening));
    EXPECT_FALSE(order.threatens_party(*nearer));
}

// A pass's sorts hand their reach tests and threats on; a companion or an enemy that moves between
// them, or one that changes sides, must be tested again, and the order be the one a sort without
// the memo gives.
TEST_F(TurnOrder, ReachTestsKeptOverAPassFollowTheUnitsThatMove)
{
    use_ranges_around_goblins();
    system_.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                    rothmel::test::fill_two_halls);
    player_->move_to({1, 1});
    const auto companion = make_companion(kCompanion, {6, 6}, 0);
    const std::uint32_t friendly = companion->sides;
    const auto nearer = make_enemy(kGoblin, 3, 0x0100, {4, 4});
    const auto threatening = make_enemy(kGoblin, 3, 0x0100, {5, 5});
    struct case_t {
        stratum::horizontal_t companion;
        stratum::horizontal_t threatening;
        bool companion_hostile;
        bool threatening_friendly;
        bool threatening_first;
    };
    logic::turn_order_memo_t memo;
    for (const case_t& c :
         {case_t{{6, 6}, {5, 5}, false, false, true}, case_t{{9, 9}, {5, 5}, false, false, false},
          case_t{{6, 6}, {5, 5}, false, false, true}, case_t{{6, 6}, {5, 3}, false, false, false},
          case_t{{6, 6}, {5, 5}, false, false, true}, case_t{{6, 6}, {5, 5}, true, false, false},
          case_t{{6, 6}, {5, 5}, false, false, true}, case_t{{6, 6}, {5, 5}, false, true, false},
          case_t{{6, 6}, {5, 5}, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.companion.x << "," << c.threatening.z << "," << c.companion_hostile << ","
                                        << c.threatening_friendly);
        companion->move_to(c.companion);
        companion->sides = c.companion_hostile ? 0x0100u : friendly;
        threatening->move_to(c.threatening);
        threatening->sides = c.threatening_friendly ? 0x0008u : 0x0100u;
        EXPECT_EQ(sorted_with(memo, {nearer, threatening}).front().lock() == threatening, c.threatening_first);
    }
}

// Enemies as far from the player go by their distance to the chain; a pass's sorts hand those
// distances on, and a companion that moves between them must be measured from again.
TEST_F(TurnOrder, ChainDistancesKeptOverAPassFollowTheChain)
{
    system_.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                    rothmel::test::fill_two_halls);
    player_->move_to({1, 1});
    const auto companion = make_companion(kCompanion, {6, 3}, 0);
    const auto first = make_enemy(kGoblin, 3, 0x0100, {3, 5});
    const auto second = make_enemy(kGoblin, 3, 0x0100, {5, 3});
    struct case_t {
        stratum::horizontal_t companion;
        bool second_first;
    };
    logic::turn_order_memo_t memo;
    for (const case_t& c : {case_t{{6, 3}, true}, case_t{{3, 6}, false}, case_t{{6, 3}, true}}) {
        SCOPED_TRACE(testing::Message() << c.companion.x << "," << c.companion.z);
        companion->move_to(c.companion);
        EXPECT_EQ(sorted_with(memo, {first, second}).front().lock() == second, c.second_first);
    }
}

TEST_F(TurnOrder, AGoneUnitGoesLast)
{
    auto gone = make_enemy(kGoblin, 3, 0x0100, {6, 6});
    const auto kept = make_enemy(kGoblin, 3, 0x0100, {12, 12});
    weak_unit_list_t units{gone, kept};
    system_.remove_unit(gone->serial);
    gone.reset();
    logic::sort_enemies(system_, units);
    EXPECT_FALSE(units.front().expired());
    EXPECT_TRUE(units.back().expired());
}

// The sorts key each unit once and sort the keys; they must give the very order that an insertion
// sort asking the comparators pair by pair gives. Battles laid out from seeds on the two halls:
// units in both rooms and the corridor, some on a shared cell, all eight facings, both side marks,
// a few two-cell units and one enemy that has gone.
class TurnOrderKeys : public TurnOrder {
protected:
    struct layout_t {
        weak_unit_list_t companions;
        weak_unit_list_t enemies;
    };

    void SetUp() override
    {
        TurnOrder::SetUp();
        use_ranges_around_goblins();
        system_.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                        rothmel::test::fill_two_halls);
    }

    // Most units in a small block of room A or along the corridor, so that neighbours, shared
    // cells and equal distances are common; a few anywhere on the halls.
    static stratum::horizontal_t drawn_cell(const std::function<std::uint32_t()>& draw)
    {
        const auto within = [&draw](std::int32_t first, std::uint32_t span) {
            return first + static_cast<std::int32_t>(draw() % span);
        };
        const std::uint32_t zone = draw() % 8;
        if (zone < 4)
            return {within(2, 4), within(2, 3)};
        if (zone < 7)
            return {within(7, 6), 3};
        return {within(1, 18), within(1, 6)};
    }

    layout_t lay_out(std::uint32_t seed)
    {
        std::uint32_t state = seed * 2654435761u + 1u;
        const std::function<std::uint32_t()> draw = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        layout_t layout;
        player_->move_to(drawn_cell(draw));
        const std::uint32_t chain = draw() % 4;
        for (std::uint32_t i = 0; i < chain; ++i)
            layout.companions.push_back(make_companion(kCompanion + static_cast<std::int32_t>(i), drawn_cell(draw), i));
        const std::uint32_t count = 6 + draw() % 10;
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto enemy = make_enemy(kGoblin, 3, draw() % 2 == 0 ? 0x0100 : 0x0200, drawn_cell(draw));
            enemy->dir = static_cast<std::int32_t>(draw() % 8);
            enemy->size = draw() % 8 == 0 ? 2 : 1;
            layout.enemies.push_back(enemy);
        }
        layout.companions.push_back(layout.enemies.front());
        system_.remove_unit(layout.enemies[draw() % layout.enemies.size()].lock()->serial);
        return layout;
    }

    void clear_layout()
    {
        for (const auto& unit : std::map(system_.units))
            if (unit.second != player_)
                system_.remove_unit(unit.first);
        system_.valet_chain.clear();
    }

    // Where each entry of the sorted list stood in the list before the sort.
    static std::vector<std::size_t> places_before(const weak_unit_list_t& before, const weak_unit_list_t& sorted)
    {
        std::vector<std::size_t> places;
        for (const auto& entry : sorted)
            for (std::size_t i = 0; i < before.size(); ++i)
                if (!entry.owner_before(before[i]) && !before[i].owner_before(entry))
                    places.push_back(i);
        return places;
    }
};

TEST_F(TurnOrderKeys, TheKeyedSortsGiveTheOrderOfAnInsertionSortByTheComparators)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const layout_t layout = lay_out(seed);

        weak_unit_list_t enemies = layout.enemies;
        logic::sort_enemies(system_, enemies);
        weak_unit_list_t enemies_by_pairs = layout.enemies;
        logic::turn_order_t enemy_order(system_);
        sort_turn_units_b(enemies_by_pairs, [&](const auto& a, const auto& b) { return enemy_order.enemy_turn_order(a, b); });
        EXPECT_EQ(places_before(layout.enemies, enemies), places_before(layout.enemies, enemies_by_pairs));

        weak_unit_list_t companions = layout.companions;
        logic::sort_companions(system_, companions);
        weak_unit_list_t companions_by_pairs = layout.companions;
        logic::turn_order_t companion_order(system_);
        sort_turn_units_a(companions_by_pairs,
                          [&](const auto& a, const auto& b) { return companion_order.companion_turn_order(a, b); });
        EXPECT_EQ(places_before(layout.companions, companions), places_before(layout.companions, companions_by_pairs));

        clear_layout();
    }
}

// A pass's sorts hand on each unit's kept parts by list place; whatever changes between them (a
// unit moved, turned or changed sides, the player moved, another unit at a place), a sort with
// the memo must give the order one without it gives.
TEST_F(TurnOrderKeys, SortsWithAMemoGiveTheOrderOfSortsWithoutOne)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const layout_t layout = lay_out(seed);
        std::uint32_t state = seed * 40503u + 7u;
        const std::function<std::uint32_t()> draw = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        logic::turn_order_memo_t memo;
        weak_unit_list_t enemies = layout.enemies;
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            weak_unit_list_t kept = enemies;
            logic::sort_enemies(system_, kept, &memo);
            weak_unit_list_t fresh = enemies;
            logic::sort_enemies(system_, fresh);
            EXPECT_EQ(places_before(enemies, kept), places_before(enemies, fresh));

            auto picked = system_.units.begin();
            std::advance(picked, draw() % system_.units.size());
            unit::unit_t& unit = *picked->second;
            switch (draw() % 4) {
            case 0: unit.move_to(drawn_cell(draw)); break;
            case 1: unit.dir = static_cast<std::int32_t>(draw() % 8); break;
            case 2:
                // Hostile with either mark, then friendly (no companion), then hostile again.
                if (&unit != player_.get()) {
                    const std::uint32_t hostile = unit::hostile_byte(unit.sides);
                    unit.sides = hostile == 1 ? 0x0200u : hostile == 2 ? 0x0008u : 0x0100u;
                }
                break;
            default: std::rotate(enemies.begin(), enemies.begin() + 1, enemies.end()); break;
            }
        }
        clear_layout();
    }
}

}  // namespace
}  // namespace rothmel::battle::test
