// The absorbing row heals its user by a share of each target's damage (at least 1 a target) and
// reports the whole once; the sacrifice leaves its target a sliver above 1 HP; the message row
// names the item just used, and registered names that no message claims age out after 30 s and
// never pile up past 256.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/actions/floor_actions_fixture.h"
#include "battle/logic/actions/absorb_sacrifice.h"
#include "battle/logic/actions/message_action.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle::test {

namespace absorb_message_test {

constexpr std::int32_t kAbsorb = 0x220000e8;
constexpr std::int32_t kSacrifice = 0x220000e9;
constexpr std::int32_t kMessage = 0x220000ea;
// Written to the parameter at 0x24 of the absorb row. The cast keeps the bit pattern, which as a
// signed value is the lowest 32-bit integer.
constexpr std::int32_t kDamageDealt = static_cast<std::int32_t>(0x80000000u);
// The next double after 1.0, so the HP is above 1 by the least amount the type can hold. The
// checks on stored HP compare with it exactly.
constexpr double kSliver = 1.0000000000000002;

// The fields are written by byte offset: flags at 0x20, the source of the amount at 0x24 and the
// share at 0x34. Bit 2 in the flags lets a missed target count.
info::skillinf_t absorb_row(std::uint32_t flags, float factor)
{
    info::skillinf_t row = effect_row(kAbsorb, 42);
    fields::write_at<std::uint32_t>(row, 0x20, flags);
    fields::write_at<std::int32_t>(row, 0x24, kDamageDealt);
    fields::write_at<float>(row, 0x34, factor);
    return row;
}

// The word at 0x20 is the text number here, though it holds flags in the absorb row: the meaning
// of a parameter depends on the row's kind. Text 0 logs nothing.
info::skillinf_t message_row(std::int32_t text, std::int32_t log_kind)
{
    info::skillinf_t row = effect_row(kMessage, 69);
    fields::write_at<std::int32_t>(row, 0x20, text);
    fields::write_at<std::int32_t>(row, 0x28, log_kind);
    return row;
}

class absorb_message_fixture : public floor_actions_fixture {
protected:
    void SetUp() override
    {
        floor_actions_fixture::SetUp();
        // The clock function holds a pointer to this fixture, so TearDown has to take it out
        // before the fixture is gone.
        logic::set_message_clock([this] { return clock_; });
        // The list of names outlives a single test, so it is emptied on both sides of each one.
        // Leftover entries would upset the size checks.
        logic::recent_message_subjects().clear();
    }
    void TearDown() override
    {
        logic::recent_message_subjects().clear();
        logic::set_message_clock(nullptr);
        floor_actions_fixture::TearDown();
    }

    // The hero absorbs from the goblins, which took these damages, with the total logged.
    std::unique_ptr<skill_use_run_t> absorb_from(std::vector<double> damages)
    {
        // Starting again from 100 keeps the heals of successive cases from adding up and leaves
        // room below the cap.
        unit::unit_snapshot_t(hero->shared_unit()).set_hp(100.0);
        std::vector<unit::unit_t*> targets{goblin.get(), second_goblin.get()};
        // Cuts the list to one goblin when one damage is given. More than two damages would add
        // null targets.
        targets.resize(damages.size());
        auto run = prepare_use(kAbsorb, *hero, targets);
        for (std::size_t i = 0; i < damages.size(); ++i)
            run->targets[i]->damage_total = damages[i];
        // Without this mark the total is still kept in the order, but no line is written.
        run->order.absorb_log = 1;
        run_prepared(*run);
        return run;
    }

    // Whole log lines are compared, so these options must give the same text as the message action
    // produces.
    std::u16string herb_name() const
    {
        return format_item_name(make_item_ref(kHerb, 2), {0, 5, 10, 3, 8, true, true, false});
    }

    // The installed clock reads this field at each call, so adding to it ages every registered
    // name at once.
    double clock_ = 1000.0;
};

struct absorb_case_t {
    std::string name;
    std::vector<double> damages;
    double healed;
    std::vector<std::u16string> lines;
};

TEST_F(absorb_message_fixture, absorbing_takes_a_share_of_each_damage_at_least_one_and_logs_the_total_once)
{
    use_skill_rows({absorb_row(0, 0.3f)});
    // A share of 0.3 on 2 is 0.6 and is raised to 1, but the minimum does not apply to zero
    // damage. For 14 and 17 the shares are 4.2 and 5.1, and the hero gets 9 whole points, not 9.3.
    const std::vector<absorb_case_t> cases = {
        {"0.3 of 10", {10.0}, 3.0, {u"[80ffff]Hero[] absorbs 3[]"}},
        {"0.3 of 2 is raised to 1", {2.0}, 1.0, {u"[80ffff]Hero[] absorbs 1[]"}},
        {"no damage gives nothing", {0.0}, 0.0, {}},
        {"two targets, one line", {14.0, 17.0}, 9.0, {u"[80ffff]Hero[] absorbs 9[]"}},
    };
    for (const absorb_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = absorb_from(c.damages);
        EXPECT_DOUBLE_EQ(hero->stored_hp(), 100.0 + c.healed);
        EXPECT_DOUBLE_EQ(run->order.absorbed_total, c.healed);
        EXPECT_EQ(kind4_lines(run->order), c.lines);
    }
}

TEST_F(absorb_message_fixture, near_full_hp_the_line_and_the_hp_record_give_only_what_the_cap_let_in)
{
    use_skill_rows({absorb_row(0, 0.5f)});
    const double full = hero->max_hp();
    struct capped_case_t {
        std::string name;
        double missing;
        double gained;
        std::vector<std::u16string> lines;
    };
    // Half of 10 damage is 5, but with 2 HP missing just 2 go in, and both the line and the record
    // must say 2. At full HP even the line is left out.
    const std::vector<capped_case_t> cases = {
        {"2 missing of 5", 2.0, 2.0, {u"[80ffff]Hero[] absorbs 2[]"}},
        {"at full HP nothing is gained or logged", 0.0, 0.0, {}},
    };
    for (const capped_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        unit::unit_snapshot_t(hero->shared_unit()).set_hp(full - c.missing);
        auto run = prepare_use(kAbsorb, *hero, {goblin.get()});
        run->targets[0]->damage_total = 10.0;
        run->order.absorb_log = 1;
        run_prepared(*run);
        EXPECT_DOUBLE_EQ(hero->hp(), full);
        EXPECT_EQ(kind4_lines(run->order), c.lines);
        if (c.gained > 0.0) {
            ASSERT_NE(run->order.user.hp_change, nullptr);
            EXPECT_DOUBLE_EQ(run->order.user.hp_change->delta, c.gained);
        }
    }
}

TEST_F(absorb_message_fixture, a_missed_target_gives_nothing_unless_the_row_takes_from_missed_ones)
{
    // The action is driven by hand without the hit walk, so nothing marks the new subject as hit.
    // With flags 0 it gives nothing; with flags 2 it gives 0.5 * 8 = 4, taking the hero from 100
    // to 104.
    for (const std::uint32_t flags : {0u, 2u}) {
        SCOPED_TRACE(flags);
        unit::unit_snapshot_t(hero->shared_unit()).set_hp(100.0);
        const info::skillinf_t row = absorb_row(flags, 0.5f);
        act::action_t order;
        unit::unit_snapshot_t user(hero->shared_unit());
        unit::unit_snapshot_t target(goblin->shared_unit());
        target.damage_total = 8.0;
        logic::action_args_t args;
        // The arguments hold addresses of locals. These are declared before the action, so they
        // are still there when it is destroyed.
        args.order = &order;
        args.user = &user;
        args.effect = &row;
        const auto action = logic::create_action(args);
        const logic::subject_ref_t subject = logic::append_subject(order, *goblin);
        EXPECT_EQ(action->compute(subject, target), flags != 0);
        EXPECT_DOUBLE_EQ(hero->stored_hp(), flags != 0 ? 104.0 : 100.0);
    }
}

TEST_F(absorb_message_fixture, without_the_order_asking_for_it_the_total_is_not_logged)
{
    use_skill_rows({absorb_row(0, 1.0f)});
    auto run = prepare_use(kAbsorb, *hero, {goblin.get()});
    run->targets[0]->damage_total = 5.0;
    run_prepared(*run);
    EXPECT_TRUE(kind4_lines(run->order).empty());
    EXPECT_DOUBLE_EQ(run->order.absorbed_total, 5.0);
}

TEST_F(absorb_message_fixture, the_sacrifice_leaves_a_sliver_above_one_and_a_sacrificed_player_marks_the_floor)
{
    use_skill_rows({effect_row(kSacrifice, 34)});
    const auto on_goblin = use_skill(kSacrifice, *hero, {goblin.get()});
    EXPECT_EQ(goblin->stored_hp(), kSliver);
    ASSERT_TRUE(on_goblin->order.targets.at(0).hp_change);
    // The goblin starts at 200 HP, and the record shows the whole drop down to the sliver.
    EXPECT_DOUBLE_EQ(on_goblin->order.targets.at(0).hp_change->delta, -(200.0 - kSliver));
    EXPECT_EQ(kind4_lines(on_goblin->order), std::vector<std::u16string>{u"[ff8000]Goblin[] falls to 1"});
    EXPECT_EQ(system_.turn_end.result_mark, 0);

    const auto again = use_skill(kSacrifice, *hero, {goblin.get()});
    EXPECT_EQ(goblin->stored_hp(), kSliver);
    // The target is already at the sliver and has nothing left to lose, yet the record carries the
    // smallest normal negative amount instead of zero. Taking that from the sliver leaves the
    // stored double unchanged.
    EXPECT_DOUBLE_EQ(again->order.targets.at(0).hp_change->delta, -std::numeric_limits<double>::min());

    // A goblin sacrificing the hero sets the result mark to -1, sets value 25 to 1 and adds a
    // second line. The goblin's own fall left the mark at 0.
    const auto on_hero = use_skill(kSacrifice, *goblin, {hero.get()});
    EXPECT_EQ(system_.turn_end.result_mark, -1);
    EXPECT_EQ(get_ivalue(25), 1);
    EXPECT_EQ(kind4_lines(on_hero->order),
              (std::vector<std::u16string>{u"[80ffff]Hero[] falls to 1", u"[80ffff]Hero[] is sacrificed"}));
}

TEST_F(absorb_message_fixture, a_message_names_the_item_its_user_just_used_and_consumes_the_entry)
{
    use_skill_rows({message_row(501, 4)});
    logic::register_message_item(kHero, kHerb, make_item_ref(kHerb, 2));
    // The entry is now 100 s old, well past the 30 s limit, and is still found: a name that
    // matches the use is taken whatever its age here.
    clock_ += 100.0;
    auto run = prepare_use(kMessage, *hero, {});
    run->skill_use->item = std::make_shared<item_t>(make_item_ref(kHerb, 2));
    run_prepared(*run);
    EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{u"[80ffff]Hero[] used [ffff40]" + herb_name() + u"[]"});
    EXPECT_TRUE(logic::recent_message_subjects().empty());
}

TEST_F(absorb_message_fixture, an_unmatched_name_is_dropped_once_older_than_thirty_seconds)
{
    use_skill_rows({message_row(501, 4)});
    logic::register_message_item(kCompanion, kHerb, make_item_ref(kHerb, 2));  // 31 s old at the use
    clock_ += 1.0;
    logic::register_message_item(kCompanion, kDagger, make_item_ref(kDagger, 2));  // exactly 30 s old
    clock_ += 1.0;
    logic::register_message_item(kCompanion, kHerb, make_item_ref(kHerb, 2));  // 29 s old
    // The clock stands at 1031, so the entries from 1000, 1001 and 1002 are 31, 30 and 29 s old.
    // Only the last survives, which means that exactly 30 s is already too old.
    clock_ += 29.0;
    const auto run = use_skill(kMessage, *hero, {});
    ASSERT_EQ(logic::recent_message_subjects().size(), 1u);
    EXPECT_EQ(logic::recent_message_subjects().front().time, 1002.0);
    // The names were registered for the companion, so the hero's message finds none and falls back
    // to the placeholder.
    EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{u"[80ffff]Hero[] used <item>"});
}

TEST_F(absorb_message_fixture, registered_names_are_bounded_dropping_the_oldest)
{
    for (std::int32_t i = 0; i < 300; ++i) {
        clock_ = i;
        logic::register_message_item(kCompanion, kHerb, make_item_ref(kHerb, 2));
    }
    const auto& subjects = logic::recent_message_subjects();
    ASSERT_EQ(subjects.size(), logic::kMessageSubjectLimit);
    // Entries carry the times 0 to 299. With the limit at 256 the first 44 are dropped, which
    // leaves 44 as the oldest time.
    EXPECT_EQ(subjects.front().time, 300.0 - static_cast<double>(logic::kMessageSubjectLimit));
    logic::register_message_item(kCompanion, 0, item_t{});
    EXPECT_EQ(subjects.back().time, 299.0);
}

struct log_kind_case_t {
    std::int32_t row_kind;
    // The log kind is a template argument, fixed when compiling, so each case carries a pointer to
    // the matching check instead of a number.
    bool (*shown_as)(const act::suborder_t&);
};

template <int N>
bool is_kind(const act::suborder_t& suborder)
{
    return dynamic_cast<const act::show_log_t<N>*>(&suborder) != nullptr;
}

TEST_F(absorb_message_fixture, a_message_goes_to_the_log_kind_of_its_row_and_any_other_kind_to_five)
{
    // Kinds 0, 1, 3 and 8 keep their own log type, while 12 and -1 fall back to 5.
    const std::vector<log_kind_case_t> cases = {{0, is_kind<0>}, {1, is_kind<1>}, {3, is_kind<3>}, {8, is_kind<8>},
                                                {12, is_kind<5>}, {-1, is_kind<5>}};
    for (const log_kind_case_t& c : cases) {
        SCOPED_TRACE(c.row_kind);
        use_skill_rows({message_row(500, c.row_kind)});
        const auto run = use_skill(kMessage, *goblin, {});
        ASSERT_EQ(run->order.suborders.size(), 1u);
        EXPECT_TRUE(c.shown_as(*run->order.suborders[0]));
    }
    // Text 0 gives no suborder at all, even with a usable log kind.
    use_skill_rows({message_row(0, 4)});
    EXPECT_TRUE(use_skill(kMessage, *goblin, {})->order.suborders.empty());
}

TEST_F(absorb_message_fixture, the_second_class_hostile_query_wants_a_living_one)
{
    EXPECT_FALSE(logic::any_live_second_class_hostile(system_));
    // The answer turns true with this enemy. Setting its HP to 0 turns it back, although the unit
    // object still exists.
    const auto boss = enemy_at({9, 3}, kGoblin, 0x0200);
    EXPECT_TRUE(logic::any_live_second_class_hostile(system_));
    unit::unit_snapshot_t(boss->shared_unit()).set_hp(0.0);
    EXPECT_FALSE(logic::any_live_second_class_hostile(system_));
}

}  // namespace absorb_message_test

}  // namespace rothmel::battle::test
