/*
 * Checks when unit voices start: lines of one character keep a quarter second between them, some
 * kinds skip the wait, and answers and chained commands come later. speak() reaches the clock, the
 * player and the system sounds through the global VoiceLinks(), which the fixture replaces with
 * its own functions. Held lines start only while frames run, so the tests move time with
 * advance_to().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_fixture.h"
#include "presentation/interface/speak.h"

namespace rothmel::Interface::interface_test {
namespace {

class UnitVoices : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // The links are copied before they are replaced. The new functions capture this fixture,
        // so TearDown has to put the old ones back before it is destroyed.
        saved_ = VoiceLinks();
        reset_voices();
        VoiceLinks().now = [this] { return now_; };
        // Plays the first request of the group and reports it through started. For kSilent it
        // returns false, as if no line could be played, and records nothing.
        VoiceLinks().play = [this](const std::vector<voice_request_t>& group, voice_request_t& started) {
            if (group.front().character == kSilent)
                return false;
            started = group.front();
            played_.push_back({now_, started.character, started.kind});
            return true;
        };
        VoiceLinks().system_sound = [this](const char16_t* name) { sounds_.emplace_back(name); };
    }
    void TearDown() override
    {
        reset_voices();
        VoiceLinks() = saved_;
        InterfaceFixture::TearDown();
    }
    void advance_to(double time)
    {
        // Stops at the first step that reaches the time, so 10.1 really ends at 10.109375. The
        // clock moves before the frame, which lets that frame see the new time.
        while (now_ + 1e-9 < time) {
            now_ += kStep;
            frame(kStep);
        }
    }
    struct played_t {
        double at;
        std::int32_t character;
        std::int32_t kind;
    };
    static constexpr std::int32_t kSilent = 99;
    static constexpr double kStep = 1.0 / 64;  // exact in binary, so that 0.25 s is 16 frames

    voice_links_t saved_;
    double now_ = 10.0;
    std::vector<played_t> played_;
    std::vector<std::u16string> sounds_;
};

TEST_F(UnitVoices, SpacedLinesOfOneCharacterStartAQuarterSecondApart)
{
    speak(*core_, voice_request_t{1, 0, 2}, {});
    advance_to(10.1);
    speak(*core_, voice_request_t{1, 0, 2}, {});
    EXPECT_EQ(played_.size(), 1u);
    advance_to(10.3);
    ASSERT_EQ(played_.size(), 2u);
    EXPECT_NEAR(played_[1].at, 10.25, 1e-6);
}

TEST_F(UnitVoices, ImmediateLinesNeverWaitAndUnplayedOnesLeaveNoSpacing)
{
    speak(*core_, voice_request_t{1, 0, 2}, {});
    speak(*core_, voice_request_t{1, 0, 5}, {});
    EXPECT_EQ(played_.size(), 2u);
    speak(*core_, voice_request_t{kSilent, 0, 2}, {});
    speak(*core_, voice_request_t{kSilent, 0, 2}, {});
    EXPECT_EQ(played_.size(), 2u);
    speak(*core_, voice_request_t{0, 0, 2}, {});
    speak(*core_, voice_request_t{2, 0, 0}, {});
    EXPECT_EQ(played_.size(), 2u);
}

TEST_F(UnitVoices, AnswerWaitsForTheFirstLinesSpacing)
{
    // The answer comes from character 2, who has not spoken yet, and still waits for the spacing
    // of character 1.
    speak(*core_, voice_request_t{1, 0, 2}, answer_map_t{{2, answer_t{2, 2}}});
    ASSERT_EQ(played_.size(), 1u);
    advance_to(10.3);
    ASSERT_EQ(played_.size(), 2u);
    EXPECT_EQ(played_[1].character, 2);
    EXPECT_NEAR(played_[1].at, 10.25, 1e-6);
}

TEST_F(UnitVoices, BattleCryKindsPlayTheirSound)
{
    speak(*core_, voice_request_t{1, 0, 33}, {});
    ASSERT_EQ(sounds_.size(), 1u);
    EXPECT_EQ(sounds_[0], u"sc025");
}

TEST_F(UnitVoices, ListPlaysImmediateOnesAtOnceAndQueuesSpacedOnesByCharacter)
{
    speak(*core_, voice_request_t{1, 0, 2}, {});
    // Character 1 is still held back by the line above, character 2 is free, and the immediate
    // line of character 3 overtakes both although it stands last.
    speak(*core_, std::vector<voice_request_t>{{1, 0, 2}, {2, 0, 20}, {3, 0, 4}}, {});
    ASSERT_EQ(played_.size(), 3u);  // the first line, the immediate one and character 2
    EXPECT_EQ(played_[1].character, 3);
    EXPECT_EQ(played_[2].character, 2);
    advance_to(10.3);
    ASSERT_EQ(played_.size(), 4u);
    EXPECT_EQ(played_[3].character, 1);
}

TEST_F(UnitVoices, FacadeVoiceSpeaksWhenTheChainReachesIt)
{
    driver::node_ptr wait = facade_->wait_time(0.05);
    wait->push(facade_->voice(4, 2, {}));
    implement_->back->push(wait);
    EXPECT_TRUE(played_.empty());
    advance_to(10.1);
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0].character, 4);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
