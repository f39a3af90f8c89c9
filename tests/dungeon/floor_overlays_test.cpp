// Floor overlays: the grid's segments, shared requests, rays, box colours, and what the drawers
// send to the recording device once the camera has been projected.
#include <gtest/gtest.h>

#include <cmath>

#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"
#include "framework/camera.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "framework/recording_device.h"
#include "hand_made_floor.h"

namespace rothmel {
namespace {

using namespace stratum;
using namespace stratum::implement_t;

// A 3 x 3 grid whose only walkable cell is the middle one.
void one_cell(ROGUE::CRogueMap& map)
{
    map.columns = map.rows = 1;
    map.blocks.assign(1, ROGUE::rogue_block_t{ROGUE::kRoom, 1});
    map.rooms = {{0, 0, 1, 1}};
    map.cells_w = map.cells_h = 3;
    map.cells.assign(9, ROGUE::floor_cell_t{});
    map.cells[4] = {0, ROGUE::kCellRoom, 1, 1};
    map.cell_rooms = {{1, 1, 1, 1}};
}

// A place that is off the floor shows as NaN in x and z; y is not looked at. An empty list passes
// as well, because all_of is true for an empty range.
bool all_nan(const std::vector<D3DXVECTOR3>& points)
{
    return std::all_of(points.begin(), points.end(), [](const D3DXVECTOR3& p) { return std::isnan(p.x) && std::isnan(p.z); });
}

TEST(FloorOverlays, OneWalkableCellGivesFourSegmentsAroundIt)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, one_cell);
    const auto segments = build_grid_segments(floor);
    ASSERT_EQ(segments->size(), 4u);
    const D3DXVECTOR3 centre = grid_world_position(4);
    for (const auto& s : *segments)
        for (const auto& p : s) {
            // Distance here is |dx| + |dz|, and no end of a segment may come nearer to the centre
            // than 2.5. The result is turned into 1 or 0 so that it can be compared as a float.
            EXPECT_FLOAT_EQ(std::fabs(p.x - centre.x) + std::fabs(p.z - centre.z) >= 2.5f ? 1.0f : 0.0f, 1.0f);
            EXPECT_FLOAT_EQ(p.y, 0.2f);
        }
}

TEST(FloorOverlays, EqualRequestsShareAnOverlayWhileItIsHeld)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    auto empty = floor.cell_outlines({}, 0xff00ff00);
    // Asking for no cells still gives an overlay, one without a usable point. The colour is part
    // of the match.
    EXPECT_TRUE(all_nan(empty->points()));
    EXPECT_EQ(floor.cell_outlines({}, 0xff00ff00), empty);
    EXPECT_NE(floor.cell_outlines({}, 0xff0000ff), empty);
    const std::vector<horizontal_t> cells{{1, 1}, {2, 2}};
    auto outline = floor.cell_outlines(cells, 0xffffffff);
    EXPECT_EQ(outline->primitive_count(), 2u);
    EXPECT_EQ(floor.cell_outlines(cells, 0xffffffff), outline);

    auto lines = floor.grid_lines();
    const auto* segments = lines->segments.get();
    EXPECT_EQ(floor.grid_lines(), lines);
    // Once lines is reset only this weak pointer is left, so it expires unless the floor itself
    // holds the overlay. The segment list has to outlast the overlay and serve the next request.
    std::weak_ptr<grid_line_t> dropped = lines;
    lines.reset();
    EXPECT_TRUE(dropped.expired());
    auto again = floor.grid_lines();
    EXPECT_EQ(again->segments.get(), segments);
}

TEST(FloorOverlays, RaysStopAtWallsAndFollowTheArea)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    EXPECT_TRUE(all_nan(floor.direction_ray({2, 1}, 0, 0xffffffff)->points()));  // a wall to the north
    // Row 2 is open from x 1 to x 10 through both doorways and the wall stands at x 11, so the ray
    // takes 10 - 1 = 9 steps.
    EXPECT_EQ(floor.direction_ray({1, 2}, 2, 0xffffffff)->primitive_count(), 9u);  // to the far wall of room B
    // The high edge is exclusive, so this covers the cells with x and z of 1 and 2. Eastward there
    // is one ray for each of the two rows, a diagonal direction gives a single ray, and 9 is no
    // direction and gives none.
    const both_edge_t rect{{1, 1}, {3, 3}};
    EXPECT_EQ(floor.direction_rays(2, rect)->rays.size(), 2u);
    EXPECT_EQ(floor.direction_rays(1, rect)->rays.size(), 1u);
    EXPECT_TRUE(floor.direction_rays(9, rect)->rays.empty());
    const auto diagonal = floor.diagonal_rays(rect);
    EXPECT_EQ(diagonal->rays[0]->dir, 1);
    EXPECT_EQ(diagonal->rays[3]->start, (horizontal_t{1, 1}));
}

TEST(FloorOverlays, BoxAlphaPerPassAndPulse)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    auto boxes = floor.cell_boxes({{1, 1}});
    // Integer division drops the fraction: 128 * 191 / 255 is 95 and 128 * 64 / 255 is 32, so the
    // passes give 0x5fff4000 and 0x20ff4000.
    EXPECT_EQ(boxes->pass_colour(0), (0x80u * 191u / 255u) << 24 | 0xff4000u);
    EXPECT_EQ(boxes->pass_colour(1), (0x80u * 64u / 255u) << 24 | 0xff4000u);
    core::frame_t frame;
    frame.elapsed = 0.5;
    // The pulse stands still at full strength until running is set; the running frame then gives
    // |cos(1.0)|, about 0.54.
    boxes->drawers[0]->advance(frame);
    EXPECT_DOUBLE_EQ(boxes->drawers[0]->factor, 1.0);
    frame.running = true;
    boxes->drawers[0]->advance(frame);
    EXPECT_NEAR(boxes->drawers[0]->factor, std::fabs(std::cos(1.0)), 1e-12);
}

class OverlayDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera_snapshot.version += 1;
        camera_snapshot.stored_viewport = {0, 0, 1280, 720, 0.0f, 1.0f};
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye{0.0f, 80.0f, -40.0f}, at{0.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 1280.0f / 720.0f, 1.0f, 1000.0f);
        camera_snapshot.stored_view_projection = view * projection;
    }
    test::recording_device_t device;
};

TEST_F(OverlayDrawing, GridLinesDrawInADepthTestedAndASeeThroughPass)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    auto lines = floor.grid_lines();
    draw::context_t context;
    lines->prepare(context);
    EXPECT_EQ(lines->visible().size(), lines->segments->size() * 2);
    device.log().draws.clear();
    lines->drawers[0]->draw(context);
    lines->drawers[1]->draw(context);
    // Each pass is one draw of every segment: a quad and its two soft edges of two triangles each.
    ASSERT_EQ(device.log().draws.size(), 2u);
    // Four floats and a colour are 20 bytes, so at 18 vertices a segment adds 360 bytes to each
    // pass.
    constexpr std::size_t kLineVertexBytes = 4 * sizeof(float) + sizeof(D3DCOLOR);
    for (const auto& draw : device.log().draws)
        EXPECT_EQ(draw.vertices.size(), lines->segments->size() * 18 * kLineVertexBytes);
    EXPECT_EQ(device.log().draws.front().render[D3DRS_ZENABLE], 1u);
    EXPECT_EQ(device.log().draws.back().render[D3DRS_ZENABLE], 0u);
    EXPECT_EQ(device.log().draws.front().render[D3DRS_ZWRITEENABLE], 0u);
    // This reads the device after both draws, while the lines above read the state logged with a
    // draw: depth writes are off during drawing and must be on again afterwards.
    EXPECT_EQ(device.render_state(D3DRS_ZWRITEENABLE), 1u);
}

TEST_F(OverlayDrawing, BoxesArePreTransformedQuads)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    auto boxes = floor.cell_boxes({{1, 1}, {2, 2}, {9, 3}});
    draw::context_t context;
    boxes->prepare(context);
    device.log().draws.clear();
    boxes->drawers[0]->draw(context);
    ASSERT_EQ(device.log().draws.size(), 1u);
    const auto& draw = device.log().draws[0];
    // XYZRHW vertices skip the device's transforms, so they must already hold screen positions;
    // that is why prepare runs before draw.
    EXPECT_EQ(draw.fvf, static_cast<std::uint32_t>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE));
    // The logged indices are counted in bytes: 3 boxes of 6 indices at 2 bytes each make 36.
    EXPECT_EQ(draw.indices.size(), 3u * 6u * 2u);
    EXPECT_EQ(draw.render[D3DRS_CULLMODE], static_cast<std::uint32_t>(D3DCULL_NONE));
}

}  // namespace
}  // namespace rothmel
