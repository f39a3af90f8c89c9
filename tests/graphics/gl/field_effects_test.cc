// The demo's field effects on the OpenGL backend: every pass of both effects compiles and links,
// and the plain technique draws its picture lit by an unshaded light.
#include <gtest/gtest.h>

#include <string>

#include "graphics/device/d3d_application.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_shader.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

std::u16string DemoEffect(const char* name)
{
    const std::string path = std::string(ROTHMEL_BINARY_DIR) + "/../../demo/files/shader/" + name + ".fx";
    return std::u16string(path.begin(), path.end());
}

class gl_field_effects_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        device_ = d3dApplication->device;
    }
    void TearDown() override { D3D_DestroyApplication(); }

    IDirect3DDevice9Ex* device_ = nullptr;
};

TEST_F(gl_field_effects_test, EveryPassOfBothEffectsIsMade)
{
    for (const char* name : {"ShadowMap", "NormalMap"}) {
        D3DShader* shader = nullptr;
        EXPECT_EQ(D3D_CreateShader(&shader, DemoEffect(name).c_str()), D3D_OK) << name;
        if (shader != nullptr) shader->Release();
    }
}

struct lit_vertex_t {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float u, v;
};

TEST_F(gl_field_effects_test, DefaultTechniqueDrawsThePictureUnderAnUnshadedLight)
{
    SFieldShader shader;
    ASSERT_EQ(D3D_CreateShader(&shader.effect, DemoEffect("NormalMap").c_str()), D3D_OK);
    D3DTexture* picture = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&picture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    ASSERT_EQ(picture->ColorFill(nullptr, 0xFF3080C0u), D3D_OK);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3D_SetTransform(D3DTS_WORLD, &identity);
    D3D_SetTransform(D3DTS_VIEW, &identity);
    D3D_SetTransform(D3DTS_PROJECTION, &identity);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_ZENABLE, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0.0f, 0.0f, 1.0f};
    device_->SetLight(0, &light);
    device_->LightEnable(0, true);
    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    device_->SetMaterial(&material);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    shader.effect->effect->SetMatrix("mP", &identity); // as the target preparation sets it
    ASSERT_EQ(shader.SelectTechnique(kTechniqueDefault), D3D_OK);
    ASSERT_EQ(shader.SetMaterialParameters(picture, nullptr, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f), D3D_OK);
    const lit_vertex_t quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 0},
                                  {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 1, 0},
                                  {-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 1},
                                  {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 1, 1}};
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(lit_vertex_t)), D3D_OK);
    EXPECT_EQ(shader.EndTechnique(), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
    ASSERT_EQ(pixels.size(), 64u * 64u);
    const D3DCOLOR centre = pixels[32 * 64 + 32] & 0x00FFFFFFu;
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 0x30, 2);
    EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 0x80, 2);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 0xC0, 2);
    picture->Release();
}

} // namespace
} // namespace rothmel::test
