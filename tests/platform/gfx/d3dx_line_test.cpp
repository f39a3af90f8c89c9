// The line object on the recording device: quads of the line's width in screen pixels, soft
// edges with antialiasing, 3D points through a matrix to the viewport with their depth, and the
// device state put back by End.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/gfx/d3dx_line.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

// Has to match the recorded bytes exactly: position and rhw as four floats, then the colour, in
// the order D3DFVF_XYZRHW | D3DFVF_DIFFUSE prescribes. That makes 20 bytes a vertex, so one quad
// of two triangles is 120 bytes.
struct line_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

std::vector<line_vertex_t> Vertices(const gfx::recorded_draw_t& draw)
{
    std::vector<line_vertex_t> out(draw.vertices.size() / sizeof(line_vertex_t));
    // Copying avoids reading floats through a pointer into a byte buffer, which might not be
    // aligned for them.
    std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(line_vertex_t));
    return out;
}

// The base class provides device_, so its SetUp runs first and its TearDown last: the line is
// created on a live device and released before that device goes.
class LineObject : public recording_device_test {
protected:
    void SetUp() override
    {
        recording_device_test::SetUp();
        ASSERT_EQ(D3DXCreateLine(device_, &line_), D3D_OK);
    }
    void TearDown() override
    {
        gfx::SafeRelease(line_);
        recording_device_test::TearDown();
    }
    ID3DXLine* line_ = nullptr;
};

TEST_F(LineObject, ASegmentIsAQuadOfTheLinesWidth)
{
    line_->SetWidth(4.0f);
    const D3DXVECTOR2 points[2] = {{10.0f, 20.0f}, {30.0f, 20.0f}};
    ASSERT_EQ(line_->Begin(), D3D_OK);
    EXPECT_EQ(line_->Draw(points, 2, 0xff00ff00), D3D_OK);
    EXPECT_EQ(line_->End(), D3D_OK);
    ASSERT_EQ(log().draws.size(), 1u);
    const auto v = Vertices(log().draws[0]);
    ASSERT_EQ(v.size(), 6u);
    // The limits start far outside the screen, so the first vertex replaces them all.
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& p : v) {
        top = std::min(top, p.y), bottom = std::max(bottom, p.y), left = std::min(left, p.x), right = std::max(right, p.x);
        EXPECT_EQ(p.colour, 0xff00ff00u);
    }
    // Width 4 is spread evenly about y = 20, giving 18 to 22. In x the quad ends at the points
    // themselves, without added caps.
    EXPECT_FLOAT_EQ(top, 18.0f);
    EXPECT_FLOAT_EQ(bottom, 22.0f);
    EXPECT_FLOAT_EQ(left, 10.0f);
    EXPECT_FLOAT_EQ(right, 30.0f);
    EXPECT_EQ(log().draws[0].fvf, static_cast<std::uint32_t>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE));
    EXPECT_EQ(log().draws[0].render[D3DRS_ALPHABLENDENABLE], 1u);
}

TEST_F(LineObject, AntialiasingAddsEdgesThatFadeOut)
{
    line_->SetAntialias(true);
    const D3DXVECTOR2 points[3] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}};
    line_->Begin();
    line_->Draw(points, 3, 0x80ffffff);
    line_->End();
    const auto v = Vertices(log().draws.at(0));
    // Three points make two segments of 18 vertices each, three times the 6 of a plain segment.
    EXPECT_EQ(v.size(), 2u * 18u);
    // The outer vertices keep the line's colour and drop only its alpha from 0x80 to 0, so
    // blending fades the edge without darkening it.
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const line_vertex_t& p) { return p.colour == 0x00ffffffu; }));
}

TEST_F(LineObject, TransformedPointsLandInTheViewportWithTheirDepth)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR3 points[2] = {{-1.0f, 1.0f, 0.25f}, {1.0f, -1.0f, 0.75f}};
    line_->Begin();
    line_->DrawTransform(points, 2, &identity, 0xffffffff);
    line_->End();
    const auto v = Vertices(log().draws.at(0));
    float left = 1e9f, right = -1e9f, nearest = 1e9f, farthest = -1e9f;
    for (const auto& p : v)
        left = std::min(left, p.x), right = std::max(right, p.x), nearest = std::min(nearest, p.z), farthest = std::max(farthest, p.z);
    // Under the identity matrix, x from -1 to 1 spans the viewport, here 64 pixels wide. The
    // tolerance of one pixel allows for the width of the slanted line; depth passes through
    // unchanged and is compared more strictly.
    EXPECT_NEAR(left, 0.0f, 1.0f);
    EXPECT_NEAR(right, 64.0f, 1.0f);
    EXPECT_FLOAT_EQ(nearest, 0.25f);
    EXPECT_FLOAT_EQ(farthest, 0.75f);
}

TEST_F(LineObject, TheLinesOfOneBeginAreOneDrawInTheirOrder)
{
    const D3DXVECTOR2 first[2] = {{0.0f, 0.0f}, {10.0f, 0.0f}};
    const D3DXVECTOR2 second[2] = {{0.0f, 5.0f}, {10.0f, 5.0f}};
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR3 third[2] = {{-1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}};
    line_->Begin();
    line_->Draw(first, 2, 0xff0000ff);
    line_->SetWidth(3.0f);
    line_->Draw(second, 2, 0xff00ff00);
    line_->DrawTransform(third, 2, &identity, 0xffff0000);
    // Draw and DrawTransform only collect vertices, so nothing reaches the device until End.
    EXPECT_TRUE(log().draws.empty());
    EXPECT_EQ(line_->End(), D3D_OK);
    ASSERT_EQ(log().draws.size(), 1u);
    const auto v = Vertices(log().draws[0]);
    ASSERT_EQ(v.size(), 18u);
    // Each line has six vertices, so the three lines start at 0, 6 and 12. Their order matters
    // because later lines are painted over earlier ones.
    EXPECT_EQ(v[0].colour, 0xff0000ffu);
    EXPECT_EQ(v[6].colour, 0xff00ff00u);
    EXPECT_EQ(v[12].colour, 0xffff0000u);
    // Each line kept the width it was drawn with.
    EXPECT_FLOAT_EQ(std::fabs(v[1].y - v[0].y), 1.0f);
    // The first two vertices of a line lie on opposite sides of it, so for a horizontal line their
    // distance in y is its width.
    EXPECT_FLOAT_EQ(std::fabs(v[7].y - v[6].y), 3.0f);
    // A second Begin starts empty.
    line_->Begin();
    line_->End();
    // A Begin and End with no line between them must not add a draw.
    EXPECT_EQ(log().draws.size(), 1u);
}

TEST_F(LineObject, PointsBehindTheEyeAndNaNsSplitTheLine)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._34 = 1.0f;  // w = z
    m._44 = 0.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first point gets w = -1 and lies behind the eye, and the last is not a number. The
    // middle one is valid but has no valid neighbour to join, so nothing is drawn, though the call
    // still succeeds.
    const D3DXVECTOR3 points[3] = {{0.0f, 0.0f, -1.0f}, {0.1f, 0.0f, 1.0f}, {nan, nan, nan}};
    line_->Begin();
    EXPECT_EQ(line_->DrawTransform(points, 3, &m, 0xffffffff), D3D_OK);
    line_->End();
    EXPECT_TRUE(log().draws.empty());
}

TEST_F(LineObject, EndPutsTheDeviceStateBackAndDrawOutsideBeginFails)
{
    // The line draws with blending on and its own vertex format. These settings differ from that,
    // so a state that End failed to put back would show below.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device_->SetFVF(D3DFVF_XYZ);
    const D3DXVECTOR2 points[2] = {{0.0f, 0.0f}, {5.0f, 5.0f}};
    EXPECT_EQ(line_->Draw(points, 2, 0xffffffff), D3DERR_INVALIDCALL);
    line_->Begin();
    line_->End();
    std::uint32_t value = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<std::uint32_t>(D3DCULL_CW));
    device_->GetFVF(&value);
    EXPECT_EQ(value, static_cast<std::uint32_t>(D3DFVF_XYZ));
    // End needs an open Begin, just as Draw does above. The line was already ended, so a second
    // End is refused, as is a width of zero.
    EXPECT_EQ(line_->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(line_->SetWidth(0.0f), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace rothmel::test
