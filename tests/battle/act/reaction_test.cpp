/*
 * Checks how the records of a battle action show what a blow did: first the plain rules for delay,
 * mark size, sides and crash cells, then the merging and copying of unit records, then whole
 * reactions run over time. The reaction tests fill target_, scene_ and clock_ in the fixture and
 * call react(), which has play_reaction() queue onto two timelines, plays both and steps the
 * frames by hand. Effects caught by the recorder land in shown_ with their frame time, voices in
 * voices_. A test that reacts more than once empties these lists and takes fresh tracks before
 * each run.
 */
#include "battle/act/reaction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/speak.h"
#include "presentation/interface/unit_effects.h"
#include "skill_row_fixture.h"

namespace rothmel::battle::act {
namespace {

// The second corner lies one past the cell on both axes, so (4, 4) gives {4, 4} to {5, 5}.
stratum::both_edge_t reaction_cell(std::int32_t x, std::int32_t z) { return {{x, z}, {x + 1, z + 1}}; }

// Bytes not named here stay zero, so a rule that reads the row sees no flags but those passed in.
info::skillinf_t reaction_skill(std::uint8_t byte81, std::uint8_t byte83)
{
    return act_test::skill_row_with({{81, byte81}, {83, byte83}});
}

TEST(ReactionRules, TheDelayTakesAShareOfTheHitSpanByTheSkillsFlags)
{
    struct case_t {
        std::uint8_t bits;
        double delay;
    };
    // The span from anchor 200 to anchor 800 is 1.3 - 0.5 = 0.8. Bit 0x20 takes all of it, 0x40
    // half and 0x80 a quarter. With two bits set the larger share wins and the shares are not
    // added: 0x60 gives 0.8 and 0xC0 gives 0.4. The five low bits have no effect.
    for (const case_t& c : {case_t{0x00, 0.0}, case_t{0x20, 0.8}, case_t{0x40, 0.4}, case_t{0x80, 0.2},
                            case_t{0x60, 0.8}, case_t{0xC0, 0.4}, case_t{0x1F, 0.0}}) {
        const info::skillinf_t skill = reaction_skill(0, c.bits);
        reaction_scene_t scene;
        scene.skill = &skill;
        motion_clock_t clock;
        clock.anchor_200 = 0.5;
        clock.anchor_800 = 1.3;
        EXPECT_DOUBLE_EQ(reaction_delay(scene, clock), c.delay) << int(c.bits);
    }
    // Anchor 800 is set so that a share of the span could show up; the zero then comes from the
    // missing skill row and not from an empty clock.
    motion_clock_t clock;
    clock.anchor_800 = 1.0;
    EXPECT_EQ(reaction_delay(reaction_scene_t{}, clock), 0.0) << "no skill row: no delay";
}

TEST(ReactionRules, TheMarkSizeFollowsTheDirectionOfTheBlow)
{
    // The size falls from 5 at class 0 to 1 at class 4, and the classes on either side of that
    // line get the same size: 1 and 7, 2 and 6, 3 and 5. Values outside 0 to 7, here -1 and 9, get
    // the middle size 3 instead of failing.
    const std::map<std::int32_t, float> sizes{{0, 5.0f}, {1, 4.0f}, {7, 4.0f}, {3, 2.0f}, {5, 2.0f},
                                              {4, 1.0f}, {2, 3.0f}, {6, 3.0f}, {-1, 3.0f}, {9, 3.0f}};
    for (const auto& [strike_class, size] : sizes)
        EXPECT_EQ(pop_mark_size(strike_class), size) << strike_class;
}

// What counts is whether the low eight bits are zero, not which of them are set. 0x01 and 0x02
// both have side bits and so are on the same side, while 0x100 has none and is opposite to 0x80.
TEST(ReactionRules, SidesAreOppositeWhenOnlyOneHasSideBits)
{
    EXPECT_TRUE(opposite_sides(0x01, 0x00));
    EXPECT_TRUE(opposite_sides(0x100, 0x80));
    EXPECT_FALSE(opposite_sides(0x01, 0x02));
    EXPECT_FALSE(opposite_sides(0x100, 0x200)) << "bits above the low eight are no side";
}

TEST(ReactionRules, ACrashThatDidNotMoveIsShownOneCellBack)
{
    struct case_t {
        stratum::both_edge_t from, to;
        std::int32_t direction;
        stratum::both_edge_t shown;
    };
    const stratum::both_edge_t at = reaction_cell(4, 4);
    // A step back is the opposite of the crash's direction, and it applies only when both areas
    // are equal. Direction 7 points to lower x and lower z, so the display moves from (4, 4) to
    // (5, 5). Directions outside 0 to 7 leave the cells alone.
    for (const case_t& c : {case_t{reaction_cell(3, 4), at, 2, at},  // moved: where it ended
                            case_t{at, at, 2, reaction_cell(3, 4)},  // east: one cell west
                            case_t{at, at, 7, reaction_cell(5, 5)},  // north-west: one cell south-east
                            case_t{at, at, 8, at},                   // no direction: in place
                            case_t{at, at, -3, at}}) {
        crash_t crash;
        crash.from_cells = c.from;
        crash.to_cells = c.to;
        crash.direction = c.direction;
        EXPECT_EQ(crash_display_cells(crash), c.shown) << c.direction;
    }
}

TEST(UnitRecords, MergedChangesKeepTheFirstBeforeAndSumTheAmounts)
{
    unit_t record;
    // The first change has no known HP before it, which NaN stands for. The second fills that gap
    // with 95, and the third's 80 is ignored because a real number is there by then.
    record.add_hp_change(-5.0, 1, std::numeric_limits<double>::quiet_NaN(), 95.0, 100.0);
    ASSERT_TRUE(record.hp_change);
    record.add_hp_change(-10.0, 2, 95.0, 85.0, 100.0);
    // The after value, the maximum and the footer flag come from the latest change, while the
    // deltas add up: -5 - 10 - 1 = -16. After is 84 because it was passed in; it is not worked out
    // from before and delta, which would give 79.
    record.add_hp_change(-1.0, 3, 80.0, 84.0, 120.0);
    const hp_ex& change = *record.hp_change;
    EXPECT_EQ(change.before, 95.0) << "replaced only while it was NaN";
    EXPECT_EQ(change.after, 84.0);
    EXPECT_EQ(change.max_hp, 120.0);
    EXPECT_EQ(change.delta, -16.0);
    EXPECT_EQ(change.footer_flag, 3);
    EXPECT_EQ(change.forced, 0);
}

TEST(UnitRecords, ACopySharesTheChangeButNotTheStepBufferOrTheCentre)
{
    unit_t record;
    record.unit = 4;
    record.step_data = std::make_unique<Interface::step_params_t>();
    // The last member says that the centre has been computed. A copy starts with it at 0, so it
    // doesn't take over the source's position as its own.
    record.centre_cache = {1.0f, 2.0f, 1};
    record.voice_kinds = {12, 13};
    record.companions[9] = {reaction_cell(1, 1), reaction_cell(2, 1)};
    record.add_hp_change(-3.0, 0, 10.0, 7.0, 10.0);
    unit_t copy(record);
    EXPECT_EQ(copy.unit, 4);
    EXPECT_EQ(copy.step_data, nullptr);
    EXPECT_EQ(copy.centre_cache.computed, 0);
    EXPECT_EQ(copy.centre_cache.x, 0.0f);
    EXPECT_EQ(copy.voice_kinds, record.voice_kinds);
    // This compares the pointers, not the values: both records refer to one change object, so a
    // change made through one is seen through the other.
    EXPECT_EQ(copy.hp_change, record.hp_change) << "shared";
    copy.companions[9].to = reaction_cell(5, 5);
    EXPECT_EQ(record.companions[9].to, reaction_cell(2, 1)) << "deep-copied";
    // A move, unlike a copy, takes the step buffer along and leaves the source's lists empty,
    // which the checks on the moved-from record rely on.
    unit_t moved(std::move(record));
    EXPECT_NE(moved.step_data, nullptr);
    EXPECT_TRUE(record.voice_kinds.empty()) << "moving leaves the source empty";
    EXPECT_TRUE(record.companions.empty());
}

TEST(UnitRecords, OnlyRecordsWithACrashSayTheyHaveOne)
{
    subject_t subject;
    pileup_t pileup;
    unit_t plain;
    EXPECT_FALSE(subject.has_crash());
    EXPECT_FALSE(pileup.has_crash());
    EXPECT_FALSE(plain.has_crash());
    subject.crash = std::make_unique<crash_t>();
    pileup.crash = std::make_unique<crash_t>();
    // Asking through the base type shows that the answer comes from the actual record and not from
    // a default in the base.
    const pre_unit_t& as_subject = subject;
    const pre_unit_t& as_pileup = pileup;
    EXPECT_TRUE(as_subject.has_crash());
    EXPECT_TRUE(as_pileup.has_crash());
    // Three hits satisfy both questions; being struck three times is a case of being struck
    // repeatedly.
    subject.result = 3;
    EXPECT_TRUE(subject.struck_repeatedly());
    EXPECT_TRUE(subject.struck_three_times());
}

// An action's two tracks and what its reactions showed, with the time of each.
class Reactions : public Interface::hud_test::HudFixture {
protected:
    static constexpr double kStep = 0.01;
    static constexpr std::int32_t kTarget = 2;
    static constexpr std::int32_t kOther = 3;

    // One effect request as seen by the tests: its number is the figure, its second parameter the
    // number displayed, and its y position the height.
    struct shown_t {
        std::int32_t figure;
        std::int32_t number;
        float height;
        double time;
    };

    // The voice links are global, so they are saved before being replaced and put back in
    // TearDown(). With user flags 0x01 and target flags left unset, the two units start on
    // opposite sides. The anchors give a hit span of 0.5 - 0.2 = 0.3 seconds.
    void SetUp() override
    {
        HudFixture::SetUp();
        recorder_ = std::make_unique<Interface::interface_test::effect_recorder_t>();
        saved_links_ = Interface::VoiceLinks();
        Interface::VoiceLinks().now = [this] { return now_; };
        // Notes the whole group but reports its first request as the one started, and returns true
        // so that the caller takes the voice as playing.
        Interface::VoiceLinks().play = [this](const std::vector<Interface::voice_request_t>& group,
                                              Interface::voice_request_t& started) {
            voices_.insert(voices_.end(), group.begin(), group.end());
            started = group.front();
            return true;
        };
        add_unit(kTarget, 4, 4);  // height 1
        add_unit(kOther, 6, 4);
        fresh_tracks();
        scene_.skill = &skill_;
        scene_.user = &user_;
        clock_.anchor_200 = 0.2;
        clock_.anchor_400 = 0.3;
        clock_.anchor_800 = 0.5;
        user_.unit = 1;
        user_.flags = 0x01;
        target_.unit = kTarget;
        target_.sub_id = 0x77;
        target_.cells = reaction_cell(4, 4);
        target_.cells2 = reaction_cell(4, 4);
        target_.result = 1;
    }
    // The voice hooks capture this fixture, so they must be replaced before it goes away. The
    // tracks are dropped first, while the recorder and the facade they were built on still exist.
    void TearDown() override
    {
        timelines_.reset();
        Interface::VoiceLinks() = saved_links_;
        Interface::reset_voices();
        recorder_.reset();
        HudFixture::TearDown();
    }
    // A pair of tracks serves one run. Without new ones, a second reaction would be queued onto
    // drivers that have already been played.
    void fresh_tracks()
    {
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
    }
    // Queues the reaction, plays both tracks and steps 120 frames of 0.01 seconds, which is 1.2
    // seconds and well past the 0.5 of anchor 800. The result is the answer of play_reaction()
    // itself, taken before any frame ran. Times are those at the start of a frame, which is why
    // the tests allow an error of one step.
    bool react(unit_t& record)
    {
        const bool result = record.play_reaction(*facade_, *timelines_, clock_, scene_);
        play(timelines_->free.base());
        play(timelines_->action.base());
        for (int i = 0; i < 120; ++i) {
            // The recorder's list keeps growing, so remembering its length before the frame picks
            // out the requests that this frame added.
            const std::size_t seen = recorder_->requests.size();
            // The voice clock is set before the frame runs, so that a voice started in it sees the
            // same time as the effects.
            now_ = i * kStep;
            frame(kStep);
            for (std::size_t k = seen; k < recorder_->requests.size(); ++k) {
                const puppet::effect_request_t& request = recorder_->requests[k];
                shown_.push_back({request.number, request.params[1], request.position.y, i * kStep});
            }
        }
        return result;
    }
    std::vector<shown_t> of_figure(std::int32_t figure) const
    {
        std::vector<shown_t> found;
        for (const shown_t& s : shown_)
            if (s.figure == figure)
                found.push_back(s);
        return found;
    }

    std::unique_ptr<Interface::interface_test::effect_recorder_t> recorder_;
    Interface::voice_links_t saved_links_;
    double now_ = 0.0;
    info::skillinf_t skill_ = reaction_skill(0, 0);
    user_t user_;
    subject_t target_;
    reaction_scene_t scene_;
    motion_clock_t clock_;
    std::unique_ptr<timelines_t> timelines_;
    std::vector<shown_t> shown_;
    std::vector<Interface::voice_request_t> voices_;
};

// The loss is displayed without its sign, so a delta of -12 shows as 12. Byte 83 of the skill is
// zero, which leaves no delay to subtract from anchor 800.
TEST_F(Reactions, AHitTargetShowsItsLossAtTheHitAnchor)
{
    target_.add_hp_change(-12.0, 0, 100.0, 88.0, 100.0);
    EXPECT_TRUE(react(target_)) << "shown: no mark, no voice";
    const std::vector<shown_t> numbers = of_figure(Interface::kLossFigure);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].number, 12);
    EXPECT_NEAR(numbers[0].time, 0.5, kStep + 1e-9);
    EXPECT_TRUE(of_figure(Interface::kSubjectFigure).empty());
    EXPECT_TRUE(voices_.empty());
}

TEST_F(Reactions, TheSkillsDelayBringsTheDisplayForward)
{
    // Bit 0x20 takes the whole span, 0.5 - 0.2 = 0.3, and the display moves from 0.5 to 0.5 - 0.3
    // = 0.2.
    skill_ = reaction_skill(0, 0x20);
    target_.add_hp_change(-12.0, 0, 100.0, 88.0, 100.0);
    react(target_);
    const std::vector<shown_t> numbers = of_figure(Interface::kLossFigure);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_NEAR(numbers[0].time, 0.2, kStep + 1e-9) << "anchor 800 less the whole span from anchor 200";
}

TEST_F(Reactions, AnUnshownTargetStruckOnceGetsItsMarkAndItsHurtVoice)
{
    // Class 1 gives a mark size of 4. No HP change is set, so nothing was displayed for the unit
    // and the reaction goes on to the mark and the voice.
    target_.strike_class = 1;
    EXPECT_FALSE(react(target_));
    const std::vector<shown_t> marks = of_figure(Interface::kSubjectFigure);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FLOAT_EQ(marks[0].height, 1.0f + 4.0f) << "the actor's height and the mark's size";
    EXPECT_NEAR(marks[0].time, 0.5, kStep + 1e-9);
    ASSERT_EQ(voices_.size(), 1u);
    EXPECT_EQ(voices_[0].character, 0x77) << "its own voice without a voice owner";
    EXPECT_EQ(voices_[0].kind, 14);
}

TEST_F(Reactions, TheMarkAndTheVoiceFollowTheTargetsState)
{
    struct case_t {
        const char* what;
        std::int32_t result;
        std::uint8_t counter;
        bool strike_flag;
        std::int32_t user_flags;
        std::uint8_t voiceless;
        bool mark;
        bool voice;
    };
    // The mark needs a single hit and no counter. The voice needs a target that may speak, plus
    // either opposite sides or the strike flag; for a counter, opposite sides are not enough and
    // the flag is required. Being struck twice rules out both.
    for (const case_t& c : {
             case_t{"struck twice", 2, 0, false, 0x01, 0, false, false},
             case_t{"a counter without the strike flag", 1, 1, false, 0x01, 0, false, false},
             case_t{"a counter with the strike flag", 1, 1, true, 0x01, 0, false, true},
             case_t{"same side", 1, 0, false, 0x00, 0, true, false},
             case_t{"same side with the strike flag", 1, 0, true, 0x00, 0, true, true},
             case_t{"voiceless", 1, 0, true, 0x01, 1, true, false},
         }) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        voices_.clear();
        recorder_->requests.clear();
        fresh_tracks();
        target_.result = c.result;
        target_.counter_flag = c.counter;
        target_.voiceless = c.voiceless;
        scene_.strike_flag = c.strike_flag;
        user_.flags = c.user_flags;
        react(target_);
        EXPECT_EQ(of_figure(Interface::kSubjectFigure).size(), c.mark ? 1u : 0u);
        EXPECT_EQ(voices_.size(), c.voice ? 1u : 0u);
    }
}

TEST_F(Reactions, CostsOfAnUnmarkedTargetHideTheMarkAndTheVoice)
{
    struct case_t {
        bool mp, tp, dp;
    };
    // One kind of cost at a time, to show that MP, TP or DP alone is enough to count as a display,
    // even though an unmarked target has no gauge to move.
    for (const case_t& c : {case_t{true, false, false}, case_t{false, true, false}, case_t{false, false, true}}) {
        auto costs = std::make_shared<costs_t>();
        if (c.mp)
            costs->mp = {0, 3, 5};
        if (c.tp)
            costs->tp = {0, 30, 100};
        if (c.dp)
            costs->dp = {0, 40, 0};
        target_.costs = costs;
        recorder_->requests.clear();
        shown_.clear();
        voices_.clear();
        fresh_tracks();
        EXPECT_TRUE(react(target_)) << c.mp << c.tp << c.dp;
        EXPECT_TRUE(of_figure(Interface::kSubjectFigure).empty());
        EXPECT_TRUE(voices_.empty());
    }
}

TEST_F(Reactions, AMarkedTargetsCostsMoveThePlayersGauges)
{
    cockpit().make_drawers(kWalkerRecord, 5, Interface::drawer_values_t{100.0, 3, 50},
                           Interface::drawer_values_t{100.0, 5, 100}, 2);
    auto costs = std::make_shared<costs_t>();
    costs->mp = {0, 1, 5};
    target_.costs = costs;
    // The mark bit makes the target one whose gauges are on screen. The MP gauge is made with 3 of
    // 5 and ends at 1, the middle number of the cost.
    target_.flags = 0x01;
    EXPECT_TRUE(react(target_)) << "a cost ends the reaction before the mark";
    EXPECT_EQ(cockpit().mp_drawer->current, 1);
    EXPECT_TRUE(of_figure(Interface::kSubjectFigure).empty());
}

// The numbers of hp_ex are before, after, maximum and delta. The target's own crash shows 5 and
// comes 0.05 seconds after the 7 of the other unit, although it is stored directly on the target.
TEST_F(Reactions, ItsOwnCrashWaitsALittleAndAnothersShowsAtOnce)
{
    target_.crash = std::make_unique<crash_t>();
    target_.crash->unit = kTarget;
    target_.crash->damage = hp_ex(50, 45, 50, -5);
    target_.crash->from_cells = reaction_cell(4, 4);
    target_.crash->to_cells = reaction_cell(4, 4);
    auto pileup = std::make_shared<pileup_t>();
    pileup->crash = std::make_unique<crash_t>();
    pileup->crash->unit = kOther;
    pileup->crash->damage = hp_ex(30, 23, 30, -7);
    pileup->crash->to_cells = reaction_cell(6, 4);
    pileup->crash->from_cells = reaction_cell(5, 4);
    target_.pileups = pileup;
    EXPECT_FALSE(react(target_)) << "crashes alone are no display of the unit's own";
    const std::vector<shown_t> numbers = of_figure(Interface::kLossFigure);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].number, 7) << "the other unit's crash comes first, without a wait";
    EXPECT_EQ(numbers[1].number, 5);
    EXPECT_NEAR(numbers[1].time - numbers[0].time, 0.05, kStep + 1e-9);
}

TEST_F(Reactions, APileUpChainThatLoopsShowsEachCrashOnce)
{
    auto first = std::make_shared<pileup_t>();
    auto second = std::make_shared<pileup_t>();
    // Lost is negative, so the HP goes from 30 to 26 in the first pile-up and to 24 in the second.
    for (const auto& [pileup, lost] : {std::pair{first, -4.0}, std::pair{second, -6.0}}) {
        pileup->crash = std::make_unique<crash_t>();
        pileup->crash->unit = kOther;
        pileup->crash->damage = hp_ex(30, 30 + lost, 30, lost);
        pileup->crash->to_cells = reaction_cell(6, 4);
        pileup->crash->from_cells = reaction_cell(5, 4);
        pileup->crash->pileup = pileup;
    }
    // A second crash in the same pile-up goes on from the 24 that the first one left, and its 3 is
    // shown after the 6.
    second->crash2 = std::make_unique<crash_t>();
    second->crash2->unit = kOther;
    second->crash2->damage = hp_ex(24, 21, 30, -3);
    second->crash2->pileup = second;
    // This moves the second pile-up's number to 0.2 seconds after that of the first.
    second->crash_time = 0.2;
    first->pileups = second;
    second->pileups = first;  // a link back into the chain
    target_.pileups = first;
    react(target_);
    std::vector<std::int32_t> numbers;
    for (const shown_t& s : of_figure(Interface::kLossFigure))
        numbers.push_back(s.number);
    // The walk must remember where it has been: following the link back to the first pile-up would
    // show 4 again after the 3.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{4, 6, 3}));
    const std::vector<shown_t> shown = of_figure(Interface::kLossFigure);
    EXPECT_NEAR(shown[1].time - shown[0].time, 0.2, kStep + 1e-9) << "timed by its pile-up's crash";
    // Cuts the loop so that the two pile-ups no longer refer to each other when the test ends.
    second->pileups.reset();
}

}  // namespace
}  // namespace rothmel::battle::act
