/*
 * Checks that the guards for device states, blend presets and texture stages put back what they
 * found, and covers colour inversion, strided copies, file textures and the shader checks. The
 * usual pattern is to set known states, open a guard in an inner scope, clear the log and then
 * read the calls its destructor made. The recording device supplies both the current values and
 * the order of the calls. The settings objects are shared by the whole program, so tests that
 * change them write the saved values back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "framework/render_states.h"
#include "framework/shared_records.h"
#include "framework/texture.h"
#include "graphics/device/texture.h"
#include "platform/fs.h"
#include "platform/image/image.h"
#include "recording_device.h"

using namespace rothmel;
using test::recording_device_t;

namespace {

// Builds the text that recording_device_t::calls() gives for the same call, so the two can be
// compared as strings. set_sampler does this for the three arguments of a sampler call.
std::string set_render(std::uint32_t state, std::uint32_t value)
{
    return "SetRenderState " + std::to_string(state) + "," + std::to_string(value);
}

std::string set_sampler(std::uint32_t sampler, std::uint32_t type, std::uint32_t value)
{
    return "SetSamplerState " + std::to_string(sampler) + "," + std::to_string(type) + "," + std::to_string(value);
}

// Gives the states the savers touch values that differ from what they set.
void fill_states(IDirect3DDevice9* device)
{
    // The values must differ from the saver's own, or a missing restore would go unnoticed. Alpha
    // testing is off here and on under the saver, for example, and the depth test is the other way
    // round.
    const std::pair<D3DRENDERSTATETYPE, std::uint32_t> states[] = {
        {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_LIGHTING, 1},       {D3DRS_SPECULARENABLE, 1},
        {D3DRS_FOGENABLE, 1},           {D3DRS_ZENABLE, 1},        {D3DRS_ZWRITEENABLE, 0},
        {D3DRS_ZFUNC, D3DCMP_ALWAYS},   {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHAREF, 0x33},         {D3DRS_ALPHABLENDENABLE, 0}};
    for (const auto& [state, value] : states) device->SetRenderState(state, value);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    // Sampler 1 gets a value of its own, since the saver sets ADDRESSU to WRAP there but to CLAMP
    // on sampler 0.
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0x12345678);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
}

// The order is the order in which the saver records the states. The test walks the list backwards
// to predict the restores, so a state added to the saver has to be added here at the same place.
const std::vector<std::uint32_t> kSaverRenderStates = {
    D3DRS_CULLMODE, D3DRS_LIGHTING, D3DRS_SPECULARENABLE, D3DRS_FOGENABLE, D3DRS_ZENABLE,
    D3DRS_ZWRITEENABLE, D3DRS_ZFUNC, D3DRS_SRGBWRITEENABLE, D3DRS_SLOPESCALEDEPTHBIAS, D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAFUNC, D3DRS_ALPHAREF, D3DRS_ALPHABLENDENABLE};
// Also in the saver's order. Each type is recorded for sampler 0 and then sampler 1, so the ten
// types make 20 records.
const std::vector<std::uint32_t> kSaverSamplerTypes = {
    D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER, D3DSAMP_MIPMAPLODBIAS, D3DSAMP_MAXMIPLEVEL,
    D3DSAMP_MAXANISOTROPY, D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW, D3DSAMP_BORDERCOLOR};

}  // namespace

TEST(DeviceStateSaver, SetsTheTwoDimensionalStatesAndRestoresInReverseOrder)
{
    recording_device_t rec;
    IDirect3DDevice9* device = rec.device();
    fill_states(device);
    std::vector<std::uint32_t> before;
    for (auto state : kSaverRenderStates) before.push_back(rec.render_state(static_cast<D3DRENDERSTATETYPE>(state)));
    std::vector<std::uint32_t> samplersBefore;
    for (auto type : kSaverSamplerTypes) {
        for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
            // The values lie type by type with both samplers side by side, so a value is found at
            // type index * 2 + sampler. MAGFILTER of sampler 1 is at 1 * 2 + 1 = 3.
            samplersBefore.push_back(rec.sampler_state(sampler, static_cast<D3DSAMPLERSTATETYPE>(type)));
        }
    }

    std::vector<std::string> restores;
    {
        DeviceStateSaver saver;
        // Reads and remembers the current states and then sets the two-dimensional ones. The
        // destructor of saver does the restoring when the scope closes.
        SaveDeviceStates(saver);
        EXPECT_EQ(rec.render_state(D3DRS_ALPHATESTENABLE), 1u);
        EXPECT_EQ(rec.render_state(D3DRS_ALPHAFUNC), static_cast<std::uint32_t>(D3DCMP_GREATER));
        EXPECT_EQ(rec.render_state(D3DRS_ZENABLE), 0u);
        EXPECT_EQ(rec.render_state(D3DRS_SRCBLEND), static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(rec.sampler_state(1, D3DSAMP_ADDRESSU), static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_ADDRESSU), static_cast<std::uint32_t>(D3DTADDRESS_CLAMP));
        std::uint32_t fvf = 0;
        device->GetFVF(&fvf);
        EXPECT_EQ(fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        // Forgets the calls made by saving and by the checks above, which leaves only those of the
        // destructor in the log.
        rec.log().Clear();
    }
    const auto calls = rec.calls({"SetRenderState", "SetSamplerState", "SetTextureStageState", "SetIndices",
                                  "SetStreamSource", "SetTexture", "SetFVF"});

    // Blend states first (8 render and 8 stage states), then the samplers from the last to the
    // first, the render states from the last to the first, then indices, stream, texture, FVF.
    ASSERT_EQ(calls.size(), 16u + 20u + 13u + 4u);
    std::vector<std::string> expected;
    // The first expected restore is BORDERCOLOR of sampler 1, taken from samplersBefore[9 * 2 +
    // 1], and the last is MINFILTER of sampler 0. The decrement inside the condition lets an
    // unsigned index run down to 0 without wrapping in the loop body.
    for (std::size_t i = kSaverSamplerTypes.size(); i-- > 0;) {
        for (std::uint32_t sampler = 2; sampler-- > 0;) {
            expected.push_back(set_sampler(sampler, kSaverSamplerTypes[i], samplersBefore[i * 2 + sampler]));
        }
    }
    for (std::size_t i = kSaverRenderStates.size(); i-- > 0;) expected.push_back(set_render(kSaverRenderStates[i], before[i]));
    // Skips the 16 blend calls and compares the next 33, which are the 20 sampler and 13
    // render-state restores.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 16, calls.begin() + 16 + 33), expected);
    // rfind with position 0 matches only at the start of the text, so this checks the name of the
    // call and leaves its arguments open.
    EXPECT_EQ(calls[16 + 33].rfind("SetIndices", 0), 0u);
    EXPECT_EQ(calls[16 + 34].rfind("SetStreamSource", 0), 0u);
    EXPECT_EQ(calls[16 + 35].rfind("SetTexture", 0), 0u);
    EXPECT_EQ(calls.back(), "SetFVF " + std::to_string(D3DFVF_XYZ | D3DFVF_TEX1));
    for (std::size_t i = 0; i < kSaverRenderStates.size(); ++i) {
        EXPECT_EQ(rec.render_state(static_cast<D3DRENDERSTATETYPE>(kSaverRenderStates[i])), before[i]) << i;
    }
}

TEST(DeviceStateSaver, AStateWhoseReadFailsIsNeitherSetNorRestored)
{
    recording_device_t rec;
    IDirect3DDevice9* device = rec.device();
    fill_states(device);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    rec.log().Clear();
    // Only the reads of these two states fail. A render-state call has the state as its first
    // argument, and a sampler call has the sampler first and the type second.
    rec.log().FailWhen([](const gfx::recorded_call_t& call) {
        if (call.name == "GetRenderState" && call.args[0] == D3DRS_ZFUNC) return E_FAIL;
        if (call.name == "GetSamplerState" && call.args[0] == 0 && call.args[1] == D3DSAMP_MAGFILTER) return E_FAIL;
        return D3D_OK;
    });
    {
        DeviceStateSaver saver;
        SaveDeviceStates(saver);
    }
    // Ends the forced failures, because the checks below read ZFUNC through the same call.
    rec.log().FailWhen(nullptr);
    // The log covers both the saving and the restoring, so neither may have written the state.
    // Setting it without a remembered value would leave nothing to restore.
    for (const auto& call : rec.log().Calls({"SetRenderState"})) EXPECT_NE(call.args[0], D3DRS_ZFUNC);
    for (const auto& call : rec.log().Calls({"SetSamplerState"})) {
        EXPECT_FALSE(call.args[0] == 0 && call.args[1] == D3DSAMP_MAGFILTER);
    }
    EXPECT_EQ(rec.render_state(D3DRS_ZFUNC), static_cast<std::uint32_t>(D3DCMP_ALWAYS));
    // States next to the failed ones are still restored, so one failed read does not stop the
    // rest.
    EXPECT_EQ(rec.render_state(D3DRS_ALPHAREF), 0x33u);
    EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MINFILTER), static_cast<std::uint32_t>(D3DTEXF_ANISOTROPIC));
}

TEST(Device3DStateSaver, RestoresLightsAndBlendBeforeSamplersAndAppliesTheFilterSettings)
{
    recording_device_t rec;
    IDirect3DDevice9* device = rec.device();
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0.0f, -1.0f, 0.0f};
    device->SetLight(0, &light);
    device->LightEnable(0, true);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    const std::int32_t savedMin = mainSettings.TextureFilterMin, savedMag = mainSettings.TextureFilterMag;
    // These settings are not Direct3D filter values: a magnification setting of 1 gives LINEAR,
    // whose own value is 2. The minification setting of 3 gives ANISOTROPIC, here with a maximum
    // anisotropy of 4.
    mainSettings.TextureFilterMin = 3;
    mainSettings.TextureFilterMag = 1;
    {
        Device3DStateSaver saver;
        SaveDevice3DStates(saver);
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MINFILTER), static_cast<std::uint32_t>(D3DTEXF_ANISOTROPIC));
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MAGFILTER), static_cast<std::uint32_t>(D3DTEXF_LINEAR));
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MAXANISOTROPY), 4u);
        EXPECT_EQ(rec.render_state(D3DRS_LIGHTING), 1u);
        // Changes the light under the saver, so that its restore has something to undo.
        device->LightEnable(0, false);
        rec.log().Clear();
    }
    // Put back before the first ASSERT, since a fatal failure returns at once and would leave the
    // changed settings to later tests.
    mainSettings.TextureFilterMin = savedMin;
    mainSettings.TextureFilterMag = savedMag;
    const auto calls = rec.calls({"LightEnable", "SetLight", "SetRenderState", "SetSamplerState"});
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "LightEnable 0,1");
    EXPECT_EQ(calls[1], "SetLight 0");
    // The sampler records (12) come before the render-state records (20), each from last to first.
    const auto samplers = rec.calls({"SetSamplerState"});
    ASSERT_EQ(samplers.size(), 12u);
    // The restore starts with sampler 1. The test never set its anisotropy, so the value that
    // comes back is the device's initial 1.
    EXPECT_EQ(samplers.front(), set_sampler(1, D3DSAMP_MAXANISOTROPY, 1));
    EXPECT_EQ(samplers.back(), set_sampler(0, D3DSAMP_MINFILTER, D3DTEXF_POINT));
    EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MINFILTER), static_cast<std::uint32_t>(D3DTEXF_POINT));
    std::int32_t enabled = 0;
    device->GetLightEnable(0, &enabled);
    EXPECT_NE(enabled, 0);
}

TEST(BlendPresets, SavedStatesAreFoundAsPresetsOneToFiveOrKeptPrivately)
{
    struct case_t {
        std::size_t applied;
        bool change_factor;
        std::int32_t expected_index;
    };
    // Preset 0 is reported as 1, because saving looks for a match among presets one to five only.
    // Once the texture factor is changed, preset 2 matches none of them, and the states are kept
    // in a private record with index -1.
    for (const case_t& c : {case_t{0, false, 1}, case_t{1, false, 1}, case_t{2, false, 2}, case_t{3, false, 3},
                            case_t{5, false, 5}, case_t{2, true, -1}}) {
        recording_device_t rec;
        blend_presets()[c.applied]->apply();
        if (c.change_factor) rec.device()->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80808080u);
        BlendStatesGuard guard;
        SaveBlendStates(guard);
        EXPECT_EQ(guard.record.saved->index, c.expected_index) << c.applied;
        if (c.expected_index > 0) {
            // Compares pointers: a match refers to the shared preset itself and not to a copy with
            // equal values.
            EXPECT_EQ(guard.record.saved, blend_presets()[static_cast<std::size_t>(c.expected_index)]);
        }
    }
}

TEST(BlendPresets, RawBlendGuardRestoresWhatItFound)
{
    recording_device_t rec;
    ApplyRawBlendPreset(3);
    {
        RawBlendGuard guard;
        SaveRawBlend(guard);
        EXPECT_EQ(guard.saved->index, 3);
        // Preset 6 also changes the blend operation, so the guard has to restore that along with
        // the two factors.
        ApplyRawBlendPreset(6);
        EXPECT_EQ(rec.render_state(D3DRS_BLENDOP), static_cast<std::uint32_t>(D3DBLENDOP_REVSUBTRACT));
    }
    EXPECT_EQ(rec.render_state(D3DRS_SRCBLEND), static_cast<std::uint32_t>(D3DBLEND_ZERO));
    EXPECT_EQ(rec.render_state(D3DRS_DESTBLEND), static_cast<std::uint32_t>(D3DBLEND_INVSRCCOLOR));
    EXPECT_EQ(rec.render_state(D3DRS_BLENDOP), static_cast<std::uint32_t>(D3DBLENDOP_ADD));
}

TEST(ColourInversion, TwoEngagementsInARowRestoreTheStatesFromBeforeTheFirst)
{
    recording_device_t rec;
    IDirect3DDevice9* device = rec.device();
    // Known operations for both stages, unlike those of the inversion, to be recognised again
    // after it ends.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    auto holder = std::make_shared<invert_holder_t>();
    std::weak_ptr<invert_holder_t> owner = holder;
    EXPECT_EQ(invert_texture_callback(&owner, 1, 2), 0);
    EXPECT_EQ(shader_switch, 0);
    // A second engagement while the first is active must not save the states again. If it did, the
    // end would bring back SUBTRACT instead of MODULATE.
    EXPECT_EQ(invert_texture_callback(&owner, 1, 9), 0);
    std::uint32_t op = 0;
    device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, static_cast<std::uint32_t>(D3DTOP_SUBTRACT));
    EXPECT_EQ(invert_texture_callback(&owner, 1, 5), 0);  // code 5 ends the inversion
    device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, static_cast<std::uint32_t>(D3DTOP_MODULATE));
    device->GetTextureStageState(1, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, static_cast<std::uint32_t>(D3DTOP_DISABLE));
    // The switch is 0 while the inversion is on and returns to 1 when it ends.
    EXPECT_EQ(shader_switch, 1);
    holder.reset();
    // The callback gets a pointer to a weak_ptr, so it can find out that the holder is gone and
    // still return 0.
    EXPECT_EQ(invert_texture_callback(&owner, 1, 2), 0);  // expired: nothing happens
}

TEST(CopyStrided, CopiesAndZeroFillsPerRecord)
{
    struct case_t {
        std::uint32_t destinationStride, sourceStride, length, copied, zeroed;
    };
    // The bytes copied per record are the smallest of the two strides and the length. If the
    // length goes on past the source record, the rest is zeroed within the destination stride.
    // With strides 32 and 24 and length 32, 24 bytes are copied and 8 zeroed. With strides 24 and
    // 32, the length of 32 is cut to 24.
    for (const case_t& c : {case_t{32, 24, 32, 24, 8}, case_t{16, 16, 16, 16, 0}, case_t{24, 32, 32, 24, 0},
                            case_t{20, 24, 12, 12, 0}}) {
        std::vector<std::uint8_t> source(c.sourceStride * 3, 0xAB);
        // The two fill values tell copied, zeroed and untouched bytes apart.
        std::vector<std::uint8_t> destination(c.destinationStride * 3, 0xCD);
        copy_strided(destination.data(), source.data(), 3, c.destinationStride, c.sourceStride, c.length);
        for (std::uint32_t record = 0; record < 3; ++record) {
            const std::uint8_t* out = destination.data() + record * c.destinationStride;
            for (std::uint32_t i = 0; i < c.copied; ++i) EXPECT_EQ(out[i], 0xAB);
            for (std::uint32_t i = c.copied; i < c.copied + c.zeroed; ++i) EXPECT_EQ(out[i], 0);
            // What lies beyond the length keeps its old content: with a stride of 20 and a length
            // of 12, the last 8 bytes of each record stay 0xCD.
            for (std::uint32_t i = c.copied + c.zeroed; i < c.destinationStride; ++i) EXPECT_EQ(out[i], 0xCD);
        }
    }
}

// An 8 x 8 PNG in the temporary folder, by its game path; the file goes with the test.
std::u16string write_png(const std::string& name, std::vector<std::filesystem::path>& written)
{
    const std::vector<std::uint32_t> pixels(64, 0xFF336699u);
    std::vector<std::uint8_t> bytes;
    std::string error;
    image::EncodeImage(image::file_format::png, pixels.data(), 8 * 4, 8, 8, bytes, error);
    // The process id keeps test programs that run at the same time from writing to the same file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("framework_texture_" + std::to_string(::getpid()) + "_" + name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    written.push_back(path);
    return rothmel::platform::FromHostPath(path.string());
}

std::uint32_t level_count(IDirect3DBaseTexture9* texture)
{
    // A texture that was not created counts as 0 levels, so the comparison fails instead of the
    // test crashing.
    return texture != nullptr ? texture->GetLevelCount() : 0u;
}

TEST(FileTexture, TakesItsMipLevelsAsAParameterAndNeverRetriesAFailure)
{
    recording_device_t rec;
    std::vector<std::filesystem::path> written;
    const std::int32_t savedMipMap = mainSettings.MipMap;
    const std::int32_t savedGlobalLevels = D3D_TextureMipLevels;

    mainSettings.MipMap = 1;
    // A full chain for 8 x 8 pixels has 4 levels (8, 4, 2, 1), so getting 3 shows that the
    // parameter decides the count.
    auto shadow = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(write_png("a.png", written)), 3);
    shadow->prepare();
    EXPECT_EQ(shadow->state, 1);
    EXPECT_EQ(level_count(shadow->d3d_texture), 3u);
    // With mipmaps switched off the same parameter of 3 gives a single level.
    mainSettings.MipMap = 0;
    auto other = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(write_png("b.png", written)), 3);
    other->prepare();
    EXPECT_EQ(level_count(other->d3d_texture), 1u);
    auto missing = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(u"bmp\\no_such.png"), 3);
    missing->prepare();
    EXPECT_EQ(missing->state, -1);
    // The failed state is final: another prepare leaves it at -1 and creates no texture.
    missing->prepare();
    EXPECT_EQ(missing->state, -1);
    EXPECT_EQ(missing->d3d_texture, nullptr);

    mainSettings.MipMap = savedMipMap;
    // The level count is passed along with the load, so the global value has to be unchanged.
    EXPECT_EQ(D3D_TextureMipLevels, savedGlobalLevels);
    IDirect3DBaseTexture9* created = shadow->d3d_texture;

    // Binding through a stage guard binds the prepared texture and puts the old one back.
    {
        texture_stage_guard_t guard(std::static_pointer_cast<graphic::texture_t>(shadow));
        IDirect3DBaseTexture9* bound = nullptr;
        rec.device()->GetTexture(0, &bound);
        EXPECT_EQ(bound, created);
        // GetTexture adds a reference to what it returns, and the caller has to give it back.
        if (bound != nullptr) bound->Release();
    }
    IDirect3DBaseTexture9* after = nullptr;
    rec.device()->GetTexture(0, &after);
    EXPECT_EQ(after, nullptr);
    shadow.reset();
    other.reset();
    for (const auto& path : written) std::filesystem::remove(path);
}

TEST(ShaderUse, NeedsTheSettingTheSwitchAndVersionTwoShaders)
{
    // Must stay above the recording device, because it checks the answer while there is none.
    EXPECT_FALSE(CanUseShaders());  // no device
    recording_device_t rec;
    std::int32_t& setting = app::LauncherSettings().shaderEnable;
    const std::int32_t saved = setting;
    // A reference to the application's own record, so the versions written below are the ones the
    // checks read.
    D3DCAPS9& caps = d3dApplication->caps;
    struct case_t {
        std::int32_t setting, shader_switch;
        std::uint32_t vertex, pixel;
        bool vertex_ok, pixel_ok;
    };
    // The low word holds the version, major before minor: 0xFFFE0200 is vertex shader 2.0 and
    // 0xFFFF0101 is pixel shader 1.1. The last two cases show that each check looks at its own
    // version only, so one can pass while the other fails.
    for (const case_t& c : {case_t{1, 1, 0xFFFE0300u, 0xFFFF0300u, true, true},
                            case_t{0, 1, 0xFFFE0300u, 0xFFFF0300u, false, false},
                            case_t{1, 0, 0xFFFE0300u, 0xFFFF0300u, false, false},
                            case_t{1, 1, 0xFFFE0200u, 0xFFFF0101u, true, false},
                            case_t{1, 1, 0xFFFE0101u, 0xFFFF0200u, false, true}}) {
        setting = c.setting;
        shader_switch = c.shader_switch;
        caps.VertexShaderVersion = c.vertex;
        caps.PixelShaderVersion = c.pixel;
        EXPECT_EQ(CanUseVertexShaders(), c.vertex_ok) << c.vertex;
        EXPECT_EQ(CanUseShaders(), c.pixel_ok) << c.pixel;
    }
    setting = saved;
    shader_switch = 1;
}

// A device reset recreates the textures of the default pool: a handle prepared before it binds the
// recreated texture afterwards, not the one the reset let go.
TEST(FileTexture, BindsTheRecreatedTextureAfterADeviceReset)
{
    recording_device_t rec;
    std::vector<std::filesystem::path> written;
    auto shadow = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(write_png("c.png", written)), 1);
    // Prepared once, before the reset, and not by the test again afterwards.
    shadow->prepare();
    ASSERT_EQ(shadow->state, 1);
    // The loaded object outlives the reset while the Direct3D texture inside it is replaced, so
    // its texture member has to be read again afterwards.
    auto* loaded = static_cast<D3DTexture*>(shadow->texture.get());
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    ASSERT_NE(loaded->texture, nullptr);
    {
        texture_stage_guard_t guard(std::static_pointer_cast<graphic::texture_t>(shadow));
        IDirect3DBaseTexture9* bound = nullptr;
        rec.device()->GetTexture(0, &bound);
        // Compared with the pointer read now, because one remembered from before the reset would
        // name the released texture.
        EXPECT_EQ(bound, loaded->texture);
        if (bound != nullptr) bound->Release();
    }
    shadow.reset();
    for (const auto& path : written) std::filesystem::remove(path);
}
