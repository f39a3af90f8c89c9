// One field frame on the recording device: the scene passes each image runs with the pass hook,
// the sizes of the targets, and the features that switch themselves off.
#include "graphics/field/field_test_support.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/settings_values.h"
#include "base/file_names.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_scene.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/shadow_map.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "tests/graphics/graphics_test_support.h"

namespace rothmel::test {
namespace {

using call_t = std::pair<std::int32_t, std::uint32_t>; // code, passPhase

std::vector<call_t> calls;
std::int32_t stopAt = -1;

std::int32_t RecordingPassHook(std::int32_t code, std::uint32_t phase, CFieldMap*)
{
    calls.emplace_back(code, phase);
    return code == stopAt ? 0 : 1;
}

class field_frame_test : public field_device_test {
protected:
    void SetUp() override
    {
        Open(1280, 720);
        UseProgramFolder(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files/");
        mainSettings.BumpEnable = 1;
        mainSettings.ReflectLevel = 1;
        mainSettings.ShadowEnable = 1;
        mainSettings.GlareEnable = 1;
        calls.clear();
        stopAt = -1;
        map_ = new CFieldMap();
        FieldRenderState().passHook = RecordingPassHook;
        setting_.shadowMapStrength = 0.5f;
        setting_.glareDirections = 1;
        setting_.glareSteps = 2;
        setting_.glareIntensity = 0.5f;
    }
    void TearDown() override
    {
        map_->Release();
        platform::SetProgramFolder(u"");
        field_device_test::TearDown();
    }
    static void UseProgramFolder(const std::string& folder)
    {
        platform::SetProgramFolder(platform::FromHostPath(folder));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    }
    static void AskForEverything()
    {
        FieldRenderState().featureFlags = kFieldReflect | kFieldUnderwater | kFieldShadowMap | kFieldGlare;
    }

    CFieldMap* map_ = nullptr;
    SFieldSetting setting_;
};

// The hook codes of one scene drawing, every one with the phase given; the opaque passes call
// the hook once per shadow pass, the casters' depth before the ordinary pass that reads it.
std::vector<call_t> ScenePass(std::uint32_t phase, bool shadowed)
{
    std::vector<call_t> out{{32, phase}};
    if (shadowed) out.emplace_back(1, phase | kPhaseShadowDepth);
    out.emplace_back(1, phase);
    if (shadowed) out.emplace_back(1, phase | kPhaseShadowReceive);
    for (std::int32_t code : {5, 8, 12, 6, 14, 9, 10, 13, 11}) out.emplace_back(code, phase);
    return out;
}

TEST_F(field_frame_test, ReflectionUnderwaterAndMainImagesRunTheScenePassesInOrder)
{
    AskForEverything();
    EXPECT_EQ(DrawField(nullptr, &setting_, nullptr, map_), 0);
    std::vector<call_t> expected = ScenePass(kPhaseReflection, false);
    for (const call_t& c : ScenePass(kPhaseUnderwater, false)) expected.push_back(c);
    for (const call_t& c : ScenePass(0, true)) expected.push_back(c);
    expected.emplace_back(15, 0);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(FieldRenderState().passPhase, 0u);
}

// Per scene drawing (hook code 32): whether the depth buffer set is the one the caller had, and
// whether it draws into the back buffer.
std::vector<bool> fieldFrameCallerDepthAtScene;
std::vector<bool> fieldFrameBackBufferAtScene;
IDirect3DSurface9* fieldFrameCallerDepth = nullptr;

std::int32_t DepthRecordingPassHook(std::int32_t code, std::uint32_t, CFieldMap*)
{
    if (code != 32) return 1;
    IDirect3DDevice9Ex* device = d3dApplication->device;
    IDirect3DSurface9* depth = nullptr;
    device->GetDepthStencilSurface(&depth);
    fieldFrameCallerDepthAtScene.push_back(depth == fieldFrameCallerDepth);
    gfx::SafeRelease(depth);
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &target);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    fieldFrameBackBufferAtScene.push_back(target == back);
    gfx::SafeRelease(target);
    gfx::SafeRelease(back);
    return 1;
}

// The reflection and the underwater image draw with a depth buffer of their own (the window's
// one cannot share a framebuffer with a texture); the main image draws with the caller's, which
// later draws test against, into the back buffer even with the glare (which reads a copy), and
// the caller's depth buffer is set again at the end.
TEST_F(field_frame_test, OnlyTheMainImageDrawsWithTheCallersDepthBuffer)
{
    for (const bool glare : {false, true}) {
        mainSettings.GlareEnable = glare ? 1 : 0;
        AskForEverything();
        ASSERT_EQ(device()->GetDepthStencilSurface(&fieldFrameCallerDepth), D3D_OK);
        fieldFrameCallerDepthAtScene.clear();
        fieldFrameBackBufferAtScene.clear();
        FieldRenderState().passHook = DepthRecordingPassHook;
        EXPECT_EQ(DrawField(nullptr, &setting_, nullptr, map_), 0);
        const std::vector<bool> expected{false, false, true}; // reflection, underwater, main image
        EXPECT_EQ(fieldFrameCallerDepthAtScene, expected) << "glare " << glare;
        EXPECT_EQ(fieldFrameBackBufferAtScene, expected) << "glare " << glare;
        EXPECT_EQ(FieldRenderState().targets[kTargetScene] != nullptr, glare);
        IDirect3DSurface9* after = nullptr;
        device()->GetDepthStencilSurface(&after);
        EXPECT_EQ(after, fieldFrameCallerDepth) << "glare " << glare;
        gfx::SafeRelease(after);
        gfx::SafeRelease(fieldFrameCallerDepth);
        const D3DSurface* own = FieldRenderState().targetDepth;
        ASSERT_NE(own, nullptr);
        EXPECT_GE(own->desc.Width, 512u) << "as large as the underwater image";
        EXPECT_GE(own->desc.Height, 512u);
    }
}

TEST_F(field_frame_test, TargetsAreSizedFromTheSmallerBackBufferSide)
{
    AskForEverything();
    PrepareFieldTargets(setting_, map_);
    const SFieldRenderState& state = FieldRenderState();
    EXPECT_EQ(FieldBaseSize(), 1024u);
    const struct {
        std::size_t target;
        std::uint32_t width, height;
        const char16_t* name;
    } cases[] = {
        {kTargetReflect, 256, 256, u"REFLECT"},
        {kTargetUnder, 512, 512, u"UNDER"},
        {kTargetGlare, 128, 128, u"GLARE"},
        {kTargetStreaks, 256, 256, u"STREAKS"},
        {kTargetScene, 1280, 720, u"SCENE"},
    };
    for (const auto& c : cases) {
        const D3DTexture* texture = state.targets[c.target];
        ASSERT_NE(texture, nullptr) << c.target;
        EXPECT_EQ(texture->surfaceWidth, c.width) << c.target;
        EXPECT_EQ(texture->surfaceHeight, c.height) << c.target;
        EXPECT_EQ(*texture->name, c.name);
    }
    ASSERT_NE(state.shadowMap, nullptr);
    EXPECT_EQ(state.shadowMap->texture->surfaceWidth, 1024u);
    EXPECT_FLOAT_EQ(state.shadowMap->strength, 0.5f);
    ASSERT_NE(state.normalMapShader, nullptr) << "the shadow map needs the field shader";

    mainSettings.ReflectLevel = 0;
    PrepareFieldTargets(setting_, map_);
    EXPECT_EQ(state.targets[kTargetReflect], nullptr);
    EXPECT_EQ(state.targets[kTargetUnder], nullptr);
    EXPECT_EQ(state.targets[kTargetSky], nullptr);
}

TEST_F(field_frame_test, AHookAnsweringNoStopsTheSceneAtOnce)
{
    stopAt = 8;
    EXPECT_EQ(DrawFieldScene(map_), 0);
    const std::vector<call_t> expected{{32, 0}, {1, 0}, {5, 0}, {8, 0}};
    EXPECT_EQ(calls, expected);
}

// Without a setting the steps that read one are left out instead of reading through null.
TEST_F(field_frame_test, WithoutASettingReflectionAndBackgroundAreLeftOut)
{
    SFieldRenderState& state = FieldRenderState();
    ASSERT_EQ(D3D_CreateTexture(&state.targets[kTargetReflect], 256, 256, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                D3DPOOL_DEFAULT),
              D3D_OK);
    ASSERT_EQ(D3D_CreateTexture(&state.targets[kTargetBackground], 64, 64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(DrawField(nullptr, nullptr, nullptr, map_), 0);
    std::vector<call_t> expected = ScenePass(0, false);
    expected.emplace_back(15, 0);
    EXPECT_EQ(calls, expected) << "no reflection pass";
}

TEST_F(field_frame_test, AMissingEffectSwitchesItsFeatureOffAndIsLoggedOnce)
{
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "rothmel-field-no-shaders";
    std::filesystem::create_directories(empty);
    UseProgramFolder(empty.string() + "/");
    ResetDebugLog();
    for (int frame = 0; frame < 3; ++frame) {
        FieldRenderState().featureFlags = kFieldShadowMap;  // as every field load asks again
        DrawField(nullptr, &setting_, nullptr, map_);
        EXPECT_EQ(FieldRenderState().featureFlags & kFieldShadowMap, 0u) << frame;
        EXPECT_EQ(FieldRenderState().shadowMap, nullptr);
    }
    const std::string log = DebugLogText();
    const std::size_t first = log.find("could not be loaded; shadows stay off");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("could not be loaded; shadows stay off", first + 1), std::string::npos) << log;
    std::filesystem::remove_all(empty);
}

// The options of the settings file, read as at start-up, decide which images the next frame
// prepares.
TEST_F(field_frame_test, TheSettingsFileSwitchesEachFeatureOff)
{
    const struct {
        const char* values;
        bool reflection, shadow, glare, shader;
    } cases[] = {
        {"", true, true, true, true},
        {"ReflectLevel=dword:0\n", false, true, true, true},
        {"ShadowEnable=dword:0\n", true, false, true, true},
        {"GlareEnable=dword:0\n", true, true, false, true},
        // Without bump mapping the water images go too; the shadow map alone still needs the shader.
        {"BumpEnable=dword:0\n", false, true, true, true},
        {"ShadowEnable=dword:0\nBumpEnable=dword:0\n", false, false, true, false},
    };
    const auto file =
        std::filesystem::temp_directory_path() / ("field_settings_" + std::to_string(::getpid()) + ".ini");
    const MainSettings saved = mainSettings;
    for (const auto& c : cases) {
        std::ofstream(file) << "[main]\n" << c.values;
        registry::use_file(file.u16string());
        mainSettings = MainSettings();
        ReadMainSettings();
        FieldRenderState().ReleaseAll();
        FieldRenderState().featureFlags = kFieldReflect | kFieldUnderwater | kFieldShadowMap | kFieldGlare | kFieldNormalMap;
        PrepareFieldTargets(setting_, map_);
        const SFieldRenderState& state = FieldRenderState();
        EXPECT_EQ(state.targets[kTargetReflect] != nullptr, c.reflection) << c.values;
        EXPECT_EQ(state.shadowMap != nullptr, c.shadow) << c.values;
        EXPECT_EQ(state.targets[kTargetGlare] != nullptr, c.glare) << c.values;
        EXPECT_EQ(state.targets[kTargetStreaks] != nullptr, c.glare) << c.values;
        EXPECT_EQ(state.normalMapShader != nullptr, c.shader) << c.values;
    }
    registry::use_memory();
    std::filesystem::remove(file);
    mainSettings = saved;
}

} // namespace
} // namespace rothmel::test
