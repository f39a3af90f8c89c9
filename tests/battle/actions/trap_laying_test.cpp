// Traps laid around the layer in rings, over the rooms by densities, on the aimed cells and from a
// "btParam" deck: where they go, how many, with which mark, and the counts from data held within
// the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/actions/floor_actions_fixture.h"
#include "battle/turn/use_fixture.h"
#include "battle/logic/actions/trap_laying.h"
#include "battle/logic/actions/zone_action.h"
#include "battle/logic/controllers.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::test {

namespace trap_laying_test {

constexpr std::int32_t kRingTraps = 0x22000400;
constexpr std::int32_t kRoomTraps = 0x22000401;
constexpr std::int32_t kDeckTraps = 0x22000402;
constexpr std::int32_t kSnare = 0x210002e8;
constexpr std::int32_t kSpikes = 0x210002e9;
constexpr std::int32_t kZone = 0x22000403;
constexpr std::int32_t kAreaTraps = 0x22000404;
constexpr std::int32_t kTrapsByLine = 502;  // "Traps by <unit>"
constexpr std::int32_t kZoneRecord = 0x210002ea;  // a trap of the zone subtype
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Four signed bytes from 0x24 to 0x27 hold the trap count of each ring, and four floats from 0x34
// to 0x40 take the same keep value for every ring. The 16-bit flag at 0x20 matters just to the AI
// test, so the laying tests leave it at 0.
info::skillinf_t ring_row(std::array<std::int8_t, 4> counts, float keep = 1.0f, std::int16_t ai_flag = 0)
{
    info::skillinf_t row = effect_row(kRingTraps, 59, 0x10);
    fields::write_at<std::int16_t>(row, 0x20, ai_flag);
    for (std::size_t k = 0; k < 4; ++k) {
        // The counts lie one byte apart and the floats four, so ring 2 has its count at 0x26 and
        // its float at 0x3c.
        fields::write_at<std::int8_t>(row, 0x24 + k, counts[k]);
        fields::write_at<float>(row, 0x34 + 4 * k, keep);
    }
    return row;
}

// The trap record sits at 0x20, the density of the marked group at 0x34 and that of the unmarked
// group at 0x38. The snare is the one record used, so the two groups can be told apart by their
// mark alone.
info::skillinf_t room_row(float marked, float unmarked)
{
    info::skillinf_t row = effect_row(kRoomTraps, 63);
    fields::write_at<std::int32_t>(row, 0x20, kSnare);
    fields::write_at<float>(row, 0x34, marked);
    fields::write_at<float>(row, 0x38, unmarked);
    return row;
}

// The larger of the two axis distances, which makes a ring a square around the layer: an offset of
// (1, 2) is at distance 2, and so is (2, 2).
std::int32_t chebyshev(stratum::horizontal_t a, stratum::horizontal_t b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z));
}

// A trap the battle was asked to lay.
struct laid_trap_t {
    std::int32_t id = 0;
    stratum::horizontal_t cell;
    std::int32_t mark = 0;
    bool presentation = false;
};

// Replaces the battle's trap hook with one that notes each request in laid and also puts a real
// trap among the lower objects. Both have to be emptied between cases, which clear_traps does.
class trap_fixture : public floor_actions_fixture {
protected:
    void SetUp() override
    {
        floor_actions_fixture::SetUp();
        system_.hooks.add_floor_trap.set([this](const info::unitinf_t& record, stratum::horizontal_t cell,
                                                std::int32_t, std::int32_t mark, const std::shared_ptr<void>&,
                                                bool presentation) -> std::shared_ptr<unit::lower_t> {
            // Records of types 6 to 11 are refused before anything is noted, so laid holds
            // accepted traps and its size can be compared directly with the expected count.
            if (record.type >= 6 && record.type <= 11)
                return nullptr;
            laid.push_back({record.id, cell, mark, presentation});
            // The trap takes its place in system_.lowers, so code that looks at the floor later in
            // the same test meets it there. The numeric mark is reduced to a bool here; tests that
            // need the number read it from laid.
            auto trap = std::make_shared<unit::ltrap_t>(
                unit::object_init_t{&system_, system_.take_serial(), &record, cell.x, cell.z},
                unit::trap_state_t{0, mark != 0});
            system_.lowers.add(trap);
            return trap;
        });
    }
    // The table is written as a whole, so the rows of the base fixture are fetched first and the
    // traps appended; writing the new rows alone would take the goblin and hero records away. The
    // invalidate call comes after the write, so that a later lookup does not answer from the old
    // rows.
    void write_tables() override
    {
        std::vector<info::unitinf_t> rows = unit_rows();
        rows.push_back(unit_record(kSnare, 4, 0.0f, 0));
        rows.push_back(unit_record(kSpikes, 4, 0.0f, 0));
        info::unitinf_t zone = unit_record(kZoneRecord, 4, 0.0f, 0);
        // The 7 at offset 20 is what sets the zone apart from the snare and the spikes, whose
        // records are otherwise built with the same arguments.
        fields::write_at<std::int32_t>(zone, 20, 7);
        rows.push_back(zone);
        folder_.write("btUnit", rothmel::test::fld1_of(rows));
        tables::btUnit.invalidate();
    }
    void TearDown() override
    {
        // Lets go of the deck before the base fixture is torn down, so that a ratio set by one
        // test does not reach the next.
        set_bt_param(nullptr);
        floor_actions_fixture::TearDown();
    }

    void clear_traps()
    {
        // The traps are gathered into a list of their own and then erased by serial, so the
        // container is not changed while it is being walked. Items and other lower objects stay
        // where they are.
        const std::vector<unit::lower_ptr> traps = system_.lowers.objects_where(
            [](unit::lower_t& object) { return dynamic_cast<unit::ltrap_t*>(&object) != nullptr; });
        for (const unit::lower_ptr& trap : traps)
            system_.lowers.erase_entries_with_key(trap->serial);
        laid.clear();
    }

    // In the order the hook was called; the area test relies on this when it compares entry i with
    // aimed cell i.
    std::vector<laid_trap_t> laid;

    // btParam with a deck of both traps and, when given, an area ratio under the skill id.
    void use_deck(std::optional<double> ratio)
    {
        // Keys and values are written alternately, giving {"570426370": {"area-ratio": r,
        // "deliverable": [{"1": snare, "3": spikes}]}}. The outer key is the skill id 0x22000402
        // as decimal text, not hexadecimal.
        auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
        root.put_string(std::to_string(kDeckTraps));
        auto param = root.begin_object();
        // Without a ratio the key is left out altogether rather than written as 0, which is how
        // the default of a quarter is reached; a written 0 would be a ratio of its own.
        if (ratio) {
            param.put_string("area-ratio");
            param.put_double(*ratio);
        }
        param.put_string("deliverable");
        auto decks = param.begin_array();
        auto deck = decks.begin_object();
        deck.put_string("1");
        deck.put_int(kSnare);
        deck.put_string("3");
        deck.put_int(kSpikes);
        // Containers are closed from the innermost outwards, before finish turns the root into
        // bytes.
        deck.close();
        decks.close();
        param.close();
        rothmel::test::bytes_t bytes;
        root.finish(bytes);
        folder_.write("btParam", bytes);
        // Drops the deck held so far once the new file is in place; otherwise the second case of a
        // loop would still run with the ratio of the first.
        set_bt_param(nullptr);
    }
};

// The bounds nearest and farthest are inclusive distances from the layer. They are not looked at
// when laid is 0.
struct ring_case_t {
    std::string name;
    std::array<std::int8_t, 4> counts;
    std::size_t laid;
    std::int32_t nearest;
    std::int32_t farthest;
};

TEST_F(trap_fixture, ring_traps_fall_in_the_first_enabled_ring_that_holds_a_cell)
{
    // Entries 205 and 207 name the two records the ring traps may use. Without this configuration
    // nothing is laid, as the next test shows.
    use_config({{205, kSnare}, {206, 1}, {207, kSpikes}, {208, 1}});
    // The rows show ring k reaching from distance 1 out to k + 1: ring 0 stays at 1, ring 1 takes
    // 1 and 2, ring 3 takes 1 to 4. The inner cells belong to the outer rings too.
    const std::vector<ring_case_t> cases = {
        {"(0, 2, 0, 0): ring 1 takes distances 1 and 2", {0, 2, 0, 0}, 2, 1, 2},
        {"(1, 0, 0, 0): one next to the layer", {1, 0, 0, 0}, 1, 1, 1},
        {"(0, 0, 0, 9): ring 3 reaches four cells out", {0, 0, 0, 9}, 9, 1, 4},
        {"every ring off: nothing", {0, 0, 0, 0}, 0, 0, 0},
    };
    for (const ring_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        clear_traps();
        use_skill_rows({ring_row(c.counts)});
        // A copy by value taken before the use; a reference would follow the layer's engine, and
        // the comparison below could not fail.
        const Xorshift::xorshift_t<64> engine = goblin->ai().action_engine;
        const auto run = use_skill(kRingTraps, *goblin, {});
        ASSERT_EQ(laid.size(), c.laid);
        std::set<std::int32_t> cells;
        for (const laid_trap_t& trap : laid) {
            const std::int32_t d = chebyshev(trap.cell, goblin->position());
            EXPECT_GE(d, c.nearest);
            EXPECT_LE(d, c.farthest);
            EXPECT_EQ(trap.mark, 0);
            EXPECT_TRUE(trap.id == kSnare || trap.id == kSpikes);
            // Folds a cell into one number, row by row, so the set drops repeats. Equal sizes
            // afterwards mean that no two traps share a cell.
            cells.insert(trap.cell.x + trap.cell.z * kFloorWidth);
        }
        EXPECT_EQ(cells.size(), laid.size());
        // The layer's engine is copied, never advanced; the token waits for timing 4.
        EXPECT_EQ(goblin->ai().action_engine.state(), engine.state());
        // Holds for the case with every ring off as well: a configured deck yields the token even
        // when no trap is laid, whereas a missing deck yields none.
        EXPECT_EQ(suborders_of_class<act::discard_object_t<4>>(run->order).size(), 1u);
    }
}

TEST_F(trap_fixture, ring_traps_without_a_deck_lay_nothing_and_hold_no_token)
{
    use_skill_rows({ring_row({2, 0, 0, 0})});
    const auto run = use_skill(kRingTraps, *goblin, {});
    EXPECT_TRUE(laid.empty());
    EXPECT_TRUE(run->order.suborders.empty());
}

struct density_case_t {
    std::string name;
    float marked;
    float unmarked;
    std::uint32_t difficulty_flags;
    std::size_t marked_laid;
    std::size_t unmarked_laid;
};

// The densities apply to 18 cells, but the cap is the 17 free ones. 18 * 0.25 = 4.5 rounds to the
// even 4 and 18 * 0.5 gives 9. Both groups draw on the same cells: when both densities are huge,
// the unmarked group ends up with all 17 and the marked one with none.
TEST_F(trap_fixture, room_traps_count_each_group_by_its_density_held_within_the_free_cells)
{
    const std::vector<density_case_t> cases = {
        {"a quarter and a half of 18", 0.25f, 0.5f, 0, 4, 9},
        {"no unmarked group on the easy difficulty", 0.25f, 0.5f, 0x01, 4, 0},
        {"NaN and negative densities lay nothing", kNan, -3.0f, 0, 0, 0},
        {"huge densities stop at the 17 free cells", 1e30f, 1e30f, 0, 0, 17},
    };
    for (const density_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        clear_traps();
        use_skill_rows({room_row(c.marked, c.unmarked)});
        auto difficulty = rothmel::test::blank<info::difficultyinf_t>();
        difficulty.flags = c.difficulty_flags;
        // The system keeps a plain pointer to a local of this loop pass, so it is set back to null
        // before the pass ends and the object goes away.
        system_.difficulty = &difficulty;
        use_skill(kRoomTraps, *goblin, {});
        system_.difficulty = nullptr;
        const auto marked = std::ranges::count_if(laid, [](const laid_trap_t& t) { return t.mark == 1; });
        EXPECT_EQ(static_cast<std::size_t>(marked), c.marked_laid);
        EXPECT_EQ(laid.size() - static_cast<std::size_t>(marked), c.unmarked_laid);
        for (const laid_trap_t& trap : laid)
            EXPECT_FALSE(trap.cell.x == hero->position().x && trap.cell.z == hero->position().z);
    }
}

struct deck_case_t {
    std::string name;
    std::optional<double> ratio;
    std::size_t laid;
};

// The ratio applies to the 17 free cells, not to the 18 that the room densities use: 17 * 0.5 =
// 8.5 goes to 8, and 1e300 is held at 17.
TEST_F(trap_fixture, deck_traps_cover_the_area_ratio_of_the_free_room_cells)
{
    const std::vector<deck_case_t> cases = {
        {"no ratio: a quarter of 17, 4.25 to 4", std::nullopt, 4},
        {"0.5 of 17: 8.5 to 8, half to even", 0.5, 8},
        {"a huge ratio: every free cell", 1e300, 17},
        {"NaN: none", std::numeric_limits<double>::quiet_NaN(), 0},
        {"negative: none", -1.0, 0},
    };
    info::skillinf_t row = effect_row(kDeckTraps, 66);
    use_skill_rows({row});
    for (const deck_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        clear_traps();
        use_deck(c.ratio);
        // Read before the use, since the counter goes on growing over the cases. It rises by one
        // per use even when no trap is laid, while the outcome tells the two apart: 2 with traps,
        // 1 without.
        const std::int32_t counter = goblin->ai().e_summon_count;
        const auto run = use_skill(kDeckTraps, *goblin, {});
        EXPECT_EQ(laid.size(), c.laid);
        EXPECT_EQ(goblin->ai().e_summon_count, counter + 1);
        EXPECT_EQ(logic::outcome(run->order), c.laid > 0 ? 2 : 1);
    }
}

// The deck and the ratio of 0.5 would give the goblin 8 traps, so the empty result comes from who
// lays them and not from missing data.
TEST_F(trap_fixture, deck_traps_need_a_non_player_layer_with_an_ai)
{
    use_skill_rows({effect_row(kDeckTraps, 66)});
    use_deck(0.5);
    use_skill(kDeckTraps, *hero, {});
    EXPECT_TRUE(laid.empty());
}

// The two rows differ only in the flag at 0x20, and this test lays no trap beforehand: flag 1
// answers 0, flag 0 answers 2.
TEST_F(trap_fixture, the_ring_ai_test_asks_for_traps_when_some_watched_trap_is_unmarked)
{
    EXPECT_EQ(logic::add_trap_ai_test(*goblin, *hero, ring_row({1, 0, 0, 0}, 1.0f, 1), 0), 0);
    EXPECT_EQ(logic::add_trap_ai_test(*goblin, *hero, ring_row({1, 0, 0, 0}, 1.0f, 0), 0), 2);
}

TEST_F(trap_fixture, a_zone_is_laid_under_the_user_unless_an_item_lies_there)
{
    info::skillinf_t row = effect_row(kZone, 35, 0x10);
    fields::write_at<std::int32_t>(row, 0x20, kZoneRecord);
    use_skill_rows({row});
    const auto laid_run = use_skill(kZone, *hero, {hero.get()});
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0].id, kZoneRecord);
    EXPECT_EQ(laid[0].cell.x, hero->position().x);
    EXPECT_EQ(laid[0].cell.z, hero->position().z);
    // The zone's token is of timing 3, unlike the 4 of the ring and area traps.
    EXPECT_EQ(suborders_of_class<act::discard_object_t<3>>(laid_run->order).size(), 1u);
    EXPECT_EQ(kind4_lines(laid_run->order), std::vector<std::u16string>{u"[80ffff]Hero[] lays a zone[]"});

    // The zone itself lets another in; an item does not, and is named.
    const auto herb = std::make_shared<unit::litem_t>(
        unit::object_init_t{&system_, system_.take_serial(), find_unitinf(kHerb), hero->position().x, hero->position().z},
        item_stack(kHerb, 1));
    // The herb joins the zone from the first use on the hero's cell, so two objects lie there when
    // the second use looks. The line must name the herb and not the zone.
    system_.lowers.add(herb);
    const auto blocked = use_skill(kZone, *hero, {hero.get()});
    // Still the one zone from the first use, as laid is not cleared in between.
    EXPECT_EQ(laid.size(), 1u);
    EXPECT_EQ(blocked->hit_state_of(0), logic::kMissed);
    EXPECT_EQ(kind4_lines(blocked->order),
              std::vector<std::u16string>{u"Blocked by [ffff40]" + herb->base_name() + u"[]"});
}

info::skillinf_t area_row(std::int32_t record)
{
    info::skillinf_t row = effect_row(kAreaTraps, 90);
    fields::write_at<std::int32_t>(row, 0x20, record);
    fields::write_at<std::int32_t>(row, 0x24, kTrapsByLine);
    return row;
}

struct area_case_t {
    std::string name;
    stratum::horizontal_t layer_cell;
    std::vector<std::int32_t> marks;
};

TEST_F(trap_fixture, area_traps_fall_on_the_aimed_cells_marked_inside_the_layers_room)
{
    use_skill_rows({area_row(kSnare)});
    // The cell (7, 2) lies outside the east room, which gives the marks 1, 0, 1 for a layer at (8,
    // 1). A layer at (6, 2) in the corridor marks none of them, even those inside the room.
    const std::vector<stratum::horizontal_t> aimed = {{9, 2}, {7, 2}, {10, 3}};
    const std::vector<area_case_t> cases = {
        {"in the east room: its cells marked", {8, 1}, {1, 0, 1}},
        {"in the corridor: none marked", {6, 2}, {0, 0, 0}},
    };
    for (const area_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        clear_traps();
        const auto layer = make_enemy(kGoblin, 1, 0x0100, c.layer_cell);
        std::unique_ptr<skill_use_run_t> run = prepare_use(kAreaTraps, *layer, {});
        // The cells are set by hand between preparing and running; area_trap_use below covers how
        // a full use fills them in.
        run->order.effect_cells = aimed;
        run_prepared(*run);
        // Stops the test on a wrong size, since the loop below indexes laid by the aimed cells.
        ASSERT_EQ(laid.size(), aimed.size());
        for (std::size_t i = 0; i < aimed.size(); ++i) {
            EXPECT_EQ(laid[i].id, kSnare);
            EXPECT_EQ(laid[i].cell, aimed[i]);
            EXPECT_EQ(laid[i].mark, c.marks[i]);
            EXPECT_TRUE(laid[i].presentation);
        }
        EXPECT_EQ(suborders_of_class<act::discard_object_t<4>>(run->order).size(), 1u);
        const auto lines = suborders_of_class<act::show_log_t<5>>(run->order);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(std::u16string(lines[0]->text.view()), u"Traps by [ff8000]Goblin[]");
        // Each case makes a layer of its own, which has to go before the next is placed.
        system_.remove_unit(layer->serial);
    }
    clear_traps();
    use_skill_rows({area_row(0x21009999)});
    std::unique_ptr<skill_use_run_t> unknown = prepare_use(kAreaTraps, *goblin, {});
    unknown->order.effect_cells = aimed;
    run_prepared(*unknown);
    EXPECT_TRUE(laid.empty()) << "a record the table lacks lays nothing";
    EXPECT_TRUE(unknown->order.suborders.empty());
}

// The skill execution hands the cells it aimed at to the area traps.
class area_trap_use : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        // Notes the cell alone and hands back null, so no trap comes to lie on the floor and no
        // record type is refused.
        system_.hooks.add_floor_trap.set([this](const info::unitinf_t&, stratum::horizontal_t cell, std::int32_t,
                                                std::int32_t, const std::shared_ptr<void>&,
                                                bool) -> std::shared_ptr<unit::lower_t> {
            laid.push_back(cell);
            return nullptr;
        });
    }

    std::vector<stratum::horizontal_t> laid;
};

TEST_F(area_trap_use, a_use_at_preset_targets_lays_its_traps_on_the_users_cells)
{
    info::skillinf_t row = area_row(kCrate);
    fields::write_at<std::int32_t>(row, 0x24, 0);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    // The action comes back through the last parameter and is checked for null before its cells
    // are read. The hero is the target, yet both the action's cells and the trap's cell are the
    // goblin's own.
    use_at(row, *goblin, {hero}, orders, order);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->effect_cells, std::vector<stratum::horizontal_t>{goblin->position()});
    EXPECT_EQ(laid, std::vector<stratum::horizontal_t>{goblin->position()});
}

struct count_case_t {
    double cells;
    double share;
    std::size_t available;
    std::int32_t count;
};

// The halves go both ways to pin the rounding: 4.5 to 4 and 2.5 to 2 rule out rounding half up,
// 13.5 to 14 and 3.5 to 4 rule out cutting off. A product above the available cells, infinity
// included, gives their number; NaN and negative ones give 0.
TEST(trap_counts, a_count_from_data_is_rounded_half_to_even_and_held_within_the_cells)
{
    const std::vector<count_case_t> cases = {
        {18, 0.25, 18, 4}, {18, 0.75, 18, 14}, {10, 0.25, 10, 2}, {14, 0.25, 14, 4},
        {18, 1e30, 5, 5}, {18, -0.5, 18, 0}, {18, std::numeric_limits<double>::quiet_NaN(), 18, 0},
        {18, std::numeric_limits<double>::infinity(), 3, 3},
    };
    for (const count_case_t& c : cases) {
        SCOPED_TRACE(c.cells * c.share);
        EXPECT_EQ(logic::trap_count_for(c.cells, c.share, c.available), c.count);
    }
}

}  // namespace trap_laying_test

}  // namespace rothmel::battle::test
