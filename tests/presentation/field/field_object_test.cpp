// Field objects: directions and angles, the object list's lookups, values, and keyed timelines
// that tween an object's transform and set its flags and time scale.
#include "presentation/field/field_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "presentation/field/field_timeline.h"

namespace senvaro {
namespace {

// Checks field objects against two global lists, one of objects and one of timelines.
// MakeFieldObject registers a new object under a key, a test attaches a timeline by pushing it
// with that object set, and Update(seconds) then moves the timeline's clock by the scaled step and
// applies the keys it reaches. Both lists outlive a test, so the tests that fill them run on a
// fixture that empties them afterwards. The angle and easing tests touch neither list and need no
// fixture.
constexpr float kFieldPi = std::numbers::pi_v<float>;

// The list and the caller share ownership of the result. Keys are not checked for duplicates here,
// so a test that looks up by key has to pick distinct ones.
std::shared_ptr<CObject> MakeFieldObject(std::int32_t key)
{
    SObjectInfo info;
    InitObjectInfo(info, kPlainObject);
    auto object = std::make_shared<CObject>(info);
    object->key = key;
    FieldObjectList().push_back(object);
    return object;
}

class FieldObjects : public ::testing::Test {
protected:
    // Without this the next test, which often takes key 1 again, would start with the objects and
    // timelines of the one before.
    void TearDown() override
    {
        FieldObjectList().clear();
        ObjectTimelineList().clear();
    }
};

struct direction_case_t {
    std::int32_t direction;
    float yaw;
};

class FieldObjectDirection : public FieldObjects, public ::testing::WithParamInterface<direction_case_t> {};

TEST_P(FieldObjectDirection, SetDirectionTurnsTheYawOnly)
{
    const auto object = MakeFieldObject(1);
    // Elements 0 and 2 start non-zero, so a SetDirection that rebuilt the whole rotation would
    // show.
    object->SetRotation(float3{0.25f, 0.0f, 0.5f});
    object->SetDirection(GetParam().direction);
    EXPECT_NEAR(object->GetYaw(), GetParam().yaw, 1e-6f);
    EXPECT_FLOAT_EQ(object->GetRotation()[0], 0.25f);
    EXPECT_FLOAT_EQ(object->GetRotation()[2], 0.5f);
    // The remainder keeps its sign in C++, hence the second step: -1 % 8 is -1, plus 8 is 7, while
    // 9 gives 1, then 9, then 1 again.
    EXPECT_EQ(object->GetDirection(), ((GetParam().direction % 8) + 8) % 8);
}

INSTANTIATE_TEST_SUITE_P(Directions, FieldObjectDirection,
                         ::testing::Values(direction_case_t{9, kFieldPi / 4}, direction_case_t{4, kFieldPi},
                                           direction_case_t{0, 0.0f}, direction_case_t{-1, 7 * kFieldPi / 4},
                                           direction_case_t{17, kFieldPi / 4}));

TEST(FieldObjectAngles, AngleToDirectionRoundsToTheNearest)
{
    // A direction covers 45 degrees around its centre, so 0 and 1 meet at 22.5 degrees: 22.4 stays
    // 0 and 22.6 gives 1. Just below -22.5 wraps round to 7.
    EXPECT_EQ(AngleToDirection(-kFieldPi / 8 - 0.01f), 7);
    EXPECT_EQ(AngleToDirection(22.4f / 57.295776f), 0);
    EXPECT_EQ(AngleToDirection(22.6f / 57.295776f), 1);
    EXPECT_EQ(AngleToDirection(-4 * kFieldPi), 0);
    EXPECT_FLOAT_EQ(WrapAngle(-90.0f, 360.0f), 270.0f);
    EXPECT_FLOAT_EQ(WrapAngle(725.0f, 360.0f), 5.0f);
}

TEST_F(FieldObjects, LookupsAndValues)
{
    const auto field = MakeFieldObject(-1);
    const auto camera = MakeFieldObject(-20);
    EXPECT_EQ(FindObjectByKey(-20), camera);
    EXPECT_EQ(FindObjectByKey(-10), nullptr);
    EXPECT_EQ(FindObjectShared(field.get()), field);
    // Writing past the end grows the vector and fills the skipped slots 0 to 2 with zeros.
    field->SetValue(3, 7);
    EXPECT_EQ(field->values, (std::vector<std::int32_t>{0, 0, 0, 7}));
    field->SetValue(-5, 1);  // no such slot: nothing grows
    EXPECT_EQ(field->values.size(), 4u);
}

TEST_F(FieldObjects, TimelineTweensFromWhereTheLastKeyEnded)
{
    const auto object = MakeFieldObject(1);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    ObjectTimeline timeline;
    timeline.object = object;
    // The two numbers are the start and the length in seconds. A NaN component is left as it is:
    // this key moves x from 0 to 10 and the next one moves y from 0 to 4.
    timeline.keys.push_back(TimelineKey{kKeyPosition, 0.0, 1.0, nullptr, "", float4{10.0f, nan, 0.0f, 0.0f}});
    timeline.keys.push_back(TimelineKey{kKeyPosition, 1.0, 1.0, nullptr, "", float4{10.0f, 4.0f, nan, 0.0f}});
    timeline.keys.push_back(TimelineKey{kKeyUpdateFlag, 2.0, 0.0, nullptr, "", false});
    ObjectTimelineList().push_back(timeline);

    object->Update(0.5);
    EXPECT_FLOAT_EQ(object->GetPosition()[0], 5.0f);
    EXPECT_FLOAT_EQ(object->GetPosition()[1], 0.0f);
    // The step runs from 0.5 to 1.5 and jumps over the end of the first key, which still has to
    // land x on 10. The second key is then halfway, so y is 2.
    object->Update(1.0);
    EXPECT_FLOAT_EQ(object->GetPosition()[0], 10.0f);
    EXPECT_FLOAT_EQ(object->GetPosition()[1], 2.0f);
    EXPECT_TRUE(object->flags & kObjectUpdated);
    object->Update(1.0);
    EXPECT_FLOAT_EQ(object->GetPosition()[1], 4.0f);
    EXPECT_FALSE(object->flags & kObjectUpdated) << "the flag key fired when its start was crossed";
    // The clock stands at 2.5 and the flag is cleared, so a further Update must not move it.
    const double time = FindObjectTimeline(object.get())->time;
    object->Update(1.0);
    EXPECT_EQ(FindObjectTimeline(object.get())->time, time) << "no longer updated";
}

TEST_F(FieldObjects, AKeyAtThePreviousStepsTimeFiresInTheNextStep)
{
    const auto object = MakeFieldObject(1);
    ObjectTimeline timeline;
    timeline.object = object;
    timeline.keys.push_back(TimelineKey{kKeyTimeScale, 0.5, 0.0, nullptr, "", 2.0});
    timeline.keys.push_back(TimelineKey{kKeyFinish, 3.0, 0.0, nullptr, "", 0.0});
    ObjectTimelineList().push_back(timeline);
    // A step covers its start but not its end: 0 to 0.5 leaves the key at 0.5 alone, and 0.5 to
    // 0.75 fires it. Otherwise a key on a step's border would fire twice or be lost.
    object->Update(0.5);
    EXPECT_EQ(object->GetTimeScale(), 1.0);
    object->Update(0.25);
    EXPECT_EQ(object->GetTimeScale(), 2.0);
    // Unscaled, the clock would reach 0.75 + 2 = 2.75 and miss the finish key at 3. Scaled it
    // reaches 4.75, and the finish key takes the timeline off the list.
    object->Update(2.0);  // scaled to 4 s: past the finish key
    EXPECT_EQ(FindObjectTimeline(object.get()), nullptr);
}

TEST_F(FieldObjects, NoTimelineOrAStoppedClockRunsNothing)
{
    const auto object = MakeFieldObject(1);
    EXPECT_FALSE(RunObjectTimeline(object, 1.0));
    ObjectTimeline empty;
    empty.object = object;
    ObjectTimelineList().push_back(empty);
    EXPECT_FALSE(RunObjectTimeline(object, 1.0));
    EXPECT_TRUE(ObjectTimelineList().empty()) << "a timeline without keys removes itself";

    ObjectTimeline timeline;
    timeline.object = object;
    timeline.keys.push_back(TimelineKey{kKeyPosition, 0.0, 1.0, nullptr, "", float4{10.0f, 0.0f, 0.0f, 0.0f}});
    ObjectTimelineList().push_back(timeline);
    // A scale of 0 turns the step of one second into none, yet the timeline stays in the list.
    object->SetTimeScale(0.0);
    object->Update(1.0);
    EXPECT_EQ(FindObjectTimeline(object.get())->time, 0.0);
}

TEST(FieldObjectEasing, WithoutAScriptTheEaseIsLinear)
{
    // The input comes back unchanged, also for a named function, so a tween without a script still
    // runs evenly from start to end.
    EXPECT_FLOAT_EQ(CallScriptNumber("", 0.25), 0.25f);
    EXPECT_FLOAT_EQ(CallScriptNumber("ease_out", 0.25), 0.25f);
}

}  // namespace
}  // namespace senvaro
