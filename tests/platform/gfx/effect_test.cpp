// Shader effects: the text form with its errors, parameters, and what passes do to the device.
#include "platform/gfx/device_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_effect.h"

namespace rothmel::test {
namespace {

// The tests reach parameters by index, so the order of the uniforms counts: ShadowTex has to stay
// sixth, as params[5], and Sky seventh.
const char kEffect[] = R"(// a two-pass effect
@common
uniform mat4 mWVP;
uniform vec4 Colour;
uniform float Bias;
uniform float Weights[3];
uniform bool Enable;
uniform sampler2D ShadowTex;
uniform samplerCube Sky;
uniform LightObj { vec4 direction; vec4 colour; } light;
@vertex depthVS
void main() { gl_Position = mWVP * inPosition; }
@fragment depthPS
void main() { outColor = Colour; }
@sampler ShadowTex MinFilter=2 AddressU=3
@technique RenderShadowScene
@pass depth vertex=depthVS fragment=depthPS ZEnable=1 CullMode=1
@pass receive vertex=depthVS fragment=depthPS AlphaBlendEnable=1 SrcBlend=9 DepthBias=0.5
@technique Plain
@pass only vertex=depthVS fragment=depthPS
)";

TEST(effect_source, ParsesTechniquesPassesAndParameters)
{
    gfx::effect_source_t effect;
    std::string errors;
    ASSERT_TRUE(gfx::ParseEffectSource(kEffect, effect, errors)) << errors;
    ASSERT_EQ(effect.techniques.size(), 2u);
    EXPECT_EQ(effect.techniques[0].name, "RenderShadowScene");
    ASSERT_EQ(effect.techniques[0].passes.size(), 2u);
    const gfx::effect_pass_t& receive = *effect.techniques[0].passes[1];
    EXPECT_EQ(receive.name, "receive");
    // Only the states are counted: vertex= and fragment= add no entry. They keep their written
    // order, so index 1 is SrcBlend and index 2 DepthBias.
    ASSERT_EQ(receive.renderStates.size(), 3u);
    EXPECT_EQ(receive.renderStates[1].first, D3DRS_SRCBLEND);
    EXPECT_EQ(receive.renderStates[1].second, 9u);
    EXPECT_EQ(receive.renderStates[2].second, gfx::FloatState(0.5f));

    // components is the size of one element and count the array length: Weights[3] gives 1 and 3,
    // mWVP 16 and 1. A block reports 0 components.
    struct expected_t {
        const char* name;
        gfx::param_type type;
        std::uint32_t components;
        std::uint32_t count;
    };
    const expected_t params[] = {
        {"mWVP", gfx::param_type::matrix, 16, 1},   {"Colour", gfx::param_type::floats, 4, 1},
        {"Bias", gfx::param_type::floats, 1, 1},    {"Weights", gfx::param_type::floats, 1, 3},
        {"Enable", gfx::param_type::bools, 1, 1},   {"ShadowTex", gfx::param_type::sampler2d, 1, 1},
        {"Sky", gfx::param_type::samplercube, 1, 1}, {"LightObj", gfx::param_type::block, 0, 1},
    };
    // The sizes must agree before the loop, which uses one index for both lists and would
    // otherwise read past the shorter one.
    ASSERT_EQ(effect.params.size(), std::size(params));
    for (std::size_t i = 0; i < std::size(params); ++i) {
        EXPECT_EQ(effect.params[i].name, params[i].name);
        EXPECT_EQ(effect.params[i].type, params[i].type) << params[i].name;
        EXPECT_EQ(effect.params[i].components, params[i].components) << params[i].name;
        EXPECT_EQ(effect.params[i].count, params[i].count) << params[i].name;
    }
    // Units count samplers only, in declaration order and across both kinds: ShadowTex is the
    // sixth parameter but takes unit 0, and the cube map Sky takes unit 1.
    EXPECT_EQ(effect.params[5].unit, 0u);
    EXPECT_EQ(effect.params[6].unit, 1u);
    ASSERT_EQ(effect.params[5].samplerStates.size(), 2u);
    EXPECT_EQ(effect.params[5].samplerStates[1].first, D3DSAMP_ADDRESSU);
}

TEST(effect_source, ErrorsNameTheirLine)
{
    struct case_t {
        const char* text;
        const char* message;
    };
    // The @specialise cases sit at the edges of the rules: a name beginning with a digit, a
    // maximum one past 256, a maximum that is no number. Where a message here gives no line, only
    // its wording is checked.
    const case_t cases[] = {
        {"@common\n@wobble\n", "line 2: unknown directive @wobble"},
        {"void main() {}\n", "line 1: text outside a section"},
        {"@pass p vertex=a fragment=b\n", "line 1: @pass before any @technique"},
        {"@technique t\n@pass p vertex=a fragment=b Fog=1\n", "line 2: bad pass state Fog=1"},
        {"@vertex v\n@fragment f\n@technique t\n@pass p vertex=v fragment=g\n", "names a missing stage"},
        {"@common\nuniform mat3 m;\n@technique t\n", "unsupported parameter type 'mat3'"},
        {"@vertex v\n@vertex v\n", "line 2: stage v defined twice"},
        {"@common\nuniform vec4 c;\n", "no technique"},
        {"@common\nuniform sampler2D s;\n@sampler s Wrap=1\n@vertex v\n@fragment f\n@technique t\n"
         "@pass p vertex=v fragment=f\n",
         "line 3: bad sampler state Wrap=1"},
        {"@specialise 2Lights 4\n", "line 1: @specialise takes a name and a maximum of 0 to 256"},
        {"@specialise Lights 257\n", "line 1: @specialise takes a name and a maximum of 0 to 256"},
        {"@specialise Lights four\n", "line 1: @specialise takes a name and a maximum of 0 to 256"},
        {"@specialise Lights 4\n@specialise Lights 2\n", "line 2: Lights specialised twice"},
        {"@specialise Lights 4\n@common\nuniform int Lights;\n@vertex v\n@fragment f\n@technique t\n"
         "@pass p vertex=v fragment=f\n",
         "Lights is specialised and also a uniform"},
    };
    for (const case_t& c : cases) {
        gfx::effect_source_t effect;
        std::string errors;
        EXPECT_FALSE(gfx::ParseEffectSource(c.text, effect, errors)) << c.text;
        // A text may have more than one thing wrong, as the pass with Fog=1 also names stages
        // defined nowhere, so the wanted message need only be among those returned.
        EXPECT_NE(errors.find(c.message), std::string::npos) << "got: " << errors;
    }
}

// The fragment program uses Lights and Shiny without declaring them. Their defines supply them: at
// the starting values the sum becomes float(4 + 1).
const char kSpecialisedEffect[] = R"(@specialise Lights 4
@specialise Shiny 1
@common
uniform vec4 Colour;
@vertex v
void main() { gl_Position = inPosition; }
@fragment f
void main() { outColor = Colour * float(Lights + Shiny); }
@technique t
@pass p vertex=v fragment=f
)";

// A specialised parameter is an int starting at its maximum; the programs are compiled with its
// value clamped into range.
TEST(effect_source, SpecialisedParametersBecomeDefinesOfTheirValues)
{
    gfx::effect_source_t effect;
    std::string errors;
    ASSERT_TRUE(gfx::ParseEffectSource(kSpecialisedEffect, effect, errors)) << errors;
    // The specialised names follow the uniforms although their lines come first: Colour is 0,
    // Lights 1 and Shiny 2.
    ASSERT_EQ(effect.params.size(), 3u);
    EXPECT_EQ(effect.params[1].name, "Lights");
    EXPECT_EQ(effect.params[1].type, gfx::param_type::ints);
    EXPECT_EQ(gfx::SpecialisationDefines(effect), "#define Lights 4\n#define Shiny 1\n");
    // Lights allows 0 to 4, so 2 passes through, -3 comes up to 0 and 9 comes down to 4.
    const struct {
        std::int32_t lights;
        const char* defines;
    } cases[] = {{2, "#define Lights 2\n"}, {-3, "#define Lights 0\n"}, {9, "#define Lights 4\n"}};
    for (const auto& c : cases) {
        // The integer is copied straight into the parameter's bytes, past the effect's setters, so
        // the clamping seen here happens when the defines are made.
        std::memcpy(effect.params[1].value.data(), &c.lights, 4);
        // Seventeen characters are the whole Lights line with its newline, for a value of one
        // digit; the cut drops the line for Shiny.
        EXPECT_EQ(gfx::SpecialisationDefines(effect).substr(0, 17), c.defines) << c.lights;
    }
}

// Gives each test a fresh effect made from kEffect. The base is set up first, because the effect
// is created on its device, and torn down last, after the effect is released.
class effect_device_test : public recording_device_test {
protected:
    void SetUp() override
    {
        recording_device_test::SetUp();
        ID3DXBuffer* errors = nullptr;
        // One is taken off the size to leave out the literal's closing null. A fatal failure in
        // SetUp skips the test body, so the tests use effect_ without checking it.
        ASSERT_EQ(D3DXCreateEffect(device_, kEffect, sizeof kEffect - 1, nullptr, nullptr, 0x802, nullptr, &effect_,
                                   &errors),
                  D3D_OK);
        EXPECT_EQ(errors, nullptr);
    }

    void TearDown() override
    {
        gfx::SafeRelease(effect_);
        recording_device_test::TearDown();
    }

    ID3DXEffect* effect_ = nullptr;
};

TEST_F(effect_device_test, ParametersKeepWhatIsSetByNameOrHandle)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 1, 2, 3);
    // The matrix is set through the handle and read back by name, so both ways must lead to the
    // same parameter.
    D3DXHANDLE handle = effect_->GetParameterByName(nullptr, "mWVP");
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(effect_->SetMatrix(handle, &m), D3D_OK);
    D3DXMATRIX read;
    ASSERT_EQ(effect_->GetMatrix("mWVP", &read), D3D_OK);
    EXPECT_EQ(read, m);
    const D3DXVECTOR4 colour(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(effect_->SetVector("Colour", &colour), D3D_OK);
    D3DXVECTOR4 got;
    effect_->GetVector("Colour", &got);
    EXPECT_EQ(got, colour);
    const float weights[3] = {1, 2, 3};
    EXPECT_EQ(effect_->SetFloatArray("Weights", weights, 3), D3D_OK);
    // A nonzero value is kept as plain true: 5 reads back as 1.
    EXPECT_EQ(effect_->SetBool("Enable", 5), D3D_OK);
    std::int32_t enabled = 0;
    effect_->GetBool("Enable", &enabled);
    EXPECT_EQ(enabled, 1);
    // The block is two vec4 of 16 bytes each, and it is addressed by its block name LightObj, not
    // by the instance name light.
    const std::uint8_t block[32] = {1, 2, 3};
    EXPECT_EQ(effect_->SetValue("LightObj", block, sizeof block), D3D_OK);
    // The calls from here on must be refused: a matrix does not fit the four floats of Colour,
    // Missing is no parameter, Bias is no sampler and Nowhere is no technique.
    EXPECT_EQ(effect_->SetMatrix("Colour", &m), D3DERR_INVALIDCALL) << "not a matrix";
    EXPECT_EQ(effect_->SetFloat("Missing", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetTexture("Bias", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetTechnique("Nowhere"), D3DERR_INVALIDCALL);
}

TEST_F(effect_device_test, PassesSetTheirStatesAndEndPutsThemBack)
{
    IDirect3DTexture9* texture = nullptr;
    device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture);
    effect_->SetTexture("ShadowTex", texture);
    // This differs from the CullMode=1 (D3DCULL_NONE) of the pass, so that both the change made by
    // BeginPass and the return made by End can be seen.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    ASSERT_EQ(effect_->SetTechnique(effect_->GetTechniqueByName("RenderShadowScene")), D3D_OK);
    std::uint32_t passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 2u);
    ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
    std::uint32_t value = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, D3DCULL_NONE);
    // Sampler 0 is the unit of ShadowTex, and the AddressU=3 of its @sampler line is
    // D3DTADDRESS_CLAMP.
    device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, D3DTADDRESS_CLAMP);
    IDirect3DBaseTexture9* bound = nullptr;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture);
    gfx::SafeRelease(bound);
    EXPECT_NE(device_->activePass(), nullptr);

    device_->SetFVF(D3DFVF_XYZ);
    const float triangle[9] = {};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3D_OK);
    ASSERT_EQ(log().draws.size(), 1u);
    EXPECT_EQ(log().draws[0].call.pass->name, "depth");
    // Passes do not nest. The refused call must also leave the first pass open, since the EndPass
    // that follows has to succeed.
    EXPECT_EQ(effect_->BeginPass(1), D3DERR_INVALIDCALL) << "a pass is open";
    ASSERT_EQ(effect_->EndPass(), D3D_OK);
    EXPECT_EQ(device_->activePass(), nullptr);
    ASSERT_EQ(effect_->End(), D3D_OK);
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, D3DCULL_CCW);
    device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, D3DTADDRESS_WRAP);
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    texture->Release();
}

// Each draw's pass carries the program of the specialised values set when it was committed.
TEST_F(recording_device_test, CommittedPassesFollowTheSpecialisedValues)
{
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device_, kSpecialisedEffect, sizeof kSpecialisedEffect - 1, nullptr, nullptr, 0, nullptr,
                               &effect, nullptr),
              D3D_OK);
    ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    device_->SetFVF(D3DFVF_XYZ);
    const float triangle[9] = {};
    std::vector<std::string> drawn;
    // The value goes up and then back to 1, so the third draw must return to the program of the
    // first and not keep that of the second.
    for (const std::int32_t lights : {1, 3, 1}) {
        EXPECT_EQ(effect->SetInt("Lights", lights), D3D_OK);
        // The pass is already open when Lights changes, so the new value is committed before the
        // draw that is to use it.
        ASSERT_EQ(effect->CommitChanges(), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3D_OK);
        drawn.push_back(log().draws.back().call.pass->defines);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"#define Lights 1\n#define Shiny 1\n", "#define Lights 3\n#define Shiny 1\n",
                                               "#define Lights 1\n#define Shiny 1\n"}));
    effect->End();
    effect->Release();
}

TEST_F(recording_device_test, BrokenEffectTextComesBackAsErrors)
{
    const char text[] = "@technique t\n";
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXCreateEffect(device_, text, sizeof text - 1, nullptr, nullptr, 0, nullptr, &effect, &errors),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    // The buffer is read as a C string, so its text has to end with a null.
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("has no pass"),
              std::string::npos);
    errors->Release();
}

} // namespace
} // namespace rothmel::test
