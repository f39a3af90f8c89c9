// The demo's field effects on the OpenGL backend: every pass of the effects compiles and links,
// the plain technique draws its picture lit by an unshaded light and by the sum of the lights in
// use, with highlights to the material's power, and water reads the mirrored and underwater
// images at the pixel's own place on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/device/d3d_application.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_shader.h"
#include "platform/gfx/device_fixture.h"
#include "gl_vertices.h"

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

TEST_F(gl_field_effects_test, EveryPassOfTheFieldEffectsIsMade)
{
    for (const char* name : {"ShadowMap", "NormalMap", "Glare"}) {
        D3DShader* shader = nullptr;
        EXPECT_EQ(D3D_CreateShader(&shader, DemoEffect(name).c_str()), D3D_OK) << name;
        if (shader != nullptr) shader->Release();
    }
}

constexpr D3DCOLOR kPictureColour = 0xFF3080C0u;

// The plain technique on identity transforms with a picture of one colour, drawing a quad that
// fills the screen and faces the eye at the origin.
class gl_plain_technique_test : public gl_field_effects_test {
protected:
    void SetUp() override
    {
        gl_field_effects_test::SetUp();
        if (device_ == nullptr) return;
        ASSERT_EQ(D3D_CreateShader(&shader_.effect, DemoEffect("NormalMap").c_str()), D3D_OK);
        ASSERT_EQ(D3D_CreateTexture(&picture_, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
        ASSERT_EQ(picture_->ColorFill(nullptr, kPictureColour), D3D_OK);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        D3D_SetTransform(D3DTS_WORLD, &identity);
        D3D_SetTransform(D3DTS_VIEW, &identity);
        D3D_SetTransform(D3DTS_PROJECTION, &identity);
        shader_.effect->effect->SetMatrix("mP", &identity); // as the target preparation sets it
        device_->SetRenderState(D3DRS_ZENABLE, 0);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override
    {
        ReleaseTextureRef(picture_);
        if (shader_.effect != nullptr) {
            shader_.effect->Release();
            shader_.effect = nullptr;
        }
        gl_field_effects_test::TearDown();
    }

    // The centre pixel of the quad drawn under the device's lights and a white material.
    D3DCOLOR DrawnCentre(float power = 0.0f, float specular = 0.0f)
    {
        D3DMATERIAL9 material{};
        material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Specular = {specular, specular, specular, 1.0f};
        material.Power = power;
        device_->SetMaterial(&material);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(shader_.SelectTechnique(kTechniqueDefault), D3D_OK);
        EXPECT_EQ(shader_.SetMaterialParameters(picture_, nullptr, nullptr, nullptr, nullptr, 0.06f, 0.02f, 0.03f),
                  D3D_OK);
        const world_vertex_t quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 0},
                                      {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 1, 0},
                                      {-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 1},
                                      {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 1, 1}};
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(world_vertex_t)), D3D_OK);
        EXPECT_EQ(shader_.EndTechnique(), D3D_OK);
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        return pixels.size() == 64u * 64u ? pixels[32 * 64 + 32] : 0;
    }

    // Each channel of the picture's colour at the level.
    static void ExpectPictureAt(D3DCOLOR centre, float level)
    {
        for (const int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((centre >> shift) & 0xFF),
                        static_cast<float>((kPictureColour >> shift) & 0xFF) * level, 2)
                << "channel at bit " << shift << " of " << std::hex << centre;
        }
    }

    SFieldShader shader_;
    D3DTexture* picture_ = nullptr;
};

TEST_F(gl_plain_technique_test, DrawsThePictureUnderAnUnshadedLight)
{
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0.0f, 0.0f, 1.0f};
    device_->SetLight(0, &light);
    device_->LightEnable(0, true);
    ExpectPictureAt(DrawnCentre(), 1.0f);
}

// Lights that are not the first ones on the device, directional and point, light the picture as
// their sum, through the program made for that set of lights.
TEST_F(gl_plain_technique_test, TheLightsInUseAddUpWhereverTheyAreOnTheDevice)
{
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    device_->SetRenderState(D3DRS_AMBIENT, 0);
    // Facing the quad: directional lights shine along +z, the lamp stands in front of it.
    D3DLIGHT9 weak{};
    weak.Type = D3DLIGHT_DIRECTIONAL;
    weak.Diffuse = {0.25f, 0.25f, 0.25f, 1.0f};
    weak.Direction = {0.0f, 0.0f, 1.0f};
    D3DLIGHT9 strong = weak;
    strong.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    D3DLIGHT9 lamp{};
    lamp.Type = D3DLIGHT_POINT;
    lamp.Diffuse = {0.25f, 0.25f, 0.25f, 1.0f};
    lamp.Position = {0.0f, 0.0f, -1.0f};
    lamp.Range = 100.0f;
    lamp.Attenuation0 = 1.0f;
    device_->SetLight(1, &weak);
    device_->SetLight(3, &strong);
    device_->SetLight(6, &lamp);
    device_->LightEnable(1, true);
    device_->LightEnable(3, true);
    const struct {
        bool lamp;
        float power;
        float level;
    } cases[] = {{false, 0.0f, 0.75f}, {false, 8.0f, 0.75f}, {true, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        device_->LightEnable(6, c.lamp);
        SCOPED_TRACE(testing::Message() << "lamp " << c.lamp << ", power " << c.power);
        ExpectPictureAt(DrawnCentre(c.power), c.level);
    }
}

// A highlight falls off as the cosine between the normal and the half-way vector to the power of
// the material, whether the power is compiled into the program (whole) or not.
TEST_F(gl_plain_technique_test, TheHighlightFallsOffToTheMaterialsPower)
{
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    device_->SetRenderState(D3DRS_AMBIENT, 0);
    // Sixty degrees off the eye's line, the half-way vector is thirty degrees off the normal; the
    // light has no diffuse part, so the pixel is the highlight alone.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {std::sin(D3DX_PI / 3.0f), 0.0f, std::cos(D3DX_PI / 3.0f)};
    device_->SetLight(0, &light);
    device_->LightEnable(0, true);
    for (const float power : {1.0f, 8.0f, 13.0f, 8.5f, 64.0f}) {
        const D3DCOLOR centre = DrawnCentre(power, 1.0f);
        const float expected = std::pow(std::cos(D3DX_PI / 6.0f), power) * 255.0f;
        for (const int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<float>((centre >> shift) & 0xFF), expected, 2.0f)
                << "power " << power << ", channel at bit " << shift << " of " << std::hex << centre;
        }
    }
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
