// The calling protocol of effect actions: serial numbers, the effect list, the modifier, the hit
// walk, reach and outcome, the stats-record rule, the factory's table and subjects that stay put
// while the order's subject list grows.
#include "battle/logic/actions/action.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <typeinfo>

#include "battle/actions/skill_use_harness.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/mutant_action.h"
#include "battle/logic/actions/reserve_actions.h"

namespace rothmel::battle::test {

namespace action_protocol_test {

using logic::action_t;
using logic::kHit;
using logic::kHitSpecial;
using logic::kMissed;
using logic::kNotAffected;

constexpr std::int32_t kSkill = 0x22000100;
// A further row has the id of its main row with one more bit set, which is how build_effect_list
// ties it to the skill.
constexpr std::int32_t kFurther = kSkill | logic::kEffectRowBit;
constexpr std::int32_t kUnbuiltKind = 91;
// Kept apart from the small tags 1 to 7 that the further rows use.
constexpr std::int32_t kMainKey = 999;

// What a probe action does when the passes call it.
struct probe_script_t {
    bool hits = false;           // is_hit's answer
    bool before_result = false;  // global_before_compute's answer
    bool counts = true;          // counts_for_outcome
    std::int32_t sets_state = -1;  // compute stores this hit state when not -1
    // Returned by compute as it stands. In the facing test, true is what leads to the target being
    // turned.
    bool compute_result = false;
};

// Kept outside the probe so that a test can read the counts without reaching into the run's action
// list.
struct probe_calls_t {
    std::int32_t is_hit = 0;
    std::int32_t compute = 0;
    std::vector<std::int32_t> compute_states;  // the hit state each compute call saw
    // The reach handed to each global_after_compute call, in order.
    std::vector<std::int32_t> reaches;
};

// The base of the other probes. It has compute and none of the optional hooks, and the derived
// probes each add one hook by inheriting its interface.
class plain_probe_t : public action_t {
public:
    plain_probe_t(const logic::action_args_t& args, probe_script_t script_in, probe_calls_t& calls_in)
        : action_t(args), script(script_in), calls(calls_in)
    {
    }
    bool compute(logic::subject_ref_t subject, unit::unit_snapshot_t&) override
    {
        ++calls.compute;
        // The state is noted before the script may overwrite it, so the record shows what the
        // passes or an earlier action had set.
        calls.compute_states.push_back(logic::hit_state(*subject));
        if (script.sets_state >= 0)
            logic::hit_state(*subject) = script.sets_state;
        return script.compute_result;
    }

    probe_script_t script;
    // A reference into the fixture's deque. The entry has to stay in place for as long as the
    // probe is used.
    probe_calls_t& calls;
};

// Adds the hit test. A plain probe on a tested row has no such answer to give, and the walk then
// counts it as a hit.
class hit_probe_t : public plain_probe_t, public logic::has_is_hit_t {
public:
    using plain_probe_t::plain_probe_t;
    bool is_hit(unit::unit_snapshot_t&) override
    {
        ++calls.is_hit;
        return script.hits;
    }
};

// Its hook runs even when there are no targets. The counts_for_outcome answer decides whether that
// run shows up in the outcome.
class before_probe_t : public plain_probe_t, public logic::has_global_before_compute_t {
public:
    using plain_probe_t::plain_probe_t;
    bool global_before_compute(logic::target_list&) override { return script.before_result; }
    bool counts_for_outcome() const override { return script.counts; }
};

// Notes the reach it is given, so that it can be compared with the value that the passes return.
class after_probe_t : public plain_probe_t, public logic::has_global_after_compute_t {
public:
    using plain_probe_t::plain_probe_t;
    void global_after_compute(logic::target_list&, std::int32_t reach) override { calls.reaches.push_back(reach); }
};

enum class probe_kind_t { plain, hit, before, after };

struct probe_t {
    probe_kind_t kind = probe_kind_t::plain;
    bool hit_tested = false;  // the row asks for the hit test
    probe_script_t script;
    // At 0 the goblins used as targets are admitted.
    std::uint8_t filter = 0;
};

class action_protocol : public skill_use_harness {
protected:
    void SetUp() override
    {
        skill_use_harness::SetUp();
        use_skill_rows({effect_row(kSkill, kUnbuiltKind)});
    }

    // The use of the skill by the hero on the goblins, with these probes as its actions.
    std::unique_ptr<skill_use_run_t> probe_use(const std::vector<probe_t>& probes,
                                               const std::vector<unit::unit_t*>& targets)
    {
        std::unique_ptr<skill_use_run_t> run = prepare_use(kSkill, *hero, targets);
        // All entries are made before the probes take references to them. Resizing keeps the
        // counts of entries already there, so loops that use this helper clear the deque before
        // each case.
        calls.resize(probes.size());
        for (std::size_t i = 0; i < probes.size(); ++i) {
            // Rows pile up over the cases of a test, so rows.back() is the row of the last probe
            // made.
            info::skillinf_t& row = rows.emplace_back(effect_row(kFurther, kUnbuiltKind));
            row.flags_85[0] = probes[i].hit_tested ? logic::kHitTestFlag : 0;
            row.target_filter = probes[i].filter;
            // The arguments are those of the prepared use, with the effect row swapped for this
            // probe's own.
            logic::action_args_t args = run->args();
            args.effect = &row;
            run->list.actions.push_back(make_probe(probes[i], args, calls[i]));
        }
        return run;
    }

    static std::unique_ptr<action_t> make_probe(const probe_t& probe, const logic::action_args_t& args,
                                                probe_calls_t& calls)
    {
        switch (probe.kind) {
        case probe_kind_t::hit:
            return std::make_unique<hit_probe_t>(args, probe.script, calls);
        case probe_kind_t::before:
            return std::make_unique<before_probe_t>(args, probe.script, calls);
        case probe_kind_t::after:
            return std::make_unique<after_probe_t>(args, probe.script, calls);
        // Leaves the switch for the shared return below, which gives the function a result on
        // every path.
        case probe_kind_t::plain:
            break;
        }
        return std::make_unique<plain_probe_t>(args, probe.script, calls);
    }

    // Stores the reach in the run as well as returning it. Without hooks given, no target is
    // excluded or turned by the test.
    std::int32_t run_passes(skill_use_run_t& run, const logic::target_pass_hooks_t& hooks = {})
    {
        run.reach = logic::run_action_passes(run.list, run.order, *run.skill_use, run.targets, hooks);
        return run.reach;
    }

    // A deque, because adding at its end leaves references to earlier elements valid. The actions
    // keep the addresses of these rows, and a vector would move the rows as it grew.
    std::deque<info::skillinf_t> rows;
    std::deque<probe_calls_t> calls;
};

TEST(action_serials, the_counter_skips_zero)
{
    struct case_t {
        std::int32_t counter;
        std::int32_t serial;
    };
    // From -1 the next number would be 0, so it moves on to 1. The largest value wraps round to
    // the smallest without passing through 0.
    for (const case_t c : {case_t{-1, 1}, case_t{0, 1}, case_t{5, 6}, case_t{INT32_MAX, INT32_MIN}}) {
        logic::action_serial_counter = c.counter;
        // Any class that can be built would do: the serial is given on construction, so empty
        // arguments are enough.
        const logic::reserve_t<1> action(logic::action_args_t{});
        EXPECT_EQ(action.serial, c.serial) << c.counter;
        EXPECT_EQ(logic::action_serial_counter, c.serial) << c.counter;
    }
}

TEST_F(action_protocol, the_effect_list_puts_front_rows_before_the_main_row)
{
    // The table's loader makes a row's order key its place in the file, so rows are listed here in
    // key order; each is told apart by its first parameter (kMainKey for the main row).
    struct row_t {
        std::int32_t tag;
        bool front;
    };
    struct case_t {
        const char* name;
        std::vector<row_t> further;
        std::vector<std::int32_t> tags;
    };
    // In the third case the rows are 1, 5 and 7, with 5 and 7 flagged. The flagged ones lead in
    // key order, then comes the main row, then 1, giving 5, 7, 999, 1.
    const std::vector<case_t> cases{
        {"only the main row", {}, {kMainKey}},
        {"none flagged: main first, then by key", {{1, false}, {3, false}}, {kMainKey, 1, 3}},
        {"flagged rows with larger keys still lead", {{1, false}, {5, true}, {7, true}}, {5, 7, kMainKey, 1}},
        {"every row flagged: main last", {{1, true}, {2, true}}, {1, 2, kMainKey}},
    };
    for (const case_t& c : cases) {
        std::vector<info::skillinf_t> table{effect_row(kSkill, kUnbuiltKind)};
        table.front().params[0] = kMainKey;
        for (const row_t& r : c.further) {
            table.push_back(effect_row(kFurther, kUnbuiltKind, r.front ? logic::kFrontFlag : 0));
            table.back().params[0] = r.tag;
        }
        use_skill_rows(table);
        std::vector<std::int32_t> tags;
        // The list holds the main row as well as its further rows, so its tags show the place of
        // each.
        for (const info::skillinf_t* row : logic::build_effect_list(*find_skillinf(kSkill)))
            tags.push_back(row->params[0]);
        EXPECT_EQ(tags, c.tags) << c.name;
    }
}

TEST_F(action_protocol, a_modifier_counts_only_as_the_first_row)
{
    constexpr std::int32_t kReserve = 87;
    struct case_t {
        const char* name;
        std::vector<info::skillinf_t> table;
        bool modifier;
    };
    // The front flag moves the kind-1 row ahead of the main row, and there it becomes the
    // modifier. Without the flag it comes second and is dropped: it is neither a modifier nor an
    // action.
    const std::vector<case_t> cases{
        {"modifier first", {effect_row(kSkill, kReserve), effect_row(kFurther, 1, logic::kFrontFlag)}, true},
        {"modifier after the main row", {effect_row(kSkill, kReserve), effect_row(kFurther, 1)}, false},
        {"no modifier", {effect_row(kSkill, kReserve)}, false},
    };
    for (const case_t& c : cases) {
        use_skill_rows(c.table);
        // A hostile user: the player's side would have the automatic capture appended.
        std::unique_ptr<skill_use_run_t> run = prepare_use(kSkill, *goblin, {second_goblin.get()});
        const logic::action_list_t list =
            logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
        ASSERT_EQ(list.actions.size(), 1u) << c.name << ": the kind-1 row makes no action";
        EXPECT_EQ(list.modifier != nullptr, c.modifier) << c.name;
        // The action points at the list's modifier, or at nothing when there is none.
        EXPECT_EQ(list.actions.front()->modifier, list.modifier) << c.name;
        EXPECT_EQ(list.actions.front()->effect->kind, kReserve) << c.name;
    }
}

TEST_F(action_protocol, the_hit_walk_stops_at_the_first_hit)
{
    // Untested rows count towards a hit just when no admitted row asks for the test.
    const probe_t untested{probe_kind_t::plain, false, {}};
    const probe_t untested_tester{probe_kind_t::hit, false, {.hits = false}};
    const probe_t tested_miss{probe_kind_t::hit, true, {.hits = false}};
    const probe_t tested_hit{probe_kind_t::hit, true, {.hits = true}};
    const probe_t tested_without_test{probe_kind_t::plain, true, {}};
    const probe_t filtered_out_miss{probe_kind_t::hit, true, {.hits = false}, 0x01 | 0x02};  // admits only the player
    struct case_t {
        const char* name;
        std::vector<probe_t> probes;
        std::int32_t state;
        std::vector<std::int32_t> is_hit_calls;
    };
    // The last list holds the number of questions put to each probe. In the second case the first
    // tester says no, the second says yes and the third is not asked: 1, 1, 0. A filtered tester
    // drops out entirely, so an untested row beside it makes the target hit, but on its own it
    // leaves the target missed.
    const std::vector<case_t> cases{
        {"no hit-tested row: hit without asking", {untested, untested_tester}, kHit, {0, 0}},
        {"a miss then a hit", {tested_miss, tested_hit, tested_hit}, kHit, {1, 1, 0}},
        {"every tester misses", {untested, tested_miss, tested_miss}, kMissed, {0, 1, 1}},
        {"a tested row without the test counts as a hit", {tested_miss, tested_without_test, tested_hit}, kHit, {1, 0, 0}},
        {"a row that does not admit the target takes no part", {filtered_out_miss, untested}, kHit, {0, 0}},
        {"no admitting action leaves it missed", {filtered_out_miss}, kMissed, {0}},
    };
    for (const case_t& c : cases) {
        calls.clear();
        std::unique_ptr<skill_use_run_t> run = probe_use(c.probes, {goblin.get()});
        run_passes(*run);
        EXPECT_EQ(run->hit_state_of(0), c.state) << c.name;
        std::vector<std::int32_t> asked;
        for (const probe_calls_t& p : calls)
            asked.push_back(p.is_hit);
        EXPECT_EQ(asked, c.is_hit_calls) << c.name;
    }
}

TEST_F(action_protocol, reach_tells_whether_any_target_passed_the_exclusion)
{
    const probe_t after{probe_kind_t::after, false, {}};
    const probe_t tested_miss{probe_kind_t::hit, true, {.hits = false}};
    struct case_t {
        const char* name;
        std::vector<bool> excluded;  // per target
        std::int32_t reach;
    };
    // Reach is 2 as soon as one target gets past the exclusion, even if it is then missed. It is 1
    // if all are excluded or there are none.
    const std::vector<case_t> cases{
        {"every target excluded", {true, true}, 1},
        {"one passes, though missed", {true, false}, 2},
        {"no targets", {}, 1},
    };
    for (const case_t& c : cases) {
        calls.clear();
        std::vector<unit::unit_t*> targets{goblin.get(), second_goblin.get()};
        targets.resize(c.excluded.size());
        std::unique_ptr<skill_use_run_t> run = probe_use({after, tested_miss}, targets);
        logic::target_pass_hooks_t hooks;
        // The order of the flags matches the target list: goblin first, second goblin next.
        hooks.excluded = [&](unit::unit_snapshot_t& target) {
            return c.excluded.at(target.unit.get() == goblin.get() ? 0 : 1);
        };
        EXPECT_EQ(run_passes(*run, hooks), c.reach) << c.name;
        // The closing hook runs once, even with no targets, and gets the same value as the caller.
        EXPECT_EQ(calls[0].reaches, std::vector<std::int32_t>{c.reach}) << c.name;
        for (std::size_t i = 0; i < c.excluded.size(); ++i)
            EXPECT_EQ(run->hit_state_of(i), c.excluded[i] ? kNotAffected : kMissed) << c.name;
        // Effects are computed for excluded targets as well, so an action must look at the hit
        // state if it wants to leave them alone.
        EXPECT_EQ(calls[0].compute, static_cast<std::int32_t>(c.excluded.size())) << c.name << ": excluded targets too";
    }
}

TEST_F(action_protocol, the_outcome_runs_from_nothing_to_the_special_hit)
{
    struct case_t {
        const char* name;
        std::vector<probe_t> probes;
        bool with_target;
        std::int32_t outcome;
    };
    // With no target, a counted hook gives 1, or 2 if it took effect, and an uncounted one leaves
    // 0. With a target, a miss gives 0, a hit 2 and a special hit 3. The special state is set
    // inside compute, so the outcome is taken after the effects have run.
    const std::vector<case_t> cases{
        {"nothing ran", {}, false, 0},
        {"an uncounted before hook", {{probe_kind_t::before, false, {.before_result = true, .counts = false}}}, false, 0},
        {"a counted before hook", {{probe_kind_t::before, false, {.before_result = false}}}, false, 1},
        {"a counted before hook took effect", {{probe_kind_t::before, false, {.before_result = true}}}, false, 2},
        {"a target missed", {{probe_kind_t::hit, true, {.hits = false}}}, true, 0},
        {"a target hit", {{probe_kind_t::plain, false, {}}}, true, 2},
        {"a special hit", {{probe_kind_t::plain, false, {.sets_state = kHitSpecial}}}, true, 3},
    };
    for (const case_t& c : cases) {
        calls.clear();
        std::vector<unit::unit_t*> targets;
        if (c.with_target)
            targets.push_back(goblin.get());
        std::unique_ptr<skill_use_run_t> run = probe_use(c.probes, targets);
        // None of the expected outcomes is 7, so a value left over from before the passes would be
        // noticed.
        run->order.strike_level = 7;
        run_passes(*run);
        EXPECT_EQ(logic::outcome(run->order), c.outcome) << c.name;
    }
}

TEST_F(action_protocol, effects_see_every_target_and_turn_it_once)
{
    constexpr std::int32_t kAttackRowKind = 2;  // passes the kind test
    const probe_t turning{probe_kind_t::plain, false, {.compute_result = true}};
    std::unique_ptr<skill_use_run_t> run = probe_use({turning, turning}, {goblin.get()});
    // The actions refer to these rows by address, so changing the kind after they are made still
    // reaches them.
    for (info::skillinf_t& row : rows)
        row.kind = kAttackRowKind;
    std::int32_t turns = 0;
    logic::target_pass_hooks_t hooks;
    hooks.face_user = [&](unit::unit_snapshot_t&) {
        // Both probes report an effect on the one target, yet the hook must be called a single
        // time.
        ++turns;
        return 6;
    };
    run_passes(*run, hooks);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(logic::turn_dir(run->order.targets.at(0)), 6);
    // Each effect ran once and found the target already marked as hit, so the state was settled
    // before the first compute.
    EXPECT_EQ(calls[0].compute_states, std::vector<std::int32_t>{kHit});
    EXPECT_EQ(calls[1].compute_states, std::vector<std::int32_t>{kHit});
}

TEST_F(action_protocol, a_stats_record_use_marks_unreacted_targets_not_affected)
{
    // The runs hold the address of this block, so it is declared outside the loop and outlives
    // them.
    const stat_block_t stats{};
    struct case_t {
        const char* name;
        bool stats_record;
        bool reacted;
        std::uint8_t row_flag;
        std::int32_t state;
        std::int32_t outcome;
    };
    // All three conditions are needed: a use with a stats record, a target that has not reacted
    // and a row with the flag. Leaving out any one keeps the hit and the outcome 2. Not affected
    // gives outcome 1, unlike a miss, which gives 0.
    const std::vector<case_t> cases{
        {"the rule applies", true, false, logic::kStatsRecordFlag, kNotAffected, 1},
        {"the target reacted", true, true, logic::kStatsRecordFlag, kHit, 2},
        {"a row without the flag", true, false, 0, kHit, 2},
        {"an ordinary use", false, false, logic::kStatsRecordFlag, kHit, 2},
    };
    for (const case_t& c : cases) {
        calls.clear();
        std::unique_ptr<skill_use_run_t> run = probe_use({{probe_kind_t::plain, false, {}}}, {goblin.get()});
        // Must follow probe_use, which adds this case's row at the end.
        rows.back().flags_84 = c.row_flag;
        run->skill_use->stats_record = c.stats_record ? &stats : nullptr;
        run->targets.front()->reacted = c.reacted ? 1 : 0;
        run_passes(*run);
        EXPECT_EQ(run->hit_state_of(0), c.state) << c.name;
        EXPECT_EQ(logic::outcome(run->order), c.outcome) << c.name;
    }
}

TEST_F(action_protocol, a_subject_stays_put_while_the_order_grows)
{
    std::unique_ptr<skill_use_run_t> run = probe_use({{probe_kind_t::plain, false, {}}}, {});
    action_t& action = *run->list.actions.front();
    // Looks for the goblin's record and appends one, since the order is still empty. The result
    // refers to it by index, so it holds when the vector moves its records.
    const logic::subject_ref_t first = action.subject_of(*goblin);
    logic::hit_state(*first) = kHit;
    for (int i = 0; i < 200; ++i)
        logic::append_subject(run->order, *companion);
    EXPECT_EQ(first->unit, id_of(*goblin));
    EXPECT_EQ(logic::hit_state(*first), kHit);
    EXPECT_EQ(action.subject_of(*goblin).index(), first.index()) << "found again, not appended";
    // A record that has not been turned has the direction -1.
    EXPECT_EQ(logic::turn_dir(*action.subject_of(*second_goblin)), -1);
    // The 200 companions and one record for each goblin. The second lookup of the first goblin
    // added nothing.
    EXPECT_EQ(run->order.targets.size(), 202u);
}

TEST_F(action_protocol, the_reverse_find_stops_just_after_the_units_last_record)
{
    std::unique_ptr<skill_use_run_t> run = probe_use({{probe_kind_t::plain, false, {}}}, {});
    const unit::unit_t* const listed[] = {goblin.get(), companion.get(), goblin.get(), companion.get()};
    for (const unit::unit_t* unit : listed)
        logic::append_subject(run->order, *unit);
    const std::vector<act::subject_t>& records = run->order.targets;
    struct case_t {
        const unit::unit_t* unit;
        std::size_t after;
    };
    // The result is the index of the last match plus one, which leaves 0 free to mean not found.
    // The goblin is at 0 and 2, so it gives 3; the companion is at 1 and 3, so it gives 4.
    for (const case_t c : {case_t{goblin.get(), 3}, case_t{companion.get(), 4}, case_t{second_goblin.get(), 0}})
        EXPECT_EQ(logic::rfind_target_record(records, *c.unit), c.after) << c.unit->serial;
    EXPECT_EQ(logic::rfind_target_record({}, *goblin), 0u);
}

TEST(action_factory, kinds_without_a_class_make_nothing)
{
    // Kind 1 is here because it acts as a modifier and has no action of its own. The extremes
    // check that a number far outside the table is turned down too.
    for (const std::int32_t kind : {INT32_MIN, -1, 0, 1, 10, 33, 60, 64, 74, 92, INT32_MAX}) {
        info::skillinf_t row = logic::make_fixed_row(kind);
        EXPECT_EQ(logic::create_action(logic::action_args_t{.effect = &row}), nullptr) << kind;
    }
    EXPECT_EQ(logic::create_action(logic::action_args_t{}), nullptr) << "no row";
}

TEST(action_factory, kind_24_makes_an_action_that_changes_nothing)
{
    info::skillinf_t row = logic::make_fixed_row(24);
    const std::unique_ptr<action_t> action = logic::create_action(logic::action_args_t{.effect = &row});
    ASSERT_NE(action, nullptr);
    // Compares the exact class, so a class derived from it would not pass.
    EXPECT_EQ(typeid(*action), typeid(logic::mutant_t));
    // The action keeps the address of the caller's row, not a copy, so the row must outlive it.
    EXPECT_EQ(action->effect, &row);
}

TEST(action_factory, the_reserve_kinds_make_their_reservation_classes)
{
    struct case_t {
        std::int32_t kind;
        // A reference is enough, since type_info objects last until the program ends.
        const std::type_info& type;
    };
    for (const case_t& c : {case_t{87, typeid(logic::reserve_t<1>)}, case_t{88, typeid(logic::reserve_t<2>)},
                            case_t{89, typeid(logic::reserve_t<3>)}}) {
        info::skillinf_t row = logic::make_fixed_row(c.kind);
        const std::unique_ptr<action_t> action = logic::create_action(logic::action_args_t{.effect = &row});
        ASSERT_NE(action, nullptr) << c.kind;
        EXPECT_EQ(typeid(*action), c.type) << c.kind;
        EXPECT_EQ(action->effect, &row) << c.kind;
    }
}

TEST(fixed_rows, every_parameter_is_unset_and_the_resist_flag_set)
{
    const info::skillinf_t row = logic::make_fixed_row(28);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&row);
    // Copies the bytes out, so that any offset can be read as a word whatever the type of the
    // field there.
    const auto word_at = [&](std::size_t offset) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes + offset, sizeof word);
        return word;
    };
    EXPECT_EQ(row.kind, 28);
    EXPECT_EQ(row.id, 0);
    for (std::size_t offset : {0x24, 0x28, 0x2c, 0x30})
        EXPECT_EQ(word_at(offset), 0x80000000u) << offset;
    // These words are a quiet NaN in a 32-bit float. They are compared as bits because a NaN is
    // not equal even to itself.
    for (std::size_t offset : {0x34, 0x38, 0x3c, 0x40})
        EXPECT_EQ(word_at(offset), 0x7fc00000u) << offset;
    // The word at 0x20 is plain zero and does not carry the unset mark of the integers after it.
    EXPECT_EQ(word_at(0x20), 0u);
    EXPECT_EQ(row.flags_84, logic::kResistFlag);
    EXPECT_EQ(row.target_filter, 0);
}

TEST(target_filters, the_filter_admits_by_the_side_bytes)
{
    struct case_t {
        std::uint8_t filter;
        std::uint8_t friendly;
        std::uint8_t hostile;
        bool admits;
    };
    // Bit 0x01 decides whether the side bits name those let in or those kept out: friendly 0x01
    // passes 0x03 but not 0x02. Bits 0x02 and 0x04 match friendly 0x01 and 0x02, bits 0x08 and
    // 0x10 match hostile 0x01 and 0x02, and 0x20 matches hostile 0x04 or friendly 0x08. Filters
    // 0x00 and 0x01 name no side and admit the target here.
    const std::vector<case_t> cases{
        {0x00, 0x00, 0x01, true},  {0x01, 0x00, 0x01, true},  {0x03, 0x01, 0x00, true},
        {0x03, 0x02, 0x00, false}, {0x02, 0x01, 0x00, false}, {0x02, 0x02, 0x00, true},
        {0x05, 0x02, 0x00, true},  {0x09, 0x00, 0x01, true},  {0x11, 0x00, 0x02, true},
        {0x11, 0x00, 0x01, false}, {0x21, 0x00, 0x04, true},  {0x21, 0x08, 0x00, true},
        {0x21, 0x01, 0x00, false}, {0x41, 0x01, 0x01, false}, {0x40, 0x01, 0x01, true},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(logic::filter_admits(c.filter, c.friendly, c.hostile), c.admits)
            << std::hex << +c.filter << " " << +c.friendly << " " << +c.hostile;
}

}  // namespace action_protocol_test

}  // namespace rothmel::battle::test
