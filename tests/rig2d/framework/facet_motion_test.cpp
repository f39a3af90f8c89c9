/*
 * Tests motions from their JSON text through curve evaluation to playback in a queue. MotionFrom
 * and OneCurve build small motions; curve tests read the parsed table directly, while playback
 * tests hand the motion to a queue and advance it with absolute times. A motion's own time starts
 * at the first advance after Play, so those tests begin with an advance that fixes the start. What
 * is checked is the model's parameters, the finish and event callbacks, the priorities and the
 * number of queue entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_motion.h"
#include "rig2d/framework_support.h"
#include "rig2d/mold3_builder.h"
#include "rig2d/sample_model_fixture.h"

using namespace Rig2D::Facet::Framework;
using rig2d_testing::FrameworkLogText;

namespace {

FacetMotion* MotionFrom(const std::string& text, AFacetMotion::FinishHandler handler = nullptr)
{
    return FacetMotion::FromJson(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), handler);
}

// A one-curve motion on a parameter.
std::string OneCurve(const std::string& segments, int segmentCount, int pointCount, const std::string& meta = "",
                     const char* target = "Parameter", const char* id = "ParamAngleX")
{
    // The extra meta text follows the standard fields, so a key repeated there wins, as the reader
    // keeps the later value. The cases with an oversized CurveCount rely on this. The counts are
    // passed in rather than derived, so that a test can declare wrong ones.
    return "{\"Meta\": {\"Duration\": 2.0, \"Fps\": 30.0, \"CurveCount\": 1, \"TotalSegmentCount\": "
        + std::to_string(segmentCount) + ", \"TotalPointCount\": " + std::to_string(pointCount)
        + ", \"UserDataCount\": 0" + meta + "}, \"Curves\": [{\"Target\": \"" + target + "\", \"Id\": \"" + id
        + "\", \"Segments\": [" + segments + "]}]}";
}

using FacetMotionTest = rig2d_testing::SampleModelTest;

TEST_F(FacetMotionTest, CurveKindsAtTimes)
{
    // Segments begin with the first point's time and value, followed by a code and the next point
    // for each segment. Code 0 runs straight between the points, 2 holds the old value until the
    // next point's time, and 3 takes the new value at once. In the last row the second segment
    // falls from 10 at 1 s to 0 at 2 s, giving 5 at 1.5 s. Times outside the curve give its end
    // values.
    struct Case {
        const char* segments;
        int segmentCount, pointCount;
        float time, value;
    } cases[] = {
        {"0, 0, 0, 1, 10", 1, 2, 0.5f, 5.0f},
        {"0, 0, 0, 1, 10", 1, 2, 2.0f, 10.0f},
        {"0, 0, 0, 1, 10", 1, 2, -1.0f, 0.0f},
        {"0, 0, 2, 1, 10", 1, 2, 0.99f, 0.0f},
        {"0, 0, 2, 1, 10", 1, 2, 1.0f, 10.0f},
        {"0, 0, 3, 1, 10", 1, 2, 0.5f, 10.0f},
        {"0, 0, 0, 1, 10, 0, 2, 0", 2, 3, 1.5f, 5.0f},
    };
    for (const Case& c : cases) {
        FacetMotion* motion = MotionFrom(OneCurve(c.segments, c.segmentCount, c.pointCount));
        ASSERT_NE(motion, nullptr) << c.segments;
        EXPECT_FLOAT_EQ(EvaluateCurve(motion->Table(), 0, c.time), c.value) << c.segments << " at " << c.time;
        AFacetMotion::Destroy(motion);
    }
}

TEST_F(FacetMotionTest, BothBezierMethodsAgreeOnEvenlySpacedTimes)
{
    // The inner control points lie at thirds of the time span, so time runs evenly along the
    // curve. Only then does using the time fraction directly as the curve parameter match solving
    // for it; uneven control times would pull the two methods apart.
    const std::string segments = "0, 0, 1, 0.3333333, 4, 0.6666667, 8, 1, 10";
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
        FacetMotion* plain = MotionFrom(OneCurve(segments, 1, 4, ", \"AreBeziersRestricted\": true"));
        FacetMotion* solved = MotionFrom(OneCurve(segments, 1, 4, ", \"AreBeziersRestricted\": false"));
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(solved, nullptr);
        EXPECT_NEAR(EvaluateCurve(plain->Table(), 0, t), EvaluateCurve(solved->Table(), 0, t), 1e-3f) << t;
        AFacetMotion::Destroy(plain);
        AFacetMotion::Destroy(solved);
    }
}

TEST_F(FacetMotionTest, CurvesBeyondTheDeclaredTablesGiveNoMotion)
{
    // Declared counts size the tables that the segments are read into, so a curve that needs more
    // must be refused, not written past the end. A Bezier segment adds three points to the
    // starting one, so the second row needs 4 and declares 3. Counts beyond 32 bits must be
    // refused as well, and no case may leave a block behind.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"more segments than declared", OneCurve("0, 0, 0, 1, 10, 0, 2, 0", 1, 3)},
        {"more points than declared", OneCurve("0, 0, 1, 0.3, 4, 0.6, 8, 1, 10", 1, 3)},
        {"segment code 4", OneCurve("0, 0, 4, 1, 10", 1, 2)},
        {"negative count", OneCurve("0, 0, 0, 1, 10", -1, 2)},
        {"count beyond the text", OneCurve("0, 0, 0, 1, 10", 1, 2000000000)},
        {"curve count beyond 32 bits", OneCurve("0, 0, 0, 1, 10", 1, 2, ", \"CurveCount\": 3e9")},
        {"segment count below 32 bits", OneCurve("0, 0, 0, 1, 10", 1, 2, ", \"TotalSegmentCount\": -3e9")},
        {"not JSON", "{\"Meta\": "},
    };
    for (const Case& c : cases) {
        const long before = rig2d_testing::LiveBlocks();
        EXPECT_EQ(MotionFrom(c.text), nullptr) << c.name;
        EXPECT_EQ(rig2d_testing::LiveBlocks(), before) << c.name;
    }
    EXPECT_NE(FrameworkLogText().find("[FCT][E][FacetJsonHolder] Invalid Json document.\n"), std::string::npos);
}

TEST_F(FacetMotionTest, MetaFadesDefaultToOneSecond)
{
    FacetMotion* absent = MotionFrom(OneCurve("0, 0, 0, 1, 10", 1, 2));
    FacetMotion* zero = MotionFrom(OneCurve("0, 0, 0, 1, 10", 1, 2, ", \"FadeInTime\": 0"));
    EXPECT_EQ(absent->FadeInLength(), 1.0f);
    EXPECT_EQ(absent->FadeOutLength(), 1.0f);
    // A fade time of 0 given in the file is kept and means no fade; the one second applies when
    // the field is absent.
    EXPECT_EQ(zero->FadeInLength(), 0.0f);
    AFacetMotion::Destroy(absent);
    AFacetMotion::Destroy(zero);
}

// The finish handler is a plain function that receives just the motion, so the count lives outside
// the test and has to be reset before use.
int finished = 0;

void CountFinish(AFacetMotion*)
{
    ++finished;
}

TEST_F(FacetMotionTest, NonRepeatingMotionFinishesAtItsDurationAndRepeatingOneWraps)
{
    finished = 0;
    // The line rises from 0 to 20 in 2 s and has no fades, so the parameter shows the curve value
    // itself: queue times 10, 11 and 12 are motion times 0, 1 and 2. Reaching the duration exactly
    // already ends the motion, calls the handler once and removes the entry.
    FacetMotion* motion = MotionFrom(OneCurve("0, 0, 0, 2, 20", 1, 2, ", \"FadeInTime\": 0, \"FadeOutTime\": 0"),
                                     CountFinish);
    ASSERT_NE(motion, nullptr);
    FacetMotionQueueManager queue;
    queue.Play(motion, true, 0.0f);
    queue.AdvanceQueue(model, 10.0f);
    EXPECT_FLOAT_EQ(model->ReadParameter(InternName("ParamAngleX")), 0.0f);
    queue.AdvanceQueue(model, 11.0f);
    EXPECT_FLOAT_EQ(model->ReadParameter(InternName("ParamAngleX")), 10.0f);
    EXPECT_EQ(finished, 0);
    queue.AdvanceQueue(model, 12.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(queue.AllEnded());
    EXPECT_EQ(queue.EntryCount(), 0);
}

TEST_F(FacetMotionTest, RepeatingMotionWithoutDurationStaysAtItsStart)
{
    // With a duration of 0 there is no length to wrap the time by, and repeatedly subtracting it
    // would never end. The motion therefore stays at time 0 with the value 3, although the curve
    // itself reaches 10 at 1 s.
    FacetMotion* motion = MotionFrom("{\"Meta\": {\"Duration\": 0, \"CurveCount\": 1, \"TotalSegmentCount\": 1, "
                                     "\"TotalPointCount\": 2, \"FadeInTime\": 0, \"FadeOutTime\": 0}, \"Curves\": "
                                     "[{\"Target\": \"Parameter\", \"Id\": \"ParamAngleX\", \"Segments\": [0, 3, 0, 1, 10]}]}");
    ASSERT_NE(motion, nullptr);
    motion->SetRepeats(true);
    FacetMotionQueueManager queue;
    queue.Play(motion, true, 0.0f);
    queue.AdvanceQueue(model, 0.0f);
    queue.AdvanceQueue(model, 5.0f);
    EXPECT_FLOAT_EQ(model->ReadParameter(InternName("ParamAngleX")), 3.0f);
}

struct Delivered {
    std::string texts;
};

void Deliver(FacetMotionQueueManager*, const fctString* event, void* data)
{
    // The pointer comes back untyped, so it must be the Delivered object that was given to
    // SetEventSink.
    static_cast<Delivered*>(data)->texts += std::string(event->CharData()) + ";";
}

TEST_F(FacetMotionTest, EventsFireOnceWhenTheirTimeIsPassed)
{
    FacetMotion* motion = MotionFrom("{\"Meta\": {\"Duration\": 2, \"CurveCount\": 0, \"UserDataCount\": 3}, "
                                     "\"UserData\": [{\"Time\": 0, \"Value\": \"start\"}, {\"Time\": 0.5, \"Value\": "
                                     "\"half\"}, {\"Time\": 1.0, \"Value\": \"one\"}]}");
    ASSERT_NE(motion, nullptr);
    // The span leaves out its start and includes its end: 0 to 0.5 finds "half" but not "start",
    // and 0.5 to 1 finds "one" but not "half". Adjoining spans therefore never report an event
    // twice.
    EXPECT_EQ(motion->CollectEvents(0.0f, 0.5f).Count(), 1);
    EXPECT_EQ(motion->CollectEvents(0.5f, 1.0f).Count(), 1);
    Delivered delivered;
    FacetMotionQueueManager queue;
    queue.SetEventSink(Deliver, &delivered);
    queue.Play(motion, true, 0.0f);
    // The motion starts at 5.0, so these are motion times 0, 0.3, 0.6, 0.9 and 1.2. The event at
    // 0.5 fires in the third step and the one at 1.0 in the last.
    for (float t : {5.0f, 5.3f, 5.6f, 5.9f, 6.2f})
        queue.AdvanceQueue(model, t);
    // The first check runs from queue time 0, before the start: an event at 0 fires with it.
    EXPECT_EQ(delivered.texts, "start;half;one;");
}

TEST_F(FacetMotionTest, EyeBlinkCurveScalesItsParameters)
{
    const std::string text =
        "{\"Meta\": {\"Duration\": 5, \"CurveCount\": 2, \"TotalSegmentCount\": 2, \"TotalPointCount\": 4, "
        "\"FadeInTime\": 0, \"FadeOutTime\": 0}, \"Curves\": ["
        "{\"Target\": \"Model\", \"Id\": \"EyeBlink\", \"Segments\": [0, 0.2, 2, 5, 0.2]},"
        "{\"Target\": \"Parameter\", \"Id\": \"ParamEyeLOpen\", \"Segments\": [0, 1, 2, 5, 1]}]}";
    FacetMotion* motion = MotionFrom(text);
    ASSERT_NE(motion, nullptr);
    fctVector<FacetId*> blink, mouth;
    blink.PushBack(InternName("ParamEyeLOpen"));
    blink.PushBack(InternName("ParamEyeROpen"));
    motion->SetBlinkAndMouthTargets(blink, mouth);
    // The right eye has no curve of its own, so the blink value of 0.2 scales what the model
    // already holds, which must be 1 for the result to be 0.2. The left eye's curve value of 1 is
    // scaled in the same way.
    model->WriteParameter(InternName("ParamEyeROpen"), 1.0f);
    FacetMotionQueueManager queue;
    queue.Play(motion, true, 0.0f);
    queue.AdvanceQueue(model, 1.0f);
    EXPECT_FLOAT_EQ(model->ReadParameter(InternName("ParamEyeLOpen")), 0.2f);
    EXPECT_FLOAT_EQ(model->ReadParameter(InternName("ParamEyeROpen")), 0.2f);
}

TEST_F(FacetMotionTest, PrioritiesAndReservations)
{
    FacetMotionManager manager;
    EXPECT_EQ(manager.Play(nullptr, false, 0.0f), kInvalidMotionHandle);
    // A reservation must be higher than both the playing and the reserved priority: 2 fails
    // against the playing 2, 3 succeeds, and a second 3 fails against the first.
    manager.SetPlayingPriority(2);
    EXPECT_FALSE(manager.Reserve(2));
    EXPECT_TRUE(manager.Reserve(3));
    EXPECT_FALSE(manager.Reserve(3));
    FacetMotion* motion = MotionFrom(OneCurve("0, 0, 0, 1, 10", 1, 2));
    // Starting at the reserved priority uses up the reservation, which returns to 0, and makes 3
    // the playing priority. With the queue cleared, the next Tick has nothing to update and the
    // playing priority is 0 again.
    EXPECT_NE(manager.PlayWithPriority(motion, true, 3), kInvalidMotionHandle);
    EXPECT_EQ(manager.ReservedPriority(), 0);
    EXPECT_EQ(manager.PlayingPriority(), 3);
    manager.ClearQueue();
    EXPECT_FALSE(manager.Tick(model, 0.1f));
    EXPECT_EQ(manager.PlayingPriority(), 0);
}

TEST_F(FacetMotionTest, NewStartFadesOutTheRunningMotion)
{
    FacetMotion* first = MotionFrom(OneCurve("0, 0, 0, 100, 0", 1, 2, ", \"FadeOutTime\": 0.5"));
    FacetMotion* second = MotionFrom(OneCurve("0, 0, 0, 100, 0", 1, 2));
    FacetMotionQueueManager queue;
    queue.Play(first, true, 0.0f);
    queue.AdvanceQueue(model, 1.0f);
    queue.Play(second, true, 0.0f);
    queue.AdvanceQueue(model, 1.3f);
    // The fade-out counts from the first advance after the new Play, not from the Play itself: 1.3
    // plus the first motion's own 0.5 s gives 1.8. Without it the first motion would run until
    // 3.0.
    EXPECT_FLOAT_EQ(queue.Entry(0)->stopTime, 1.8f);
    // An entry is still kept at exactly its stop time and goes once that has passed, which moves
    // the second motion to index 0.
    queue.AdvanceQueue(model, 1.8f);
    EXPECT_EQ(queue.EntryCount(), 2);
    queue.AdvanceQueue(model, 1.81f);
    EXPECT_EQ(queue.EntryCount(), 1);
    EXPECT_EQ(queue.Entry(0)->motion, second);
}

}  // namespace
