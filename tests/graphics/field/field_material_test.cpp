// The pure parts of field material drawing: animation frames, the depth bias, the camera-facing
// rotation, scrolling texture matrices and sibling paths.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "graphics/field/field_material.h"
#include "graphics/field/xfile_extend.h"

namespace {

struct anime_case_t {
    std::size_t frames;
    double time;
    float period;
    std::size_t expected;
};

TEST(field_material, AnimationFrameFollowsTheModelTime)
{
    const anime_case_t cases[] = {
        {4, 0.5, 2.0f, 1},   // n × t / period = 1
        {4, 2.0, 2.0f, 0},   // a whole period later: frame 0 again
        {4, 1.99, 2.0f, 3},
        {4, 0.5, 0.0f, 0},   // no period: the first frame, not a division by zero
        {4, 3.0, -1.0f, 0},  // a negative period shows the first frame too
        {0, 1.0, 1.0f, 0},
        {4, -0.5, 2.0f, 0},  // a clock before zero
    };
    for (const anime_case_t& c : cases) {
        EXPECT_EQ(AnimeFrameIndex(c.frames, c.time, c.period), c.expected)
            << c.frames << " frames, time " << c.time << ", period " << c.period;
    }
}

TEST(field_material, DepthBiasIsAFloatTowardTheEye)
{
    // The state word is read as a float: the raw integer 4 would be a vanishing 5.6e-45.
    const float bias = std::bit_cast<float>(DepthBiasWord(4.0f));
    EXPECT_FLOAT_EQ(bias, -4.0f / 65536.0f);
    EXPECT_LT(std::bit_cast<float>(DepthBiasWord(16.0f)), bias) << "higher @zbias pulls nearer";
    EXPECT_EQ(std::bit_cast<float>(DepthBiasWord(0.0f)), 0.0f);
}

struct trace_case_t {
    std::uint32_t flags;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 forward; // the expected image of (0, 0, 1)
};

TEST(field_material, TraceTurnsTowardTheCamera)
{
    const D3DXVECTOR3 lookAt(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    const trace_case_t cases[] = {
        // Looking along +x: the yaw switch turns +z to +x.
        {kMaterialTrace2, D3DXVECTOR3(-10.0f, 0.0f, 0.0f), D3DXVECTOR3(1.0f, 0.0f, 0.0f)},
        // The third switch alone defines no rotation: the material stays as it is.
        {kMaterialTrace3, D3DXVECTOR3(-10.0f, 5.0f, 3.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f)},
        {0, D3DXVECTOR3(-10.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f)},
    };
    for (const trace_case_t& c : cases) {
        const D3DXQUATERNION q = TraceRotation(c.flags, c.eye, lookAt, up);
        D3DXMATRIX m;
        D3DXMatrixRotationQuaternion(&m, &q);
        D3DXVECTOR3 forward;
        const D3DXVECTOR3 z(0.0f, 0.0f, 1.0f);
        D3DXVec3TransformNormal(&forward, &z, &m);
        EXPECT_NEAR(forward.x, c.forward.x, 1e-5f) << std::hex << c.flags;
        EXPECT_NEAR(forward.y, c.forward.y, 1e-5f) << std::hex << c.flags;
        EXPECT_NEAR(forward.z, c.forward.z, 1e-5f) << std::hex << c.flags;
        EXPECT_TRUE(std::isfinite(q.w)) << std::hex << c.flags;
    }
}

TEST(field_material, ScrollMatrixKeepsTheFractionOfTheOffset)
{
    D3DXMATRIX m;
    MakeScrollMatrix(&m, 0, D3DXVECTOR2(0.5f, -0.75f), false, 3.0f);
    EXPECT_FLOAT_EQ(m._31, 0.5f);    // 1.5 → 0.5
    EXPECT_FLOAT_EQ(m._32, -0.25f);  // −2.25 → −0.25: toward zero
    EXPECT_FLOAT_EQ(m._11, 1.0f);
    MakeScrollMatrix(&m, 1, D3DXVECTOR2(0.0f, 0.0f), true, 1.0f);
    EXPECT_NEAR(m._11, 0.98f * std::cos(0.06981317f), 1e-6f) << "second layer: scaled and turned 4°";
    EXPECT_NEAR(m._12, 0.98f * std::sin(0.06981317f), 1e-6f);
}

TEST(field_material, SiblingPathsTakeTheFolderOfTheBase)
{
    const struct {
        const char16_t* base;
        const char16_t* file;
        const char16_t* expected;
    } cases[] = {
        {u"mesh\\map\\cave\\rock.png", u"rock_n.png", u"mesh\\map\\cave\\rock_n.png"},
        {u"mesh\\map\\cave\\rock.png", u"..\\..\\other\\x.png", u"mesh\\map\\cave\\x.png"},
        {u"rock.png", u"rock_n.png", u"rock_n.png"},
        {u"a/b/c.png", u"d.png", u"a/b/d.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeSiblingPath(c.base, c.file), c.expected);
    }
}

} // namespace
