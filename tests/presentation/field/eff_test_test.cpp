// The effect test scene on the demo's cave room with the runner sprite: opening and its failures,
// walking over the walkway collision with the keys, leaving with Escape or a right click, the
// camera drag, selected motions and their lock, and input held over from another process.
#include "presentation/field/eff_test.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/process.h"
#include "base/file_names.h"
#include "base/debug_log.h"
#include "framework/recording_device.h"
#include "graphics/field/field_setting.h"
#include "platform/fs.h"
#include "platform/input/virtual_keys.h"
#include "presentation/field/eff_test_process.h"
#include "presentation/field/field_sprite.h"
#include "presentation/field/field_stage.h"
#include "script/host/script_variables.h"
#include "script/script_api.h"
#include "script/sprite/scene_list.h"

namespace senvaro {
namespace {

const std::filesystem::path kEffTestStage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
// One step stands for a sixtieth of a second, so 60 steps make a second. The distances below rest
// on this: a runner at 24 units a second covers 0.4 units a step.
constexpr double kEffTestFrame = 1.0 / 60.0;

// What the program logs from now on: the debug log started afresh in a folder of the test's own.
class efftest_log_t {
public:
    // The log starts afresh here, so this object has to be made before the call whose messages a
    // test looks for.
    efftest_log_t() { StartDebugLogFile(); }

    // Before the file names are set up: the log's folder lies in the test's own home.
    static void place_home()
    {
        // The static initialiser runs once per process, so later tests keep the same home. mkdtemp
        // writes the folder's real name over the X's in place, which is why it gets the string's
        // own buffer.
        static const bool placed = [] {
            std::string pattern = std::string(::testing::TempDir()) + "efftest_XXXXXX";
            const std::filesystem::path made = mkdtemp(pattern.data());
            setenv("XDG_DATA_HOME", (made / "home").c_str(), 1);
            return true;
        }();
        (void)placed;
    }

    // Reads the whole log back and flattens it to plain characters before searching. If no data
    // was read the text is empty, and a non-empty part is not found.
    bool holds(const std::string& part) const
    {
        std::vector<std::uint8_t> data;
        rothmel::platform::ReadFileContents(GetLogFilePath(), data);
        std::string text;
        // The log holds two-byte units, low byte first, after two leading bytes that are skipped:
        // 0x41 0x00 becomes 'A'. Units from 0x80 up turn into '?', so the part searched for must
        // be plain ASCII. The bound i + 1 drops an odd last byte.
        for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
            const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            text += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        return text.find(part) != std::string::npos;
    }
};

class EffTestScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kEffTestStage / "mesh/map/cave/cave_roomwayB.x")) << "the demo data is not built";
        efftest_log_t::place_home();
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(kEffTestStage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        // Cleared so that a later 1 can only come from the scene leaving.
        SetVar("Result", 0);
    }
    void TearDown() override
    {
        // Runs after every test, also where the scene was released already or failed to open, so a
        // release without a scene has to be harmless. The scene list is cleared separately because
        // a captured layer stays in it after the release.
        EffectTestRelease();
        SceneList().clear();
        rothmel::platform::SetProgramFolder(u"");
    }

    // Opens the cave with the runner and shows it, its input coming from `frame_`.
    CEffTest& open_cave(const char16_t* field = u"map\\cave\\cave_room")
    {
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(EffectTestCreate(field, u"runner")) << "the scene opens";
        EXPECT_TRUE(EffectTestBegin());
        CEffTest& scene = *CurrentEffectTest()->main();
        // The lambda returns a copy of the fixture's frame at each read, so whatever a test sets
        // in it counts from the next step. It holds the fixture's pointer, which stays good
        // because TearDown releases the scene first.
        scene.SetInputSource([this] { return frame_; });
        return scene;
    }
    // One frame with the keys and buttons held as given (each held before counts as held before).
    void step(std::initializer_list<std::uint8_t> keys, std::initializer_list<std::size_t> buttons = {})
    {
        // The current state must move to the previous one before it is cleared. A key named in two
        // steps running then reads as held, and one missing from the step before reads as newly
        // pressed. The cursor is left alone and keeps its place between steps.
        frame_.prev_keys = frame_.keys;
        frame_.prev_buttons = frame_.buttons;
        frame_.keys.fill(0);
        frame_.buttons.fill(0);
        for (std::uint8_t key : keys)
            frame_.keys[key] = 0x80;
        for (std::size_t button : buttons)
            frame_.buttons[button] = 0x80;
        CurrentEffectTest()->Update(kEffTestFrame);
    }
    float3 where() const { return CurrentEffectTest()->main()->character()->GetPosition(); }
    std::string motion() const
    {
        // An object of another kind gives an empty name, so the prefix checks in the tests fail
        // instead of reading through a null pointer.
        const auto sprite = std::dynamic_pointer_cast<CSpriteObj>(CurrentEffectTest()->main()->character());
        return sprite ? sprite->applied_motion() : "";
    }

    // As a fixture member, the device is built before SetUp and destroyed after TearDown, so it is
    // there for the whole life of the scene.
    rothmel::test::recording_device_t device_;
    input_frame_t frame_;
};

// Where a point lies on the screen by the last drawn view.
D3DXVECTOR3 efftest_on_screen(const float3& at)
{
    // The result is in pixels with y growing downward. The matrix comes from drawing, so a test
    // calls EffectTestCapture before it asks for a screen place.
    D3DXVECTOR3 screen;
    const D3DXVECTOR3 spot(at[0], at[1], at[2]);
    D3DXVec3TransformCoord(&screen, &spot, &d3dApplication->toScreen);
    return screen;
}

float EffTestTravelled(const float3& from, const float3& to)
{
    // Measures the straight line between the two ends over the ground, x and z; a change of height
    // does not count.
    return std::hypot(to[0] - from[0], to[2] - from[2]);
}

TEST_F(EffTestScene, OpensTheCaveWithTheRunnerOnTheWalkway)
{
    CEffTest& scene = open_cave();
    ASSERT_NE(scene.field(), nullptr);
    ASSERT_NE(scene.character(), nullptr);
    EXPECT_EQ(scene.character()->info.kind, kSpriteObject);
    EXPECT_EQ(scene.character()->key, kEffTestCharacterKey);
    EXPECT_EQ(scene.character()->info.direction_mode, 4);
    EXPECT_FLOAT_EQ(scene.character()->info.radius_factor, 2.0f);
    EXPECT_NE(FindObjectByKey(kEffTestCameraKey), nullptr);
    EXPECT_EQ(FindObjectByKey(kEffTestFieldKey), scene.field());
    EXPECT_EQ(ObjectFieldSetting(), &FieldStageSetting());
    EXPECT_NEAR(scene.character()->GetYaw(), std::numbers::pi_v<float>, 1e-5f);
    // Motion names carry a suffix after the underscore, so the tests compare the leading part
    // alone.
    EXPECT_EQ(motion().substr(0, 6), "STAND_");
    EXPECT_TRUE(IsTopProcessNamed("EffTest"));
    // Released here, ahead of TearDown, so that the test can check what the release leaves behind.
    EffectTestRelease();
    EXPECT_EQ(ObjectFieldSetting(), nullptr) << "the scene's setting goes with it";
    EXPECT_TRUE(FieldObjectList().empty());
}

TEST_F(EffTestScene, TheSceneIsDrawnWithTheCameraOnTheRunner)
{
    open_cave();
    EffectTestCapture();
    ASSERT_NE(d3dApplication, nullptr);
    const float3 at = where();
    D3DXVECTOR3 screen;
    const D3DXVECTOR3 spot(at[0], at[1], at[2]);
    D3DXVec3TransformCoord(&screen, &spot, &d3dApplication->toScreen);
    // The view is 1280 by 720, so 640 is its middle column. The middle row is 360, and a y above
    // that number lies lower on the screen.
    EXPECT_NEAR(screen.x, 640.0f, 2.0f) << "the sprites are placed by the scene's own view";
    EXPECT_GT(screen.y, 360.0f) << "the camera looks a little above the runner's feet";
    EXPECT_LT(screen.y, 720.0f);
}

TEST_F(EffTestScene, TheLeftButtonWalksTowardThePointer)
{
    open_cave();
    EffectTestCapture();
    ASSERT_NE(d3dApplication, nullptr);
    const D3DXVECTOR3 before = efftest_on_screen(where());
    frame_.client_width = 1280;
    frame_.client_height = 720;
    // The pointer is put 300 pixels to the right of the runner at the same height, so the expected
    // walk is purely sideways on the screen.
    frame_.cursor_x = static_cast<std::int32_t>(before.x) + 300;
    frame_.cursor_y = static_cast<std::int32_t>(before.y);
    const float3 start = where();
    for (int frame = 0; frame < 30; ++frame)
        step({}, {0});
    // Thirty steps are half a second, and at 24 units a second that gives 12 units.
    EXPECT_NEAR(EffTestTravelled(start, where()), 12.0f, 0.5f);
    // No capture is made between the two readings, so both places are measured by the same drawn
    // view.
    const D3DXVECTOR3 after = efftest_on_screen(where());
    EXPECT_GT(after.x, before.x + 10.0f) << "toward the pointer, to the right";
    EXPECT_NEAR(after.y, before.y, 3.0f);
}

TEST_F(EffTestScene, RightHeldForASecondWalksAbout24UnitsAndRuns)
{
    open_cave();
    EffectTestCapture();
    const float3 start = where();
    for (int frame = 0; frame < 60; ++frame)
        step({vk::RIGHT});
    EXPECT_NEAR(EffTestTravelled(start, where()), 24.0f, 0.5f);
    EXPECT_GT(efftest_on_screen(where()).x, efftest_on_screen(start).x + 10.0f) << "to the right as the camera sees it";
    EXPECT_NEAR(efftest_on_screen(where()).y, efftest_on_screen(start).y, 3.0f);
    EXPECT_NEAR(where()[1], 0.0f, 0.01f) << "on the walkway's floor";
    EXPECT_EQ(motion().substr(0, 4), "RUN_");
    // A step without keys is enough to bring the standing motion back.
    step({});
    EXPECT_EQ(motion().substr(0, 6), "STAND_");
}

TEST_F(EffTestScene, TheWalkwayStopsTheRunnerAtTheWall)
{
    open_cave();
    // Ten seconds of walking would cover 240 units if nothing stopped the runner.
    for (int frame = 0; frame < 600; ++frame)
        step({vk::RIGHT});
    const float3 far = where();
    // The larger of |x| and |z| is taken, so the limit holds whichever wall the runner meets.
    EXPECT_LT(std::max(std::abs(far[0]), std::abs(far[2])), 110.5f) << "the walkway ends before the cave's wall";
}

TEST_F(EffTestScene, WithoutCollisionTheRunnerWalksFreelyAndItIsLogged)
{
    // Made before the scene opens, since the message about the walkway is written while opening.
    efftest_log_t log;
    open_cave(u"map\\cave\\cave_roomway");
    EXPECT_TRUE(log.holds("walks freely")) << "the missing walkway is told";
    const float3 start = where();
    for (int frame = 0; frame < 30; ++frame)
        step({vk::UP});
    EXPECT_NEAR(EffTestTravelled(start, where()), 12.0f, 0.5f);
}

TEST_F(EffTestScene, EscapeLeavesToTheScriptWithResultOne)
{
    // Made before the scene so that it lies beneath it; when the scene leaves, this process is on
    // top again.
    CProcess script("Script");
    open_cave();
    ASSERT_TRUE(IsTopProcessNamed("EffTest"));
    // Walking first makes the last check meaningful: the runner goes from running to standing as
    // the scene leaves. Leaving does not release the scene, so its character can still be read.
    step({vk::RIGHT});
    step({vk::ESCAPE});
    EXPECT_EQ(GetVar("Result"), 1);
    EXPECT_TRUE(IsTopProcessNamed("Script"));
    EXPECT_EQ(motion().substr(0, 6), "STAND_");
}

TEST_F(EffTestScene, ARightClickLeavesButARightDragTurnsTheCamera)
{
    CProcess script("Script");
    open_cave();
    frame_.client_width = 1280;
    frame_.client_height = 720;
    frame_.cursor_x = 600;
    frame_.cursor_y = 300;
    const float yaw = FieldStageSetting().cameraYaw;
    step({}, {1});
    frame_.cursor_x = 640;
    step({}, {1});
    // Letting the button go is what decides between click and drag. The pointer went from 600 to
    // 640 while the button was held, so this release ends a drag.
    step({}, {});
    EXPECT_EQ(GetVar("Result"), 0) << "a drag does not leave";
    EXPECT_TRUE(IsTopProcessNamed("EffTest"));
    // Each pixel turns the camera a quarter of a degree: 40 pixels make 10 degrees, about 0.1745
    // radians.
    EXPECT_NEAR(FieldStageSetting().cameraYaw - yaw, 40.0f * 0.25f * std::numbers::pi_v<float> / 180.0f, 1e-4f);
    // A new press starts at 640 and is released at 641, one pixel away, which still counts as a
    // click.
    step({}, {1});
    frame_.cursor_x = 641;
    step({}, {});
    EXPECT_EQ(GetVar("Result"), 1) << "a click within two pixels leaves";
}

TEST_F(EffTestScene, ASelectedMotionLocksWalkingForItsLengthUnlessLooped)
{
    efftest_log_t log;
    CEffTest& scene = open_cave();
    step({vk::SHIFT, '1'});
    EXPECT_EQ(motion().substr(0, 8), "ATTACK0_");
    // The motion lasts 0.48 seconds, and the step that selects it already counts one frame off,
    // leaving about 0.463.
    EXPECT_NEAR(scene.motion_lock(), 0.48 - kEffTestFrame, 1e-6);
    EXPECT_TRUE(log.holds("Animation : ATTACK0_1 : 0.480000")) << "the trailing mark is replaced, not formatted";
    const float3 start = where();
    for (int frame = 0; frame < 10; ++frame)
        step({vk::RIGHT});
    EXPECT_NEAR(EffTestTravelled(start, where()), 0.0f, 1e-5f) << "locked";
    // The lock runs out after about 28 of the 40 walking steps. The remaining 12 or so cover
    // nearly 5 units, well over the 1 asked for.
    for (int frame = 0; frame < 30; ++frame)
        step({vk::RIGHT});
    EXPECT_GT(EffTestTravelled(start, where()), 1.0f) << "free again";

    // Lets the right key go, so that the next selection is not cancelled by walking.
    step({});
    step({vk::SHIFT, 'Z', '1'});
    EXPECT_EQ(scene.motion_lock(), 0.0) << "a looping selection does not lock";
    EXPECT_EQ(motion().substr(0, 8), "ATTACK0_");
    step({vk::RIGHT});
    EXPECT_EQ(motion().substr(0, 4), "RUN_") << "walking cancels a looping selection";
}

TEST_F(EffTestScene, InputHeldWhenAnotherProcessCameOnTopWaitsForRelease)
{
    CEffTest& scene = open_cave();
    CProcess* menu = nullptr;
    // The menu opens while the scene reads its input, as a key of the scene would open it.
    scene.SetInputSource([&] {
        // The check for null opens the menu at the first read alone; later reads just return the
        // frame.
        if (menu == nullptr)
            menu = new CProcess("SystemMenu");
        return frame_;
    });
    step({vk::RIGHT});
    ASSERT_NE(menu, nullptr);
    // The menu goes away while the right key is still down in frame_, so the scene comes back on
    // top with a key that was pressed before.
    menu->Release();
    const float3 start = where();
    for (int frame = 0; frame < 10; ++frame)
        step({vk::RIGHT});
    EXPECT_EQ(EffTestTravelled(start, where()), 0.0f) << "the key held through the menu is ignored";
    // The empty step is the release the scene waits for; the press after it counts as a new one.
    step({});
    step({vk::RIGHT});
    EXPECT_GT(EffTestTravelled(start, where()), 0.0f);
}

TEST_F(EffTestScene, ACaptureLeavesTheDrawnFrameInALayerNamedAfterTheProcess)
{
    open_cave();
    // Clears what opening the scene drew, so that the count below belongs to the capture.
    device_.log().Clear();
    EffectTestCapture();
    EXPECT_GT(device_.log().draws.size(), 0u) << "the frame is drawn before it is taken";
    CLayer* layer = FindLayer(u"EffTest");
    ASSERT_NE(layer, nullptr);
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(D3D_Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    back->GetDesc(&desc);
    // GetBackBuffer adds a reference to the surface, which has to be given back.
    back->Release();
    EXPECT_EQ(layer->width, desc.Width) << "taken at full scale";
    EXPECT_EQ(layer->height, desc.Height);
    EffectTestCapture();
    EXPECT_EQ(std::count_if(SceneList().begin(), SceneList().end(), [](const SceneEntry& e) { return e.name == u"EffTest"; }), 1)
        << "a second capture replaces the first";
    EffectTestRelease();
    // The layer from the earlier captures has to go first, or the search below would find it and
    // prove nothing.
    SceneList().clear();
    EffectTestCapture();
    EXPECT_EQ(FindLayer(u"EffTest"), nullptr) << "nothing without a test";
}

// The scripts' side: the six functions open, show, switch, add to, capture and close the scene.
TEST_F(EffTestScene, ScriptsDriveTheSceneThroughTheSixFunctions)
{
    lua_State* L = luaL_newstate();
    const ScriptRegistrar registrars[] = {RegisterEffectTestFunctions};
    RegisterScriptInterface(L, registrars);
    // Runs a chunk and returns its result as a truth value, then empties the stack so that one
    // call's results cannot reach the next.
    const auto answer = [L](const char* chunk) {
        EXPECT_EQ(luaL_dostring(L, chunk), 0) << lua_tostring(L, -1);
        const bool result = lua_toboolean(L, -1) != 0;
        lua_settop(L, 0);
        return result;
    };
    // The backslashes are halved twice, by C++ and then by Lua, so four here arrive as one in the
    // field name.
    EXPECT_TRUE(answer("return EFFTEST_Create('map\\\\cave\\\\cave_room', 'runner')"));
    EXPECT_TRUE(answer("return EFFTEST_Begin()"));
    EXPECT_TRUE(IsTopProcessNamed("EffTest"));
    EXPECT_TRUE(answer("return _EFFTEST_AddObject('ENEMY\\\\sword', 1, 0, 1, 2, 2, 2, 0, 0.5, 0)"));
    answer("EFFTEST_SetEnable(false)");
    EXPECT_EQ(CurrentEffectTest()->updateEnabled, 0);
    EXPECT_EQ(CurrentEffectTest()->drawEnabled, 0);
    answer("EFFTEST_Capture() EFFTEST_Release()");
    EXPECT_EQ(CurrentEffectTest(), nullptr);
    EXPECT_FALSE(answer("return EFFTEST_Begin()")) << "nothing to show once released";
    // Run without the helper, which would report the expected error as a test failure.
    EXPECT_NE(luaL_dostring(L, "EFFTEST_Create(1)"), 0) << "a wrong argument is a script error";
    lua_close(L);
}

// One way of failing to open: the two names given, and the text that shows in the log which of
// them was refused.
struct efftest_failure_t {
    const char16_t* field;
    const char16_t* character;
    const char* logged;
};

class EffTestOpenFailure : public EffTestScene, public ::testing::WithParamInterface<efftest_failure_t> {};

TEST_P(EffTestOpenFailure, AnswersFalseAndLogs)
{
    efftest_log_t log;
    EXPECT_FALSE(EffectTestCreate(GetParam().field, GetParam().character));
    EXPECT_TRUE(log.holds("error: is not 3d-data.")) << "the failure is logged";
    EXPECT_TRUE(log.holds(GetParam().logged));
}

// The field and the character each fail in two ways, by a name that does not exist and by one that
// climbs out of the data folder. The other name is good each time, so the failure belongs to the
// bad one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffTestOpenFailure,
    ::testing::Values(efftest_failure_t{u"map\\cave\\no_such_room", u"runner", "no_such_room"},
                      efftest_failure_t{u"map\\cave\\cave_room", u"nobody", "nobody"},
                      efftest_failure_t{u"..\\..\\cave_room", u"runner", "error: CreateFileName"},
                      efftest_failure_t{u"map\\cave\\cave_room", u"..\\..\\runner", "error: CreateFileName"}));

TEST_F(EffTestScene, MeshesArePlacedOnTheFieldAndNamesMayNotLeaveTheData)
{
    efftest_log_t log;
    open_cave();
    const std::size_t before = CurrentEffectTest()->main()->field()->models().size();
    EXPECT_TRUE(EffectTestAddObject(u"ENEMY\\sword", D3DXVECTOR3(10, 0, 10), D3DXVECTOR3(2, 2, 2), D3DXVECTOR3(0, 1, 0)));
    EXPECT_EQ(CurrentEffectTest()->main()->field()->models().size(), before + 1);
    // The name climbs out with "..", so it is refused and logged while the scene stays open.
    EXPECT_FALSE(EffectTestAddObject(u"..\\..\\..\\etc\\sword", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1),
                                     D3DXVECTOR3(0, 0, 0)));
    EXPECT_TRUE(log.holds("error: CreateFileName"));
}

}  // namespace
}  // namespace senvaro
