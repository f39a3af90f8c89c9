// Effect layers drawn on the OpenGL backend, read back from the picture: layer 5 draws its
// particles at twice their modulated colour, and the effect view's fog dims a far billboard
// toward the fog colour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effect_test_support.h"
#include "effects/framework/billboard.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kSide = 64;

class effects_on_display : public effect_table_test {
protected:
    void SetUp() override
    {
        effect_table_test::SetUp();
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kSide, kSide);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        device_ = d3dApplication->device;
        D3D_SetPerspective(1.0471976f, 1.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        ASSERT_EQ(D3D_CreateTexture(&white_, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
        ASSERT_EQ(white_->ColorFill(nullptr, 0xFFFFFFFFu), D3D_OK);
        device_->SetRenderState(D3DRS_ZENABLE, 0);
        device_->SetRenderState(D3DRS_LIGHTING, 0);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    void TearDown() override
    {
        ::ClearTasks();
        if (white_ != nullptr) white_->Release();
        if (device_ != nullptr) D3D_DestroyApplication();
        effect_table_test::TearDown();
    }

    // A white-textured billboard of the colour, straight ahead at the depth and covering the
    // centre of the screen, drawn alone on the layer of its render type; the centre pixel.
    D3DCOLOR DrawnCentre(std::int32_t renderType, std::uint32_t colour, float depth)
    {
        ::ClearTasks();
        const float half = depth * 0.2f;
        auto* glow = RegisterPrimitive(
            new CBillboard(PrimitiveDesc(D3DXVECTOR3(0.0f, 0.0f, depth), D3DXVECTOR2(half, half), colour), 5.0, renderType));
        EXPECT_NE(glow, nullptr);
        if (glow == nullptr) return 0;
        white_->AddRef();
        glow->Texture = white_;
        glow->DepthTest = false;
        UpdateEffects(0.0);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device_->BeginScene();
        ::DrawEffectLayer(renderType, kAllBits);
        device_->EndScene();
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        return pixels.size() == kSide * kSide ? pixels[(kSide / 2) * kSide + kSide / 2] : 0;
    }

    static int Green(D3DCOLOR c) { return static_cast<int>((c >> 8) & 0xFF); }

    IDirect3DDevice9Ex* device_ = nullptr;
    D3DTexture* white_ = nullptr;
};

TEST_F(effects_on_display, layer_5_draws_its_particles_twice_as_bright_as_a_plain_layer)
{
    const D3DCOLOR plain = DrawnCentre(9, 0xFF505050u, 30.0f);
    const D3DCOLOR bright = DrawnCentre(5, 0xFF505050u, 30.0f);
    EXPECT_NEAR(Green(plain), 0x50, 3) << std::hex << plain;
    EXPECT_NEAR(Green(bright), 0xA0, 4) << std::hex << bright;
}

TEST_F(effects_on_display, fog_dims_a_far_billboard_and_leaves_a_near_one_bright)
{
    const auto asFloat = [](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    };
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    device_->SetRenderState(D3DRS_RANGEFOGENABLE, 1);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device_->SetRenderState(D3DRS_FOGSTART, asFloat(10.0f));
    device_->SetRenderState(D3DRS_FOGEND, asFloat(110.0f));
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u);
    const D3DCOLOR near = DrawnCentre(9, 0xFFFFFFFFu, 20.0f);
    const D3DCOLOR far = DrawnCentre(9, 0xFFFFFFFFu, 90.0f);
    EXPECT_NEAR(Green(near), 229, 4) << std::hex << near;  // (110 - 20) / 100 of white
    EXPECT_NEAR(Green(far), 51, 4) << std::hex << far;     // (110 - 90) / 100
    device_->SetRenderState(D3DRS_FOGENABLE, 0);
    EXPECT_GT(Green(DrawnCentre(9, 0xFFFFFFFFu, 90.0f)), 250) << "without fog the far billboard is white";
}

}  // namespace
}  // namespace rothmel::test
