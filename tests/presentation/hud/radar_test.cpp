/*
 * Checks how the radar turns units' markers into vertices and how its clock drives pulses and
 * blinking. The tests place marked units, call build with a fixed frame, and read the vertices,
 * four to a quad, with markers ahead of their rings. Building also starts pulses, and step ages
 * them, so the order of build and step decides how many rings there are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/actor.h"

namespace rothmel::Interface::hud_test {
namespace {

class HudRadar : public HudFixture {
protected:
    // Makes the radar on first use, in the mode that is off, and returns the same one afterwards.
    // State set through one call is therefore still there in the next.
    radar_t& radar()
    {
        if (!cockpit().radar)
            cockpit().set_radar_mode(1);
        return *cockpit().radar;
    }
    // A unit on the cell whose marker of the kind shows.
    std::shared_ptr<actor_t> marked(unit_id_t id, std::int32_t x, std::int32_t z, std::int32_t kind)
    {
        std::shared_ptr<actor_t> actor = add_unit(id, x, z);
        actor->marker.kind = kind;
        actor->marker.visible = true;
        return actor;
    }
    // 10 pixels a cell from (100, 50).
    static constexpr radar_frame_t kFrame{100.0f, 50.0f, 10.0f, false};
};

TEST(HudRadarScale, TheFullMapTakesTheSmallestFitRoundedHalfToEven)
{
    // The last argument is the upper limit, which the small floor reaches. The larger floor comes
    // out at 5, below it.
    EXPECT_FLOAT_EQ(radar_full_scale(64, 36, 0.75f, 8.0f), 8.0f);
    EXPECT_FLOAT_EQ(radar_full_scale(200, 100, 0.75f, 8.0f), 5.0f);
    EXPECT_FLOAT_EQ(radar_full_scale(0, 36, 0.75f, 8.0f), 0.0f) << "an empty floor has no scale";
}

TEST_F(HudRadar, ModeZeroIsTheCornerAndRepeatingAModeChangesNothing)
{
    radar().set_mode(0);
    // A request for mode 0 is stored as mode 2, so code that reads the mode back does not find a
    // 0.
    EXPECT_EQ(radar().mode, 2);
    EXPECT_FLOAT_EQ(radar().scale, 5.0f);
    radar().set_mode(3);
    EXPECT_FLOAT_EQ(radar().scale, 8.0f) << "a 10 x 10 floor meets the limit";
    // A scale that no mode would choose shows whether set_mode worked it out again. It survives a
    // repeat of mode 3 and the change to off.
    radar().scale = 2.0f;
    radar().set_mode(3);
    EXPECT_FLOAT_EQ(radar().scale, 2.0f);
    radar().set_mode(1);
    EXPECT_FLOAT_EQ(radar().scale, 2.0f) << "off keeps the scale";
    EXPECT_TRUE(drawn(&radar()));
    EXPECT_TRUE(advanced(&radar()));
}

TEST_F(HudRadar, AMarkerSitsOnItsUnitsCell)
{
    marked(1, 3, 4, 1);
    radar().build(kFrame);
    ASSERT_EQ(radar().vertices.size(), 8u) << "the marker and its first pulse";
    // Cell (3, 4): centre (135, 95); half size round(1.25 x 0.725 x 10) = 9.
    EXPECT_FLOAT_EQ(radar().vertices[0].x, 126.0f);
    EXPECT_FLOAT_EQ(radar().vertices[0].y, 86.0f);
    EXPECT_FLOAT_EQ(radar().vertices[3].x, 144.0f);
    EXPECT_FLOAT_EQ(radar().vertices[3].y, 104.0f);
    EXPECT_EQ(radar().vertices[0].colour, 0xff00ff00u);
    EXPECT_FLOAT_EQ(radar().vertices[0].u, 0.5f) << "the top-right atlas cell";
    EXPECT_FLOAT_EQ(radar().vertices[4].u, 0.0f) << "rings come after the markers, top-left cell";
    // Vertex 0 is the top left corner and vertex 3 the bottom right. Both triangles share that
    // diagonal.
    const std::uint16_t expected[] = {0, 1, 3, 0, 2, 3};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(radar().indices[i], expected[i]);
}

TEST_F(HudRadar, KindsWithoutAStyleOrOutsideTheTableAreSkipped)
{
    // The kind picks a row of a table, so a negative or huge one must be refused before the
    // lookup.
    for (const auto& [id, kind] : {std::pair{1, 0}, {2, 5}, {3, 12}, {4, 14}, {5, -3}, {6, 0x7fffffff}})
        marked(id, id, 1, kind);
    radar().build(kFrame);
    EXPECT_TRUE(radar().vertices.empty());
}

TEST_F(HudRadar, PulsesAreCountedPerKindUntilReset)
{
    for (unit_id_t id = 1; id <= 3; ++id)
        marked(id, static_cast<std::int32_t>(id), 2, 1);
    radar().build(kFrame);
    EXPECT_EQ(radar().pulses.size(), 3u);
    radar().step(1.0);
    radar().build(kFrame);
    // The limit counts the pulses started and not those alive: three went out in the first build,
    // which leaves one.
    EXPECT_EQ(radar().pulses.size(), 1u) << "the first three aged out; only one more fits the limit of four";
    for (int i = 0; i < 3; ++i) {
        radar().step(1.0);
        radar().build(kFrame);
    }
    EXPECT_TRUE(radar().pulses.empty());
    radar().reset_pulses(1);
    // A reset for a kind that is not in the table must do no harm. The reset of kind 1 opens its
    // count again, and all three units pulse.
    radar().reset_pulses(99);
    radar().step(1.0);
    radar().build(kFrame);
    EXPECT_EQ(radar().pulses.size(), 3u);
}

TEST_F(HudRadar, AHiddenMarkerIsNotDrawnButItsRingKeepsGrowing)
{
    std::shared_ptr<actor_t> actor = marked(1, 2, 2, 8);
    radar().build(kFrame);
    ASSERT_EQ(radar().pulses.size(), 1u);
    auto hide = std::make_shared<int>(0);
    // The marker is hidden for as long as the token lives. Letting go of the token further down
    // shows it again without another call.
    actor->marker.hide_tokens.push_back(hide);
    radar().step(0.5);
    radar().build(kFrame);
    ASSERT_EQ(radar().vertices.size(), 4u) << "only the ring";
    EXPECT_EQ(radar().vertices[0].colour >> 24, 152u) << "192 - 160 x 0.25";
    hide.reset();
    // The ring is now 1.1 s old and has ended, so the eight vertices are the marker and a new
    // ring.
    radar().step(0.6);
    radar().build(kFrame);
    EXPECT_EQ(radar().vertices.size(), 8u) << "shown again, with the next tick's ring";
}

TEST_F(HudRadar, TheAlwaysShownMarkerBlinksOut)
{
    marked(1, 2, 2, 13);
    // The blink depends on the clock alone, so setting the clock picks the phase without any
    // stepping. Each build starts the vertices afresh, and vertex 0 is the marker's.
    radar().clock = std::numbers::pi / 6.0;
    radar().build(kFrame);
    EXPECT_EQ(radar().vertices[0].colour >> 24, 0u);
    radar().clock = 0.0;
    radar().build(kFrame);
    EXPECT_EQ(radar().vertices[0].colour >> 24, 255u);
}

TEST_F(HudRadar, SuspendedTimeStandsStill)
{
    radar().suspended = true;
    radar().step(2.0);
    EXPECT_DOUBLE_EQ(radar().clock, 0.0);
    radar().suspended = false;
    // A whole frame is used here instead of step, which also shows that the radar is advanced with
    // the other parts.
    frame(0.5);
    EXPECT_DOUBLE_EQ(radar().clock, 0.5);
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
