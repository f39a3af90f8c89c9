/*
 * Checks how an action's voices are queued and how its units that go down are listed and
 * described. The voice tests queue into fresh timelines over a dummy base and count the commands
 * behind the node of each time, without playing a track. The down tests fill an action with a
 * user, targets and crash chains and read what collect_downs writes into action.downs. The text
 * tests put their own lookup into the shared hud services, so a line reveals which text and names
 * were chosen.
 */
#include "battle/act/action_voices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/value_suborders.h"
#include "presentation/hud/hud_services.h"
#include "presentation/interface/interface_fixture.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::act {
namespace {

TEST(ActionVoices, ExclusiveKindsLeaveTheLaterOne)
{
    struct kinds_case_t {
        std::vector<std::int32_t> offered;
        std::vector<std::int32_t> said;
    };
    // Of 15, 16 and 17 the highest kind offered stays, and 34 displaces 33, whatever the order of
    // offering. The rest comes back ascending and without repeats: {13, 3, 13, 12} gives {3, 12,
    // 13}.
    for (const kinds_case_t& c : {
             kinds_case_t{{15, 16, 17}, {17}},
             kinds_case_t{{16, 15}, {16}},
             kinds_case_t{{15, 17}, {17}},
             kinds_case_t{{34, 33, 12}, {12, 34}},
             kinds_case_t{{13, 3, 13, 12}, {3, 12, 13}},
             kinds_case_t{{}, {}},
         })
        EXPECT_EQ(settle_voice_kinds(c.offered), c.said);
}

// The speak commands a record's voices leave on a free track from a dummy base.
class UnitVoices : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // The zeroing must come before byte 70 is set, or it would wipe the 0x20 again. record_
        // points at row_, so the row is a fixture member that outlives the queueing.
        std::memset(&row_, 0, sizeof row_);
        reinterpret_cast<unsigned char*>(&row_)[70] = 0x20;
        record_.sub_id = 30;
        record_.row = &row_;
        // Three distinct times keep the nodes apart: with said_at's voice time of 0.25, early
        // speech falls at 0.5 + 0.25 = 0.75, the rest at 1.0 or 2.0.
        clock_.anchor_400 = 0.5;
        clock_.anchor_end = 1.0;
        clock_.latest = 2.0;
    }

    // How many commands wait at each of the times.
    std::vector<std::size_t> said_at(std::initializer_list<double> times)
    {
        // New timelines for each call start the counts from zero, so a test can change record_ or
        // action_ and ask again.
        timelines_t timelines{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())};
        unit_voices(record_, 0.25, action_, *facade_, timelines, clock_);
        std::vector<std::size_t> counts;
        for (const double t : times)
            counts.push_back(timelines.free.at(t)->followers.size());
        return counts;
    }

    info::unitinf_t row_;
    unit_t record_;
    action_t action_;
    motion_clock_t clock_;
};

TEST_F(UnitVoices, HurtAndLateKindsMoveByTheActionsVoiceFlags)
{
    // 15 gives way to 16, so three commands are queued in each round. Bit 0x01 moves one of them
    // from anchor_end to 0.75, and bit 0x02 moves another from anchor_end to latest; the total
    // stays three.
    record_.voice_kinds = {16, 12, 15, 34};
    // At the voice time past anchor_400, at anchor_end, at latest.
    EXPECT_EQ(said_at({0.75, 1.0, 2.0}), (std::vector<std::size_t>{0, 3, 0})) << "12, 16 and 34 at the end";
    action_.voice_flags = 0x01;
    EXPECT_EQ(said_at({0.75, 1.0, 2.0}), (std::vector<std::size_t>{1, 2, 0}));
    action_.voice_flags = 0x03;
    EXPECT_EQ(said_at({0.75, 1.0, 2.0}), (std::vector<std::size_t>{1, 1, 1}));
}

TEST_F(UnitVoices, QuietUnitsRowsWithoutVoicesAndAZeroChoiceSayNothing)
{
    record_.voice_choices = {0};
    EXPECT_EQ(said_at({1.0}), (std::vector<std::size_t>{0}));
    // The zero is left out of the draw and both remaining entries are 5, so the result does not
    // depend on chance.
    record_.voice_choices = {0, 5, 5};
    EXPECT_EQ(said_at({1.0}), (std::vector<std::size_t>{1})) << "the one choice left is drawn";
    record_.voiceless = 1;
    EXPECT_EQ(said_at({1.0}), (std::vector<std::size_t>{0}));
    record_.voiceless = 0;
    record_.row = nullptr;
    EXPECT_EQ(said_at({1.0}), (std::vector<std::size_t>{0}));
}

TEST_F(UnitVoices, TheCostsSpeechIsSaidWithTheLateKinds)
{
    auto consumed = std::make_unique<show_consumed_t>();
    consumed->tp = 0;
    consumed->voices = {{30, 0, 34}};
    action_.suborders.push_back(std::move(consumed));
    action_.suborders.push_back(std::make_unique<show_consumed_t>());
    for (const std::uint8_t flags : {std::uint8_t{0x00}, std::uint8_t{0x02}}) {
        SCOPED_TRACE(flags);
        // Without bit 0x02 the speech waits at anchor_end (1.0), with it at latest (2.0); the same
        // bit moves a unit's late kind.
        action_.voice_flags = flags;
        timelines_t timelines{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())};
        play_action_voices(action_, *facade_, timelines, clock_);
        const std::vector<std::size_t> said{timelines.free.at(clock_.anchor_end)->followers.size(),
                                            timelines.free.at(clock_.latest)->followers.size()};
        EXPECT_EQ(said, (flags == 0 ? std::vector<std::size_t>{1, 0} : std::vector<std::size_t>{0, 1}))
            << "one speech, none for a record without";
    }
}

// Derives the other fields from the unit number, so a record can be traced to its crash:
// crash_of(5, 1) has sub_id 50 and to_cells (5, 0) and (6, 1).
std::unique_ptr<crash_t> crash_of(std::int32_t unit, std::int32_t down_mark)
{
    auto crash = std::make_unique<crash_t>();
    crash->unit = unit;
    crash->sub_id = unit * 10;
    crash->down_mark = down_mark;
    crash->to_cells = {{unit, 0}, {unit + 1, 1}};
    return crash;
}

TEST(SubjectEntry, LinkedByTheFlagItsCrashOrItsPileUps)
{
    struct link_case_t {
        const char* name;
        bool flag;
        bool crash;
        bool pileup;
        bool linked;
    };
    for (const link_case_t& c : {
             link_case_t{"none", false, false, false, false},
             link_case_t{"flag", true, false, false, true},
             link_case_t{"own crash alone", false, true, false, true},
             link_case_t{"pile-up alone", false, false, true, true},
         }) {
        SCOPED_TRACE(c.name);
        subject_t subject;
        subject.unit = 4;
        subject.sub_id = 40;
        subject.flags = 0x101;
        subject.cells = {{1, 1}, {2, 2}};
        subject.cells2 = {{5, 6}, {6, 7}};
        subject.down_mark = 1;
        subject.down_text = 3;
        subject.down_later = 2;
        // The crash has down mark 0 and the pile-up is empty, so it is their presence that links
        // the entry, not what they contain.
        if (c.crash)
            subject.crash = crash_of(9, 0);
        if (c.pileup)
            subject.pileups = std::make_shared<pileup_t>();
        const subject_entry_t entry(subject, c.flag);
        EXPECT_EQ(entry.linked != 0, c.linked);
        EXPECT_EQ(entry.record, &subject);
        EXPECT_EQ(entry.unit, 4);
        EXPECT_EQ(entry.sub_id, 40);
        EXPECT_EQ(entry.flags, 0x101);
        EXPECT_EQ(entry.cells, subject.cells2) << "where the unit ends";
        EXPECT_EQ(entry.down_mark, 1);
        EXPECT_EQ(entry.down_text, 3);
        EXPECT_EQ(entry.down_later, 2);
        EXPECT_FALSE(entry.captor);
    }
}

void add_target(action_t& action, std::int32_t unit, std::int32_t down_mark, std::int32_t down_later = 0)
{
    subject_t& target = action.targets.emplace_back();
    target.unit = unit;
    target.sub_id = unit * 10;
    target.down_mark = down_mark;
    target.down_later = down_later;
}

std::vector<std::int32_t> down_units(const action_t& action)
{
    std::vector<std::int32_t> units;
    for (const down_record_t& down : action.downs)
        units.push_back(down.unit);
    return units;
}

// Target 2 has neither down mark, so it leads to the crashes but gets no record itself. Unit 3 is
// both a target and named in a crash, and is listed once, in its place among the targets. Unit 1
// appears in the chain too, yet comes last as the user and is not linked.
TEST(DownCollection, TargetsThenCrashOnlyUnitsThenTheUser)
{
    action_t action;
    action.user.unit = 1;
    action.user.down_mark = 1;
    action.user.captor = std::make_shared<unit_t>();
    add_target(action, 2, 0);
    add_target(action, 3, 1);
    add_target(action, 4, 0, 1);
    // Target 2 crashed into unit 3 (a target) and, down its chain, into units 5, 1 (the user) and 6.
    action.targets[0].crash = crash_of(3, 1);
    auto pileup = std::make_shared<pileup_t>();
    pileup->crash = crash_of(5, 1);
    pileup->crash2 = crash_of(1, 1);
    auto last = std::make_shared<pileup_t>();
    last->crash = crash_of(6, 0);  // not down: no record
    pileup->pileups = last;
    action.targets[0].pileups = pileup;

    collect_downs(action);
    EXPECT_EQ(down_units(action), (std::vector<std::int32_t>{3, 4, 5, 1}));
    ASSERT_EQ(action.downs.size(), 4u);
    EXPECT_TRUE(action.downs[0].linked) << "unit 3 is named by another target's crash";
    EXPECT_EQ(action.downs[0].record, &action.targets[1]);
    EXPECT_FALSE(action.downs[1].linked) << "unit 4 goes down later, tied to nothing";
    EXPECT_EQ(action.downs[2].record, nullptr);
    EXPECT_TRUE(action.downs[2].linked);
    EXPECT_EQ(action.downs[2].sub_id, 50);
    EXPECT_EQ(action.downs[2].cells, (stratum::both_edge_t{{5, 0}, {6, 1}}));
    EXPECT_FALSE(action.downs[3].linked) << "the acting unit";
    EXPECT_EQ(action.downs[3].captor, action.user.captor);

    // The list is emptied before it is refilled; otherwise the second pass would leave eight
    // records.
    collect_downs(action);
    EXPECT_EQ(action.downs.size(), 4u) << "collected afresh";
}

class DownText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services are shared beyond this fixture, so the earlier function is kept here and
        // TearDown puts it back.
        saved_ = Interface::hud_services().battle_text;
        // Group 1 answers with N and the last digit of the id; other texts, except 244 of group 2,
        // answer with # and that digit. Ids with the same last digit look alike: 141 becomes #1.
        Interface::hud_services().battle_text = [](std::int32_t group, std::int32_t id) -> std::u16string {
            if (group == 1)
                return u"N" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
            if (group == 2 && id == 244)
                return u"<unit> by <col><str>[]";
            return u"#" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)) + u" <unit>!";
        };
        std::memset(&row_, 0, sizeof row_);
    }
    void TearDown() override { Interface::hud_services().battle_text = saved_; }

    std::u16string text_of(const down_record_t& down, const user_t& user) const
    {
        return std::u16string(down_text(down, user).view());
    }

    std::function<std::u16string(std::int32_t, std::int32_t)> saved_;
    info::unitinf_t row_;
};

TEST_F(DownText, ByRowFlagDownTextAndCaptor)
{
    user_t user;
    user.sub_id = 7;
    down_record_t down;
    down.sub_id = 3;
    struct text_case_t {
        std::int32_t down_text;
        std::u16string line;
    };
    // Of these values only 2 names a second unit, here the user. It must stay last, because the
    // checks after the loop go on with down.down_text still at 2.
    for (const text_case_t& c : {text_case_t{0, u"#7 [ff8000]N3[]!"}, text_case_t{1, u"#7 [ff8000]N3[]!"},
                                 text_case_t{3, u"#6 [ff8000]N3[]!"}, text_case_t{9, u"#6 [ff8000]N3[]!"},
                                 text_case_t{2, u"[ff8000]N3[] by [ff8000]N7[]"}}) {
        down.down_text = c.down_text;
        EXPECT_EQ(text_of(down, user), c.line) << c.down_text;
    }
    user.flags = 0x01;
    EXPECT_EQ(text_of(down, user), u"[ff8000]N3[] by [80ffff]N7[]") << "the user on a side captures";
    down.captor = std::make_shared<unit_t>();
    down.captor->sub_id = 5;
    EXPECT_EQ(text_of(down, user), u"[ff8000]N3[] by [ff8000]N5[]") << "the captor stands before the user";

    // down_text is still 2 and a captor is set, so this shows that bit 0x02 of byte 70 outranks
    // both.
    reinterpret_cast<unsigned char*>(&row_)[70] = 0x02;
    down.row = &row_;
    EXPECT_EQ(text_of(down, user), u"#1 [ff8000]N3[]!") << "the row's flag picks text 141";
}

}  // namespace
}  // namespace rothmel::battle::act
