// The demo's field effects on the OpenGL backend: every pass of both effects compiles and links,
// the plain technique draws its picture lit by an unshaded light, and water reads the mirrored
// and underwater images at the pixel's own place on the screen.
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

struct surface_vertex_t {
    float x, y, z;
    float nx, ny, nz;
    float tx, ty, tz;
    float bx, by, bz;
    D3DCOLOR colour;
    float u, v;
};

// A picture of the screen's size with its upper half one colour and its lower half another.
D3DTexture* HalvesPicture(D3DCOLOR upper, D3DCOLOR lower)
{
    D3DTexture* picture = nullptr;
    if (FAILED(D3D_CreateTexture(&picture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED))) return nullptr;
    const RECT top{0, 0, 4, 2};
    const RECT bottom{0, 2, 4, 4};
    picture->ColorFill(&top, upper);
    picture->ColorFill(&bottom, lower);
    return picture;
}

TEST_F(gl_field_effects_test, WaterReadsTheMirroredAndUnderwaterImagesWhereThePixelIs)
{
    struct case_t {
        std::int32_t technique;
        bool mirrored;
    };
    const case_t cases[] = {{kTechniqueWater, true}, {kTechniqueUnder, false}};
    SFieldShader shader;
    ASSERT_EQ(D3D_CreateShader(&shader.effect, DemoEffect("NormalMap").c_str()), D3D_OK);
    shader.width = 64;
    shader.height = 64;
    D3DTexture* black = HalvesPicture(0xFF000000u, 0xFF000000u);
    D3DTexture* flat = HalvesPicture(0xFF8080FFu, 0xFF8080FFu);
    D3DTexture* image = HalvesPicture(0xFFFF0000u, 0xFF00FF00u);
    ASSERT_TRUE(black != nullptr && flat != nullptr && image != nullptr);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3D_SetTransform(D3DTS_WORLD, &identity);
    D3D_SetTransform(D3DTS_VIEW, &identity);
    D3D_SetTransform(D3DTS_PROJECTION, &identity);
    shader.effect->effect->SetMatrix("mP", &identity);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_ZENABLE, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    device_->SetMaterial(&material);
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
        {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0},
        {0, 48, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 52, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    // A quad over the whole screen facing the eye at the origin.
    const surface_vertex_t quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0xFFFFFFFFu, 0, 0},
                                      {1, 1, 0.5f, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0xFFFFFFFFu, 1, 0},
                                      {-1, -1, 0.5f, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0xFFFFFFFFu, 0, 1},
                                      {1, -1, 0.5f, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0xFFFFFFFFu, 1, 1}};
    for (const case_t& c : cases) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(shader.SelectTechnique(c.technique), D3D_OK);
        ASSERT_EQ(shader.SetMaterialParameters(black, flat, c.mirrored ? image : nullptr, nullptr,
                                               c.mirrored ? nullptr : image, 0.0f, 0.0f, 0.0f),
                  D3D_OK);
        device_->SetVertexDeclaration(declaration);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(surface_vertex_t)), D3D_OK);
        EXPECT_EQ(shader.EndTechnique(), D3D_OK);
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        ASSERT_EQ(pixels.size(), 64u * 64u);
        const D3DCOLOR upper = pixels[8 * 64 + 32];
        const D3DCOLOR lower = pixels[56 * 64 + 32];
        EXPECT_GT((upper >> 16) & 0xFF, 40u) << c.technique << ": the upper half reads red, not " << std::hex << upper;
        EXPECT_LT((upper >> 8) & 0xFF, 8u) << c.technique << ": " << std::hex << upper;
        EXPECT_GT((lower >> 8) & 0xFF, 40u) << c.technique << ": the lower half reads green, not " << std::hex << lower;
        EXPECT_LT((lower >> 16) & 0xFF, 8u) << c.technique << ": " << std::hex << lower;
    }
    declaration->Release();
    image->Release();
    flat->Release();
    black->Release();
}

} // namespace
} // namespace rothmel::test
