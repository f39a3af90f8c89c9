// The field shader's techniques and parameter binding, on the demo's NormalMap effect.
#include "graphics/field/field_test_support.h"

#include <array>
#include <cstring>
#include <limits>

#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_shader.h"

namespace rothmel::test {
namespace {

// Each test gets a fresh NormalMap effect on the recording device that the base fixture opens.
// Results are read back from the effect's own parameter bytes, so a test sees exactly what the
// binding code last wrote there.
class field_shader_test : public field_device_test {
protected:
    void SetUp() override
    {
        field_device_test::SetUp();
        ASSERT_EQ(D3D_CreateShader(&shader_.effect, DemoEffectPath("NormalMap").c_str()), D3D_OK);
    }

    // Copies out the raw bytes of one effect parameter. An unknown name marks the test as failed
    // but still returns an empty vector, so callers check the size before they copy from it.
    std::vector<std::uint8_t> Block(const char* name)
    {
        for (const gfx::effect_param_t& p : shader_.effect->effect->source().params)
            if (p.name == name) return p.value;
        ADD_FAILURE() << name << " is not a parameter";
        return {};
    }

    // The light records the effect was last given.
    std::array<D3DLIGHT9, 8> LightRecords()
    {
        std::array<D3DLIGHT9, 8> records{};
        const std::vector<std::uint8_t> lights = Block("LightObj");
        EXPECT_EQ(lights.size(), sizeof records);
        // A block of another size leaves the records zeroed, so the copy cannot read past the end
        // of the vector.
        if (lights.size() == sizeof records) std::memcpy(records.data(), lights.data(), sizeof records);
        return records;
    }

    SFieldShader shader_;
};

TEST_F(field_shader_test, EveryTechniqueTypeHasItsTechnique)
{
    // Each successful select is closed by EndTechnique before the next one. The loop leaves the
    // last type current, which the check after the refused types relies on.
    for (std::int32_t type = 0; type < kFieldTechniqueCount; ++type) {
        EXPECT_EQ(shader_.SelectTechnique(type), D3D_OK) << kFieldTechniqueNames[static_cast<std::size_t>(type)];
        EXPECT_EQ(shader_.techniqueType, type);
        EXPECT_EQ(shader_.EndTechnique(), D3D_OK);
    }
    EXPECT_EQ(shader_.SelectTechnique(8), E_FAIL);
    EXPECT_EQ(shader_.SelectTechnique(-1), E_FAIL);
    EXPECT_EQ(shader_.techniqueType, kFieldTechniqueCount - 1) << "a bad type leaves the current one";
}

TEST_F(field_shader_test, LightsAndMaterialGoOverAsBlocksInObjectSpace)
{
    device()->SetRenderState(D3DRS_LIGHTING, 1);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.5f, 0.6f, 0.7f, 1.0f};
    sun.Direction = {1.0f, 0.0f, 0.0f};
    device()->SetLight(0, &sun);
    device()->LightEnable(0, true);
    D3DXMATRIX world;
    // The quarter turn takes object (0, 0, 1) to world (1, 0, 0), so bringing the sun's world
    // direction into object space must undo it and give +z.
    D3DXMatrixRotationY(&world, D3DX_PI / 2.0f); // object +z is world +x
    D3D_SetTransform(D3DTS_WORLD, &world);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    material.Power = 8.0f;
    device()->SetMaterial(&material);

    ASSERT_EQ(shader_.SelectTechnique(kTechniqueNormal), D3D_OK);
    ASSERT_EQ(shader_.SetMaterialParameters(nullptr, nullptr, nullptr, nullptr, nullptr, 0.1f, 0.2f, 0.0f), D3D_OK);
    const std::array<D3DLIGHT9, 8> records = LightRecords();
    EXPECT_EQ(records[0].Type, D3DLIGHT_DIRECTIONAL);
    // The tolerance is needed because the cosine of a float quarter turn is not exactly zero.
    EXPECT_NEAR(records[0].Direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(records[0].Direction.z, 1.0f, 1e-5f) << "the world direction +x is +z in the object";
    EXPECT_FLOAT_EQ(records[0].Diffuse.g, 0.6f);
    EXPECT_FLOAT_EQ(records[0].Phi, 1.0f) << "lit, shaded";
    // Only light 0 was switched on, so the other seven records must carry the off marker in their
    // type.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(static_cast<std::uint32_t>(records[i].Type), kLightOff) << i;
    const std::vector<std::uint8_t> bytes = Block("Material");
    // Four colours of 16 bytes and the 4-byte power make 68, the size of D3DMATERIAL9.
    ASSERT_EQ(bytes.size(), 68u);
    D3DMATERIAL9 sent{};
    std::memcpy(&sent, bytes.data(), sizeof sent);
    EXPECT_FLOAT_EQ(sent.Diffuse.b, 0.75f);
    EXPECT_FLOAT_EQ(sent.Power, 8.0f);
    EXPECT_EQ(shader_.EndTechnique(), D3D_OK);
}

// Reads a four-byte parameter as an integer; a value of any other size gives 0.
std::int32_t Int(const std::vector<std::uint8_t>& value)
{
    std::int32_t number = 0;
    if (value.size() == 4) std::memcpy(&number, value.data(), 4);
    return number;
}

// The lights that are on go first in their order; the programs are chosen by their count and
// kinds, by lighting and by the material's shine.
TEST_F(field_shader_test, LightsThatAreOnComeFirstAndChooseTheProgram)
{
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    sun.Direction = {0.0f, -1.0f, 0.0f};
    D3DLIGHT9 lamp{};
    lamp.Type = D3DLIGHT_POINT;
    lamp.Diffuse = {0.25f, 0.25f, 0.25f, 1.0f};
    lamp.Range = 100.0f;
    lamp.Attenuation0 = 1.0f;
    // Power 2.5 is shiny but not whole, so Shiny is 1 while ShinePower is 0. Power 0 has no shine
    // at all. With lighting off even power 8 gives no shine, and Unlit is 1.
    const struct {
        std::int32_t lighting;
        bool withLamp;
        float power;
        std::int32_t count, points, unlit, shiny, shinePower;
    } cases[] = {
        {1, true, 8.0f, 2, 1, 0, 1, 8},
        {1, false, 2.5f, 1, 0, 0, 1, 0},
        {1, false, 0.0f, 1, 0, 0, 0, 0},
        {0, false, 8.0f, 1, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        device()->SetRenderState(D3DRS_LIGHTING, static_cast<std::uint32_t>(c.lighting));
        // Slots 2 and 5 leave gaps on purpose: the sun must still arrive as record 0 and the lamp
        // as record 1.
        device()->SetLight(2, &sun);
        device()->LightEnable(2, true);
        device()->SetLight(5, &lamp);
        // The device keeps its lights from row to row, so the lamp has to be switched off
        // explicitly after the first row.
        device()->LightEnable(5, c.withLamp);
        D3DMATERIAL9 material{};
        material.Power = c.power;
        device()->SetMaterial(&material);
        ASSERT_EQ(shader_.SelectTechnique(kTechniqueDefault), D3D_OK);
        ASSERT_EQ(shader_.SetMaterialParameters(nullptr, nullptr, nullptr, nullptr, nullptr, 0.1f, 0.2f, 0.0f), D3D_OK);
        const std::array<D3DLIGHT9, 8> records = LightRecords();
        EXPECT_EQ(records[0].Type, D3DLIGHT_DIRECTIONAL);
        EXPECT_EQ(records[1].Type, c.withLamp ? D3DLIGHT_POINT : static_cast<D3DLIGHTTYPE>(kLightOff));
        EXPECT_EQ(Int(Block("LightCount")), c.count);
        EXPECT_EQ(Int(Block("PointLights")), c.points);
        EXPECT_EQ(Int(Block("Unlit")), c.unlit);
        EXPECT_EQ(Int(Block("Shiny")), c.shiny);
        EXPECT_EQ(Int(Block("ShinePower")), c.shinePower);
        EXPECT_EQ(shader_.EndTechnique(), D3D_OK);
    }
}

// Only a whole power in the programs' range is compiled in; any other takes the general falloff.
TEST(field_shader_shine, WholePowersUpToTheMostAreCompiledIn)
{
    // 64 is the largest power accepted and 65 the first refused. NaN and infinity need an answer
    // before any conversion, since turning them into an integer is undefined in C++.
    const struct {
        float power;
        std::int32_t whole;
    } cases[] = {
        {1.0f, 1}, {8.0f, 8}, {64.0f, 64}, {65.0f, 0}, {8.5f, 0}, {0.5f, 0}, {0.0f, 0}, {-8.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeShinePower(c.power), c.whole) << c.power;
}

TEST_F(field_shader_test, WithoutLightingALightShinesPlainWhite)
{
    device()->SetRenderState(D3DRS_LIGHTING, 0);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.2f, 0.2f, 0.2f, 1.0f};
    sun.Direction = {0.0f, -1.0f, 0.0f};
    device()->SetLight(0, &sun);
    device()->LightEnable(0, true);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Calls the conversion directly, with no technique selected. The final false stands for
    // lighting off: the sun's 0.2 diffuse is replaced by 1, and Phi is 0 where a lit light has 1.
    const auto records = ObjectSpaceLights(device(), identity, false);
    EXPECT_FLOAT_EQ(records[0].Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(records[0].Theta, 1.0f);
    EXPECT_FLOAT_EQ(records[0].Phi, 0.0f);
}

} // namespace
} // namespace rothmel::test
