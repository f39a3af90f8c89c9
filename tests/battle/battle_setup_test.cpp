// The battle's set-up without its process, on the 12 x 8 targeting floor: the seed words and the
// engines, the floor table's progression, the placement lists and picks, the party's placement,
// the boss framing and the scaled amounts.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

#include "base/random.h"
#include "app/shell_services.h"
#include "battle/battle_amounts.h"
#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/battle_looks.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/floor_placement.h"
#include "battle/player_placement.h"
#include "battle/resume_point.h"
#include "battle/targeting/targeting_fixture.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "dungeon/hand_made_floor.h"
#include "dungeon/seed_words.h"
#include "framework/pre_shared.h"
#include "framework/process_body.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::test {

namespace battle_setup_test {

// The words seed_words_from falls back to when the variables hold neither a floor serial nor
// words. Both seed tests compare with this value exactly as written, so the fallback is not
// advanced by a step.
constexpr seed_words_t kClassic{123456789u, 362436069u, 521288629u, 0u};
constexpr std::uint64_t kLocateSeed = 0x9E3779B97F4A7C15ull;
constexpr std::int32_t kMissing = stratum::kMissing;

// Works out expected words apart from seed_words_from: it loads four words into a generator state,
// skips the given steps and reads the state back. The words come in by value, so the caller's set
// stays as it was.
seed_words_t advanced(seed_words_t words, std::uint32_t steps)
{
    xorshift128_state_t state{words[0], words[1], words[2], words[3]};
    xorshift128_discard(state, steps);
    return {state.x, state.y, state.z, state.w};
}

TEST(battle_seeds, zero_or_missing_variables_give_the_classic_words)
{
    EXPECT_EQ(seed_words_from({}), kClassic);
    // Twelve entries reach index 11, the last of the four word variables, so here the serial and
    // the words are present and zero. The empty list above tests the same result when they are
    // absent.
    EXPECT_EQ(seed_words_from(std::vector<std::int32_t>(12, 0)), kClassic);
}

TEST(battle_seeds, the_floor_serial_sets_the_steps_and_names_the_words_exchanged_between_them)
{
    // Words 1..4 in variables 8..11, floor word 0: serial 5 takes 8 steps and exchanges words 1
    // and 3; serial 7 takes 10 steps and exchanges none; without a serial, 3 steps twice.
    std::vector<std::int32_t> variables{0, 0, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4};
    // The step count is the serial plus 3: 5 gives 8 and 7 gives 10. The exchange falls between
    // two runs of that length, so the swap has to come after the first advance and before the
    // second.
    seed_words_t once = advanced({1, 2, 3, 4}, 8);
    std::swap(once[1], once[3]);
    EXPECT_EQ(seed_words_from(variables), advanced(once, 8));
    variables[7] = 7;
    EXPECT_EQ(seed_words_from(variables), advanced(advanced({1, 2, 3, 4}, 10), 10));
    // Seven entries end just before index 7, so the serial itself is absent, not zero.
    EXPECT_EQ(seed_words_from({0, 0, 0, 0, 0, 0, 0}), kClassic) << "no serial and no words";
}

TEST(battle_seeds, an_engine_takes_its_word_turned_by_its_key_then_skips)
{
    // Four different words, so a result shows which one the key picked. Keys 16, 30 and 35 read
    // words 0, 2 and 3, which agrees with the key modulo 4, and the turn is the key modulo 32.
    const seed_words_t seeds{1u, 2u, 3u, 0x80000001u};
    const Xorshift::xorshift_t<64> plain = derive_engine(seeds, 16, 0);
    EXPECT_EQ(plain.low, 0xCBBF7A44u);
    EXPECT_EQ(plain.high, 1u << 16);
    const Xorshift::xorshift_t<64> trap = derive_engine(seeds, 30, 13);
    Xorshift::xorshift_t<64> expected;
    expected.low = 0xCBBF7A44u;
    // Key 30 turns word 2 by 30 bits, so 3 becomes 0xC0000000. The skip of 13 steps follows once
    // both halves are set, because it runs on the whole 64-bit state.
    expected.high = std::rotl(3u, 30);
    expected.discard(13);
    EXPECT_EQ(trap.state(), expected.state());
    // The turn wraps at 32 bits: 35 leaves 3, and 0x80000001 turned left by 3 is 0x0000000C, the
    // top bit coming round to bit 2.
    EXPECT_EQ(derive_engine(seeds, 35, 0).high, std::rotl(0x80000001u, 3)) << "key 35 reads word 3 turned by 3";
}

TEST(battle_seeds, a_unit_at_3_minus_5_turns_the_words_by_24_3_27_and_30)
{
    // With each word equal to 1, a left turn by n shows as the single bit n. The negative
    // coordinate wraps into the range 0 to 31: -5 is 27 modulo 32, and 3 - 5 is 30.
    EXPECT_EQ(unit_seed_words({1, 1, 1, 1}, {3, -5}), (seed_words_t{1u << 24, 1u << 3, 1u << 27, 1u << 30}));
}

TEST(battle_floor, field_names_stay_inside_the_data)
{
    struct case_t {
        const char* name;
        bool inside;
    };
    // An empty name counts as inside. Refused are parent and single-dot steps, a leading slash of
    // either kind, a drive prefix, a name of exactly 16 characters and one with a tab in it.
    for (const case_t& c : {case_t{"lantern\\caves", true}, case_t{"", true}, case_t{"hall", true},
                            case_t{"..\\..\\etc", false}, case_t{"lantern\\..\\x", false}, case_t{"\\abs", false},
                            case_t{"/abs", false}, case_t{"c:\\win", false}, case_t{"a\\.\\b", false},
                            case_t{"sixteen_chars_xx", false}, case_t{"tab\there", false}})
        EXPECT_EQ(is_data_field_name(c.name), c.inside) << c.name;
}

// A name a script gives the stratum load leaves the battle without a floor, logged, and no field
// is looked for under it; a name inside the data builds the room and loads its field.
TEST(battle_floor, a_stratum_load_refuses_a_field_name_outside_the_data)
{
    struct case_t {
        const char* name;
        bool loads;
    };
    for (const case_t& c : {case_t{"lantern\\caves", true}, case_t{"..\\..\\save", false}, case_t{"/etc/passwd", false},
                            case_t{"c:\\windows", false}}) {
        // A fresh system for each case, so a floor built by an accepted name cannot make a later
        // refusal look like a load.
        system_t system;
        std::vector<std::string> fields;
        stratum_target_t target;
        // Stands in for the real field loader: it notes the name asked for and reports success.
        // The length of the list then tells whether the load got as far as looking for a field.
        target.load_field = [&fields](const std::string& name) {
            fields.push_back(name);
            return true;
        };
        // The capture has to be closed by GetCapturedStderr before the next round opens another,
        // since GoogleTest allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        const bool loaded = load_room_stratum(system, target, 10, 8, c.name, 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.loads) << c.name;
        EXPECT_EQ(system.floor() != nullptr, c.loads) << c.name;
        EXPECT_EQ(fields.size(), c.loads ? 1u : 0u) << c.name;
        // Checks both directions: the message must appear for a refused name and must be absent
        // for an accepted one.
        EXPECT_EQ(log.find("field name outside the data") != std::string::npos, !c.loads) << c.name << ": " << log;
    }
}

class battle_setup : public targeting_fixture {
protected:
    void SetUp() override
    {
        targeting_fixture::SetUp();
        // Set after the base set-up so that placement starts from a known state. Tests that
        // predict a room or compare lists rely on this value.
        system_.rng_locate.set_state(kLocateSeed);
        // Routes companion requests to spawn_companion on this fixture's system, so that placing a
        // player can also place the active companion.
        system_.hooks.spawn_valet.set([this](const valet_spawn_t& request) { return spawn_companion(system_, request); });
    }

    // Builds a floor record with the fields these tests use. The word goes in by byte offset, and
    // it is what floor_type and floor_flags later read from the floor word variable.
    static info::floorinf_t floor_record(std::int32_t id, std::uint32_t word)
    {
        info::floorinf_t record{};
        record.id = id;
        record.stage_id = 0x25000001;
        fields::write_at<std::int32_t>(record, 4, 1);
        fields::write_at<std::uint32_t>(record, 12, word);
        fields::write_at<std::int32_t>(record, 16, 1);
        return record;
    }

    void write_floors()
    {
        // Serials stand in ascending order, as the step to the next floor and the search for a
        // requested one expect. The first, 0x80000000, is the most negative once signed and so
        // sorts before the others.
        folder_.write("btFloorBrenmora",
                      rothmel::test::fld1_of(std::vector<info::floorinf_t>{
                          floor_record(static_cast<std::int32_t>(0x80000000u), 0), floor_record(0x24000001, 0x00000001),
                          floor_record(0x24000002, 0x00000002), floor_record(0x24000003, 0x00030003),
                          floor_record(0x24000004, 0x04030004)}));
    }

    // A floor of passages only: the field's first `cells` cells of row 5.
    void lay_roomless_floor(std::int32_t cells)
    {
        system_.floor_holder.floor = std::make_unique<stratum::floor_t>(
            stratum::seed_words_t{}, nullptr, nullptr, [cells](ROGUE::CRogueMap& map) {
                map.cells_w = kFloorWidth;
                map.cells_h = kFloorHeight;
                map.cells.assign(static_cast<std::size_t>(kFloorWidth * kFloorHeight), ROGUE::floor_cell_t{});
                // Ten cells to a row starting at x = 1, going on to the next row after that. With
                // 30 cells, i = 29 lands on 1 + 9 + 7 * 12 = 94 of 96, so 30 is the largest count
                // that stays inside the grid.
                for (std::int32_t i = 0; i < cells; ++i)
                    map.cells[static_cast<std::size_t>(1 + i % 10 + (5 + i / 10) * kFloorWidth)] = {0, ROGUE::kCellPassage,
                                                                                                     -1, 1};
            });
    }

    // Each call draws from system_.rng_locate and moves it, so two calls give equal lists only if
    // the state is put back in between.
    std::vector<stratum::grid_no> cells_of(const placement_request_t& request)
    {
        return placement_cells(system_, request);
    }
};

TEST_F(battle_setup, a_boss_floor_is_entered_as_its_rest_and_the_next_floor_steps_go_by_the_table)
{
    write_floors();
    struct case_t {
        std::int32_t from;
        std::int32_t requested;
        bool leave_rest;
        std::int32_t serial;
        std::uint32_t type;
    };
    // From the rest before 0x24000003: staying turns it into the boss floor; leaving goes on to
    // 0x24000004, a boss without a rest. A request names the first serial at or above it.
    for (const case_t& c : {case_t{0x24000003, 0, false, 0x24000003, kFloorBoss},
                            case_t{0x24000003, 0, true, 0x24000004, kFloorBoss},
                            case_t{0x24000001, 0, false, 0x24000002, kFloorNormal},
                            case_t{0x24000001, 0x24000003, false, 0x24000003, kFloorRest}}) {
        ASSERT_TRUE(enter_floor_record(*find_floor_record(c.from)));
        // The request is written after the floor is entered, and each round enters its starting
        // floor anew, so no case depends on where the one before it ended.
        set_ivalue(kNextFloorVariable, c.requested);
        EXPECT_TRUE(next_floor(c.leave_rest, false, false)) << std::hex << c.from;
        EXPECT_EQ(get_ivalue(kFloorSerialVariable), c.serial) << std::hex << c.from;
        // In the first case the serial stays 0x24000003, so the type alone shows that the rest has
        // turned into the boss floor.
        EXPECT_EQ(floor_type(static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable))), c.type) << std::hex << c.from;
        // The request is used up by the step, otherwise the following step would be sent to the
        // same floor again.
        EXPECT_EQ(get_ivalue(kNextFloorVariable), 0);
    }
    ASSERT_TRUE(enter_floor_record(*find_floor_record(0x24000003)));
    EXPECT_EQ(floor_flags(static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable))), kFloorPreBoss);
    ASSERT_TRUE(enter_floor_record(*find_floor_record(0x24000004)));
    EXPECT_FALSE(next_floor(true, false, false)) << "no record after the last";
}

// A request of the unset marker (the most negative serial) is no request: the floor after the
// current one follows (an error is logged); nothing is taken away from it (which would overflow).
TEST_F(battle_setup, a_request_of_the_unset_marker_goes_on_to_the_next_floor)
{
    write_floors();
    ASSERT_TRUE(enter_floor_record(*find_floor_record(0x24000001)));
    // The table holds a record with this very serial, so a search for the first serial at or above
    // the request would stop there. Arriving at 0x24000002 shows that the marker was not searched
    // for.
    set_ivalue(kNextFloorVariable, std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(next_floor(true, false, false));
    EXPECT_EQ(get_ivalue(kFloorSerialVariable), 0x24000002);
    EXPECT_EQ(get_ivalue(kNextFloorVariable), 0);
}

TEST_F(battle_setup, equal_states_give_equal_lists_and_each_list_moves_the_engine_one_step)
{
    const placement_request_t rooms{0, false, false, true, nullptr};
    const std::vector<stratum::grid_no> first = cells_of(rooms);
    const std::uint64_t after = system_.rng_locate.state();
    system_.rng_locate.set_state(kLocateSeed);
    EXPECT_EQ(cells_of(rooms), first);
    EXPECT_EQ(system_.rng_locate.state(), after);
    // This is the second list since the state was reset, which is why the engine is compared with
    // two steps below. Taking another list in between would break that count.
    EXPECT_NE(cells_of(rooms), first) << "the next list shuffles from the moved engine";
    Xorshift::xorshift_t<64> two_steps;
    two_steps.set_state(kLocateSeed);
    two_steps.discard(2);
    EXPECT_EQ(system_.rng_locate.state(), two_steps.state());
}

TEST_F(battle_setup, corridors_only_offers_passages_and_a_crowded_room_ends_at_radius_0)
{
    for (const stratum::grid_no n : cells_of({0, false, true, false, nullptr}))
        EXPECT_LT(std::int32_t{system_.floor()->cell(n).room}, 1) << n;  // a copy: the cell is packed
    // The player stands on cell 2 + 2 * 12 = 26. Cell 13, at {1, 1}, is its diagonal neighbour and
    // would be lost at radius 1, so finding it in the list shows that the radius fell to 0.
    make_player({2, 2});
    // Radius 1 would leave room B's 6 cells only: radius 0 takes out the player's own cell.
    const std::vector<stratum::grid_no> near = cells_of({1, false, false, true, nullptr});
    EXPECT_EQ(std::count(near.begin(), near.end(), 2 + 2 * kFloorWidth), 0);
    EXPECT_EQ(std::count(near.begin(), near.end(), 1 + 1 * kFloorWidth), 1);
}

TEST_F(battle_setup, a_missing_x_centres_the_player_in_the_peeked_room_facing_south_with_the_companion_behind)
{
    // The companion needs its kind, its levels and the active mark before set_player runs, because
    // that call places the active companions along with the player.
    dvalet_record_t& companion = dvalet_section_for_update()[kCompanion];
    companion.kind_id = kCompanion;
    companion.levels = make_level_record(5);
    set_valet_active(kCompanion, true);
    // A copy of the engine, so drawing from it leaves the real one alone. An even draw means the
    // room centred on x = 2, an odd one the room centred on x = 9.
    Xorshift::xorshift_t<64> peek = system_.rng_locate;
    const std::int32_t x = peek.next() % 2 == 0 ? 2 : 9;
    // The missing x asks for a room to be chosen, and the direction of -1 leaves the facing to
    // set_player, which settles on 4, south. South is towards larger y, so the companion behind
    // stands at y = 1.
    const set_player_result_t placed = set_player(system_, kHero, {kMissing, 2}, -1);
    ASSERT_TRUE(placed.ok);
    EXPECT_EQ(placed.player->position(), (stratum::horizontal_t{x, 2}));
    EXPECT_EQ(placed.player->dir, 4);
    EXPECT_EQ(system_.rng_locate.state(), kLocateSeed) << "the room is peeked, the engine stays";
    ASSERT_EQ(placed.valets.size(), 1u);
    EXPECT_EQ(placed.valets.front()->position(), (stratum::horizontal_t{x, 1})) << "behind a player facing south";
    EXPECT_EQ(get_ivalue(0), kHero);
    EXPECT_EQ(system_.active_player(), placed.player);

    const set_player_result_t again = set_player(system_, kHero, {kMissing, 2}, -1);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.player->position().x, x) << "the same state chooses the same room";
    // Counts units with bit 0 of the friendly byte set. Two calls to set_player must still leave
    // one, so the earlier player unit has to go when the new one is placed.
    EXPECT_EQ(std::count_if(system_.units.begin(), system_.units.end(),
                            [](const auto& entry) { return (unit::friendly_byte(entry.second->sides) & 1u) != 0; }),
              1)
        << "the new player unit replaces the old";
}

TEST_F(battle_setup, a_player_switch_without_a_player_stands_in_a_room_not_off_the_grid)
{
    // No player was made first, so there is no old position to take over and the switch has to
    // find a cell itself.
    ASSERT_TRUE(switch_active_player(system_, kHero));
    const std::shared_ptr<unit::player_unit_t> player = system_.active_player();
    ASSERT_TRUE(player);
    EXPECT_GE(system_.floor()->room_of_cell(stratum::to_grid_no(player->position())), 0);
    EXPECT_EQ(player->dir, 4);
}

TEST_F(battle_setup, without_rooms_the_player_takes_a_walkable_cell_or_is_refused)
{
    struct case_t {
        std::int32_t cells;
        bool placed;
    };
    for (const case_t& c : {case_t{30, true}, case_t{5, false}}) {
        // The unit list and the cached active player are emptied together, so a player from the
        // round before is not found through either.
        system_.units.clear();
        system_.active_player_cache.reset();
        lay_roomless_floor(c.cells);
        const set_player_result_t result = set_player(system_, kHero, {kMissing, kMissing}, 4);
        EXPECT_EQ(result.ok, c.placed) << c.cells;
        if (result.ok) {
            const std::int32_t kind = system_.floor()->cell(stratum::to_grid_no(result.player->position())).kind;
            EXPECT_EQ(kind, ROGUE::kCellPassage);
        }
    }
    // Here -1 is a real coordinate, not the missing marker, so set_player must check it against
    // the grid instead of choosing a cell.
    EXPECT_FALSE(set_player(system_, kHero, {-1, -1}, 4).ok) << "a cell off the grid is refused";
}

TEST_F(battle_setup, a_battle_switches_its_player_from_the_open_camp_tells_the_listener_and_resumes_at_an_exchange)
{
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(true, false); }), 1);
    battle_core_t* core = battle_core_t::current();
    ASSERT_NE(core, nullptr);
    core->system.floor_holder.floor =
        std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, rothmel::test::fill_two_rooms);
    std::vector<std::int32_t> told;
    // This link and the menu callback below hold references to locals of this test, so both are
    // set to null before it ends.
    player_switch_link() = [&told](std::int32_t id) { told.push_back(id); };
    int resume_points = 0;
    app::ShellServices().menus.refresh_save_point_data = [&resume_points] { ++resume_points; };
    EXPECT_FALSE(core->switch_active_player(kHero)) << "no driver waits for the player and no camp is open";
    EXPECT_FALSE(core->system.active_player());
    // With a camp process open the same call is accepted. The player was refused just before, so
    // this switch is a first placement and not an exchange.
    ASSERT_EQ(process::StartCampProcess([] { return make_pre_shared<core::core_t>(); }), 1);
    EXPECT_TRUE(core->switch_active_player(kHero));
    EXPECT_EQ(resume_points, 0) << "a first player is only placed";
    EXPECT_FALSE(core->switch_active_player(0x21FFFFFF)) << "a member without a record";
    EXPECT_TRUE(core->switch_active_player(kHero)) << "the active player exchanged in place";
    EXPECT_EQ(resume_points, 1) << "the exchange is a resume point at once";
    player_switch_link() = nullptr;
    app::ShellServices().menus.refresh_save_point_data = nullptr;
    process::CampProcess().body->Release();
    // The battle is marked as not running before its body is released, and the camp opened on top
    // of it is released first.
    process::BattleProcess().running = 0;
    process::BattleProcess().body->Release();
    EXPECT_EQ(told, (std::vector<std::int32_t>{kHero, kHero})) << "told once per switch made, not for the refused one";
}

TEST_F(battle_setup, a_resume_point_stored_at_once_clears_the_due_mark_and_keeps_to_the_battles_save_block)
{
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(true, false); }), 1);
    battle_core_t* core = battle_core_t::current();
    ASSERT_NE(core, nullptr);
    int resume_points = 0;
    app::ShellServices().menus.refresh_save_point_data = [&resume_points] { ++resume_points; };
    mark_resume_point_due();
    // Stores straight away although a point is already marked as due. The mark must be cleared
    // with it, or store_due_resume_point would store a second time and the count would reach 2.
    store_resume_point_now();
    EXPECT_EQ(resume_points, 1);
    store_due_resume_point();
    EXPECT_EQ(resume_points, 1) << "the point stored at once was the one due";
    core->save_disabled = true;
    store_resume_point_now();
    EXPECT_EQ(resume_points, 1) << "a floor that blocks saving stores nothing";
    app::ShellServices().menus.refresh_save_point_data = nullptr;
    process::BattleProcess().running = 0;
    process::BattleProcess().body->Release();
}

TEST_F(battle_setup, the_looks_frame_the_living_bosses_around_their_corner_cells)
{
    // Without a boss there is no centre at all, so a caller has to test the optional before
    // framing.
    EXPECT_EQ(boss_frame_centre(system_), std::nullopt);
    unit_spawn_t request;
    request.record = find_unitinf(kGoblin);
    request.level = 1;
    request.boss = true;
    request.cell = {2, 2};
    ASSERT_TRUE(spawn_npc(system_, request));
    // The same request is used again with another cell. The centre lies midway between the two
    // bosses: x is (2 + 6) / 2 = 4, and z stays 2 because both share that row.
    request.cell = {6, 2};
    ASSERT_TRUE(spawn_npc(system_, request));
    const std::optional<stratum::float_point_t> centre = boss_frame_centre(system_);
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->x, 4.0f);
    EXPECT_FLOAT_EQ(centre->z, 2.0f);
    EXPECT_TRUE(boss_alive(system_));
}

TEST_F(battle_setup, scaled_amounts_round_half_up_by_the_difficulty_multiplier)
{
    struct case_t {
        std::int32_t base;
        float multiplier;
        std::int32_t amount;
    };
    info::difficultyinf_t difficulty{};
    // The system keeps a pointer to this local record, so each multiplier written in the loop is
    // seen by the next call without setting the pointer again.
    system_.difficulty = &difficulty;
    // 3 x 1.5 is 4.5 and goes up to 5; 2 x 0.2 is 0.4 and goes down to 0, so an amount may vanish
    // entirely. A product beyond the 32-bit range is held at 2147483647, since converting such a
    // float directly would be undefined.
    for (const case_t& c : {case_t{3, 1.5f, 5}, case_t{1, 1.0f, 1}, case_t{2, 0.2f, 0}, case_t{1, 1e30f, 2147483647}}) {
        // Slot 3 is the factor that applies when the last argument is false. The other slots stay
        // zero, so reading one of them would give 0 and fail the first case.
        difficulty.factor_12[3] = c.multiplier;
        EXPECT_EQ(scaled_amount(system_, c.base, false), c.amount) << c.base << " x " << c.multiplier;
    }
}

}  // namespace battle_setup_test

}  // namespace rothmel::battle::test
