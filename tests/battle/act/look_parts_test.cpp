/*
 * Plays the parts that change how the stage looks, among them camera shake, transparency, size,
 * darkness and the flash of valets. play_body queues their work, chains lists what hangs on a
 * track as text, and start_tracks and step let it run at 0.125 s a frame. Units are queued by
 * number, so a test can check the queue first and add the actors afterwards, as long as they exist
 * before the tracks start.
 */
#include "battle/act/parts/look_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/interface/cockpit.h"
#include "tests/battle/act/stage_part_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act::act_test {
namespace {

// kRest opens the choice of targets; kStruck and kSecondary widen that choice and have no effect
// without it.
constexpr std::uint32_t kSelf = 1u << 21;
constexpr std::uint32_t kRest = 1u << 22;
constexpr std::uint32_t kSecondary = 1u << 26;
constexpr std::uint32_t kStruck = 1u << 16;

class LookParts : public StagePartFixture {
protected:
    // Targets 2 to 6: struck; secondary; rest; spared though hit often (rest); spared with a
    // voice owner (secondary).
    void add_targets()
    {
        struct target_case_t {
            std::int32_t unit;
            std::int32_t result;
            std::uint8_t spared;
            std::int32_t voice_owner;
        };
        // Targets that are not spared are sorted by result: 2 is struck, 1 secondary, 0 rest. For
        // spared ones the results 3 and 2 do not make them struck; the voice owner decides, with 0
        // giving rest and 9 secondary.
        const std::vector<target_case_t> cases{{2, 2, 0, 0}, {3, 1, 0, 7}, {4, 0, 0, 0}, {5, 3, 1, 0}, {6, 2, 1, 9}};
        action_.targets = std::vector<subject_t>(cases.size());  // the records do not move
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const target_case_t& c = cases[i];
            subject_t& target = action_.targets[i];
            target.unit = c.unit;
            target.result = c.result;
            target.spared = c.spared;
            target.voice_owner = c.voice_owner;
        }
    }
    float dark_request() const
    {
        // The requests may be missing as a whole or just lack key 0; both read as 0, no darkness.
        const auto& requests = implement_->cockpit->dark_requests;
        return requests && requests->contains(0) ? requests->at(0) : 0.0f;
    }
};

TEST_F(LookParts, ShakeHandsItsAmplitudeAndDurationToTheCamera)
{
    const auto defaults = make_as<shake_t>("[]");
    EXPECT_EQ(defaults->amplitude, 0.5f);
    EXPECT_EQ(defaults->duration, 0.5);
    const auto shake = make_as<shake_t>("[1.5, 2]");
    play_body(*shake, 0.0, false, false);  // needs no action
    EXPECT_EQ(chains(drivers_.track_b), (std::vector<std::string>{"callback_t"}));
    EXPECT_TRUE(drivers_.track_a->followers.empty());
    // The shake reaches the camera from the queued callback, so the tracks must run before the
    // list is read.
    start_tracks();
    const auto& shakes = implement_->camera()->shakes;
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_EQ(shakes.front().size, 1.5f);
    EXPECT_EQ(shakes.front().duration, 2.0);
}

TEST_F(LookParts, SelectionBitsChooseTheActingUnitAndTargetGroups)
{
    add_targets();
    struct selection_case_t {
        std::uint32_t flags;
        std::vector<std::int32_t> units;
    };
    for (const selection_case_t& c : {
             // Without kSelf or kRest nothing is narrowed down: flags 0 and kStruck alone both
             // give the acting unit 1 and every target. Once one of the two is set, only what is
             // named is taken, so kSecondary with kSelf leaves just unit 1.
             selection_case_t{0, {1, 2, 3, 4, 5, 6}},
             selection_case_t{kSelf, {1}},
             selection_case_t{kRest, {4, 5}},
             selection_case_t{kRest | kSecondary, {3, 4, 5, 6}},
             selection_case_t{kRest | kStruck, {2, 4, 5}},
             selection_case_t{kSelf | kRest | kStruck | kSecondary, {1, 2, 3, 4, 5, 6}},
             selection_case_t{kStruck, {1, 2, 3, 4, 5, 6}},  // bits 16 and 26 select nothing of their own
             selection_case_t{kSecondary | kSelf, {1}},
         }) {
        SCOPED_TRACE(c.flags);
        const auto alpha = make_as<alpha_t>("[]", c.flags);
        EXPECT_EQ(alpha->selection.units(action_), c.units);
        const auto scale = make_as<scale_t>("[]", c.flags);
        EXPECT_EQ(scale->selection.units(action_), c.units);
    }
}

TEST_F(LookParts, AlphaDimsEverySelectedUnitTogether)
{
    add_targets();
    // Alpha 0.5 for 1 s in all, with no fade-in. The bits pick units 1, 2, 4 and 5 and leave out
    // unit 3, the secondary target, which serves as the control below.
    const auto alpha = make_as<alpha_t>("[0.5, 1.0, 0, 0.25]", kSelf | kRest | kStruck);
    play_body(*alpha);
    EXPECT_EQ(chains(drivers_.track_b),
              (std::vector<std::string>{"actor_callback_t u1", "actor_callback_t u2", "actor_callback_t u4",
                                        "actor_callback_t u5"}));
    EXPECT_TRUE(drivers_.track_a->followers.empty());
    const auto user = add_unit(1, 2, 2);
    const auto struck = add_unit(2, 3, 3);
    const auto secondary = add_unit(3, 4, 4);
    start_tracks();
    step();
    for (const auto& actor : {user, struck, secondary})
        actor->puppet->update_modifiers();
    EXPECT_FLOAT_EQ(user->puppet->alpha, 0.5f) << "no fade-in: at once";
    EXPECT_FLOAT_EQ(struck->puppet->alpha, 0.5f);
    EXPECT_FLOAT_EQ(secondary->puppet->alpha, 1.0f) << "not selected";
    // Ten frames more make 1.375 s, past the total of 1 s.
    step(10);
    user->puppet->update_modifiers();
    EXPECT_FLOAT_EQ(user->puppet->alpha, 1.0f) << "back after the total";
}

TEST_F(LookParts, ScaleGrowsOverItsFadeInAndReturnsAfterTotalLessFadeOut)
{
    // A negative fade is a share of the total: 0.25 * 2 = 0.5 s in and 0.5 * 2 = 1 s out. A
    // positive one is in seconds already, as the plain part shows.
    const auto scale = make_as<scale_t>("[2.0, 2.0, -0.25, -0.5]", kSelf);
    EXPECT_DOUBLE_EQ(scale->fade_in_seconds(), 0.5);
    EXPECT_DOUBLE_EQ(scale->fade_out_seconds(), 1.0);
    const auto plain = make_as<scale_t>("[0.5, 2.0, 0.25, 0.75]");
    EXPECT_DOUBLE_EQ(plain->fade_in_seconds(), 0.25);
    EXPECT_DOUBLE_EQ(plain->fade_out_seconds(), 0.75);

    play_body(*scale);
    // The return is a second chain beside the first and waits for the total less the fade-out, 2 -
    // 1 = 1 s.
    EXPECT_EQ(chains(drivers_.track_b),
              (std::vector<std::string>{"actor_callback_t u1", "wait_time_t 1 > actor_callback_t u1"}));
    const auto user = add_unit(1, 2, 2);
    start_tracks();
    // This moment lies after the fade-in, over at 0.5 s, and before the return begins at 1 s, so
    // the full size is due.
    step(6);  // 0.75 s
    EXPECT_FLOAT_EQ(user->size_factor, 2.0f);
    step(12);  // 2.25 s
    EXPECT_FLOAT_EQ(user->size_factor, 1.0f);
}

TEST_F(LookParts, DarkDarkensHoldsAndLifts)
{
    const auto defaults = make_as<dark_t>("[]");
    play_body(*defaults, 0.0, false, false);
    EXPECT_EQ(chains(drivers_.track_b), (std::vector<std::string>{"callback_t > wait_time_t 0 > callback_t"}));

    // Strength 0.25 asks for 1 - 0.25 = 0.75. Three frames reach 0.375 s, inside the hold of 0.5
    // s; two more reach 0.625 s, past it.
    const auto dark = make_as<dark_t>("[0.25, 0.5]");
    play_body(*dark);
    start_tracks();
    EXPECT_FLOAT_EQ(dark_request(), 0.75f) << "darkness is one less the strength";
    step(3);
    EXPECT_FLOAT_EQ(dark_request(), 0.75f);
    step(2);
    EXPECT_EQ(dark_request(), 0.0f) << "lifted after the hold";
}

TEST_F(LookParts, ValetsFlashEveryValetAndMarksTheMotionExclusive)
{
    // The motion is marked as soon as the part is made, before its body has run.
    const auto flash = make_as<valets_flash_t>("[]");
    EXPECT_TRUE(motion_.has_exclusive_part);
    play_body(*flash);
    EXPECT_TRUE(queued_nothing()) << "no valets";
    action_.valet_ids = {7, 8};
    play_body(*flash);
    EXPECT_EQ(chains(drivers_.track_b), (std::vector<std::string>{"actor_callback_t u7", "actor_callback_t u8"}));
    EXPECT_TRUE(drivers_.track_a->followers.empty());
}

TEST_F(LookParts, PassiveAnimePlaysTheMotionWhileItsTokenLives)
{
    const auto none = make_as<passive_anime_t>("[]");
    play_body(*none);
    EXPECT_TRUE(queued_nothing()) << "motion 0";

    // Motion 4 is held for 0.5 s, which is four frames of 0.125 s and matches the 4 expected of
    // the callback at the end.
    const auto freeze = make_as<passive_anime_t>("[4, 0.5]");
    play_body(*freeze);
    EXPECT_EQ(chains(drivers_.track_b),
              (std::vector<std::string>{"actor_callback_t u1", "wait_time_t 0.5 > callback_t"}));
    const auto user = add_unit(1, 2, 2);
    start_tracks();
    step();
    EXPECT_EQ(part(user).animation, "freeze");
    step(4);
    EXPECT_EQ(started("callback_t"), 4) << "the token is let go after the duration";
}

TEST_F(LookParts, BodiesWithoutAnActionQueueNothing)
{
    action_.valet_ids = {7};
    // The parameters and the valet would be enough for each part to queue something, so the empty
    // queue comes from the missing action alone.
    for (const auto& part : {make(alpha_t::kind, "[0.5, 1]"), make(scale_t::kind, "[2, 1]"),
                             make(valets_flash_t::kind, "[]"), make(passive_anime_t::kind, "[4, 1]")}) {
        play_body(*part, 0.0, false, false);
        EXPECT_TRUE(queued_nothing());
    }
}

TEST_F(LookParts, NonFiniteTimesAndAmountsFallBackWithALoggedError)
{
    rothmel::test::log_capture_t log;
    const auto dark = make_as<dark_t>(R"(["nan", "inf"])");
    EXPECT_EQ(dark->strength, 0.5);
    EXPECT_EQ(dark->hold, 0.0) << "a hold that never ends would leave the screen dark";
    // The first two values are logged, but "x" is no number at all and falls back to 0 without a
    // log line, as the list given to alpha does further down.
    const auto scale = make_as<scale_t>(R"(["inf", "nan", 0.5, "x"])");
    EXPECT_EQ(scale->scale, 0.0f);
    EXPECT_EQ(scale->total, 0.0);
    EXPECT_EQ(scale->fade_in, 0.5);
    EXPECT_EQ(scale->fade_out, 0.0);
    const auto shake = make_as<shake_t>(R"(["nan", "nan"])");
    EXPECT_EQ(shake->amplitude, 0.5f);
    EXPECT_EQ(shake->duration, 0.5);
    const auto anime = make_as<passive_anime_t>(R"(["4", "inf"])");
    EXPECT_EQ(anime->motion, 4u);
    EXPECT_EQ(anime->duration, 0.0);
    const auto alpha = make_as<alpha_t>(R"([[0.5], "nan"])");
    EXPECT_EQ(alpha->alpha, 0.0);
    EXPECT_EQ(alpha->total, 0.0);
    const std::vector<std::string> lines = log.lines();
    // Dark, scale and shake log two lines each, the passive anime and alpha one each. Lines come
    // in the order in which the parts are made and, within a part, in the order of its parameters,
    // so index 1 is dark's hold and index 7 alpha's total.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[1].find("part dark: hold is not a finite number"), std::string::npos) << lines[1];
    EXPECT_NE(lines[7].find("part alpha: total"), std::string::npos) << lines[7];
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
