// Line segments on the recording device: ends through the drawing transform and pixel snap, the
// colour scaled by both alphas, nothing for a clear colour, the device states put back, and the
// line object following a device reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "framework/draw_bone.h"
#include "graphics/device/d3d_application.h"
#include "ui/line_widgets.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

// Copies the recorded bytes into typed vertices, so the checks can read fields without alignment
// concerns. Bytes beyond the last whole vertex are dropped.
std::vector<widget::screen_vertex_t> drawn_vertices(const gfx::recorded_draw_t& draw)
{
    std::vector<widget::screen_vertex_t> out(draw.vertices.size() / sizeof(widget::screen_vertex_t));
    std::memcpy(static_cast<void*>(out.data()), draw.vertices.data(), out.size() * sizeof(widget::screen_vertex_t));
    return out;
}

struct extent_t {
    float left, top, right, bottom;
};

// The extent of the solid band of a one-segment line: its first six vertices.
extent_t solid_band(const gfx::recorded_draw_t& draw)
{
    const auto v = drawn_vertices(draw);
    // Starts inside out, so the first vertex sets all four sides. A draw without vertices stays at
    // these extremes and fails the comparisons.
    extent_t e{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < 6 && i < v.size(); ++i) {
        e.left = std::min(e.left, v[i].x);
        e.right = std::max(e.right, v[i].x);
        e.top = std::min(e.top, v[i].y);
        e.bottom = std::max(e.bottom, v[i].y);
    }
    return e;
}

class line_segment_test : public widget_fixture_t {
protected:
    line_segment_test() { context_.bone = GetIdentityBone(); }

    // Prepare takes the transform, opacity and snapping from the context, so it runs before every
    // draw, also after a setter or a change to the context.
    void draw(widget::line_segment_t& line)
    {
        line.prepare(context_);
        line.draw(context_);
    }

    draw::context_t context_;
};

TEST_F(line_segment_test, DrawsOneStripInTheColourScaledByBothAlphas)
{
    widget::line_segment_t line({10, 20}, {50, 20}, 0xFF112233, 4.0f, 0.5);
    context_.opacity = 0.5;
    draw(line);
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    const auto& drawn = rec_.log().draws[0];
    EXPECT_EQ(drawn.fvf, widget::kScreenFvf);
    const auto v = drawn_vertices(drawn);
    ASSERT_EQ(v.size(), 18u) << "a solid band and two feathered edges";
    // 255 x 0.5 x 0.5 = 63.75, cut down to 0x3F; the colour channels stay as given.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(v[i].color, 0x3F112233u);
    // The feathered edges fade to alpha zero but keep the line's channels, so that blending does
    // not darken the rim.
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const auto& p) { return p.color == 0x00112233u; }));
    // Half the width of 4 lies on each side of y = 20, which gives 18 to 22. A width of 8 moves
    // the top to 16.
    const extent_t band = solid_band(drawn);
    EXPECT_FLOAT_EQ(band.left, 10.0f);
    EXPECT_FLOAT_EQ(band.right, 50.0f);
    EXPECT_FLOAT_EQ(band.top, 18.0f);
    EXPECT_FLOAT_EQ(band.bottom, 22.0f);

    line.set_width(8.0f);
    draw(line);
    ASSERT_EQ(rec_.log().draws.size(), 2u);
    EXPECT_FLOAT_EQ(solid_band(rec_.log().draws[1]).top, 16.0f);
}

TEST_F(line_segment_test, EndsGoThroughTheTransformAndSnapToPixels)
{
    D3DXMATRIXA16 shifted;
    D3DXMatrixTranslation(&shifted, 100.0f, 5.0f, 0.0f);
    D3DXMATRIXA16 doubled;
    D3DXMatrixScaling(&doubled, 2.0f, 2.0f, 1.0f);
    // Snapping comes after the transform. Doubled, 10.4 becomes 20.8 and snaps to 21, and 20.6
    // becomes 41.2 and snaps to 41; snapping first would have given 20 and 42. A null matrix
    // stands for the identity.
    const struct {
        const char* name;
        const D3DXMATRIXA16* matrix;
        bool snap;
        float left, right, middle;
    } cases[] = {
        {"identity", nullptr, false, 10.4f, 50.4f, 20.6f},
        {"identity snapped", nullptr, true, 10.0f, 50.0f, 21.0f},
        {"shifted", &shifted, false, 110.4f, 150.4f, 25.6f},
        {"doubled snapped", &doubled, true, 21.0f, 101.0f, 41.0f},
    };
    for (const auto& c : cases) {
        rec_.log().Clear();
        context_.bone = c.matrix ? std::make_shared<D3DXMATRIXA16>(*c.matrix) : GetIdentityBone();
        context_.point_sampling = c.snap;
        widget::line_segment_t line({10.4f, 20.6f}, {50.4f, 20.6f}, 0xFFFFFFFF, 2.0f, 1.0);
        draw(line);
        ASSERT_EQ(rec_.log().draws.size(), 1u) << c.name;
        const extent_t band = solid_band(rec_.log().draws[0]);
        EXPECT_NEAR(band.left, c.left, 1e-4) << c.name;
        EXPECT_NEAR(band.right, c.right, 1e-4) << c.name;
        // Takes the middle of the band, so the check doesn't depend on how the transform treats
        // the line's width.
        EXPECT_NEAR((band.top + band.bottom) * 0.5f, c.middle, 1e-4) << c.name;
    }
}

TEST_F(line_segment_test, AClearColourOrAlphaDrawsNothing)
{
    // The last two cases have no zero in them: 255 x 0.003 = 0.77 and 2 x 0.4 = 0.8 both cut down
    // to alpha 0. The decision therefore rests on the final alpha, not on each input.
    const struct {
        D3DCOLOR color;
        double alpha, opacity;
    } cases[] = {
        {0x00FFFFFF, 1.0, 1.0},
        {0xFFFFFFFF, 0.0, 1.0},
        {0xFFFFFFFF, 1.0, 0.0},
        {0xFFFFFFFF, 1.0, 0.003},
        {0x02FFFFFF, 0.4, 1.0},
    };
    for (const auto& c : cases) {
        widget::line_segment_t line({0, 0}, {10, 10}, c.color, 1.0f, c.alpha);
        context_.opacity = c.opacity;
        draw(line);
        EXPECT_TRUE(rec_.log().draws.empty()) << std::hex << c.color << " " << c.alpha << " " << c.opacity;
    }
}

TEST_F(line_segment_test, PutsBackTheStatesItChanged)
{
    IDirect3DDevice9* device = rec_.device();
    device->SetFVF(0x142);
    // Blending starts switched off. The recorded draw must show it on, which makes the zero read
    // back afterwards proof that it was restored and not just left untouched.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    widget::line_segment_t line({0, 0}, {10, 10}, 0xFFFFFFFF, 1.0f, 1.0);
    draw(line);
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    EXPECT_EQ(rec_.log().draws[0].render[D3DRS_ALPHABLENDENABLE], 1u);
    std::uint32_t fvf = 0, op = 0;
    device->GetFVF(&fvf);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(fvf, 0x142u);
    EXPECT_EQ(rec_.render_state(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(op, static_cast<std::uint32_t>(D3DTOP_MODULATE));
}

TEST_F(line_segment_test, DrawsAfterADeviceResetAndLeavesTheResetListWhenGone)
{
    {
        // The inner scope ends the line before the second reset. The first reset falls between two
        // draws, and both have to reach the log.
        widget::line_segment_t line({0, 0}, {10, 10}, 0xFFFFFFFF, 1.0f, 1.0);
        draw(line);
        ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
        draw(line);
    }
    EXPECT_EQ(rec_.log().draws.size(), 2u);
    // A drawer left registered would be called here after it is gone.
    EXPECT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
}

}  // namespace
}  // namespace rothmel::test
