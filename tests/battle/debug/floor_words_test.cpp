// The developers' typed words that act on the floor: the winning word leaves by the best way-out
// trap or else fells every enemy but the bosses, the floor jump leaves for a floor of the table
// or is refused, the reveal words flip the field's reveal layer, the item word puts an item
// down, the route word logs the floor's route, and an escapable battle flees on the Escape key.
#include "battle/debug/floor_words.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/debug/debug_words_fixture.h"
#include "battle/debug/defeat_all.h"
#include "battle/debug/exit_trap.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "framework/pre_shared.h"
#include "framework/process_body.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kWayOut = 0x21000401;    // a trap of the warp subtype
constexpr std::int32_t kPitfall = 0x21000402;   // a trap of another subtype
constexpr std::int32_t kDroppedItem = 0x06000004;
// Codes with the top bit set are the special ways out and do not fit a positive std::int32_t,
// hence the casts. The tests below give their ranking: leaving the dungeon, then the skip, then
// the way down.
constexpr std::int32_t kNext = static_cast<std::int32_t>(0x80000001u);
constexpr std::int32_t kSkip = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t kExit = static_cast<std::int32_t>(0x80000003u);
constexpr std::int32_t kRetreat = static_cast<std::int32_t>(0x80000007u);
// The sides word that marks a boss. The tests give it to an ordinary goblin, so being spared
// depends on this word and not on the kind.
constexpr std::uint32_t kBossSides = 0x0200;

// Tells whether a captured line begins with the text. rfind with position 0 can match at the very
// start and nowhere else, so "@WIN\t" does not match the line "@WIN massacre".
bool logged(const rothmel::test::log_capture_t& log, const std::string& start)
{
    for (const std::string& line : log.lines())
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// Adds to the typed-word fixture a way-out trap and a pitfall record, helpers that lay traps and
// build floor records, and a capture of the log. The tests read the log because some words leave
// no other trace.
class FloorWords : public DebugWords {
protected:
    void SetUp() override
    {
        DebugWords::SetUp();
        way_out_ = unit_record(kWayOut, 3, 0.0f, 0);
        // This word makes the record one of the warp subtype. The pitfall is built by the same
        // call without it, so the subtype is what the trap search has to go by.
        way_out_.word_20 = 2;
        pitfall_ = unit_record(kPitfall, 3, 0.0f, 0);
    }
    void TearDown() override
    {
        // The floor jump test sets the dungeon mode, which is shared state and would carry over
        // into later tests.
        clear_dungeon_state();
        DebugWords::TearDown();
    }
    std::shared_ptr<unit::ltrap_t> lay_trap(const info::unitinf_t& record, std::int32_t code, stratum::horizontal_t at)
    {
        // The trap is open to view and unlimited. Its record is passed by address, which holds
        // because the records passed in are members of the fixture and outlive the test body.
        auto trap = std::make_shared<unit::ltrap_t>(unit::object_init_t{&system_, system_.take_serial(), &record, at.x, at.z},
                                                    unit::trap_state_t{code, false, unit::kTrapUnlimited});
        system_.lowers.add(trap);
        return trap;
    }
    static info::floorinf_t floor_record(std::int32_t id, std::int32_t level, std::uint32_t word)
    {
        info::floorinf_t record{};
        record.id = id;
        // Level and floor word are written at their byte offsets 4 and 12; everything else in the
        // record stays zero.
        fields::write_at<std::int32_t>(record, 4, level);
        fields::write_at<std::uint32_t>(record, 12, word);
        return record;
    }

    info::unitinf_t way_out_{};
    info::unitinf_t pitfall_{};
    rothmel::test::log_capture_t log_;
};

TEST_F(FloorWords, TheWayOutTrapsGiveALeavingFirstThenASkipThenTheWayDown)
{
    // The start has flags and a boss mark that differ from the defaults, so the later checks can
    // see that the search carries them over instead of building a fresh record.
    const exit_record_t start{nullptr, -1, 0, 0x5u, true};
    EXPECT_EQ(find_exit_trap(system_, start).result, -1) << "no trap: the start as it was";

    // The pitfall bears the code that would win if codes alone counted, so a search that forgot
    // the subtype would return it.
    lay_trap(pitfall_, kExit, {1, 1});
    EXPECT_EQ(find_exit_trap(system_, start).result, -1) << "only traps of the warp subtype count";

    lay_trap(way_out_, kNext, {1, 2});
    // The skip lies between two ways down: taking simply the first or the last trap would give the
    // wrong one.
    const auto skip = lay_trap(way_out_, kSkip, {2, 1});
    lay_trap(way_out_, kNext, {2, 2});
    exit_record_t found = find_exit_trap(system_, start);
    EXPECT_EQ(found.result, 4);
    EXPECT_EQ(found.value, kSkip) << "a skip before the way down, whatever their order";
    EXPECT_EQ(found.trap, skip);
    EXPECT_EQ(found.flags, 0x5u);
    EXPECT_TRUE(found.boss_alive) << "the start's flags and boss mark kept";

    // Laid after the skip, it still goes before it. Of the two leaving codes the one laid first is
    // taken, although the other follows at once.
    const auto retreat = lay_trap(way_out_, kRetreat, {3, 3});
    lay_trap(way_out_, kExit, {3, 4});
    found = find_exit_trap(system_, start);
    EXPECT_EQ(found.value, kRetreat) << "the first way out of the dungeon at once";
    EXPECT_EQ(found.trap, retreat);
}

TEST_F(FloorWords, DefeatingAllEnemiesSparesTheBossesAndTheParty)
{
    const auto player = make_player({2, 2});
    const auto first = make_enemy(kGoblin, 1, 0x0100, {3, 2});
    const auto boss = make_enemy(kGoblin, 1, kBossSides, {4, 2});
    const auto second = make_enemy(kGoblin, 1, 0x0100, {5, 2});
    const act::order_list_t orders = defeat_all_enemies(system_);
    EXPECT_FALSE(orders.empty());
    // The enemies are gone from the system as soon as the call returns; the orders returned are
    // not needed to remove them.
    EXPECT_EQ(system_.find_unit(first->serial), nullptr);
    EXPECT_EQ(system_.find_unit(second->serial), nullptr);
    EXPECT_NE(system_.find_unit(boss->serial), nullptr);
    EXPECT_NE(system_.find_unit(player->serial), nullptr);
    // An empty list means nobody was felled, and the winning word takes that as its refusal.
    EXPECT_TRUE(defeat_all_enemies(system_).empty()) << "only the boss is left";
}

// The three outcomes are reached in one battle by adding what is missing: first a boss alone, then
// a goblin, then a way-out trap. A refusal keeps the input available and writes no log line, so
// another user of the input could still have it.
TEST_F(FloorWords, TheWinningWordLeavesByTheWayOutElseFellsTheEnemiesElseIsRefused)
{
    make_player({2, 2});
    const auto boss = make_enemy(kGoblin, 1, kBossSides, {4, 2});
    EXPECT_FALSE(step_with("win", true)) << "neither a way out nor an enemy to fell";
    EXPECT_TRUE(in_.available);
    EXPECT_FALSE(logged(log_, "@WIN"));

    const auto goblin = make_enemy(kGoblin, 1, 0x0100, {3, 2});
    EXPECT_FALSE(step_with("WIN", true)) << "the battle goes on after the massacre";
    EXPECT_TRUE(logged(log_, "@WIN massacre\tserial:"));
    EXPECT_EQ(system_.find_unit(goblin->serial), nullptr);
    EXPECT_NE(system_.find_unit(boss->serial), nullptr);
    EXPECT_EQ(result_section().get().result, -1);

    // With the trap there the word leaves at once, although the boss still stands: the way out is
    // looked for before any enemy is felled.
    lay_trap(way_out_, kNext, {1, 1});
    EXPECT_TRUE(step_with("win", true));
    EXPECT_TRUE(driver_->ended);
    EXPECT_FALSE(in_.available);
    EXPECT_EQ(result_section().get().result, 4);
    EXPECT_EQ(result_section().get().value, kNext);
    EXPECT_TRUE(logged(log_, "@WIN\tserial:"));
}

TEST_F(FloorWords, TheFloorJumpLeavesForTheFirstFloorAtTheNumberOfTheSameThousand)
{
    // Serials are a thousand's number plus the floor. The gap at 2 makes a jump to 2 land on 3,
    // the next record up, while 1002 and 11004 lie in other thousands and must not be reached from
    // the first one.
    folder_.write("btFloorBrenmora", rothmel::test::fld1_of(std::vector<info::floorinf_t>{
                                         floor_record(1, 1, 0x00000001), floor_record(3, 3, 0x01030003),
                                         floor_record(5, 5, 0x00000005), floor_record(1002, 2, 0x00000002),
                                         floor_record(11004, 4, 0x00000004)}));
    struct case_t {
        const char* name;
        const char* typed;
        std::uint32_t floor_word;
        std::int32_t mode;
        std::int32_t latest_value;
        std::int32_t target;  // 0: refused
        const char* after;    // the target's floor line
    };
    // From serial 1, "2f" finds 3. "6f" finds nothing up to 1000, and 1002 is out of bounds, so it
    // is refused. In dungeon mode 1 with stage 1 the search moves to the 11000s and finds 11004.
    // The last number is far beyond any std::int32_t and must be refused rather than wrap to some
    // floor.
    for (const case_t& c :
         {case_t{"the first record at the number", "2f", 0x00000001, 0, 0, 3, "after \tserial:3 floor:3 level:3 type:boss:last"},
          case_t{"either case, after other keys", "xx5F", 0x00000001, 0, 0, 5, "after \tserial:5 floor:5 level:5 type:normal"},
          case_t{"no record left in the thousand", "6f", 0x00000001, 0, 0, 0, ""},
          case_t{"a monster floor", "2f", 0x00010001, 0, 0, 0, ""},
          case_t{"a marked floor word", "2f", 0x80000001, 0, 0, 0, ""},
          case_t{"the dungeon mode 2", "2f", 0x00000001, 2, 0, 0, ""},
          case_t{"after a skip", "2f", 0x00000001, 0, kSkip, 0, ""},
          case_t{"the dungeon mode 1 at its stage's thousand", "2f", 0x00000001, 1, 0, 11004,
                 "after \tserial:11004 floor:4 level:4 type:normal"},
          case_t{"a number past every serial", "99999999999999999999f", 0x00000001, 0, 0, 0, ""}}) {
        SCOPED_TRACE(c.name);
        reset_latest_result();
        // Set after the reset, which would wipe it. A latest value of kSkip refuses the jump even
        // though no result stands.
        result_section().for_update().value = c.latest_value;
        set_dungeon_mode(c.mode, 1, 0, false);
        // Emptied for each row, so a refused jump reads 0 and not the target of the row before.
        set_ivalue(kNextFloorVariable, 0);
        system_.floor_state.word = c.floor_word;
        driver_ = make_battle_main(system_, nullptr, nullptr);
        driver_->in_control = true;
        log_.clear();
        EXPECT_EQ(step_with(c.typed, true), c.target != 0);
        EXPECT_STREQ(typedKeys, "") << "the typed number is used up either way";
        EXPECT_EQ(driver_->ended, c.target != 0);
        EXPECT_EQ(get_ivalue(kNextFloorVariable), c.target);
        EXPECT_EQ(result_section().get().result, c.target != 0 ? 4 : -1);
        const std::vector<std::string> lines = log_.lines();
        // A refused jump is silent, and the checks below index log lines that would not exist.
        if (c.target == 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_EQ(result_section().get().value, kNext);
        ASSERT_EQ(lines.size(), 4u);
        // Builds the label from the first digit typed, so "xx5F" gives "@5F". That is enough
        // because the accepted rows all use one-digit floors.
        EXPECT_EQ(lines[0], std::string("@") + std::string(c.typed).substr(std::string(c.typed).find_first_of("0123456789"), 1) + "F");
        EXPECT_EQ(lines[1].rfind("before\tserial:", 0), 0u);
        EXPECT_EQ(lines[2], c.after);
        // The report closes with an empty line, which is the fourth one counted above.
        EXPECT_EQ(lines[3], "");
    }
}

TEST_F(FloorWords, AJumpToFloorZeroDoesNothingAndKeepsTheTypedKeys)
{
    EXPECT_FALSE(step_with("0f", true));
    // Floor 0 is not taken as a jump at all, so the text stays, unlike a refused jump, which uses
    // it up.
    EXPECT_STREQ(typedKeys, "0f");
    EXPECT_TRUE(in_.available);
    EXPECT_FALSE(step_with("2f", false)) << "not without the Applications key";
    EXPECT_STREQ(typedKeys, "2f");
}

TEST_F(FloorWords, TheRevealWordsFlipTheWholeLayerOrOneBit)
{
    // A reference, so every check below reads the layer as the last word left it.
    std::uint32_t& layer = system_.field_conditions.flag_words[3];
    step_with("eye", true);
    EXPECT_EQ(layer, 0xFFFFFFFFu);
    EXPECT_FALSE(in_.available);
    EXPECT_TRUE(logged(log_, "@eye on \tserial:"));
    step_with("eye", true);
    EXPECT_EQ(layer, 0u);
    EXPECT_TRUE(logged(log_, "@eye off\tserial:"));

    step_with("xfoes", true);
    EXPECT_EQ(layer, 0x02u);
    EXPECT_EQ(system_.field_conditions.combined_flags & 0x02u, 0x02u) << "the combined word follows";
    // Bits add up: 0x02 from "xfoes" and 0x20 from this word give 0x22.
    step_with("xlast", true);
    EXPECT_EQ(layer, 0x22u);
    // The layer is partly set here. The word clears it instead of filling the rest, so a flip of
    // every bit, which would give 0xFFFFFFDD, fails.
    step_with("eye", true);
    EXPECT_EQ(layer, 0u) << "with any bit set the whole layer clears";
    step_with("xsnares", true);
    step_with("xsnares", true);
    EXPECT_EQ(layer, 0u);
    EXPECT_TRUE(logged(log_, "@xsnares off\tserial:"));
    EXPECT_EQ(system_.field_conditions.combined_flags, 0u);
    EXPECT_FALSE(driver_->ended);
}

TEST_F(FloorWords, TheItemWordPutsTheItemDownUnderThePlayerOnlyWhereItsRecordIsThere)
{
    make_player({2, 2});
    // This first try also has the unit table looked up without the item, which is why the table
    // has to be renewed below.
    EXPECT_FALSE(step_with("dropanitem", true));
    EXPECT_TRUE(in_.available) << "no record of the item: refused";
    EXPECT_TRUE(system_.lowers.entries().empty());

    system_.units.clear();
    folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                unit_record(kHero, 0, 150.0f, 0), unit_record(kDroppedItem, 6, 0.0f, 0)}));
    // Writing the file alone changes nothing for a table already loaded; this drops the loaded
    // one, so the player made next and the item are read from the new file.
    tables::btUnit.invalidate();
    const auto player = make_player({2, 2});
    EXPECT_FALSE(step_with("dropanitem", true));
    EXPECT_FALSE(in_.available);
    ASSERT_EQ(system_.lowers.entries().size(), 1u);
    const auto item = std::dynamic_pointer_cast<unit::litem_t>(system_.lowers.entries()[0].object);
    ASSERT_NE(item, nullptr);
    // A missing record counts as 0 and fails the check instead of ending the test program.
    EXPECT_EQ(item->item.info != nullptr ? item->item.info->id : 0, kDroppedItem);
    EXPECT_EQ(item->position().x, 2);
    EXPECT_EQ(item->position().z, 2);
}

TEST_F(FloorWords, TheRouteWordLogsTheFloorsRouteToTheCellUnderThePointer)
{
    EXPECT_FALSE(step_with("route", true));
    EXPECT_TRUE(in_.available) << "without a player nothing is written";
    EXPECT_FALSE(logged(log_, "@ROUTE"));

    make_player({1, 1});
    // The target is the cell under the pointer, set by hand on the driver; the player's own cell
    // opens the route and this one closes it.
    driver_->cursor.x = 9;
    driver_->cursor.z = 2;
    step_with("route", true);
    EXPECT_FALSE(in_.available);
    const std::vector<std::string> lines = log_.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("@ROUTE\tserial:", 0), 0u);
    EXPECT_EQ(lines[1], "(1,1), (4,2), (7,2), (9,2)") << "through the doorways of both rooms";

    log_.clear();
    // The header and the route line are still written, so the count stays at two and only the
    // second is blank.
    driver_->cursor.x = kNoCursorCell;
    step_with("route", true);
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(log_.lines()[1], "") << "no cell under the pointer: an empty route";
}

// These words are checked by their traces alone: the text is used up, a header is logged and the
// battle stays open. What they change on the screen is not looked at.
TEST_F(FloorWords, TheWordsThatLeaveTheBattleRunningTakeTheInputAndWriteTheirHeader)
{
    make_player({2, 2});
    struct case_t {
        const char* word;
        const char* label;
    };
    for (const case_t& c : {case_t{"itm", "@ITM\tserial:"}, case_t{"trp", "@TRP\tserial:"},
                            case_t{"refresh", "@REFRESH\tserial:"}}) {
        SCOPED_TRACE(c.word);
        log_.clear();
        EXPECT_FALSE(step_with(c.word, true));
        EXPECT_STREQ(typedKeys, "");
        EXPECT_TRUE(logged(log_, c.label));
    }
    EXPECT_FALSE(driver_->ended);
    EXPECT_EQ(result_section().get().result, -1);
}

TEST_F(FloorWords, AnEscapableBattleFleesOnTheEscapeKeyAloneAndAnotherDoesNot)
{
    // Fleeing depends on the battle core's permission, so this test starts a real process with a
    // core, where the others pass a null one to the driver.
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(true, false); }), 1);
    battle_core_t* core = battle_core_t::current();
    ASSERT_NE(core, nullptr);
    driver_ = make_battle_main(system_, core, nullptr);
    driver_->in_control = true;
    EXPECT_FALSE(step_with("", false)) << "no key went down";
    // 0x1B is the Escape key and 0x80 the bit for a key that is down. The frame before has it down
    // as well, so this is a held key and not a new press.
    devices_.keys[0x1B] = 0x80;
    devices_.prev_keys[0x1B] = 0x80;
    EXPECT_FALSE(step_with("", false)) << "held from an earlier frame";
    // With the key up in the frame before, the same state now counts as going down in this frame.
    devices_.prev_keys[0x1B] = 0;
    EXPECT_TRUE(step_with("", false));
    EXPECT_EQ(result_section().get().result, 1);
    EXPECT_FALSE(in_.available);
    EXPECT_TRUE(driver_->ended);

    // The key state is left as it was when the battle fled, so the withdrawn permission is the one
    // reason for the refusal that follows.
    core->escape_allowed = false;
    reset_latest_result();
    driver_ = make_battle_main(system_, core, nullptr);
    driver_->in_control = true;
    EXPECT_FALSE(step_with("", true));
    EXPECT_EQ(result_section().get().result, -1);
    // The process is shared by the whole test program; it is stopped and its body released by
    // hand, or the next test would find it running.
    process::BattleProcess().running = 0;
    process::BattleProcess().body->Release();
}

}  // namespace
}  // namespace rothmel::battle::test
