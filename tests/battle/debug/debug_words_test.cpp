// The developers' typed words in a battle and the state text they write: the words act only while
// the Applications key is held and the player has control, the result words end the battle with
// their result, the save switch turns on and off, and the dump lists every unit with its figures.
#include "battle/debug/debug_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/debug/debug_words_fixture.h"
#include "battle/debug/state_dump.h"
#include "battle/logic/controllers.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

// A refused word must leave three things as they were: the result section, the input's available
// mark and the typed text. The conditions are broken one at a time (key, control, full word), so a
// failure points at the one that no longer holds.
TEST_F(DebugWords, AWordActsOnlyWhileTheApplicationsKeyIsHeldAndThePlayerHasControl)
{
    make_player({2, 2});
    EXPECT_FALSE(step_with("lose", false));
    // The result section holds -1 while no result stands, so -1 after a step means the battle is
    // still open.
    EXPECT_EQ(result_section().get().result, -1);
    EXPECT_TRUE(in_.available);
    EXPECT_STREQ(typedKeys, "lose") << "an untested word stays typed";

    // The key is held this time, so the missing control alone has to stop the word.
    driver_->in_control = false;
    EXPECT_FALSE(step_with("lose", true));
    EXPECT_EQ(result_section().get().result, -1);

    driver_->in_control = true;
    EXPECT_FALSE(step_with("los", true)) << "a shorter text is no match";
    // The match is made at the end of the typed text: "xx" in front does not hinder "LoSe", while
    // "los" above lacks its last letter. A true return goes with an ended battle.
    EXPECT_TRUE(step_with("xxLoSe", true)) << "any letter case";
    EXPECT_EQ(result_section().get().result, 3);
    EXPECT_FALSE(in_.available) << "the input is taken";
    EXPECT_TRUE(driver_->ended);
}

// The words run through one table, with the result section and the driver renewed for every row,
// because a result left by one word would stop the next. The step after the loop checks exactly
// that.
TEST_F(DebugWords, EachResultWordEndsTheBattleWithItsResult)
{
    struct case_t {
        const char* word;
        std::int32_t result;
        std::int32_t value;
    };
    // The top bit is set, which a positive std::int32_t cannot hold, so the value is written
    // unsigned and cast. "lose" and "next" carry it, while "run" and "bye" carry 0.
    constexpr std::int32_t kAdvance = static_cast<std::int32_t>(0x80000001u);
    for (const case_t& c : {case_t{"run", 1, 0}, case_t{"bye", 2, 0}, case_t{"lose", 3, kAdvance}, case_t{"next", 4, kAdvance}}) {
        SCOPED_TRACE(c.word);
        reset_latest_result();
        // The driver of the row before has ended, so each row gets a new one, and control is given
        // by hand because no battle flow runs here to give it.
        driver_ = make_battle_main(system_, nullptr, nullptr);
        driver_->in_control = true;
        EXPECT_TRUE(step_with(c.word, true));
        EXPECT_EQ(result_section().get().result, c.result);
        EXPECT_EQ(result_section().get().value, c.value);
        EXPECT_FALSE(result_section().get().boss_alive);
    }
    // Once a result stands, no word acts.
    driver_ = make_battle_main(system_, nullptr, nullptr);
    // The driver is new and has control, so the result 4 left by "next" is the one thing that can
    // hold "run" back. Resetting the result here would make the step prove nothing.
    driver_->in_control = true;
    EXPECT_FALSE(step_with("run", true));
    EXPECT_EQ(result_section().get().result, 4);
}

TEST_F(DebugWords, TheSaveSwitchTurnsOnThenOffAndTheBattleGoesOn)
{
    // The switch returns false because the battle goes on, so the override flag has to be read to
    // see that the word acted. The second step types it in capitals and turns the flag off again,
    // which also leaves it off for later tests.
    EXPECT_FALSE(step_with("save", true));
    EXPECT_TRUE(battle_save_override());
    EXPECT_FALSE(step_with("SAVE", true));
    EXPECT_FALSE(battle_save_override());
    EXPECT_FALSE(driver_->ended);
    EXPECT_EQ(result_section().get().result, -1);
}

// The party's words: the heal brings the player's figures and each companion's HP to their
// maxima, the near-death words bring only their own side to 1, the drains empty one figure each,
// and the maximum MP moves by 2, never below 2, keeping the MP the player had.
TEST_F(DebugWords, ThePartysWordsHealWeakenDrainAndMoveTheMaximumMp)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    const std::shared_ptr<unit::valet_unit_t> companion = make_valet(kCompanion, {3, 2}, 0);
    // Variable 14 is the player's maximum MP: the heal below fills the MP to this 8, and the words
    // for the maximum start from the value set here.
    set_ivalue(14, 8);
    // HP, MP and the companion's HP all start below their maxima, so that the heal has something
    // visible to change.
    player->player_set_hp(10.0);
    player->player_set_mp(1);
    companion->valet_set_hp(5.0);

    EXPECT_FALSE(step_with("heal", false));
    EXPECT_EQ(player->stored_hp(), 10.0) << "not without the Applications key";
    EXPECT_TRUE(in_.available);

    EXPECT_FALSE(step_with("heal", true)) << "the battle goes on";
    EXPECT_FALSE(in_.available);
    EXPECT_EQ(player->stored_hp(), player->max_hp());
    EXPECT_EQ(player->player_mp(), 8);
    EXPECT_EQ(player->player_tp(), player->player_max_tp());
    EXPECT_EQ(companion->stored_hp(), companion->max_hp());

    // The two near-death words run one after the other, with the player's HP checked in between.
    // Were they to share their targets, the player would already be at 1 before "dying" is typed.
    step_with("vdying", true);
    EXPECT_EQ(companion->stored_hp(), 1.0);
    EXPECT_EQ(player->stored_hp(), player->max_hp()) << "only the companions";
    step_with("dying", true);
    EXPECT_EQ(player->stored_hp(), 1.0);

    step_with("zeromp", true);
    EXPECT_EQ(player->player_mp(), 0);
    step_with("zerotp", true);
    EXPECT_EQ(player->player_tp(), 0);
    // The gauge is filled first, since a drain from 0 to 0 would pass without the word doing
    // anything.
    player->player_set_dp(5.0f);
    step_with("zerodp", true);
    EXPECT_EQ(player->player_dp_raw(), 0.0f);

    // MP and maximum both start at 3. The first "mpdn" would give 3 - 2 = 1 and is held at 2, and
    // the second would give 0 and is held there too. The MP of 3 no longer fits and comes down to
    // 2.
    player->player_set_mp(3);
    set_ivalue(14, 3);
    step_with("mpdn", true);
    EXPECT_EQ(player->player_max_mp(), 2);
    step_with("mpdn", true);
    EXPECT_EQ(player->player_max_mp(), 2) << "never below 2";
    EXPECT_EQ(player->player_mp(), 2);
    // The maximum goes from 2 to 4, and the MP keeps the 2 it was cut to: raising the maximum
    // fills nothing.
    step_with("mpup", true);
    EXPECT_EQ(player->player_max_mp(), 4);
    EXPECT_EQ(player->player_mp(), 2) << "the MP the player had stays";
    EXPECT_FALSE(driver_->ended);
    EXPECT_EQ(result_section().get().result, -1);
}

TEST_F(DebugWords, WithoutAPlayerThePartysWordsStillTakeTheInputAndChangeNothing)
{
    // The companion stands in for a wrong target: a word that finds no player must not fall on the
    // companion instead, so its HP is set to 5 and read again after the loop.
    const std::shared_ptr<unit::valet_unit_t> companion = make_valet(kCompanion, {3, 2}, 0);
    companion->valet_set_hp(5.0);
    for (const char* word : {"dying", "zeromp", "mpup"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(step_with(word, true));
        // The word counts as used although it had no one to act on, which is why the input is
        // taken.
        EXPECT_FALSE(in_.available);
    }
    EXPECT_EQ(companion->stored_hp(), 5.0);
    // The heal treats the player and the companions separately, so a missing player must not cut
    // it short before the companions' turn.
    step_with("heal", true);
    EXPECT_EQ(companion->stored_hp(), companion->max_hp()) << "the companions heal without a player";
}

// The level words move the player's level and heal; they start the level mode, in which the
// short words act without the key; the top level word brings the companions to theirs too.
TEST_F(DebugWords, TheLevelWordsMoveTheLevelHealAndStartTheLevelMode)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    const std::shared_ptr<unit::valet_unit_t> companion = make_valet(kCompanion, {3, 2}, 0, 5);
    // The level is followed from 5 through the steps: "lvu" 6, "lu" 7, "ld" 6, "lvd" 5. A step
    // that is lost or taken twice shows up in one of the checks.
    player->player_set_level(5);
    // The short word is tried before any long one, because the first long word starts the level
    // mode and the refusal could not be seen after that.
    EXPECT_FALSE(step_with("lu", false));
    EXPECT_EQ(player->level(), 5) << "no level mode yet";
    EXPECT_TRUE(in_.available);

    player->player_set_hp(10.0);
    step_with("lvu", true);
    EXPECT_EQ(player->level(), 6);
    EXPECT_EQ(player->stored_hp(), player->max_hp()) << "the level words heal";
    // The key is up here; the word acts because "lvu" has started the mode.
    step_with("lu", false);
    EXPECT_EQ(player->level(), 7) << "the level mode's word without the key";
    EXPECT_FALSE(in_.available);
    step_with("ld", false);
    step_with("lvd", true);
    EXPECT_EQ(player->level(), 5);

    step_with("lvmx", true);
    // The player stops at the cap the unit itself reports, while the companion is expected at 99,
    // so the two limits are checked separately.
    EXPECT_EQ(player->level(), player->level_cap());
    EXPECT_EQ(companion->level(), 99);
    EXPECT_FALSE(driver_->ended);
}

TEST(StateText, CompassNamesAndStatPairs)
{
    // Directions 0 to 7 run clockwise from North in eighths, so 3 is SE and 7 is NW. Of the values
    // outside, -1 has a word of its own, and 8 and -2 are written as numbers so that a bad
    // direction stays readable in the dump.
    EXPECT_EQ(compass_name(-1), u"Unknown");
    EXPECT_EQ(compass_name(0), u"North");
    EXPECT_EQ(compass_name(3), u"SE");
    EXPECT_EQ(compass_name(7), u"NW");
    EXPECT_EQ(compass_name(8), u"DIR(8)");
    EXPECT_EQ(compass_name(-2), u"DIR(-2)");

    struct case_t {
        char16_t letter;
        double a;
        double b;
        const char16_t* written;
    };
    // The figures are cut toward zero, not rounded: -1.5 gives -1 and 0.5 gives 0. A value a hair
    // under 1 still counts as 1, and -0.0 is written +0. When both figures come to 0, or are not
    // finite, as in the last case, the pair is left out altogether.
    for (const case_t& c : {case_t{u'L', 0.9999999999999999, -0.0, u" L:+1+0"}, case_t{u'L', 0.5, 0.0, u""},
                            case_t{u'A', -1.5, 2.0, u" A:-1+2"}, case_t{u'D', 0.0, -3.0, u" D:+0-3"},
                            case_t{u'M', NAN, INFINITY, u""}}) {
        // The line starts with a character of its own to show that the pair is appended and an
        // omitted pair leaves the line untouched.
        std::u16string line = u"x";
        put_stat_pair(line, c.letter, c.a, c.b);
        EXPECT_EQ(line, u"x" + std::u16string(c.written)) << static_cast<char>(c.letter) << " " << c.a << " " << c.b;
    }
}

TEST(StateText, TheFloorLineNamesTheTypeAndFlags)
{
    std::u16string line;
    // The floor is the serial without its thousands: 3002 gives 2. The type comes from the third
    // byte of the flag word, 3 for a boss floor, and the top byte 0x15 has three bits set, one for
    // each of the three marks after it.
    write_floor_line(line, "before", 3002, 7, 0x15030002u);
    EXPECT_EQ(line, u"before\tserial:3002 floor:2 level:7 type:boss:no_rest:pre_rest:last");
    line.clear();
    // Without a label the leading tab goes too. Type 9 has no name and is written as its number in
    // brackets.
    write_floor_line(line, nullptr, 1, 1, 0x00090001u);
    EXPECT_EQ(line, u"serial:1 floor:1 level:1 type:(9)");
}

// The dump lists the player first, then the others, between rule lines, and is handed on whole.
TEST_F(DebugWords, TheDumpListsEveryUnitWithItsPlaceAndFigures)
{
    // The enemy is made before the player, so the order checked at the end cannot come from the
    // order in which the units were made.
    make_enemy(kGoblin, 1, 0x0100, {3, 2});
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    // Direction 2 is East, which the search for the player's line relies on.
    player->dir = 2;
    std::vector<std::u16string> pieces;
    write_state_dump(system_, [&pieces](const std::u16string& text) { pieces.push_back(text); });
    // An assertion rather than an expectation, because both pieces are indexed below.
    ASSERT_EQ(pieces.size(), 2u) << "the floor's grid picture between the two";
    EXPECT_EQ(pieces[1], u"-------------------------\r\n");
    const std::u16string& text = pieces[0];
    const std::u16string rule = u"-------------------------\r\n";
    ASSERT_EQ(text.substr(0, rule.size()), rule);
    EXPECT_EQ(text.substr(text.size() - rule.size()), rule);
    const std::size_t hero = text.find(u" Pos:(2,2),East Lv:");
    const std::size_t goblin = text.find(u" Pos:(3,2),");
    // Copying through the iterators keeps one byte of each character, which is enough for reading
    // the text in a failure message.
    ASSERT_NE(hero, std::u16string::npos) << std::string(text.begin(), text.end());
    ASSERT_NE(goblin, std::u16string::npos);
    EXPECT_LT(hero, goblin) << "the player comes first";
    EXPECT_NE(text.find(u" HP:"), std::u16string::npos);
}

// Between the first two rules the bag's listed items (by their record's flag, or worn by the
// player); after the units the floor objects by info id, each trap with its code, remaining
// count and hiding.
TEST_F(DebugWords, TheDumpListsTheListedItemsAndTheFloorObjectsInTheirOrder)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    item_t worn = make_item_ref(kDagger, 0);
    worn.flags = item_flags::individual;
    worn.words[0] = kHero;
    // The two daggers differ in words[0] alone, the wearer, so if one is listed and the other is
    // not, the wearer made the difference.
    item_t spare = worn;
    spare.words[0] = 0;
    items_container().view_for_update().records = {make_item_ref(kHerb, 0), spare, worn};
    // The traps get these records by address, so they are locals that live until the end of the
    // test, past the dump.
    const info::unitinf_t later = unit_record(0x21000502, 3, 0.0f, 0);
    const info::unitinf_t first = unit_record(0x21000501, 3, 0.0f, 0);
    // The trap with the larger id is laid first, against the expected order. Its code 0x12ab is
    // written in hexadecimal, and an unlimited count writes no remaining figure.
    system_.lowers.add(std::make_shared<unit::ltrap_t>(unit::object_init_t{&system_, system_.take_serial(), &later, 3, 3},
                                                       unit::trap_state_t{0x12ab, false, unit::kTrapUnlimited}));
    // This code is one the dump has a word for, "next"; the count 3 and the hidden mark are
    // written after it.
    system_.lowers.add(std::make_shared<unit::ltrap_t>(unit::object_init_t{&system_, system_.take_serial(), &first, 1, 1},
                                                       unit::trap_state_t{static_cast<std::int32_t>(0x80000001u), true, 3}));
    std::u16string text;
    write_state_dump(system_, [&text](const std::u16string& piece) { text += piece; });
    const std::string dump(text.begin(), text.end());
    const std::string rule = "-------------------------\r\n";
    // The search starts behind the first rule, which opens the dump and would otherwise be found
    // again at 0.
    const std::size_t second_rule = dump.find(rule, rule.size());
    ASSERT_NE(second_rule, std::string::npos);
    const std::string listed = dump.substr(rule.size(), second_rule - rule.size());
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << "only the worn dagger: " << listed;
    const std::size_t hero = dump.find(" Pos:(2,2),");
    const std::size_t trap_first = dump.find(" Pos:(1,1) next remain:3 hide\r\n");
    const std::size_t trap_later = dump.find(" Pos:(3,3) no:12ab\r\n");
    ASSERT_NE(trap_first, std::string::npos) << dump;
    ASSERT_NE(trap_later, std::string::npos) << dump;
    // If the player's line were missing, hero would be npos, the largest size_t, and this
    // comparison would fail too.
    EXPECT_LT(hero, trap_first) << "the units first";
    EXPECT_LT(trap_first, trap_later) << "the smaller info id first, whatever the order laid";
}

TEST(StateText, FloorItemsOfOneRecordGoByTheirItemsThenBySerial)
{
    system_t system;
    const info::unitinf_t herb = unit_record(kHerb, 6, 0.0f, 0);
    const auto lay = [&system, &herb](serial_t serial, std::int32_t count, float extra) {
        item_t item = make_item_ref(kHerb, 0);
        item.stack.count = count;
        item.stack.extra = extra;
        return unit::litem_t(unit::object_init_t{&system, serial, &herb, 1, 1}, item);
    };
    // The serials 9 and 2 speak for the opposite order here and in the next check, so count and
    // rotation must each outweigh the serial.
    EXPECT_TRUE(floor_object_less(lay(9, 1, 0.0f), lay(2, 2, 0.0f))) << "the smaller count first";
    EXPECT_TRUE(floor_object_less(lay(9, 2, 0.5f), lay(2, 2, 1.5f))) << "then the rotation";
    EXPECT_TRUE(floor_object_less(lay(2, 2, 1.0f), lay(9, 2, 1.0f))) << "equal items by serial";
    // The pair above the other way round: a comparison that held both ways would break a sort.
    EXPECT_FALSE(floor_object_less(lay(9, 2, 1.0f), lay(2, 2, 1.0f)));
}

TEST_F(DebugWords, TheDumpGivesThePlayersGaugesTheCompanionsPlaceWhatEnemiesCarryAndTheMarks)
{
    const std::shared_ptr<unit::player_unit_t> player = make_player({2, 2});
    make_valet(kCompanion, {3, 2}, 1);
    make_enemy(kGoblin, 1, 0x0200, {1, 1});
    // The kind is the same for both enemies; the sides word makes the difference, 0x0200 for the
    // boss mark and 0x0400 for the mutant mark.
    const std::shared_ptr<unit::enemy_unit_t> mutant = make_enemy(kGoblin, 1, 0x0400, {1, 2});
    mutant->add_money(30);
    mutant->give_item(make_item_ref(kHerb, 0));
    mutant->give_item(make_item_ref(kDagger, 0));
    set_ivalue(14, 8);
    player->player_set_mp(3);
    // Variable 3 is the party's money, written at the end of the player's line.
    set_ivalue(3, 120);
    // The history keeps grid numbers, and the dump turns them back into cells.
    logic::controller_of(*player).history = {stratum::to_grid_no(1, 1), stratum::to_grid_no(2, 1)};
    std::u16string text;
    write_state_dump(system_, [&text](const std::u16string& piece) { text += piece; });
    const std::string dump(text.begin(), text.end());
    // Two items were given, and their names come out empty here, so what remains of the list is
    // the comma between them.
    for (const char* part : {" MP:3/8 TP:", " DP:", " history:(1,1),(2,1) Money:120", " order:1", " Pos:(1,1),North Lv:", " boss\r\n",
                             " item:, Money:30 mutant\r\n"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << " in " << dump;
    EXPECT_EQ(dump.find(" mutant(f)"), std::string::npos);
}

TEST_F(DebugWords, TheHeaderNamesTheDungeonModeAndTheMazeStage)
{
    // The three numbers come out in this order as pc, ex and en.
    system_.turn = {4, 2, 5};
    EXPECT_NE(state_header(system_, "x").find(u" style:Normal difficulty: turn:pc4:ex2:en5"), std::u16string::npos)
        << "the round, the counted turns and the steps";
    set_dungeon_mode(1, 2, 5, false);
    const std::u16string header = state_header(system_, "x");
    // The mode is shared state, so it is cleared as soon as the header is held in a local, before
    // a failing check could matter.
    clear_dungeon_state();
    EXPECT_NE(header.find(u" maze_like:2:5 difficulty:"), std::u16string::npos) << std::string(header.begin(), header.end());
}

TEST_F(DebugWords, ALongDumpIsHandedOnInPieces)
{
    // 24 x 24 gives 576 lines, so an average of 29 characters a line already passes the limit (576
    // x 29 = 16704).
    for (std::int32_t x = 0; x < 24; ++x)
        for (std::int32_t z = 0; z < 24; ++z)
            make_enemy(kGoblin, 1, 0x0100, {x, z});
    std::vector<std::u16string> pieces;
    write_state_dump(system_, [&pieces](const std::u16string& text) { pieces.push_back(text); });
    ASSERT_GE(pieces.size(), 3u) << "past 16383 characters the text goes on in pieces";
    // The last two: the end of the lines, and the rule after the grid picture.
    for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
        EXPECT_GT(pieces[i].size(), 16383u);
        // The 400 is room for the one line that crossed the limit: pieces are cut after a whole
        // line, not in the middle of it.
        EXPECT_LT(pieces[i].size(), 16383u + 400u) << "handed on at the first line past the limit";
    }
}

}  // namespace
}  // namespace rothmel::battle::test
