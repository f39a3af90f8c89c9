// The renderer's state cache on the recording device: repeated settings cost no device calls,
// and a save, the renderer's own settings and a restore leave the device as it was.
#include "graphics/graphics_test_support.h"

#include "rig2d/framework/facet_render_state.h"
#include "rig2d/framework_support.h"

namespace {

using Rig2D::Facet::Framework::FacetRenderState_D3D9;

// Gives each test a recording device and a freshly started framework with an empty log.
class RenderStateTest : public rothmel::test::application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        rig2d_testing::StartFramework();
    }

    // Values are kept in the order Read asks for them, so two snapshots compare element by
    // element. The samplers hold six values for stage 0, then six for stage 1.
    struct DeviceStates {
        std::vector<std::uint32_t> states;
        std::vector<std::uint32_t> samplers;
        D3DVIEWPORT9 viewport{};
    };

    // Asks the device itself, not the cache, so a cache that wrongly believes a state is set can't
    // hide the difference.
    DeviceStates Read()
    {
        DeviceStates d;
        for (D3DRENDERSTATETYPE state :
             {D3DRS_ALPHABLENDENABLE, D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_BLENDOP, D3DRS_DESTBLEND,
              D3DRS_SRCBLENDALPHA, D3DRS_BLENDOPALPHA, D3DRS_DESTBLENDALPHA, D3DRS_COLORWRITEENABLE, D3DRS_ZENABLE,
              D3DRS_ZFUNC, D3DRS_CULLMODE}) {
            std::uint32_t value = 0;
            device()->GetRenderState(state, &value);
            d.states.push_back(value);
        }
        for (std::uint32_t stage = 0; stage < 2; ++stage) {
            for (D3DSAMPLERSTATETYPE type : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER, D3DSAMP_ADDRESSU,
                                             D3DSAMP_ADDRESSV, D3DSAMP_MAXANISOTROPY}) {
                std::uint32_t value = 0;
                device()->GetSamplerState(stage, type, &value);
                d.samplers.push_back(value);
            }
        }
        device()->GetViewport(&d.viewport);
        return d;
    }
};

TEST_F(RenderStateTest, RepeatedSettingsReachTheDeviceOnce)
{
    FacetRenderState_D3D9 cache;
    // Drops the calls made during set-up, so the counts below start from zero.
    log().Clear();
    cache.ApplyCulling(device(), D3DCULL_CW);
    cache.ApplyCulling(device(), D3DCULL_CW);
    EXPECT_EQ(log().Count("SetRenderState"), 1u);
    // The last argument forces the call through although the cached value is the same.
    cache.ApplyCulling(device(), D3DCULL_CW, true);
    EXPECT_EQ(log().Count("SetRenderState"), 2u);
    // After this the cache no longer trusts its remembered value, so the same culling mode must
    // reach the device a third time.
    cache.Invalidate();
    cache.ApplyCulling(device(), D3DCULL_CW);
    EXPECT_EQ(log().Count("SetRenderState"), 3u);
}

TEST_F(RenderStateTest, SaveRenderRestoreLeavesTheDeviceAsItWas)
{
    // The host's settings differ from those the renderer applies below, for example a colour write
    // mask of 7 against 15 and counter-clockwise against clockwise culling. Equal values would
    // hide a state that was never restored.
    device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device()->SetRenderState(D3DRS_COLORWRITEENABLE, 7);
    device()->SetRenderState(D3DRS_ZENABLE, 1);
    device()->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device()->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device()->SetSamplerState(1, D3DSAMP_MAXANISOTROPY, 4);
    const D3DVIEWPORT9 viewport{10, 20, 30, 40, 0.0f, 1.0f};
    device()->SetViewport(&viewport);
    // Not const, because one sampler value is adjusted before the final comparison.
    DeviceStates before = Read();

    FacetRenderState_D3D9 cache;
    // The capture has to come before the first Apply call, or the renderer's own values would be
    // saved as the host's.
    cache.CaptureDevice(device());
    // What the renderer sets for a model and its masks.
    cache.ApplyDepthTest(device(), 0, D3DCMP_LESS);
    cache.ApplyViewport(device(), {0, 0, 64, 64, 0.0f, 1.0f});
    cache.ApplyColorWrite(device(), 15);
    cache.ApplyCulling(device(), D3DCULL_CW);
    cache.ApplySampler(device(), 0, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0.0f});
    cache.ApplySampler(device(), 1, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, 0.0f});
    cache.ApplyBlend(device(), true, true, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DBLEND_INVSRCCOLOR, D3DBLEND_ZERO,
                     D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA);
    // Proves that the settings above really changed the device. Without this the comparisons after
    // the replay could pass with nothing having happened.
    ASSERT_NE(Read().states, before.states);
    cache.ReplayCaptured(device());

    const DeviceStates after = Read();
    EXPECT_EQ(after.states, before.states);
    EXPECT_EQ(after.viewport.X, 10u);
    EXPECT_EQ(after.viewport.Height, 40u);
    // Stage 1 saved an anisotropy above 0: its mip filter comes back as none.
    before.samplers[6 + 2] = D3DTEXF_NONE;
    EXPECT_EQ(after.samplers, before.samplers);
}

}  // namespace
