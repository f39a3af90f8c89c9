// The demo's saved battle over the demo's tables: restored, saved, and restored again into a
// battle that hands out other serials, every object keeps what it had, and the holds find their
// partners through the serial map.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::test {
namespace {

// Passive kinds the demo's passive table uses.
constexpr std::int32_t kDemoPassiveKinds[] = {1, 14, 15, 22, 23, 44, 74, 76, 84, 92, 124, 125, 131, 157, 158};

using demo_passive_t = std::tuple<std::int32_t, std::int32_t, std::uint32_t>;  // kind, source, times
using demo_item_t = std::tuple<std::int32_t, std::uint32_t, std::vector<std::int32_t>>;

std::vector<demo_item_t> demo_items_of(const std::deque<item_t>& items)
{
    std::vector<demo_item_t> out;
    for (const item_t& item : items)
        out.emplace_back(item.id, item.flags, std::vector<std::int32_t>(std::begin(item.words), std::end(item.words)));
    return out;
}

// What one unit is, with its serial and its hold partners put through `serials` (identity when empty).
struct demo_unit_state_t {
    serial_t serial = 0;
    std::int32_t race = 0;
    std::int32_t form = 0;
    stratum::horizontal_t position{};
    std::int32_t dir = 0;
    std::uint32_t sides = 0;
    std::uint64_t seeds = 0;
    std::int32_t level = 0;
    std::int32_t highest = 0;
    double hp = 0.0;
    double max_hp = 0.0;
    stat_block_t statistics{};
    std::vector<demo_passive_t> passives;
    std::vector<demo_item_t> items;
    std::int32_t money = 0;
    std::int32_t changed_form = 0;
    std::int32_t chain_position = -1;
    serial_t holds = 0;
    serial_t held_by = 0;

    bool operator==(const demo_unit_state_t&) const = default;
};

serial_t demo_mapped(const unit::serial_map_t& serials, serial_t serial)
{
    if (serials.empty() || serial == 0)
        return serial;
    const auto found = serials.find(serial);
    return found != serials.end() ? found->second : 0;
}

demo_unit_state_t demo_state_of(unit::unit_t& u, const unit::serial_map_t& serials)
{
    demo_unit_state_t s;
    s.serial = demo_mapped(serials, u.serial);
    s.race = u.race();
    s.form = u.record != nullptr ? u.record->id : 0;
    s.position = u.position();
    s.dir = u.dir;
    s.sides = u.sides;
    s.seeds = u.seeds.state();
    s.level = u.level();
    s.highest = u.highest_level();
    s.hp = u.hp();
    s.max_hp = u.max_hp();
    s.statistics = u.statistics();
    for (const std::int32_t kind : kDemoPassiveKinds)
        for (const auto& [row, times] : u.collect_passives(kind))
            s.passives.emplace_back(kind, row->id, times);
    if (const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&u)) {
        s.items = demo_items_of(enemy->level_record().held_items);
        s.money = enemy->carried_money(nullptr);
        s.changed_form = enemy->level_record().changed_record_id;
    }
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&u))
        s.chain_position = valet->chain_position;
    if (u.hold)
        s.holds = demo_mapped(serials, u.hold->held.serial);
    if (const std::shared_ptr<unit::unit_t> holder = unit::lock_chain(u))
        s.held_by = demo_mapped(serials, holder->serial);
    return s;
}

// Every unit by its (mapped) serial.
std::map<serial_t, demo_unit_state_t> demo_units_of(system_t& system, const unit::serial_map_t& serials = {})
{
    std::map<serial_t, demo_unit_state_t> out;
    for (const auto& [serial, u] : system.units) {
        demo_unit_state_t state = demo_state_of(*u, serials);
        out.emplace(state.serial, state);
    }
    return out;
}

using DemoBattle = demo_battle_fixture;

TEST_F(DemoBattle, EveryRecordIsRestoredAsTheDemoDescribesIt)
{
    system_t first;
    restore(first, demo_battle());
    ASSERT_EQ(11u, first.units.size());
    ASSERT_EQ(7u, first.lowers.entries().size());
    ASSERT_TRUE(first.active_player());
    EXPECT_EQ(kDemoHero, first.active_player()->race());

    std::int32_t holds = 0;
    std::int32_t held = 0;
    std::int32_t carriers = 0;
    bool changed_form = false;
    bool passives = false;
    for (const auto& [serial, state] : demo_units_of(first)) {
        holds += state.holds != 0;
        held += state.held_by != 0;
        carriers += !state.items.empty();
        changed_form = changed_form || state.form != state.race;
        passives = passives || !state.passives.empty();
        EXPECT_GE(state.statistics[0], 1.0) << std::hex << serial;
    }
    // Two holds (one of them on the companion), enemies with items, one in a changed form:
    // the round trip below compares something in each.
    EXPECT_EQ(2, holds);
    EXPECT_EQ(2, held);
    EXPECT_LE(2, carriers);
    EXPECT_TRUE(changed_form);
    EXPECT_TRUE(passives);
    ASSERT_EQ(1u, first.valet_chain.size());
    EXPECT_EQ(kDemoCompanion, first.valet_chain.begin()->second.lock()->race());
}

TEST_F(DemoBattle, SavedAndRestoredUnderNewSerialsItKeepsEveryUnit)
{
    system_t first;
    restore(first, demo_battle());
    const std::vector<std::uint8_t> saved = save(first);

    system_t second;
    second.object_counter = 0x100;  // other serials than the first restore
    const unit::serial_map_t serials = restore(second, saved);
    ASSERT_EQ(first.units.size(), second.units.size());

    // The first battle's units, named by the serials the second gave them.
    const std::map<serial_t, demo_unit_state_t> expected = demo_units_of(first, serials);
    const std::map<serial_t, demo_unit_state_t> restored = demo_units_of(second);
    for (const auto& [serial, state] : expected) {
        ASSERT_TRUE(restored.contains(serial)) << std::hex << serial;
        EXPECT_NE(0u, serial);
        EXPECT_TRUE(state == restored.at(serial)) << "unit " << std::hex << serial;
    }

    // The floor objects come back in the same order with the same contents.
    ASSERT_EQ(first.lowers.entries().size(), second.lowers.entries().size());
    for (std::size_t i = 0; i < first.lowers.entries().size(); ++i) {
        const unit::lower_t& a = *first.lowers.entries()[i].object;
        const unit::lower_t& b = *second.lowers.entries()[i].object;
        EXPECT_EQ(a.race(), b.race());
        EXPECT_EQ(a.position(), b.position());
        EXPECT_EQ(demo_mapped(serials, a.serial), b.serial);
    }

    // Saving the second battle writes what the first wrote, serials aside: same size.
    EXPECT_EQ(saved.size(), save(second).size());
}

}  // namespace
}  // namespace rothmel::battle::test
