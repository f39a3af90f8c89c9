// ISprite's draw into the 3D scene on the recording device: facing cells under the projection,
// the depth range, blend-mode selection, lighting through one normal, and the ground-plane cut
// of upright cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "framework/recording_device.h"
#include "graphics/device/d3d_application.h"
#include "script/sprite/sprite.h"

namespace {

using sprite::ISprite;

// Draws one sprite of two cells into a 3D scene on a recording device and compares the recorded
// vertices and states with values worked out from the camera. The fixture sets up camera, cells
// and animation, then clears the log, so draw 0 is the first one a test makes. The vertex structs
// are laid over the recorded bytes, so their fields must follow the vertex format of the draw.
// Camera, depth range and ground plane sit in the shared d3dApplication, where tests change them
// directly.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

// Layout of a lit draw: position in the world, normal and texture coordinates, with no colour
// field.
struct LitVertex {
    float x, y, z, nx, ny, nz, u, v;
};

class SpriteDraw3D : public ::testing::Test {
protected:
    SpriteDraw3D()
    {
        D3D_SetViewport(D3DVIEWPORT9{0, 0, 1280, 720, 0.0f, 1.0f});
        D3D_SetPerspective(0.8f, 1280.0f / 720.0f, 1.0f, 100.0f);
        // The eye is 10 units in front of the origin and level with it, so a sprite at the origin
        // projects to the screen centre, (640, 360).
        D3D_SetLookAt(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
        D3D_UpdateViewMatrices();
        auto* data = new sprite::SpriteData;
        // The second value is the texture's blend mode: the first cell belongs to mode 0, the
        // second to mode 2.
        data->contents.textures = {{"a.png", 0}, {"b.png", 2}};
        sprite::SpriteCell cell;
        cell.frame = 1;
        cell.right = 32;
        cell.bottom = 64;
        // The offsets put the sprite's point at the middle of the bottom edge: x runs from -16 to
        // 16 and y from -64 to 0.
        cell.offsetX = -16;
        cell.offsetY = -64;
        data->contents.cells.push_back(cell);
        cell.texture = 1;
        data->contents.cells.push_back(cell);
        sprite::CompileAnimation("stand", "p1", {}, data->contents);
        sprite_.Attach(data);
        // Attach gave the sprite a reference of its own, so the creating one can be dropped here.
        sprite::ReleaseSpriteData(data);
        sprite_.SetAnimationByName("stand", sprite::kSpritePlayOnce, 0.0);
        sprite_.colour = 0xFF808080;
        // At 64 texels to a unit the cell is half a unit wide and one unit high.
        sprite_.pixelsPerUnit = 64.0f;
        device_.log().Clear();
    }
    // The flag outlives the fixture, and left set it would cut the cells of later tests.
    ~SpriteDraw3D() override { d3dApplication->hasGroundPlane = false; }

    std::size_t Draws() const { return device_.log().draws.size(); }
    const ScreenVertex* Screen(std::size_t draw = 0) const
    {
        return reinterpret_cast<const ScreenVertex*>(device_.log().draws.at(draw).vertices.data());
    }
    // Screen y grows downward, so the lowest point on screen is the greatest y.
    float LowestY(std::size_t draw) const
    {
        const auto& record = device_.log().draws.at(draw);
        float lowest = -1e9f;
        for (std::size_t at = 0; at + sizeof(ScreenVertex) <= record.vertices.size(); at += sizeof(ScreenVertex))
            lowest = std::max(lowest, reinterpret_cast<const ScreenVertex*>(record.vertices.data() + at)->y);
        return lowest;
    }

    // The rectangle around a draw's vertices, widened to whole pixels, and their greatest depth.
    RECT DrawnBounds(std::size_t draw, float& deepest) const
    {
        const auto& record = device_.log().draws.at(draw);
        // Starts inside out so that the first vertex sets all four sides; a draw without vertices
        // would leave it so.
        RECT bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        deepest = -1e9f;
        for (std::size_t at = 0; at + sizeof(ScreenVertex) <= record.vertices.size(); at += sizeof(ScreenVertex)) {
            const auto* v = reinterpret_cast<const ScreenVertex*>(record.vertices.data() + at);
            bounds.left = std::min(bounds.left, static_cast<std::int32_t>(std::floor(v->x)));
            bounds.top = std::min(bounds.top, static_cast<std::int32_t>(std::floor(v->y)));
            bounds.right = std::max(bounds.right, static_cast<std::int32_t>(std::ceil(v->x)));
            bounds.bottom = std::max(bounds.bottom, static_cast<std::int32_t>(std::ceil(v->y)));
            deepest = std::max(deepest, v->z);
        }
        return bounds;
    }

    // Declared before the sprite, so the device is there first and goes last.
    rothmel::test::recording_device_t device_;
    ISprite sprite_;
};

TEST_F(SpriteDraw3D, AFacingCellStandsOnItsProjectedPointAtTheProjectionsScale)
{
    // Pulled from 10 units to 8, which is the 8 in the texel size below.
    sprite_.cameraPull = 2.0f;
    sprite_.Draw3D(0);
    ASSERT_EQ(Draws(), 1u);
    const auto& draw = device_.log().draws[0];
    EXPECT_EQ(draw.fvf, static_cast<std::uint32_t>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    EXPECT_EQ(draw.render[D3DRS_CULLMODE], static_cast<std::uint32_t>(D3DCULL_NONE));
    const ScreenVertex* v = Screen();
    // Bottom corners on the sprite's point (the screen centre), 32 texels wide at the distance
    // of the point pulled two units toward the camera.
    const float texel = d3dApplication->pixelScale / 8.0f / 64.0f;
    // The corners run from top left clockwise, so 2 and 3 are the bottom right and bottom left.
    // The point lies on the view axis, so the pull changes the size but not this y.
    EXPECT_NEAR(v[2].y, 360.0f, 0.01f);
    EXPECT_NEAR(v[3].x, 640.0f - 16.0f * texel, 0.01f);
    EXPECT_NEAR(v[2].x, 640.0f + 16.0f * texel, 0.01f);
    EXPECT_LT(v[0].y, v[3].y);
    EXPECT_EQ(v[0].colour, 0xFF808080u);
    EXPECT_EQ(sprite_.drawn, 1);
    // Reads the device after the draw; the record above holds the state during it.
    EXPECT_EQ(device_.render_state(D3DRS_CULLMODE), static_cast<std::uint32_t>(D3DCULL_CCW)) << "culling back";
}

TEST_F(SpriteDraw3D, OutsideTheDepthRangeOnlyWhenAskedAndNeverWhenTransparent)
{
    // With the planes at 1 and 100, a point 10 units away has a depth of about 0.91, well beyond
    // 0.5.
    d3dApplication->depthRangeFar = 0.5f;
    sprite_.Draw3D(0);
    EXPECT_EQ(Draws(), 0u);
    sprite_.flags |= sprite::kSpriteAnyDepth;
    sprite_.Draw3D(0);
    EXPECT_EQ(Draws(), 1u);
    // With the range open again and the any-depth flag still set, zero alpha alone accounts for
    // the missing draw.
    d3dApplication->depthRangeFar = 1.0f;
    sprite_.colour = 0x00FFFFFF;
    sprite_.Draw3D(0);
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(SpriteDraw3D, AModeDrawsItsOwnCellsAndFiveDrawsAllBelowFive)
{
    sprite_.blendMode = 0;
    sprite_.Draw3D(2);
    EXPECT_EQ(Draws(), 1u);
    sprite_.Draw3D(5);
    // The count runs on: one draw for mode 2, then two more because 0 and 2 are both below five.
    EXPECT_EQ(Draws(), 3u);
}

TEST_F(SpriteDraw3D, ALitSpriteFacesTheStrongestLightsAndGetsItsMaterialBack)
{
    D3DMATERIAL9 before{};
    before.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
    device_.device()->SetMaterial(&before);
    D3DLIGHT9 side{};
    side.Type = D3DLIGHT_DIRECTIONAL;
    // The light travels toward -x, so it shines from the +x side.
    side.Direction = {-1.0f, 0.0f, 0.0f};
    side.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    device_.device()->SetLight(0, &side);
    device_.device()->LightEnable(0, 1);
    sprite_.flags |= sprite::kSpriteLit;
    sprite_.Draw3D(0);
    ASSERT_EQ(Draws(), 1u);
    const auto& draw = device_.log().draws[0];
    EXPECT_EQ(draw.fvf, static_cast<std::uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    const auto* v = reinterpret_cast<const LitVertex*>(draw.vertices.data());
    // The normal lies halfway between the way to the camera (0, 0, -1) and the way to the light
    // (1, 0, 0). Their sum has length √2, which gives (0.707, 0, -0.707).
    EXPECT_NEAR(v[0].nx, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(v[0].nz, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(v[2].y, 0.0f, 1e-3f) << "the bottom corners are back on the sprite's point";
    // Lit vertices stay in world units: 64 texels at 64 to the unit put the top at 1.
    EXPECT_NEAR(v[0].y, 1.0f, 1e-3f);
    D3DMATERIAL9 after{};
    device_.device()->GetMaterial(&after);
    EXPECT_FLOAT_EQ(after.Diffuse.g, 0.2f);
}

TEST_F(SpriteDraw3D, AnUprightCellIsCutOffAtTheGroundPlane)
{
    sprite_.flags |= sprite::kSpriteSubpixel;
    // The cell now reaches from -0.5 to 0.5, so the plane at y = 0 passes through its middle.
    sprite_.y = -0.5f;
    sprite_.Draw3D(0);
    d3dApplication->hasGroundPlane = true;
    d3dApplication->groundPlane = D3DXPLANE{0.0f, 1.0f, 0.0f, 0.0f};
    sprite_.Draw3D(0);
    ASSERT_EQ(Draws(), 2u);
    EXPECT_GT(LowestY(0), 361.0f) << "below the horizon before the cut";
    // The eye is at height 0 as well, so the whole plane shows as the line y = 360, where the cut
    // edge must lie.
    EXPECT_NEAR(LowestY(1), 360.0f, 0.01f);
}

// A camera looking down on an upright cell sees it lean back toward it, whichever way along z
// it looks: standing on the ground, the cell shows at least half as tall as a facing cell.
TEST_F(SpriteDraw3D, AnUprightCellLeansBackTowardACameraLookingDownEitherWayAlongZ)
{
    const struct {
        const char* name;
        float z;  // the eye's side of the cell
    } cases[] = {{"looking along +z", -1.0f}, {"looking along -z", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // About the battle camera's pitch: its forward y is near -0.56.
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 6.0f, 8.0f * c.z), D3DXVECTOR3(0.0f, 0.5f, 0.0f), D3DXVECTOR3(0, 1, 0));
        D3D_UpdateViewMatrices();
        device_.log().Clear();
        // The flag is still set from the case before, so it is cleared to make draw 0 the facing
        // cell.
        sprite_.flags &= ~sprite::kSpriteUpright;
        sprite_.Draw3D(0);
        sprite_.flags |= sprite::kSpriteUpright;
        sprite_.Draw3D(0);
        ASSERT_EQ(Draws(), 2u);
        float depth = 0.0f;
        const RECT facing = DrawnBounds(0, depth);
        const RECT upright = DrawnBounds(1, depth);
        EXPECT_GT(upright.bottom - upright.top, (facing.bottom - facing.top) / 2) << "not seen edge-on";
        const auto* v = Screen(1);
        // Vertices 3 and 0 are the bottom and top left corners, and a smaller z is nearer.
        EXPECT_LT(v[3].z, v[0].z) << "the bottom edge is nearer the camera than the top";
    }
}

}  // namespace

namespace {

// The cell is 32 x 64 texels; turned a quarter, it lies 64 wide and 32 high.
TEST_F(SpriteDraw3D, ProjectedRectanglesAreWhereTheDrawPutsTurnedAndScaledCells)
{
    // Width and height are the expected size after scaling and turning: 1.5 times 64 x 32 gives 96
    // x 48.
    const struct {
        const char* name;
        float scale;
        float rotation;
        float width;   // texels across on screen
        float height;
    } cases[] = {
        {"plain", 1.0f, 0.0f, 32.0f, 64.0f},
        {"scaled", 2.0f, 0.0f, 64.0f, 128.0f},
        {"turned", 1.0f, std::numbers::pi_v<float> / 2.0f, 64.0f, 32.0f},
        {"scaled and turned", 1.5f, std::numbers::pi_v<float> / 2.0f, 96.0f, 48.0f},
    };
    sprite_.cameraPull = 2.0f;
    const float texel = d3dApplication->pixelScale / 8.0f / 64.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sprite_.scaleX = sprite_.scaleY = c.scale;
        sprite_.rotation = c.rotation;
        device_.log().Clear();
        sprite_.Draw3D(0);
        ASSERT_EQ(Draws(), 1u);
        float drawnDepth = 0.0f;
        const RECT drawn = DrawnBounds(0, drawnDepth);
        std::vector<RECT> rects;
        const float depth = sprite_.GetProjectedRects(0, rects);
        ASSERT_EQ(rects.size(), 1u);
        // Compared exactly, so GetProjectedRects has to round outward to whole pixels just as
        // DrawnBounds does.
        EXPECT_EQ(rects[0].left, drawn.left);
        EXPECT_EQ(rects[0].top, drawn.top);
        EXPECT_EQ(rects[0].right, drawn.right);
        EXPECT_EQ(rects[0].bottom, drawn.bottom);
        EXPECT_FLOAT_EQ(depth, drawnDepth);
        EXPECT_GT(depth, 0.0f);
        // The top leans a little away from the camera, so the height comes out a little short.
        EXPECT_NEAR(rects[0].right - rects[0].left, c.width * texel, c.width * texel * 0.04f + 2.0f);
        // Rounding outward can add nearly a pixel at each edge, hence the 2 on top of the four per
        // cent.
        EXPECT_NEAR(rects[0].bottom - rects[0].top, c.height * texel, c.height * texel * 0.04f + 2.0f);
    }
}

TEST_F(SpriteDraw3D, ProjectedRectanglesAreAppendedPerModeAndNoneOutsideTheDepthRange)
{
    // The rectangle already there shows that results are appended and the caller's own entries
    // kept.
    std::vector<RECT> rects(1, RECT{1, 2, 3, 4});
    sprite_.blendMode = 0;
    sprite_.GetProjectedRects(5, rects);
    ASSERT_EQ(rects.size(), 3u) << "both cells after the rectangle already there";
    EXPECT_EQ(rects[0].right, 3);
    sprite_.GetProjectedRects(2, rects);
    EXPECT_EQ(rects.size(), 4u) << "the additive cell alone";

    rects.clear();
    d3dApplication->depthRangeFar = 0.5f;
    // A depth of 0 means that nothing was projected; a visible cell gives more than 0.
    EXPECT_EQ(sprite_.GetProjectedRects(0, rects), 0.0f);
    EXPECT_TRUE(rects.empty());
    // Reopened so that only the transparent colour can explain the empty result.
    d3dApplication->depthRangeFar = 1.0f;
    sprite_.colour = 0x00FFFFFF;
    EXPECT_EQ(sprite_.GetProjectedRects(0, rects), 0.0f);
    EXPECT_TRUE(rects.empty()) << "a transparent sprite is not drawn";
    EXPECT_EQ(Draws(), 0u) << "nothing is drawn";
}

}  // namespace
