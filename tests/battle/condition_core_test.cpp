/*
 * Checks the decisions of condition_change_core by the order and wording of its reports. Each row
 * of kChanges names a unit, its condition ids before and after, and the lines expected;
 * through_both plays the row through unit_state_changes and then through apply_condition, each
 * with a new unit and its own recorder. The remaining tests cover how long callbacks and units
 * live, which text an ended condition gets, and the refusal of an empty callback.
 */
#include "battle/unit/condition_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <type_traits>

#include "battle/act/action.h"
#include "battle/condition_fixture.h"
#include "battle/unit/condition_form.h"
#include "battle/unit/condition_texts.h"
#include "battle/unit/hold.h"

namespace rothmel::battle::unit {
namespace {

using lines_t = std::vector<std::string>;
using test::condition_fixture;
using test::report_recorder_t;

// A unit to change, made afresh for each entry point: its standing aura is undecided, so its
// first form change tells the aura off.
using unit_maker_t = std::function<std::shared_ptr<unit_t>(condition_fixture&)>;

// One row of the table. An id in before but not in after has ended, one in after alone has begun,
// and one in both is unchanged. The expected lines must match in number and order.
struct change_case_t {
    const char* name;
    unit_maker_t make;
    condition_ids_t before;
    condition_ids_t after;
    // Ids whose end makes no log line. With 0x24000001 and 0x24000006 ending and the first one
    // silent, line #24 is dropped and line #39 stays.
    silent_ids_t silent;
    // Picks between the two end texts of 0x24000007: 0 gives text 154 and 1 gives text 155.
    std::uint8_t variant;
    // The answer of the death callback. True means the unit has left the battle, and the core then
    // makes no sight, level or form report for it.
    bool death_removes;
    lines_t expected;
};

// The unit makers are public because the free functions below call them from outside the class,
// through a reference to the base fixture.
class condition_core_test : public condition_fixture {
public:
    std::shared_ptr<unit_t> goblin() { return make_enemy(test::kGoblin, 1); }
    std::shared_ptr<unit_t> all_faces() { return make_enemy(test::kAllFaces, 1); }
    std::shared_ptr<unit_t> hero() { return make_player(); }
    std::shared_ptr<unit_t> companion() { return make_valet(test::kCompanion, {3, 3}, 0); }
    // A player of a size-2 record, with the side bits given.
    // (Set after construction: the player takes its form bits from its stored entries.)
    std::shared_ptr<unit_t> large_player(std::uint32_t sides)
    {
        // Built by hand from the kLarge record, since the transformation rows need a player of
        // size 2 and make_player() gives the hero.
        auto player = std::make_shared<player_unit_t>(
            make_unit_init(system_, find_unitinf(test::kLarge), {2, 2}, 0, sides, {1, 2, 3, 4}, nullptr));
        player->sides = sides;
        system_.add_unit(player);
        return player;
    }

protected:
    // The reports through the order-list entry point, then through the act-record one.
    std::pair<lines_t, lines_t> through_both(const change_case_t& c)
    {
        // Two recorders keep the runs apart, and both get the row's answer to a doom death, so a
        // difference between them can only come from the entry points.
        report_recorder_t by_list, by_action;
        by_list.death_removes = by_action.death_removes = c.death_removes;
        act::order_list_t orders;
        // The shared pointer returned by make is a temporary that lives to the end of this whole
        // expression, so the unit reference stays valid throughout the call.
        unit_state_changes(orders, *c.make(*this), c.before, c.after, c.silent, nullptr, c.variant,
                           [&](act::order_list_t&, unit_t&, unit_t* const*) { return by_list.callbacks(); });
        // The second run must start from the same state as the first, without the first unit in
        // the battle and without what it left in the store.
        reset_battle();
        act::action_t action;
        apply_condition(action, *c.make(*this), c.before, c.after, c.silent, c.variant, 0,
                        [&](act::action_t&, unit_t&, std::int32_t) { return by_action.callbacks(); });
        return {by_list.lines, by_action.lines};
    }

    // Also run after each row of the table, since the second run of through_both leaves its unit
    // behind.
    void reset_battle()
    {
        system_.units.clear();
        reset_store();
    }
};

// The downcast holds because through_both passes its own object, which is a condition_core_test. A
// maker must not be called with another kind of condition_fixture.
std::shared_ptr<unit_t> make_goblin(condition_fixture& f) { return static_cast<condition_core_test&>(f).goblin(); }
std::shared_ptr<unit_t> make_all_faces(condition_fixture& f) { return static_cast<condition_core_test&>(f).all_faces(); }
std::shared_ptr<unit_t> make_hero(condition_fixture& f) { return static_cast<condition_core_test&>(f).hero(); }
std::shared_ptr<unit_t> make_companion(condition_fixture& f) { return static_cast<condition_core_test&>(f).companion(); }
// The side bits are captured by value, because the returned maker is kept in kChanges long after
// this call has ended.
unit_maker_t make_large_player(std::uint32_t sides)
{
    return [sides](condition_fixture& f) { return static_cast<condition_core_test&>(f).large_player(sides); };
}

// Together the rows fix the order of reports: death, then sight, then level, or marker and aura,
// then face, passive and the log lines last. A face line comes even when nothing changes, with -1
// for no face. Faces have a precedence: 0x24000010 suppresses face 7 from kSmiling, but face 2
// from 0x24000016 still wins over it. In "an end placed later" the log line carries timing 2,
// where the other rows have 0; the marked face's end is the one log line with its flag set.
const change_case_t kChanges[] = {
    {"ended lines in id order", make_goblin, {0x24000001, 0x24000006}, {}, {}, 0, false,
     {"sight clear", "face -1", "log #24 [ff8000]Goblin[] 0 0", "log #39 [ff8000]Goblin[] 0 0"}},
    {"a silent end is not told", make_goblin, {0x24000001, 0x24000006}, {}, {0x24000001}, 0, false,
     {"sight clear", "face -1", "log #39 [ff8000]Goblin[] 0 0"}},
    {"blindness begins", make_goblin, {}, {0x24000006}, {}, 0, false, {"sight blind", "face -1"}},
    {"a gained condition is not told", make_goblin, {}, {0x24000001}, {}, 0, false, {"face -1"}},
    {"an end without a line", make_goblin, {0x24000020, 0x24800001}, {}, {}, 0, false, {"face -1"}},
    {"nothing changes", make_goblin, {0x24000001}, {0x24000001}, {}, 0, false, {"face -1"}},
    {"the hold's second end text", make_goblin, {0x24000007}, {}, {}, 1, false, {"face -1", "log #155 [ff8000]Goblin[] 0 0"}},
    {"the hold's first end text", make_goblin, {0x24000007}, {}, {}, 0, false, {"face -1", "log #154 [ff8000]Goblin[] 0 0"}},
    {"an end placed later", make_goblin, {0x24000015}, {}, {}, 0, false, {"face -1", "log #47 [ff8000]Goblin[] 2 0"}},
    {"the marked face ends", make_goblin, {0x24000004}, {}, {}, 0, false,
     {"face -1", "passive 2 off", "log #33 [ff8000]Goblin[] 0 1"}},
    {"the marked face begins", make_goblin, {}, {0x24000004}, {}, 0, false, {"face 1", "passive 2 on"}},
    {"other flags count only for a unit showing all", make_goblin, {}, {test::kFlagged, test::kSmiling}, {}, 0, false,
     {"face -1"}},
    {"a unit showing all", make_all_faces, {}, {test::kFlagged, test::kSmiling}, {}, 0, false,
     {"face 7", "passive 4 on"}},
    {"the faceless condition beats face 7", make_all_faces, {}, {0x24000010, test::kSmiling}, {}, 0, false,
     {"face -1"}},
    {"face 2 beats the faceless condition", make_all_faces, {}, {0x24000010, 0x24000016}, {}, 0, false, {"face 2"}},
    {"the player's level stays", make_hero, {0x2400002d}, {}, {}, 0, false, {"face -1"}},
    {"an enemy's level comes back", make_goblin, {0x2400002d}, {}, {}, 0, false,
     {"level 2 2 #245 #3 [ff8000]Goblin[]", "face -1"}},
    {"a companion's level comes back", make_companion, {0x2400002d}, {}, {}, 0, false,
     {"level 2 6 #245 #3 [80ffff]Pal[]", "face -1"}},
    {"a doom death that removes skips form, sight and level", make_goblin,
     {0x24000006, 0x24000011, 0x24000028, 0x2400002d}, {}, {}, 0, true,
     {"death", "face -1", "log #39 [ff8000]Goblin[] 0 0", "log #76 [ff8000]Goblin[] 0 0"}},
    {"a doom death that keeps the unit", make_goblin, {0x24000006, 0x24000028, 0x2400002d}, {}, {}, 0, false,
     {"death", "sight clear", "level 2 2 #245 #3 [ff8000]Goblin[]", "face -1", "log #39 [ff8000]Goblin[] 0 0"}},
    {"a transformed player of size 2", make_large_player(0x01), {}, {0x24000011}, {}, 0, false,
     {"marker 0x122 side 1 size 1 scaled 0 quiet 0 marker 0", "aura off", "face -1"}},
    // The player's form bit goes with the scaled form it does not keep: the record follows the size,
    // the marker no longer shows scaled.
    {"a transformed scaled player shows its size", make_large_player(0x05), {}, {0x24000011}, {}, 0, false,
     {"marker 0x124 side 1 size 1 scaled 0 quiet 0 marker 0", "aura off", "face -1"}},
    {"a transformed player keeping its scaled form", make_large_player(0x05), {0x24000012}, {0x24000011, 0x24000012},
     {}, 0, false, {"marker 0x124 side 2 size 1 scaled 1 quiet 0 marker 0", "aura off", "face -1"}},
    {"a quiet transformation", make_large_player(0x01), {}, {0x24000011, 0x24800001}, {}, 0, false,
     {"marker 0x122 side 1 size 1 scaled 0 quiet 1 marker 0", "aura off", "face -1"}},
    {"the transformation ends", make_large_player(0x01), {0x24000011}, {}, {}, 0, false,
     {"face -1", "log #76 [80ffff]Large[] 0 0"}},
};

TEST_F(condition_core_test, BothEntryPointsMakeTheSameDecisions)
{
    // Needed by the row where the transformed player keeps its scaled form: its marker expects
    // side 2, the value given to entry 117 here.
    use_config({{117, 2}});
    for (const change_case_t& c : kChanges) {
        SCOPED_TRACE(c.name);
        // Both results are compared with the row and not just with each other, so a mistake shared
        // by the two entry points still fails.
        const auto [by_list, by_action] = through_both(c);
        EXPECT_EQ(c.expected, by_list);
        EXPECT_EQ(c.expected, by_action);
        reset_battle();
    }
}

TEST_F(condition_core_test, EntryPointsHandTheirSinkToTheBindingAndDropTheCallbacksAfter)
{
    auto unit = goblin();
    // Counts the copies of the log callback that are still alive: the lambda below holds a copy of
    // the token, so the count is above 1 while a copy of that lambda exists.
    auto token = std::make_shared<int>(0);
    report_recorder_t recorder;
    act::order_list_t orders;
    const std::shared_ptr<unit_t> party_unit = hero();
    // The address of this pointer is what goes in as the party, and the binding has to receive
    // that same address, not a copy of the pointer.
    unit_t* const other = party_unit.get();
    unit_state_changes(orders, *unit, {0x24000001}, {}, {}, &other, 0,
                       [&](act::order_list_t& list, unit_t& bound, unit_t* const* party) {
                           EXPECT_EQ(&orders, &list);
                           EXPECT_EQ(unit.get(), &bound);
                           EXPECT_EQ(&other, party);
                           // Callbacks can't be made in part, so the recorder's full set is taken
                           // and rebuilt with another log callback.
                           condition_callbacks_t made = recorder.callbacks();
                           return condition_callbacks_t(made.on_death, made.on_marker, made.on_aura, made.on_sight,
                                                        made.on_level, made.on_hold, made.on_face, made.on_passive,
                                                        [&recorder, token](const basic_string_t<char16_t>& text,
                                                                           std::int32_t timing, bool flag) {
                                                            recorder.lines.push_back("kept " + test::narrow(text.view()));
                                                            (void)timing, (void)flag;
                                                        });
                       });
    // The "kept" prefix shows that the log line came through the callback made in the binding.
    EXPECT_EQ((lines_t{"face -1", "kept #24 [ff8000]Goblin[]"}), recorder.lines);
    // Back to one owner: neither the entry point nor the orders it made hold on to the callbacks,
    // which refer to locals of the caller.
    EXPECT_EQ(1, token.use_count());

    act::action_t action;
    // Nothing changes here, yet the binding is still called, and it gets the action, the unit and
    // the timing -4 just as they were passed in.
    apply_condition(action, *unit, {}, {}, {}, 0, -4, [&](act::action_t& record, unit_t& bound, std::int32_t timing) {
        EXPECT_EQ(&action, &record);
        EXPECT_EQ(unit.get(), &bound);
        EXPECT_EQ(-4, timing);
        return recorder.callbacks();
    });
}

// The doom death may drop the battle's last reference to the unit; the reports after it still
// read the unit, which lives until the change is done.
TEST_F(condition_core_test, AUnitRemovedByItsDoomLivesUntilTheChangeIsDone)
{
    // Watches the unit without owning it; a shared pointer here would keep it alive and hide an
    // early release.
    std::weak_ptr<unit_t> watched;
    serial_t serial = 0;
    {
        auto enemy = goblin();
        watched = enemy;
        serial = enemy->serial;
    }
    report_recorder_t recorder;
    bool alive_at_log = false;
    const condition_callbacks_t made = recorder.callbacks();
    const condition_callbacks_t callbacks(
        [&] {
            // Drops the last reference held outside the core, in the middle of the change. The
            // core must therefore own the unit itself before it asks about the death.
            system_.units.erase(serial);
            return true;
        },
        made.on_marker, made.on_aura, made.on_sight, made.on_level, made.on_hold, made.on_face, made.on_passive,
        [&](const basic_string_t<char16_t>& text, std::int32_t timing, bool flag) {
            // Taken inside the log callback, which runs after the death and reads the unit's name,
            // so it shows that the unit was still alive at that point.
            alive_at_log = !watched.expired();
            made.on_log(text, timing, flag);
        });
    unit_t& unit = *system_.units.at(serial);  // the battle holds the only reference
    // Two conditions end together: 0x24000028 removes the unit, and 0x24000001 then still has line
    // #24 to tell about it.
    condition_change_core(unit, {0x24000001, 0x24000028}, {}, {}, 0, callbacks);
    EXPECT_TRUE(alive_at_log);
    // The core's own reference has to be gone as soon as it returns, or the removed unit would
    // linger.
    EXPECT_TRUE(watched.expired());
    // No "death" line is expected, because the death callback above replaces the recorder's own.
    EXPECT_EQ((lines_t{"face -1", "log #24 [ff8000]Goblin[] 0 0"}), recorder.lines);
}

TEST_F(condition_core_test, AnEndWithoutAMessageInTheTableIsNotTold)
{
    auto enemy = goblin();
    // The text for this end, 278, is left out of the fixture's table. The lookup then gives an
    // empty text, and the core skips the log call instead of telling an empty line.
    const removal_log_t line = removal_log_text(*enemy, 0x24000036, 0);
    EXPECT_TRUE(line.text.empty());
    report_recorder_t recorder;
    condition_change_core(*enemy, {0x24000036}, {}, {}, 0, recorder.callbacks());
    EXPECT_EQ((lines_t{"face -1"}), recorder.lines);
}

TEST_F(condition_core_test, AnUnknownHoldEndVariantTakesTheFirstTextAndSaysSo)
{
    auto enemy = goblin();
    // Must exist before the call, so that the warning about the variant is caught.
    rothmel::test::log_capture_t log;
    // 0 and 1 are the variants with a text of their own. 2 falls back to text 154, the one for
    // variant 0, and leaves one log entry that names the number.
    const removal_log_t line = removal_log_text(*enemy, 0x24000007, 2);
    EXPECT_EQ("#154 [ff8000]Goblin[]", test::narrow(line.text.view()));
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("hold end variant 2"));
}

TEST_F(condition_core_test, TheCallbacksCannotBeMadeWithOneMissing)
{
    // Checked at compile time: there is no default constructor, and the first eight callbacks
    // without on_log are not enough.
    static_assert(!std::is_default_constructible_v<condition_callbacks_t>);
    static_assert(!std::is_constructible_v<condition_callbacks_t, condition_callbacks_t::death_t,
                                           condition_callbacks_t::marker_t, condition_callbacks_t::aura_t,
                                           condition_callbacks_t::sight_t, condition_callbacks_t::level_t,
                                           condition_callbacks_t::hold_t, condition_callbacks_t::face_t,
                                           condition_callbacks_t::passive_t>);
    report_recorder_t recorder;
    const condition_callbacks_t all = recorder.callbacks();
    const char* names[] = {"on_death", "on_marker", "on_aura", "on_sight", "on_level",
                           "on_hold",  "on_face",   "on_passive", "on_log"};
    for (int missing = 0; missing < 9; ++missing) {
        SCOPED_TRACE(names[missing]);
        // Gives an empty function of the same type at the chosen index and the real one elsewhere.
        // With missing at 2, on_aura is empty and the other eight are set, so the call compiles
        // and has to be refused at run time.
        auto pick = [missing](int index, const auto& function) {
            return index == missing ? std::remove_cvref_t<decltype(function)>() : function;
        };
        // A new capture for each round, so that exactly one entry is expected every time.
        rothmel::test::log_capture_t log;
        try {
            condition_callbacks_t made(pick(0, all.on_death), pick(1, all.on_marker), pick(2, all.on_aura),
                                       pick(3, all.on_sight), pick(4, all.on_level), pick(5, all.on_hold),
                                       pick(6, all.on_face), pick(7, all.on_passive), pick(8, all.on_log));
            // Reached only if the constructor accepts the empty callback.
            ADD_FAILURE() << "made without " << names[missing];
        } catch (const std::invalid_argument& error) {
            // The exception has to name the callback that is missing, and so does the log entry
            // checked below.
            EXPECT_NE(std::string::npos, std::string(error.what()).find(names[missing]));
        }
        ASSERT_EQ(1u, log.lines().size());
        EXPECT_NE(std::string::npos, log.lines()[0].find(names[missing]));
    }
    // A plain nullptr converts to an empty function, so it takes the same path as the empty
    // functions above.
    EXPECT_THROW(condition_callbacks_t(nullptr, all.on_marker, all.on_aura, all.on_sight, all.on_level, all.on_hold,
                                       all.on_face, all.on_passive, all.on_log),
                 std::invalid_argument);
}

}  // namespace
}  // namespace rothmel::battle::unit
