// The warp through the skill-use harness: where each target lands by mode, the party taken along
// and landing beside the player, the lines, the traps the player leaves noted, the records the
// presentation gets, and kind 7's AI test.
#include "battle/logic/actions/warp_action.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "battle/units_moved/moves_fixture.h"
#include "battle/act/marker_suborders.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/called_units.h"
#include "battle/logic/controllers.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/lower.h"

namespace rothmel::battle::test {

namespace warp_test {

// Warps units with rows of kind 7, whose first word picks the log line and whose second picks how
// the landing is chosen. A warp trap can serve as the landing place; without one the unit lands on
// a free room cell. When the player is a target, its living companions come along and land near
// it. Two sources of chance are watched: a seed word in the dungeon record for choosing among
// traps, and the rng_locate engine for room cells. The last tests ask warp_ai_test directly
// whether a candidate is worth a warp.
constexpr std::int32_t kWarp = 7;
constexpr std::int32_t kWarpTrap = 0x21000401;  // type 4, subtype 2
constexpr std::int32_t kPlainTrap = 0x21000402;  // type 3, no subtype
constexpr std::int32_t kZoneTrap = 0x21000403;  // type 4, subtype 5
constexpr std::int32_t kPartyHold = 0x24000012;
constexpr std::int32_t kHidden = 0x24000090;  // hides the player (byte 0x33 bit 0x80)
constexpr std::int32_t kMode1 = 1;
constexpr std::int32_t kMode2 = 2;
constexpr std::int32_t kAnywhere = 0;
// Trap codes have the top bit set and exceed the signed 32-bit range, so they are written unsigned
// and cast. Without the cast, the braces of the case lists would reject them as narrowing.
constexpr std::int32_t code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

info::unitinf_t trap_record(std::int32_t id, std::int32_t type, std::int32_t subtype)
{
    info::unitinf_t row = unit_record(id, type, 0.0f, 0);
    row.word_20 = subtype;
    return row;
}

// Reads the seed word that the draw among traps uses. Equal values before and after a use mean
// that nothing was drawn.
std::uint32_t warp_word() { return dungeon_instance().get().words[seed_position(seed_role_t::warp)]; }

class warp : public moves_fixture {
protected:
    // Writes just the rows these tests need, so a record outside this list, such as the ogre, has
    // no row here. Each table is invalidated after its file is written, so that the next lookup
    // reads the new rows and not ones loaded earlier.
    void write_tables() override
    {
        // The hero and the companions walk, so units keep them off cells; the goblins do not.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 1, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kSecondCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    unit_record(kCrate, 0, 10.0f, unit::kFlagObject),
                                    trap_record(kWarpTrap, 4, 2),
                                    trap_record(kPlainTrap, 3, 0),
                                    trap_record(kZoneTrap, 4, 5),
                                }));
        tables::btUnit.invalidate();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kPartyHold, 999, 0), passive_row(kHidden, 999, 0)}));
        tables::btPassive.invalidate();
        auto hiding = rothmel::test::blank<info::conditioninf_t>();
        hiding.id = kHidden;
        fields::write_at<std::uint8_t>(hiding, 0x33, 0x80);
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{hiding}));
        tables::btCondition.invalidate();
    }

    void SetUp() override
    {
        moves_fixture::SetUp();
        // Group 1 maps record ids in decimal to names: 553648385 is 0x21000101, the goblin. Group
        // 2 holds the lines, where the placeholder gives way to the name between colour marks, as
        // in #132 [ff8000]Goblin[]. The leading number tells a test which line was chosen.
        folder_.write("btText", text_document(R"({"1": {"553648129": "Hero", "553648130": "Pal", "553648385": "Goblin"},
            "2": {"131": "#131 <unit>", "132": "#132 <unit>", "150": "#150 <unit>", "214": "#214 <unit>"}})"));
        bttext_reset();
        // A fixed state makes the drawn room cells the same from run to run.
        system_.rng_locate.set_state(0x9E3779B97F4A7C15ull);
    }

    // The names of the units come through the readers the scope installs.
    battle_text_scope_t texts_;

    std::shared_ptr<unit::ltrap_t> lay_trap(std::int32_t record, stratum::horizontal_t cell, std::int32_t target_code,
                                           bool hidden = false)
    {
        auto trap = std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&system_, system_.take_serial(), find_unitinf(record), cell.x, cell.z},
            unit::trap_state_t{target_code, hidden, unit::kTrapUnlimited});
        system_.lowers.add(trap);
        return trap;
    }

    std::unique_ptr<skill_use_run_t> warp_of(const std::vector<std::int32_t>& words, unit::unit_t& user,
                                             const std::vector<unit::unit_t*>& targets, std::uint8_t flags_85 = 0)
    {
        return use_row(move_row(kWarp, words, flags_85), user, targets);
    }

    // The room cells a unit may land on when nothing else is asked: the rooms less the cells
    // around their doorways.
    static bool landing_room_cell(stratum::horizontal_t p)
    {
        // Columns 3 and 8 belong to the rooms as well but lie next to the doorways, so a landing
        // there counts as wrong.
        const bool room_a = p.x >= 1 && p.x <= 2 && p.z >= 1 && p.z <= 3;
        const bool room_b = p.x >= 9 && p.x <= 10 && p.z >= 1 && p.z <= 3;
        return room_a || room_b;
    }
};

struct mode_case_t {
    std::string name;
    std::int32_t mode;
    std::vector<std::pair<stratum::horizontal_t, std::int32_t>> traps;  // warp traps and their codes
    stratum::horizontal_t landing;
};

TEST_F(warp, the_mode_picks_the_trap_and_the_farthest_band_of_candidates)
{
    // In mode 1 the code ending in 5 beats those ending in 1, 2 and 3. Mode 2 goes by distance,
    // the larger of the column and row offsets. From the target's start at {9, 2}, {9, 5} is 3
    // away, {5, 6} is 4 and {1, 6} is 8. So 8 passes the limit of 6 and wins; without it 4 passes
    // the limit of 3, while 3 does not.
    const std::vector<mode_case_t> cases = {
        {"mode 1: a code of the first group wins wherever it lies",
         kMode1,
         {{{10, 6}, code(0x80000001u)}, {{5, 6}, code(0x80000002u)}, {{6, 7}, code(0x80000005u)}, {{7, 7}, code(0x80000003u)}},
         {6, 7}},
        {"mode 1: else the last with code 2",
         kMode1,
         {{{2, 6}, code(0x80000002u)}, {{10, 6}, code(0x80000001u)}, {{5, 6}, code(0x80000002u)}},
         {5, 6}},
        {"mode 1: else the last with code 1", kMode1, {{{2, 6}, code(0x80000001u)}, {{3, 7}, code(0x80000001u)}}, {3, 7}},
        {"mode 2: farther than 6 wins over farther than 3",
         kMode2,
         {{{9, 5}, 0}, {{5, 6}, 0}, {{1, 6}, 0}},
         {1, 6}},
        {"mode 2: farther than 3 wins over the near ones", kMode2, {{{9, 5}, 0}, {{5, 6}, 0}}, {5, 6}},
    };
    for (const mode_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the traps of the case before, which would otherwise join the candidates.
        system_.lowers = {};
        for (const auto& [cell, target_code] : c.traps)
            lay_trap(kWarpTrap, cell, target_code);
        // A trap of another type is no candidate in either mode, whatever its code. At 5 cells
        // from {9, 2} it would otherwise tie with {5, 6} in the last case and force a draw.
        lay_trap(kPlainTrap, {4, 7}, code(0x80000003u));
        second_goblin->move_to({9, 2});
        const std::uint32_t word = warp_word();
        const auto run = warp_of({0, c.mode}, *goblin, {second_goblin.get()});
        EXPECT_EQ(second_goblin->position(), c.landing);
        EXPECT_EQ(run->order.targets.at(0).cells2, second_goblin->area());
        EXPECT_EQ(warp_word(), word) << "one candidate left: no draw";
        EXPECT_EQ(lines_at<3>(run->order), std::vector<std::u16string>{u"#132 [ff8000]Goblin[]"});
    }
}

TEST_F(warp, candidates_all_near_stay_and_one_is_drawn_from_the_warp_word)
{
    // All three traps lie 3 away from the target at {9, 2}, so no distance limit singles one out.
    // They are laid out of order, yet the draw counts by cell: with 12 columns their numbers are
    // 67 for {7, 5}, 69 and 70.
    for (const stratum::horizontal_t cell : {stratum::horizontal_t{9, 5}, {7, 5}, {10, 5}})
        lay_trap(kWarpTrap, cell, 0);
    const std::uint32_t word = warp_word();
    warp_of({0, kMode2}, *goblin, {second_goblin.get()});
    // Repeats the draw outside the code under test: an engine started from the old word, one step,
    // remainder by three. The word stored afterwards must equal the engine's new state, so a
    // second draw would show.
    xorshift32_t engine(word);
    const std::uint32_t r = engine();
    EXPECT_EQ(warp_word(), engine.x);
    // The index's cell order, which neither band changed.
    const std::vector<stratum::horizontal_t> in_order{{7, 5}, {9, 5}, {10, 5}};
    EXPECT_EQ(second_goblin->position(), in_order[r % 3]);
}

TEST_F(warp, without_a_trap_the_unit_lands_on_a_free_room_cell_away_from_it)
{
    // Mode 9 has no rule of its own here; with no trap on the floor it ends in the same room
    // search as the others.
    for (const std::int32_t mode : {kAnywhere, kMode1, kMode2, 9}) {
        SCOPED_TRACE(mode);
        goblin->move_to({2, 1});
        hero->move_to({5, 6});
        companion->move_to({6, 6});
        const std::uint64_t engine = system_.rng_locate.state();
        warp_of({0, mode}, *hero, {goblin.get()});
        EXPECT_NE(goblin->position(), (stratum::horizontal_t{2, 1}));
        EXPECT_TRUE(landing_room_cell(goblin->position())) << goblin->position().x << "," << goblin->position().z;
        EXPECT_NE(system_.rng_locate.state(), engine);
    }
}

TEST_F(warp, a_dead_target_or_one_on_a_zone_trap_stays_without_a_line)
{
    lay_trap(kZoneTrap, {9, 2}, 0);
    // Half a point counts as dead, so this goblin stays on {8, 2} although no trap lies under it.
    goblin->set_stored_hp(0.5, false);
    const auto run = warp_of({0, kAnywhere}, *hero, {goblin.get(), second_goblin.get()});
    EXPECT_EQ(goblin->position(), (stratum::horizontal_t{8, 2}));
    EXPECT_EQ(second_goblin->position(), (stratum::horizontal_t{9, 2}));
    EXPECT_TRUE(lines_at<3>(run->order).empty());
}

TEST_F(warp, the_living_party_joins_the_warp_player_first_then_the_chain)
{
    const auto second = make_valet(kSecondCompanion, {1, 2}, 2);
    const auto fallen = make_valet(kSecondCompanion, {1, 3}, 3);
    fallen->set_stored_hp(0.0, false);
    // The targets are given in mixed order and without the companion. The use rebuilds the list as
    // hero, companion, second and then the goblin, so that a companion finds the member before it
    // already landed. The fallen valet is left out and stays where it lies.
    const auto run = warp_of({0, kAnywhere}, *goblin, {second_goblin.get(), second.get(), hero.get()});
    std::vector<const unit::unit_t*> order;
    for (const auto& target : run->targets)
        order.push_back(target->unit.get());
    EXPECT_EQ(order, (std::vector<const unit::unit_t*>{hero.get(), companion.get(), second.get(), second_goblin.get()}));
    EXPECT_EQ(fallen->position(), (stratum::horizontal_t{1, 3}));
    EXPECT_EQ(area_distance(companion->area(), hero->area()), 1) << "beside the player";
    EXPECT_EQ(area_distance(second->area(), companion->area()), 1) << "beside the companion before it";
    EXPECT_EQ(lines_at<3>(run->order),
              (std::vector<std::u16string>{u"#132 [80ffff]Hero[]", u"#132 [ff8000]Goblin[]"}))
        << "the members that landed beside another get no line";
}

TEST_F(warp, a_unit_boxed_in_stays_home_and_the_player_is_looked_at_afresh)
{
    // The hero fills room A with goblins around it; the only trap lies in the wall beside it, its
    // three rings reaching no other open cell.
    companion->move_to({9, 6});
    for (std::int32_t z = 1; z <= 3; ++z)
        for (std::int32_t x = 1; x <= 3; ++x)
            if (x != 2 || z != 2)
                enemy_at({x, z});
    lay_trap(kWarpTrap, {0, 0}, 0);
    // 26 is the hero's own cell, 2 + 2 * 12. Setting it makes the reset to -1 visible, which
    // happens even though the hero ends on the same cell.
    system_.player_cell = 26;
    const auto run = warp_of({0, kMode2}, *goblin, {hero.get()});
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{2, 2}));
    EXPECT_EQ(system_.player_cell, -1);
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{4, 2})) << "the nearest free cell beyond the goblins";
    EXPECT_EQ(lines_at<3>(run->order), std::vector<std::u16string>{u"#132 [80ffff]Hero[]"});
}

TEST_F(warp, a_companion_in_the_way_leaves_the_floor_while_the_player_lands)
{
    companion->move_to({1, 1});
    for (std::int32_t z = 1; z <= 3; ++z)
        for (std::int32_t x = 1; x <= 3; ++x)
            if ((x != 2 || z != 2) && (x != 1 || z != 1))
                enemy_at({x, z});
    // The trap in the corner reaches {1, 1} in its first ring. That cell is the one gap among the
    // goblins, and it is open just while the companion is lifted off the floor. The hero's old
    // cell {2, 2} then falls free for the companion.
    lay_trap(kWarpTrap, {0, 0}, 0);
    warp_of({0, kMode2}, *goblin, {hero.get()});
    EXPECT_EQ(hero->position(), (stratum::horizontal_t{1, 1})) << "the companion's cell was free while it was lifted";
    EXPECT_EQ(companion->position(), (stratum::horizontal_t{2, 2})) << "beside the player, on the cell it left";
}

TEST_F(warp, the_rings_take_the_nearest_open_cells_of_a_blocked_trap)
{
    lay_trap(kWarpTrap, {0, 6}, 0);
    warp_of({0, kMode2}, *goblin, {second_goblin.get()});
    const stratum::horizontal_t landed = second_goblin->position();
    // Column 0 is wall, so the first ring around {0, 6} offers column 1, rows 5 to 7. The three
    // are equally near, hence a range and not one cell.
    EXPECT_EQ(landed.x, 1);
    EXPECT_GE(landed.z, 5);
    EXPECT_LE(landed.z, 7);
}

struct line_case_t {
    std::string name;
    bool goblin_user;
    std::int32_t variant;
    std::uint8_t flags_85;
    std::u16string line;
};

TEST_F(warp, a_user_warping_itself_gets_the_line_of_its_variant)
{
    const std::vector<line_case_t> cases = {
        {"variant 2", true, 2, 0, u"#150 [ff8000]Goblin[]"},
        {"variant 3", true, 3, 0, u"#214 [ff8000]Goblin[]"},
        {"variant switched off, hostile", true, 2, 0x02, u"#131 [ff8000]Goblin[]"},
        {"another variant, hostile", true, 0, 0, u"#131 [ff8000]Goblin[]"},
        {"variant switched off, the player", false, 3, 0x02, u"#132 [80ffff]Hero[]"},
    };
    for (const line_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The goblin and the hero are of different classes, so the cast gives both branches of the
        // conditional one common type.
        unit::unit_t& user = c.goblin_user ? static_cast<unit::unit_t&>(*goblin) : *hero;
        const auto run = warp_of({c.variant, kAnywhere}, user, {&user}, c.flags_85);
        EXPECT_EQ(lines_at<3>(run->order).front(), c.line);
    }
}

TEST_F(warp, the_player_notes_the_unmarked_traps_it_leaves)
{
    // This trap lies under the hero and is unmarked. The next also lies under the hero but is laid
    // with the hidden flag, and the third is unmarked but one column away, so a single serial is
    // expected.
    const auto unmarked = lay_trap(kPlainTrap, {2, 2}, 0, false);
    lay_trap(kPlainTrap, {2, 2}, 0, true);
    lay_trap(kPlainTrap, {3, 2}, 0, false);
    warp_of({0, kAnywhere}, *goblin, {hero.get()});
    ASSERT_NE(hero->pc().noted_traps, nullptr);
    EXPECT_EQ(*hero->pc().noted_traps, std::set<serial_t>{unmarked->serial});
}

TEST_F(warp, a_hostile_unit_hides_its_marker_and_a_record_use_adds_its_event)
{
    const auto run = warp_of({1, kAnywhere}, *hero, {second_goblin.get()});
    std::size_t markers = 0;
    for (const auto& suborder : run->order.suborders)
        if (dynamic_cast<const act::hide_marker_t*>(suborder.get()) != nullptr)
            ++markers;
    EXPECT_EQ(markers, 1u);
    EXPECT_TRUE(run->order.targets.at(0).voice_kinds.empty()) << "no record gave the use its power";

    use_skill_rows({move_row(kWarp, {1, kAnywhere})});
    // The use is given the address of this local block, so the block has to outlive the action
    // passes.
    stat_block_t record{};
    auto prepared = prepare_use(kMoveSkill, *hero, {goblin.get()});
    // The record must be in place before the passes run, since the event depends on it. That is
    // why this use is put together by hand instead of through warp_of.
    prepared->skill_use->stats_record = &record;
    prepared->list = logic::make_actions(prepared->args(), logic::build_effect_list(*prepared->skill_use->skill),
                                         prepared->targets);
    logic::run_action_passes(prepared->list, prepared->order, *prepared->skill_use, prepared->targets, {});
    EXPECT_EQ(prepared->order.targets.at(0).voice_kinds, std::vector<std::int32_t>{logic::kCalledByRecordEvent});
}

// One question to the AI: the actor is the companion or a goblin, the candidate the second goblin
// or the hero. A condition of 0 means that none is granted.
struct ai_case_t {
    std::string name;
    bool companion_actor;
    bool goblin_candidate;
    double candidate_hp;
    double player_hp;
    std::int32_t companion_condition;
    std::int32_t player_condition;
    std::int32_t answer;
};

TEST_F(warp, the_ai_warps_dying_allies_and_opponents_unless_the_party_is_held_or_hidden)
{
    const std::int32_t good = logic::kAiGood, no = logic::kAiNotGood;
    // The last two cases differ just in the hero's points, 150 against 10: a dying hero outweighs
    // its own hiding, and the companion may warp the foe again.
    const std::vector<ai_case_t> cases = {
        {"an enemy warps the player", false, false, 150, 150, 0, 0, good},
        {"an enemy leaves a healthy ally", false, true, 200, 150, 0, 0, no},
        {"an enemy warps a dying ally", false, true, 10, 150, 0, 0, good},
        {"a companion warps a foe", true, true, 200, 150, 0, 0, good},
        {"not while a companion holds the party", true, true, 200, 150, kPartyHold, 0, no},
        {"not while the player hides", true, true, 200, 150, 0, kHidden, no},
        {"a dying player is warped away from whatever it hides under", true, true, 200, 10, 0, kHidden, good},
    };
    for (const ai_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Conditions of the case before must go, or the party hold granted in the fifth case would
        // decide the sixth as well.
        for (unit::unit_t* unit : {static_cast<unit::unit_t*>(hero.get()), static_cast<unit::unit_t*>(companion.get())})
            unit::clear_entries(*unit);
        hero->set_stored_hp(c.player_hp, false);
        if (c.companion_condition != 0)
            grant(*companion, c.companion_condition);
        if (c.player_condition != 0)
            grant(*hero, c.player_condition);
        unit::unit_t& actor = c.companion_actor ? static_cast<unit::unit_t&>(*companion) : *goblin;
        unit::unit_t& candidate = c.goblin_candidate ? static_cast<unit::unit_t&>(*second_goblin) : *hero;
        // Set again for a goblin candidate, which would otherwise keep the points of an earlier
        // case, such as 10.
        if (c.goblin_candidate)
            second_goblin->set_stored_hp(c.candidate_hp, false);
        EXPECT_EQ(logic::warp_ai_test(actor, candidate, move_row(kWarp, {}), 0), c.answer);
    }
    // The hero is still dying and hidden from the last case, where a goblin got a yes, so this no
    // comes from the crate being an object.
    const auto crate = enemy_at({9, 6}, kCrate);
    EXPECT_EQ(logic::warp_ai_test(*companion, *crate, move_row(kWarp, {}), 0), no) << "an object is never warped";
}

TEST_F(warp, companions_warp_each_other_only_while_the_player_is_dying)
{
    const auto second = make_valet(kSecondCompanion, {1, 2}, 2);
    EXPECT_EQ(logic::warp_ai_test(*companion, *second, move_row(kWarp, {}), 0), logic::kAiNotGood);
    // With 5 of its 150 points left the hero counts as dying, and the question that was just
    // refused gets a yes.
    hero->set_stored_hp(5.0, false);
    EXPECT_EQ(logic::warp_ai_test(*companion, *second, move_row(kWarp, {}), 0), logic::kAiGood);
    EXPECT_EQ(logic::warp_ai_test(*hero, *companion, move_row(kWarp, {}), 0), logic::kAiNotGood)
        << "the player is no companion";
}

}  // namespace warp_test

}  // namespace rothmel::battle::test
