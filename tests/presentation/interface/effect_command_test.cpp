/*
 * Follows a travelling effect from its table record to the requests that reach the effect system.
 * The first group calls the helper functions directly and checks the geometry, the choice of
 * targets, the two values and the finished request. The second group writes its own btEffect
 * table, runs commands through the facade and reads what the recorder caught, including the global
 * sound level at each start. That level and the camera snapshot are shared state, so the fixture
 * saves both and puts them back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "app/settings_values.h"
#include "framework/camera.h"
#include "presentation/interface/effect_command.h"
#include "presentation/interface/effect_timing.h"
#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/interface_fixture.h"
#include "sound/sound_levels.h"

namespace rothmel::Interface::interface_test {
namespace {

constexpr float kEffectPi = 3.14159265358979f;

// The two values differ from each other and from the numbers the cases pass in, so a result shows
// which source it came from. Tests add flags on top.
effectinf_t travel_record(std::int32_t id, std::int32_t effect)
{
    effectinf_t record = test::blank<effectinf_t>();
    record.id = id;
    record.effect_no = effect;
    record.scale_factor = 1.0f;
    record.value_a = 1.5f;
    record.value_b = 2.5f;
    record.time0 = 0.1;
    return record;
}

// One cell as a rectangle with an exclusive far edge, so its width is 1.
stratum::both_edge_t travel_cell(std::int32_t x, std::int32_t z)
{
    return {{x, z}, {x + 1, z + 1}};
}

TEST(EffectEntries, DirectionFromThePointsOrTheFacing)
{
    EXPECT_FLOAT_EQ(entry_direction({1, 1}, {1, 1}, 2, false), 0.0f) << "on the source: facing 2 gives 0";
    EXPECT_FLOAT_EQ(entry_direction({1, 1}, {4, 1}, 2, true), 0.0f) << "a source-only entry takes the facing";
    // The points are 0.05 cells apart, too close to give a direction, so facing 0 decides and
    // gives -pi/2.
    EXPECT_FLOAT_EQ(entry_direction({1, 1}, {1.05f, 1}, 0, false), -kEffectPi / 2.0f) << "closer than 0.1 cells";
    // Facing 0 would give -pi/2, so the positive result shows that the points win here. Angles run
    // from +x toward +z.
    EXPECT_FLOAT_EQ(entry_direction({1, 1}, {1, 4}, 0, false), kEffectPi / 2.0f);
    // Facings outside the range give NaN instead of wrapping round to a valid one.
    EXPECT_TRUE(std::isnan(entry_direction({1, 1}, {1, 1}, 8, false)));
    EXPECT_TRUE(std::isnan(entry_direction({1, 1}, {1, 1}, -1, false)));
}

TEST(EffectEntries, RadiiHeightsSwapAndTheSquareRing)
{
    effectinf_t record = travel_record(1, 600);
    record.start_radius = 1.0f;
    record.start_height = 1.0f;
    record.end_radius = 0.5f;
    record.end_angle = kEffectPi;  // back toward the source
    record.end_height = 2.0f;
    // The direction from source to target is 0, along +x. The start lies 1 cell out from the
    // source, at x = 1; the end lies 0.5 cells from the target at an angle of pi, at x = 4 - 0.5 =
    // 3.5. Heights of 1 and 2 become 5 and 10 world units.
    const effect_entry_t entry = effect_entry(record, {0, 0}, {4, 0}, 0, false, 3.0f);
    const D3DXVECTOR3 s = stratum::world_position_at_height({1.0f, 0.0f}, 5.0f);
    const D3DXVECTOR3 e = stratum::world_position_at_height({3.5f, 0.0f}, 10.0f);
    EXPECT_NEAR(entry.start.x, s.x, 1e-4f);
    EXPECT_NEAR(entry.start.z, s.z, 1e-4f);
    EXPECT_FLOAT_EQ(entry.start.y, 5.0f);
    EXPECT_NEAR(entry.end.x, e.x, 1e-4f);
    EXPECT_FLOAT_EQ(entry.end.y, 10.0f);

    record.flags_c = 0x10;  // the start height scaled by the unit's size
    // The height of 1 gives 5 units, times the size of 3 is 15.
    EXPECT_FLOAT_EQ(effect_entry(record, {0, 0}, {4, 0}, 0, false, 3.0f).start.y, 15.0f);

    record.flags_a = 0x02;  // from the target back to the source
    // The scaling flag is still set, but a size of 1 leaves the height alone. The swap exchanges
    // the finished points with their radii applied: the start is now at 3.5 and the end at 1.
    const effect_entry_t swapped = effect_entry(record, {0, 0}, {4, 0}, 0, false, 1.0f);
    EXPECT_NEAR(swapped.start.x, e.x, 1e-4f);
    EXPECT_NEAR(swapped.end.x, s.x, 1e-4f);

    effectinf_t ring = travel_record(2, 600);
    ring.flags_b = 0x08;
    ring.end_radius = 2.0f;
    ring.end_angle = kEffectPi / 4.0f;  // the corner of the square
    ring.end_height = 1.0f;
    const effect_entry_t corner = effect_entry(ring, {0, 0}, {4, 0}, 0, false, 1.0f);
    // On a circle of radius 2 the corner would be 2 * cos(pi/4) = 1.41 along each axis; the square
    // ring reaches the full 2. The end is measured from the start point, in height too.
    EXPECT_NEAR(corner.end.x - corner.start.x, 2.0f, 1e-4f);
    EXPECT_NEAR(corner.end.z - corner.start.z, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(corner.end.y, corner.start.y + 5.0f);
}

TEST(EffectEntries, TheListTheRecordChooses)
{
    effect_source_t source;
    source.rect = travel_cell(1, 1);
    // The lists have different lengths, so the number of entries tells which one was used.
    effect_targets_t targets;
    targets.points = {{3, 1}, {5, 1}};
    targets.second_points = {{1, 7}};
    targets.cells = {{2, 2}, {stratum::kMissing, 4}, {6, 6}};
    struct case_t {
        std::uint8_t flags_a, flags_b;
        std::size_t count;
    };
    // With no flag the points are used, 0x20 takes second_points and 0x10 takes cells. Bit 0x10 in
    // flags_a overrides the list and leaves a single entry, though cells holds three.
    for (const case_t& c : {case_t{0, 0, 2}, case_t{0, 0x20, 1}, case_t{0, 0x10, 3}, case_t{0x10, 0x10, 1}}) {
        effectinf_t record = travel_record(1, 600);
        record.flags_a = c.flags_a;
        record.flags_b = c.flags_b;
        EXPECT_EQ(effect_entries(record, source, targets, 1.0f).size(), c.count) << int(c.flags_a) << " " << int(c.flags_b);
    }
    effectinf_t cells = travel_record(1, 600);
    cells.flags_b = 0x10;
    // The incomplete cell keeps its place in the result, so later entries do not move up.
    EXPECT_TRUE(std::isnan(effect_entries(cells, source, targets, 1.0f)[1].end.x)) << "a missing coordinate is NaN";
}

TEST(EffectEntries, ValuesFromTheRecordThePlayerOrTheFirstTime)
{
    struct case_t {
        std::uint8_t flags_a, flags_b, flags_c;
        std::int32_t player;
        float first;
        float second;
    };
    // Bit 0x04 of flags_b forces the first value to 0, while 0x02 takes it from the player number.
    // With 0x08 in flags_c that number is rounded down to tens, so 37 gives 30 and -3 gives -10.
    // The lowest int32 would round to -2147483650, which no int32 holds; as a float it equals
    // -2147483648. For the second value 0x04 in flags_c turns 10 into 20, 20 into 10 and anything
    // else tried here into 0; with 0x08 as well, 17 first becomes 10 and so gives 20.
    for (const case_t& c : {case_t{0, 0, 0, 37, 1.5f, 2.5f}, case_t{0, 0x04, 0x02, 37, 0.0f, 2.5f},
                            case_t{0, 0x02, 0x02, 37, 37.0f, 2.5f}, case_t{0, 0x02, 0x08, 37, 30.0f, 2.5f},
                            case_t{0, 0x02, 0x08, -3, -10.0f, 2.5f}, case_t{0, 0x02, 0x08, -2147483647 - 1, -2147483648.0f, 2.5f}, case_t{0x08, 0, 0, 37, 0.75f, 2.5f},
                            case_t{0, 0, 0x04, 10, 1.5f, 20.0f}, case_t{0, 0, 0x04, 20, 1.5f, 10.0f},
                            case_t{0, 0, 0x0C, 17, 1.5f, 20.0f}, case_t{0, 0, 0x04, 15, 1.5f, 0.0f}}) {
        effectinf_t record = travel_record(1, 600);
        record.flags_a = c.flags_a;
        record.flags_b = c.flags_b;
        record.flags_c = c.flags_c;
        const auto values = effect_values(record, c.player, 0.75);
        EXPECT_FALSE(values[0].integer);
        EXPECT_EQ(values[0].real, c.first) << int(c.flags_a) << " " << int(c.flags_b) << " " << int(c.flags_c);
        EXPECT_EQ(values[1].real, c.second) << int(c.flags_c) << " " << c.player;
    }
    effectinf_t whole = travel_record(1, 600);
    // The two top bits ask for both values as integers. Converting NaN to an integer is undefined
    // in C++, so it needs a case of its own.
    whole.flags_a = 0xC0;
    whole.value_a = -2.7f;
    whole.value_b = NAN;
    const auto values = effect_values(whole, 0, 0.0);
    EXPECT_EQ(values[0].bits(), -2) << "floats truncated";
    EXPECT_EQ(values[1].bits(), 0) << "NaN as an integer is 0";
    EXPECT_EQ(values[0].mirrored().bits(), 2);
    // The parameter holds the bits of the float, so mirroring must negate the number before it is
    // packed; negating the integer would give a different pattern.
    EXPECT_EQ(effect_value_t::of(1.5f, false).mirrored().bits(), std::bit_cast<std::int32_t>(-1.5f));
}

TEST(EffectEntries, TheRequestLooksFromStartToEndAndIsPulledTowardTheCamera)
{
    effectinf_t record = travel_record(1, 600);
    record.lift = 1.0f;
    const effect_entry_t entry{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}};
    // The eye is level with the lifted end point, so the pull runs along z alone: 20 becomes 20.5
    // and the distance drops from 10 to 9.5. Scaling by 9.5 / 10 keeps the size on screen, 2
    // becoming 1.9.
    const D3DXVECTOR3 eye{0.0f, 1.0f, 30.0f};  // 10 units beyond the end
    const puppet::effect_request_t request = effect_entry_request(record, entry, 2.0f, eye);
    EXPECT_FLOAT_EQ(request.position.z, 20.5f);
    EXPECT_FLOAT_EQ(request.position.y, 1.0f);
    EXPECT_NEAR(request.scale, 2.0f * 9.5f / 10.0f, 1e-5f) << "shrunk as it comes closer";
    EXPECT_FLOAT_EQ(request.target.y, 1.0f);
    EXPECT_NEAR(request.yaw, 0.0f, 1e-6f) << "along +z";
    record.flags_b = 0x01;
    // Bit 0x01 of flags_b turns the effect by half a circle, from 0 to pi.
    EXPECT_NEAR(effect_entry_request(record, entry, 2.0f, eye).yaw, kEffectPi, 1e-6f);
}

// Supplies eight records, a source in cell 0 and three targets along x. Records 1 to 5 become
// catalogue effects caught by the recorder; 6 to 8 are the flash, item and ball, which do not pass
// through it.
class TravellingEffects : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        saved_camera_ = camera_snapshot;
        effectinf_t reverse = travel_record(2, 601);
        reverse.flags_b = 0x40;
        effectinf_t silent = travel_record(3, 602);
        silent.flags_c = 0x20;
        effectinf_t mirrored = travel_record(4, 603);
        mirrored.flags_b = 0x80;
        mirrored.flags_c = 0x01;
        effectinf_t wide = travel_record(5, 604);
        wide.flags_a = 0x01 | 0x04 | 0x08;
        wide.scale_factor = 0.5f;
        wide.time0 = 0.05;
        folder_.write("btEffect", test::fld1_of(std::vector<effectinf_t>{
                                      travel_record(1, 600), reverse, silent, mirrored, wide,
                                      travel_record(6, kEffectFlash), travel_record(7, kEffectItem),
                                      travel_record(8, kEffectBall)}));
        recorder_ = std::make_unique<effect_recorder_t>();
        saved_level_ = soundEffectLevel;
        // A level other than 0 is needed to tell a heard start from a silenced one.
        soundEffectLevel = 8000;
        source_.rect = travel_cell(0, 0);
        targets_.points = {{2, 0}, {4, 0}, {6, 0}};
    }
    void TearDown() override
    {
        soundEffectLevel = saved_level_;
        // Destroying the recorder restores the links it replaced, so later tests do not call into
        // a dead object.
        recorder_.reset();
        camera_snapshot = saved_camera_;
        InterfaceFixture::TearDown();
    }
    // A frame of zero seconds runs the command without letting time pass, so the requests can be
    // read straight away.
    void run(const driver::node_ptr& command)
    {
        implement_->back->push(command);
        frame(0.0);
    }
    // The world x of each request, in the order they started.
    std::vector<float> started_x() const
    {
        std::vector<float> xs;
        for (const puppet::effect_request_t& request : recorder_->requests)
            xs.push_back(request.position.x);
        return xs;
    }
    float world_x(float cell_x) const { return stratum::world_position({cell_x, 0.0f}).x; }

    std::unique_ptr<effect_recorder_t> recorder_;
    effect_source_t source_;
    effect_targets_t targets_;
    camera_snapshot_t saved_camera_;
    std::int32_t saved_level_ = 0;
};

TEST_F(TravellingEffects, OfThreeTargetsOnlyTheFirstIsHeard)
{
    run(facade_->effect(1, source_, targets_));
    ASSERT_EQ(recorder_->requests.size(), 3u);
    // Targets 2 and 3 start at level 0, one update runs while the level is still 0, and then the
    // level returns for target 1. Without that update the silenced effects could begin their
    // sounds at full level.
    EXPECT_EQ(recorder_->start_levels, (std::vector<std::int32_t>{0, 0, 8000}));
    EXPECT_EQ(recorder_->update_levels, std::vector<std::int32_t>{0}) << "the silenced ones settle first";
    EXPECT_EQ(soundEffectLevel, 8000);
    const std::vector<float> xs = started_x();
    // The tolerance leaves room for the small pull toward the camera.
    EXPECT_NEAR(xs[0], world_x(4.0f), 1.0f);
    EXPECT_NEAR(xs[1], world_x(6.0f), 1.0f);
    EXPECT_NEAR(xs[2], world_x(2.0f), 1.0f) << "the first target starts last, heard";
}

TEST_F(TravellingEffects, InReverseTheLastIsHeardFirst)
{
    run(facade_->effect(2, source_, targets_));
    ASSERT_EQ(recorder_->requests.size(), 3u);
    EXPECT_EQ(recorder_->start_levels, (std::vector<std::int32_t>{8000, 0, 0}));
    // Here the heard effect comes first and gets its own update at 8000 before the level drops,
    // then the other two settle at 0.
    EXPECT_EQ(recorder_->update_levels, (std::vector<std::int32_t>{8000, 0}))
        << "the heard one starts its sounds before the others are settled silenced";
    const std::vector<float> xs = started_x();
    EXPECT_GT(xs[0], xs[1]);
    EXPECT_GT(xs[1], xs[2]);
}

TEST_F(TravellingEffects, AMutedRecordSilencesEveryInstance)
{
    // With one target left, an ordinary record would be heard, so the 0 comes from the record's
    // mute flag alone.
    targets_.points.resize(1);
    run(facade_->effect(3, source_, targets_));
    EXPECT_EQ(recorder_->start_levels, std::vector<std::int32_t>{0});
    EXPECT_EQ(soundEffectLevel, 8000);
}

TEST_F(TravellingEffects, ValuesTurnWithTheYawWhenTheRecordMirrorsThem)
{
    source_.rect = travel_cell(5, 0);
    targets_.points = {{8, 0}, {2, 0}};  // one to each side
    run(facade_->effect(4, source_, targets_));
    ASSERT_EQ(recorder_->requests.size(), 2u);
    // The first target starts last, so request 0 belongs to the target at x = 2 and request 1 to
    // the one at x = 8.
    const auto& toward_minus_x = recorder_->requests[0];
    const auto& toward_plus_x = recorder_->requests[1];
    EXPECT_LT(toward_minus_x.position.x, toward_minus_x.target.x);
    EXPECT_EQ(toward_minus_x.params[1], std::bit_cast<std::int32_t>(-1.5f));
    EXPECT_EQ(toward_minus_x.params[2], std::bit_cast<std::int32_t>(-2.5f));
    EXPECT_EQ(toward_plus_x.params[1], std::bit_cast<std::int32_t>(1.5f));
    EXPECT_EQ(toward_plus_x.params[2], std::bit_cast<std::int32_t>(2.5f));
}

TEST_F(TravellingEffects, ScaleByTheSourceWidthAndTheFirstValueFromTheDelayedTime)
{
    // From about 1000 units away a pull of half a unit changes the scale by only 0.05 percent,
    // which the tolerance below allows.
    camera_snapshot.view.eye = {0.0f, 1000.0f, 0.0f};
    source_.rect = {{0, 0}, {2, 2}};
    // The source covers cells 0 and 1, so its middle is at 0.5, and 4.5 - 0.5 makes 4 cells.
    targets_.points = {{4.5f, 0.5f}};
    const std::array<double, 4> times = effect_timing(5, source_.rect, targets_.points[0]);
    EXPECT_NEAR(times[0], 0.2, 1e-6) << "4 cells at 0.05 s each";
    run(facade_->effect(5, source_, targets_));
    const puppet::effect_request_t& request = recorder_->requests.at(0);
    EXPECT_NEAR(request.scale, 1.0f, 1e-3f) << "two cells wide at half scale, barely pulled from far away";
    // The flight time of 0.2 s replaces the 1.5 stored in the record.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(request.params[1]), 0.2f);
}

TEST_F(TravellingEffects, FlashesItemsAndBallsGoTheirOwnWays)
{
    // The keeper may already hold other entries, so the checks count from here.
    const std::size_t kept = core_->keeper.size();
    run(facade_->effect(6, source_, targets_));
    EXPECT_EQ(core_->keeper.size(), kept + 3) << "a flash per target";
    frames(10, 0.1);
    ASSERT_EQ(core_->keeper.size(), kept);

    run(facade_->effect(7, source_, targets_));
    EXPECT_EQ(core_->keeper.size(), kept + 3) << "an item thrown per target";
    // The total of 1.4 s is just short of the 1.5 s flight; two more frames reach 1.6 s and the
    // items are gone.
    frames(14, 0.1);
    EXPECT_EQ(core_->keeper.size(), kept + 3) << "the first value is the flight time, 1.5 s";
    frames(2, 0.1);
    EXPECT_EQ(core_->keeper.size(), kept);

    std::vector<std::int32_t> asked;
    // The hook notes each id and hands back the fallback, so listening does not change the ball.
    implement_->tuning = [&](std::int32_t id, double fallback) {
        asked.push_back(id);
        return fallback;
    };
    source_.flight_flags = 0x0C04;
    targets_.points.resize(1);
    run(facade_->effect(8, source_, targets_));
    EXPECT_EQ(core_->keeper.size(), kept + 1) << "the ball";
    EXPECT_EQ(asked, std::vector<std::int32_t>{117}) << "sized by the source's first flag byte";
    // Both ways take 1.5 + 2.25 = 3.75 s: at 3.6 s the ball is still out, at 3.8 s it has gone.
    frames(36, 0.1);
    EXPECT_EQ(core_->keeper.size(), kept + 1);
    frames(2, 0.1);
    EXPECT_EQ(core_->keeper.size(), kept) << "out in 1.5 s and back in 2.25 s";
    EXPECT_TRUE(recorder_->requests.empty()) << "none of them is a catalogue effect";
}

TEST_F(TravellingEffects, MissingRecordsEmptyListsAndLivePositions)
{
    // Neither an unknown record id nor an empty target list may start anything or stop the queue
    // from running.
    run(facade_->effect(99, source_, targets_));
    targets_.points.clear();
    run(facade_->effect(1, source_, targets_));
    EXPECT_TRUE(recorder_->requests.empty());
    targets_.points = {{3, 0}};
    // The callback overwrites the point it is given, as for a unit that has moved since the
    // command was built. The request's target is the entry's start, so the new x of 100 shows up
    // there.
    targets_.adjust = [](D3DXVECTOR3& point) { point = {100.0f, 0.0f, 100.0f}; };
    const driver::node_ptr command = facade_->effect_command(1, source_, targets_, {0.0, 0.0, 0.0, 0.0});
    run(command);
    ASSERT_EQ(recorder_->requests.size(), 1u);
    EXPECT_NEAR(recorder_->requests[0].target.x, 100.0f, 1.0f) << "the start moved to the live position";
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
