// The device's fog read back as one record, and the fog factor drawn by hand from it.
#include "graphics_test_support.h"

#include "graphics/device/fog_state.h"
#include "platform/gfx/device_state.h"

namespace rothmel::test {
namespace {

class fog_state_test : public application_test {};

TEST_F(fog_state_test, TheModeComesFromTheVertexOrTheTableStateByRangeFog)
{
    // With range fog off the table mode counts, with it on the vertex mode. The first two rows
    // share both modes and differ in the switch alone.
    const struct {
        std::uint32_t range, vertexMode, tableMode, expected;
    } cases[] = {
        {0, D3DFOG_EXP, D3DFOG_LINEAR, D3DFOG_LINEAR},
        {1, D3DFOG_EXP, D3DFOG_LINEAR, D3DFOG_EXP},
        {1, D3DFOG_EXP2, D3DFOG_NONE, D3DFOG_EXP2},
    };
    for (const auto& c : cases) {
        // Render states stay on the device between rows, so each row writes them all.
        device()->SetRenderState(D3DRS_FOGENABLE, 1);
        device()->SetRenderState(D3DRS_RANGEFOGENABLE, c.range);
        device()->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
        device()->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
        // Render states are 32-bit integers, so a float travels as its bit pattern.
        device()->SetRenderState(D3DRS_FOGDENSITY, gfx::FloatState(0.25f));
        device()->SetRenderState(D3DRS_FOGSTART, gfx::FloatState(10.0f));
        device()->SetRenderState(D3DRS_FOGEND, gfx::FloatState(30.0f));
        fog_state_t fog;
        ASSERT_EQ(CaptureFogState(device(), fog), D3D_OK);
        EXPECT_TRUE(fog.enabled);
        EXPECT_EQ(fog.mode, c.expected) << c.range;
        // Only the fields the mode works with are compared: start and end for linear fog, density
        // for the others.
        if (c.expected == D3DFOG_LINEAR) {
            EXPECT_FLOAT_EQ(fog.start, 10.0f);
            EXPECT_FLOAT_EQ(fog.end, 30.0f);
        } else {
            EXPECT_FLOAT_EQ(fog.density, 0.25f);
        }
    }
}

TEST_F(fog_state_test, AFailedQueryIsReturned)
{
    // Makes the next GetRenderState fail, so the capture must hand that code on to its caller.
    log().FailNext("GetRenderState", D3DERR_INVALIDCALL);
    fog_state_t fog;
    EXPECT_EQ(CaptureFogState(device(), fog), D3DERR_INVALIDCALL);
    EXPECT_EQ(CaptureFogState(nullptr, fog), E_FAIL);
}

TEST(fog_factor, FactorsFollowTheModeAndStayInRange)
{
    // The fields are enabled, mode, density, start and end. Linear fog at w = 20 gives (30 - 20) /
    // (30 - 10) = 0.5, and w = 5 would give 1.25, cut to 1. Both exponential rows have density · w
    // = 1, whose square is also 1, so they share e^-1.
    const struct {
        fog_state_t fog;
        float w, expected;
    } cases[] = {
        {{true, D3DFOG_LINEAR, 0.0f, 10.0f, 30.0f}, 20.0f, 0.5f},
        {{true, D3DFOG_LINEAR, 0.0f, 10.0f, 30.0f}, 40.0f, 0.0f},
        {{true, D3DFOG_LINEAR, 0.0f, 10.0f, 30.0f}, 5.0f, 1.0f},
        {{true, D3DFOG_LINEAR, 0.0f, 10.0f, 10.0f}, 12.0f, 0.0f},  // an empty range: no division by zero
        {{true, D3DFOG_EXP, 0.5f, 0.0f, 0.0f}, 2.0f, 0.36787945f},
        {{true, D3DFOG_EXP2, 0.5f, 0.0f, 0.0f}, 2.0f, 0.36787945f},
        {{true, D3DFOG_NONE, 0.5f, 0.0f, 0.0f}, 2.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FogFactor(c.fog, c.w), c.expected, 1e-6f) << c.fog.mode << " at " << c.w;
    }
}

} // namespace
} // namespace rothmel::test
