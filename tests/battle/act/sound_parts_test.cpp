/*
 * Checks which sound, voice or other command the sound parts choose, and when they queue none. The
 * choices are tested directly through chosen() and chosen_speaker() on small actions built for
 * each case. The queueing tests play a part's body and read the names of the commands on the two
 * tracks, without running them. A queued sound or voice shows up as a single callback on track b,
 * while track a stays empty wherever it is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/act/parts/sound_parts.h"
#include "tests/battle/act/strike_fixture.h"

namespace rothmel::battle::act::strike_test {
namespace {

class SoundParts : public StrikeFixture {};

TEST_F(SoundParts, TheHitSoundFollowsTheHardestHitAndTheActingSide)
{
    struct case_t {
        const char* what;
        bool hit_sound;
        std::int32_t result;
        std::uint8_t strong;
        std::int32_t user_flags;
        bool no_targets;
        const char16_t* expected;
        float volume;
    };
    // The part's own sound and volume are replaced only if its hit flag is set and a hard-struck
    // target was hit three times or strongly. The acting side then picks the name, and the volume
    // becomes 1. Two light hits are not enough, so that case keeps se001 at 0.5.
    for (const case_t& c : {
             case_t{"plain sound", false, 3, 0, 1, false, u"se001", 0.5f},
             case_t{"hit three times, player's side", true, 3, 0, 1, false, u"sb022", 1.0f},
             case_t{"strong hit, other side", true, 1, 1, 0, false, u"ef073", 1.0f},
             case_t{"a light hit keeps the own sound", true, 2, 0, 1, false, u"se001", 0.5f},
             case_t{"nobody struck keeps the own sound", true, 3, 0, 1, true, u"se001", 0.5f},
         }) {
        SCOPED_TRACE(c.what);
        action_t action;
        action.user.flags = c.user_flags;
        action.targets = std::vector<subject_t>(1);
        action.targets[0].result = c.result;
        action.targets[0].strong_hit = c.strong;
        // The list points into the targets, so it is filled after they have reached their final
        // size. In the last case the target still has three hits but is not on the list, which
        // shows that the list decides.
        if (!c.no_targets)
            action.hard_struck.push_back(&action.targets[0]);
        const auto part = make_strike_part<se_t>(3, std::string("[\"se001\", 0.5, ") + (c.hit_sound ? "1" : "0") + "]");
        ASSERT_TRUE(part);
        const chosen_sound_t sound = part->chosen(&action);
        EXPECT_EQ(sound.name, c.expected);
        EXPECT_FLOAT_EQ(sound.volume, c.volume);
    }
}

TEST_F(SoundParts, ASoundPlaysWithoutAnActionAndBadParametersFallBack)
{
    // Every parameter has the wrong type: a list for the name, a string for the volume and an
    // object for the flag. The part is still made, with no name, volume 1 and no hit sound.
    const auto part = make_strike_part<se_t>(3, R"([["not", "a", "name"], "loud", {"x": 1}])");
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->sound.empty());
    EXPECT_FLOAT_EQ(part->volume, 1.0f);
    EXPECT_FALSE(part->hit_sound);
    drivers_ = {driver::make_dummy(), driver::make_dummy()};
    // The null pointer is the action. A sound doesn't need one, and even an empty name queues its
    // callback.
    part->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"}));
    EXPECT_TRUE(track_a().empty());
}

TEST_F(SoundParts, TheSpeakerTable)
{
    struct case_t {
        const char* what;
        std::int32_t speaker;
        std::int32_t user_sub_id;
        std::uint8_t user_voiceless;
        std::uint8_t target_voiceless;
        std::optional<std::int32_t> expected;
    };
    // Speaker 0 means the acting unit. The number 2 is silent both as a parameter and as the
    // acting unit's own sub-id. Any other number is looked up among the targets, where a quiet one
    // gives no voice; if no target has it, the number itself speaks, whatever the targets' flags.
    for (const case_t& c : {
             case_t{"the acting unit by default", 0, 0x100, 0, 0, 0x100},
             case_t{"a quiet acting unit", 0, 0x100, 1, 0, std::nullopt},
             case_t{"speaker 2 never speaks", 2, 0x100, 0, 0, std::nullopt},
             case_t{"an acting unit of sub-id 2", 0, 2, 0, 0, std::nullopt},
             case_t{"a target of that sub-id", 0x300, 0x100, 0, 0, 0x300},
             case_t{"a quiet target of that sub-id", 0x300, 0x100, 0, 1, std::nullopt},
             case_t{"nobody of that sub-id still speaks", 0x999, 0x100, 0, 1, 0x999},
         }) {
        SCOPED_TRACE(c.what);
        action_t action;
        action.user.sub_id = c.user_sub_id;
        action.user.voiceless = c.user_voiceless;
        action.targets = std::vector<subject_t>(2);
        action.targets[0].sub_id = 0x300;
        action.targets[0].voiceless = c.target_voiceless;
        // This second target is never quiet. If it counted too, the quiet case would give 0x300
        // instead of nothing.
        action.targets[1].sub_id = 0x300;  // only the first of a sub-id counts
        const auto part = make_strike_part<voice_t>(15, "[33, " + std::to_string(c.speaker) + "]");
        ASSERT_TRUE(part);
        EXPECT_EQ(part->voice_id, 33u);
        EXPECT_EQ(part->chosen_speaker(action), c.expected);
    }
}

TEST_F(SoundParts, VoiceAndSinglyQueueOneCommandOrNothing)
{
    const auto voice = make_strike_part<voice_t>(15, "[12]");
    play_body(*voice, 0.0);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"}));
    // Silences the acting unit, who is the speaker when the part names none. The flag stays set
    // for the rest of the test, so the singly part below also shows that it doesn't depend on it.
    action_.user.voiceless = 1;
    play_body(*voice, 0.0);
    EXPECT_TRUE(track_b().empty());

    const auto singly = make_strike_part<singly_t>(17, "[45]");
    play_body(*singly, 0.0);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"}));
    // Without a parameter the id is 0, which stands for nothing to show.
    const auto none = make_strike_part<singly_t>(17, "[]");
    EXPECT_EQ(none->singly_id, 0u);
    play_body(*none, 0.0);
    EXPECT_TRUE(track_b().empty());

    // The bodies are called directly here to pass a null action, so the tracks are renewed by
    // hand.
    drivers_ = {driver::make_dummy(), driver::make_dummy()};
    voice->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    singly->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    EXPECT_TRUE(track_b().empty()) << "without an action nobody speaks and nothing flashes";
}

TEST_F(SoundParts, ThePreloadListGoesToTheFirstPreloadOnly)
{
    const auto part = make_strike_part<preload_t>(31, "[]");
    ASSERT_TRUE(part);
    play_body(*part, 0.0);
    EXPECT_TRUE(track_b().empty()) << "no list: nothing";

    // The first preload takes the numbers out but leaves the empty list in place. An empty list is
    // not the same as none: the second preload still queues a callback, where a missing list
    // queued nothing.
    action_.preload_list = std::make_unique<std::vector<std::int32_t>>(std::vector<std::int32_t>{10, 20});
    play_body(*part, 0.0);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"}));
    ASSERT_TRUE(action_.preload_list);
    EXPECT_TRUE(action_.preload_list->empty());
    play_body(*part, 0.0);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"})) << "a second one hands over an empty list";
}

TEST_F(SoundParts, APauseHoldsItsPlaceAndQueuesNothing)
{
    const auto part = make_strike_part<pause_bogey_t>(27, "[1.5]");
    ASSERT_TRUE(part);
    EXPECT_FALSE(part->needs_prepare());
    // Neither the length of 1.5 nor the start time of 0.3 turns into a wait in the part's own
    // body.
    play_body(*part, 0.3);
    EXPECT_TRUE(track_a().empty());
    EXPECT_TRUE(track_b().empty());
}

}  // namespace
}  // namespace rothmel::battle::act::strike_test
