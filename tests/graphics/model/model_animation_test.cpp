/*
 * Runs small generated models through the animation code and checks when events fire, how tracks
 * take over from one another, and what a duplicate keeps. Load writes the model, installs
 * RecordEvent and points the global log at the fixture; Step then drives Update, and the recorded
 * entries are compared with hand-computed times. Load must therefore come before any Update whose
 * events are to be seen. The sets built by AnimatedModel last one second, so times in seconds are
 * also fractions of a loop.
 */
#include <gtest/gtest.h>

#include "graphics/model/d3d_object.h"
#include "graphics/model/model_animation.h"
#include "graphics/model/model_files.h"

namespace rothmel::test {
namespace {

struct event_log_t {
    std::vector<std::string> entries; // "set:kind:value" or "set:end"
    std::vector<double> controllerTimes;
};

// RecordEvent receives no pointer to the test, so it finds the log of the running test here; Load
// sets it.
event_log_t* recorded = nullptr;

// Null data is the end key and carries no words to read. The controller time is stored in both
// cases, so the two lists stay in step and share their indices.
void RecordEvent(D3DObject* object, const char* setName, const void* data, std::uint32_t)
{
    if (data == nullptr) {
        recorded->entries.push_back(std::string(setName) + ":end");
    } else {
        const std::uint32_t* words = EventWords(data);
        recorded->entries.push_back(std::string(setName) + ":" + std::to_string(words[0]) + ":" +
                                    std::to_string(words[1]));
    }
    recorded->controllerTimes.push_back(object->animController->GetTime());
}

class model_animation_test : public application_test {
protected:
    // The model is released before the application fixture goes down. The null check covers a test
    // whose load failed.
    void TearDown() override
    {
        if (object_ != nullptr) {
            object_->Release();
        }
        application_test::TearDown();
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Load(const std::string& body)
    {
        const std::u16string path = WriteModel("animated.x", body);
        ASSERT_EQ(D3D_LoadObject(&object_, path.c_str(), 0), S_OK);
        object_->eventCallback = RecordEvent;
        recorded = &events_;
    }

    void Step(double dt, int times)
    {
        for (int i = 0; i < times; ++i) {
            object_->Update(dt);
        }
    }

    int Count(const std::string& entry) const
    {
        return static_cast<int>(std::count(events_.entries.begin(), events_.entries.end(), entry));
    }

    // Row 4, column 1 holds the x translation. In "walk" it runs from 0 to 1 over the second, so
    // it reads as the fraction of the loop that is posed.
    float BoneX()
    {
        return D3DXFrameFind(object_->frameRoot, "bone")->TransformationMatrix._41;
    }

    D3DObject* object_ = nullptr;
    event_log_t events_;
};

TEST_F(model_animation_test, ATenthOfASecondRunsInThirtiethsAndTheRest)
{
    // An event at 25/300 s lies in the third thirtieth: it fires while the controller is at 2/30.
    Load(AnimatedModel("AnimationEvents { \"walk\"; 0; 1; 25,1,7;; }\n", 300));
    // The set is named "walk" in the file; the lookup ignores case.
    ASSERT_EQ(object_->SetAnimation(object_->FindAnimation("WALK"), 0), S_OK);
    object_->Update(0.1);
    ASSERT_EQ(events_.entries, (std::vector<std::string>{"walk:1:7"}));
    EXPECT_NEAR(events_.controllerTimes[0], 2.0 / 30.0, 1e-9);
    EXPECT_NEAR(object_->animController->GetTime(), 0.1, 1e-9);
    EXPECT_NEAR(object_->animTime, 0.1, 1e-9);
}

TEST_F(model_animation_test, EventsFireOncePerLoopAndTheEndKeyAThirtiethEarly)
{
    // Tick 15 at the default 30 ticks per second puts the event at 0.5 s.
    Load(AnimatedModel("AnimationEvents { \"walk\"; 0; 1; 15,1,7;; }\n"));
    ASSERT_EQ(object_->SetAnimation(object_->FindAnimation("walk"), 0), S_OK);
    Step(1.0 / 60.0, 57); // 0.95 s
    EXPECT_EQ(Count("walk:end"), 0);
    Step(1.0 / 60.0, 2); // 0.983 s: past 29/30
    EXPECT_EQ(Count("walk:end"), 1);
    // 180 steps in total. The event falls at 0.5, 1.5 and 2.5 s, the end key near 0.967, 1.967 and
    // 2.967 s, so both counts reach three.
    Step(1.0 / 60.0, 121); // 3.0 s
    EXPECT_EQ(Count("walk:1:7"), 3);
    EXPECT_EQ(Count("walk:end"), 3);
}

TEST_F(model_animation_test, TheFirstAnimationSwitchesAtOnceAndLaterOnesCrossFadeWithinThePeriod)
{
    Load(AnimatedModel(""));
    // There is no earlier pose to fade from, so the half second asked for is ignored and the track
    // has full weight at once.
    ASSERT_EQ(object_->SetAnimation(object_->FindAnimation("walk"), 0.5), S_OK);
    const std::uint32_t walkTrack = static_cast<std::uint32_t>(object_->currentTrack);
    D3DXTRACK_DESC desc{};
    object_->animController->GetTrackDesc(walkTrack, &desc);
    EXPECT_FLOAT_EQ(desc.Weight, 1.0f);
    EXPECT_TRUE(desc.Enable);
    // Two tracks take turns, and flipping the lowest bit gives the other one.
    object_->animController->GetTrackDesc(walkTrack ^ 1, &desc);
    EXPECT_FALSE(desc.Enable);

    Step(0.25, 1);
    ASSERT_EQ(object_->SetAnimation(object_->FindAnimation("idle"), 5.0), S_OK); // cut to the 1 s period
    // Half of the fade, which was cut to one second, has passed, so the old track is at half
    // weight. With the full five seconds it would still be near 0.9.
    Step(0.5, 1);
    object_->animController->GetTrackDesc(walkTrack, &desc);
    EXPECT_NEAR(desc.Weight, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(desc.Speed, 0.0f); // the old pose holds while it fades
    // 0.5 + 0.6 = 1.1 s is past the end of the fade, so the old track is switched off and marked
    // free.
    Step(0.6, 1);
    object_->animController->GetTrackDesc(walkTrack, &desc);
    EXPECT_FALSE(desc.Enable);
    EXPECT_EQ(object_->trackActive[walkTrack], 0u);
    EXPECT_EQ(object_->currentAnimation, object_->FindAnimation("idle"));
}

TEST_F(model_animation_test, PlayModeOneHoldsTheLastPoseAndSilencesTheTrack)
{
    Load(AnimatedModel(""));
    // The mask clears the top four bits before the mode goes in, leaving the other flags alone.
    // This happens before SetAnimation, so the walk starts in this mode.
    object_->flags = (object_->flags & 0x0FFFFFFFu) | (1u << kObjectPlayModeShift);
    ASSERT_EQ(object_->SetAnimation(object_->FindAnimation("walk"), 0), S_OK);
    // 36 steps make 1.2 s, past the end of the set. A looping walk would have wrapped to about
    // 0.2, so a position above 0.9 shows that the last pose is held.
    Step(1.0 / 30.0, 36);
    EXPECT_EQ(object_->trackActive[object_->currentTrack], 0u);
    const float held = BoneX();
    EXPECT_GT(held, 0.9f);
    Step(1.0 / 30.0, 15);
    // Compared exactly, because a silenced track must not move the bone at all.
    EXPECT_EQ(BoneX(), held);
    EXPECT_EQ(Count("walk:end"), 1);
}

TEST_F(model_animation_test, AssigningEventsTwiceRebuildsWithoutPilingUpKeys)
{
    Load(AnimatedModel("AnimationEvents { \"walk\"; 1; 2; 5,1,1, 10,2,2;; }\n"));
    // Loading has already assigned the events once, so this is the second time.
    ASSERT_EQ(object_->AssignEvent(), S_OK);
    ID3DXAnimationSet* set = nullptr;
    ASSERT_EQ(object_->animController->GetAnimationSet(object_->FindAnimation("walk"), &set), S_OK);
    // Two events and the end key. Keys added on top of the old ones would give more than three.
    EXPECT_EQ(set->GetNumCallbackKeys(), 3u);
    // The playback value 1 in the table makes the set play once. GetAnimationSet added a
    // reference, which is released below.
    EXPECT_EQ(set->GetPlaybackType(), D3DXPLAY_ONCE);
    EXPECT_TRUE(set->IsCompressed());
    set->Release();
}

TEST_F(model_animation_test, ASecondTableForOneSetIsIgnored)
{
    Load(AnimatedModel("AnimationEvents { \"walk\"; 0; 1; 15,1,7;; }\nAnimationEvents { \"walk\"; 0; 1; 5,1,9;; }\n"));
    ASSERT_EQ(object_->eventTables->size(), 1u);
    // The first table wins: its value is 7, the later one's is 9.
    EXPECT_EQ(object_->eventTables->at("walk").events[0].value, 7u);
}

// A file may declare the event template with fewer members than its count claims.
TEST_F(model_animation_test, AnEventTableWhoseCountOverrunsItsDataIsRefused)
{
    ResetDebugLog();
    // Written by hand instead of through WriteModel, which would put the usual templates in front.
    // The table claims 100000 events but a single number follows.
    const std::string text = std::string("xof 0303txt 0032\n") +
                             "template AnimationEvents { <46787183-A277-4CCB-B4FB-FA4ECA5676F6> STRING set; DWORD "
                             "playback; DWORD count; DWORD oneWord; }\n"
                             "AnimationEvents { \"walk\"; 0; 100000; 15; }\n" + AnimatedModel("");
    const std::u16string path = WriteScratchFile("overrun.x", std::vector<std::uint8_t>(text.begin(), text.end()));
    // A bad table costs the model its events, not the load.
    ASSERT_EQ(D3D_LoadObject(&object_, path.c_str(), 0), S_OK);
    EXPECT_EQ(object_->eventTables, nullptr);
    EXPECT_NE(DebugLogText().find("the event table does not fit its data"), std::string::npos);
}

TEST_F(model_animation_test, ADuplicateFiresItsOwnEventsAfterTheSourceIsGone)
{
    Load(AnimatedModel("AnimationEvents { \"walk\"; 0; 1; 15,1,7;; }\n"));
    D3DObject* copy = object_->Duplicate();
    ASSERT_NE(copy, nullptr);
    object_->Release();
    // The fixture now owns the copy, so TearDown releases it once. The callback was set only on
    // the source, so the recorded entry also shows that the copy took it over.
    object_ = copy;
    ASSERT_EQ(copy->SetAnimation(copy->FindAnimation("walk"), 0), S_OK);
    // 0.6 s passes the event at 0.5 s once and stops short of the end key.
    Step(0.1, 6);
    EXPECT_EQ(events_.entries, (std::vector<std::string>{"walk:1:7"}));
}

// Frames renamed after loading make the copy's controller need more outputs than it has.
TEST_F(model_animation_test, ADuplicateWhoseControllerCannotBeClonedIsNotReturned)
{
    ResetDebugLog();
    Load(AnimatedModel(""));
    for (const char* frame : {"root", "body"}) {
        D3DXFRAME* found = D3DXFrameFind(object_->frameRoot, frame);
        // "bon" and its terminator fill four bytes, then the 'e' replaces that terminator. The old
        // name also had four letters, so its own terminator in the fifth byte now ends "bone".
        std::strcpy(found->Name, "bon");
        found->Name[3] = 'e';
    }
    EXPECT_EQ(object_->Duplicate(), nullptr);
    EXPECT_NE(DebugLogText().find("D3DObject::Duplicate: D3DERR_INVALIDCALL"), std::string::npos) << DebugLogText();
    // Only the source is left alive; the half-made copy was destroyed.
    EXPECT_EQ(D3D_LiveObjects().size(), 1u);
}

TEST_F(model_animation_test, UnknownAnimationsAreNotFoundAndBadIndicesChangeNothing)
{
    ResetDebugLog();
    Load(AnimatedModel(""));
    EXPECT_EQ(object_->FindAnimation("run"), -1);
    // The model has two sets, so 7 is out of range. The call fails before it touches the current
    // animation, which stays at -1.
    EXPECT_EQ(object_->SetAnimation(7, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(object_->currentAnimation, -1);
    EXPECT_NE(DebugLogText().find("D3DObject::SetAnimation: D3DERR_INVALIDCALL \"animated.x:7:(no anime)\""),
              std::string::npos)
        << DebugLogText();
    EXPECT_DOUBLE_EQ(object_->GetAnimationPeriod(object_->FindAnimation("idle")), 1.0);
}

} // namespace
} // namespace rothmel::test
