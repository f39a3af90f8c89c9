// The enemies' acting order over a pass's reruns: every act comes where a sort of the acting
// enemies from fresh keys, started from the last run's order, puts it, while acts move units,
// hold them, change their sides and facing, remove them, move the player and the chain, and
// change what an enemy's attack reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "battle/act/move.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/logic/turn/turn_order.h"
#include "battle/targeting/range_fixture.h"
#include "battle/turn/turn_step_fixture.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kActingFloorWidth = 16;
constexpr std::int32_t kActingFloorDepth = 18;
constexpr std::int32_t kActingEnemies = 45;
// Past this many acting units a sort starts from the last one's order (turn_step.cpp).
constexpr std::size_t kActingSerialOrdered = 32;

// One room of 14 x 12 cells, and below it a passage strip two cells deep that belongs to no room.
void fill_room_and_strip(ROGUE::CRogueMap& map)
{
    map.columns = 1;
    map.rows = 1;
    map.blocks.assign(1, ROGUE::rogue_block_t{});
    map.blocks[0] = {ROGUE::kRoom, 1, 0, {9, 9, 9, 9}, {}};
    map.rooms = {{0, 0, 1, 1}};
    map.cells_w = kActingFloorWidth;
    map.cells_h = kActingFloorDepth;
    map.cells.assign(static_cast<std::size_t>(kActingFloorWidth * kActingFloorDepth), ROGUE::floor_cell_t{});
    const auto at = [&](std::int32_t x, std::int32_t z) -> ROGUE::floor_cell_t& {
        return map.cells[static_cast<std::size_t>(x + z * kActingFloorWidth)];
    };
    for (std::int32_t x = 1; x <= 14; ++x) {
        for (std::int32_t z = 1; z <= 12; ++z)
            at(x, z) = {0, ROGUE::kCellRoom, 1, 1};
        for (std::int32_t z = 14; z <= 15; ++z)
            at(x, z) = {0, ROGUE::kCellPassage, -1, 1};
    }
    map.cell_rooms = {{1, 1, 14, 12}};
}

class ActingOrder : public turn_step_fixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        system_.floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, fill_room_and_strip);
        // The goblins' attack reaches the eight cells around them; the override's reaches nothing,
        // so that gaining or losing it turns a threat without a move.
        folder_.write("btRange", range_document_bytes(R"({
            "570425377": {"1": [0, [-1, -1, 0, -1, 1, -1, -1, 0, 1, 0, -1, 1, 0, 1, 1, 1]]}})"));
        logic::unload_range_table();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kAttackOverride, 94, kOverrideSkill)}));
        tables::btPassive.invalidate();
    }
    void TearDown() override
    {
        logic::unload_range_table();
        turn_step_fixture::TearDown();
    }

    // Most cells near the party, where threats and neighbours are common.
    stratum::horizontal_t any_cell()
    {
        if (chance(0.6))
            return {std::uniform_int_distribution<std::int32_t>(4, 10)(engine_),
                    std::uniform_int_distribution<std::int32_t>(3, 9)(engine_)};
        std::uniform_int_distribution<std::int32_t> x(1, 14);
        std::uniform_int_distribution<std::int32_t> z(1, 15);
        const std::int32_t row = z(engine_);
        return {x(engine_), row == 13 ? 12 : row};
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    unit::enemy_unit_t& any_enemy()
    {
        return *enemies_[std::uniform_int_distribution<std::size_t>(0, enemies_.size() - 1)(engine_)];
    }

    // One of the enemies next to the player, where a change of reach turns a threat; any without.
    unit::enemy_unit_t& enemy_by_the_player()
    {
        std::vector<unit::enemy_unit_t*> near;
        const stratum::horizontal_t at = player_->position();
        for (const auto& enemy : enemies_)
            if (std::abs(enemy->position().x - at.x) <= 1 && std::abs(enemy->position().z - at.z) <= 1)
                near.push_back(enemy.get());
        if (near.empty())
            return any_enemy();
        return *near[std::uniform_int_distribution<std::size_t>(0, near.size() - 1)(engine_)];
    }

    void lay_units(unsigned seed)
    {
        engine_.seed(seed);
        player_ = make_living_player({7, 6});
        companion_ = make_companion(kCompanion, {6, 6}, 0);
        for (std::int32_t i = 0; i < kActingEnemies; ++i) {
            enemies_.push_back(make_enemy(kGoblin, 3, chance(0.5) ? 0x0100u : 0x0400u, any_cell()));
            enemies_.back()->dir = std::uniform_int_distribution<std::int32_t>(0, 7)(engine_);
        }
    }

    // The acting enemies as a full rebuild takes them: those still in the battle that have not
    // acted and may act, in the battle's order, then sorted from the last order's.
    weak_unit_list_t rebuilt_order()
    {
        std::vector<std::shared_ptr<unit::unit_t>> acting;
        for (const auto& [serial, unit] : system_.units) {
            auto* enemy = dynamic_cast<unit::enemy_unit_t*>(unit.get());
            if (enemy == nullptr || acted_.contains(serial) || enemy->free_target())
                continue;
            if (!(enemy->ai().held && unit::hostile_byte(enemy->sides) != 0) && enemy->passive_28_counter() >= 0)
                acting.push_back(unit);
        }
        weak_unit_list_t followed;
        if (acting.size() > kActingSerialOrdered && !last_order_.empty())
            for (const std::weak_ptr<unit::unit_t>& weak : last_order_) {
                const std::shared_ptr<unit::unit_t> unit = weak.lock();
                if (unit && std::ranges::find(acting, unit) != acting.end())
                    followed.push_back(unit);
            }
        for (const std::shared_ptr<unit::unit_t>& unit : acting)
            if (std::ranges::find_if(followed, [&](const auto& w) { return w.lock() == unit; }) == followed.end())
                followed.push_back(unit);
        logic::sort_enemies(system_, followed);
        return followed;
    }

    // What one act may do to the battle besides moving the actor.
    void stir(unit::unit_t& actor)
    {
        if (chance(0.3))
            any_enemy().move_to(any_cell());
        if (chance(0.1)) {
            bool& held = any_enemy().ai().held;
            held = !held;
        }
        if (chance(0.1)) {
            unit::enemy_unit_t& enemy = any_enemy();
            enemy.sides = enemy.sides == 0x0100u ? 0x0400u : 0x0100u;
        }
        if (chance(0.15))
            any_enemy().dir = std::uniform_int_distribution<std::int32_t>(0, 7)(engine_);
        if (chance(0.05)) {
            unit::enemy_unit_t& enemy = any_enemy();
            if (&enemy != &actor)
                system_.remove_unit(enemy.serial);
        }
        if (chance(0.3)) {
            unit::enemy_unit_t& enemy = enemy_by_the_player();
            if (enemy.has_passive(94))
                unit::remove_passives_of(enemy, kAttackOverride);
            else
                unit::add_passives_of(enemy, kAttackOverride, 10.0);
        }
        if (chance(0.05))
            player_->move_to(any_cell());
        if (chance(0.05))
            companion_->move_to(any_cell());
    }

    // One step in which every enemy act is checked against a rebuilt order; the acts checked.
    // An act that adds no orders lets the run go on to the next unit of its order, so that the
    // acts show whole orders, not only their first units.
    std::size_t step_checked()
    {
        std::size_t checked = 0;
        std::int32_t pass_kind = -1;
        std::size_t next = 0;
        // A run ends once its acts added orders (their moves' notices too), or with its list.
        std::size_t run_start = 0;
        logic::turn_step_hooks().npc_act.set([&](act::order_list_t& orders, std::shared_ptr<act::action_t>&,
                                                 unit::unit_t& unit, std::int32_t, unit::unit_t&, std::int32_t kind,
                                                 bool, bool, bool) {
            if (dynamic_cast<unit::enemy_unit_t*>(&unit) == nullptr) {
                orders.push_back(std::make_shared<act::still_t>(id_of(unit), 0, false));
                return 1;
            }
            // Each pass sorts its first run from the battle's order.
            if (kind != pass_kind)
                last_order_.clear();
            if (kind != pass_kind || orders.size() > run_start || next >= last_order_.size()) {
                last_order_ = rebuilt_order();
                next = 0;
                run_start = orders.size();
            }
            pass_kind = kind;
            EXPECT_LT(next, last_order_.size());
            if (next < last_order_.size()) {
                EXPECT_EQ(last_order_[next].lock().get(), &unit) << "act " << checked << ", place " << next;
            }
            ++next;
            ++checked;
            acted_.insert(unit.serial);
            if (chance(0.6))
                orders.push_back(std::make_shared<act::still_t>(id_of(unit), 0, false));
            if (chance(0.8))
                unit.move_to(any_cell());
            stir(unit);
            return 1;
        });
        step();
        return checked;
    }

    std::mt19937 engine_;
    std::shared_ptr<unit::valet_unit_t> companion_;
    std::vector<std::shared_ptr<unit::enemy_unit_t>> enemies_;
    std::set<serial_t> acted_;
    weak_unit_list_t last_order_;
};

TEST_P(ActingOrder, EveryActComesInTheOrderOfAFullRebuildWhileActsMoveHoldTurnRemoveAndDisarmUnits)
{
    lay_units(GetParam());
    // Held enemies and removed ones do not act; most do.
    EXPECT_GT(step_checked(), static_cast<std::size_t>(kActingEnemies / 2));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ActingOrder, ::testing::Range(1u, 33u));

}  // namespace
}  // namespace rothmel::battle::test
