// The demo game's scripts run their flow: start calls the prologue, which returns after a
// second, and start settles at its idle label; on a device its entrance opens along the iris
// rule while the band slides into place. The Japanese opening and the backlog's scroll bar run
// on the demo data as the build stages it.
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "app/process.h"
#include "app/startup.h"
#include "base/file_names.h"
#include "base/language_tag.h"
#include "base/json.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/image/codecs.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_record.h"
#include "script/scene/scene_links.h"
#include "ui/frame_menu.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_stand.h"
#include "script/scene/scene_state.h"
#include "tools/picturegen/picture_recipe.h"
#include "script/host/script_engine.h"
#include "script/host/script_files.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"
#include "script/scene/save_folder_scope.h"
#include "script/script_test_support.h"

namespace {

class DemoScriptsTest : public ScriptTest {
protected:
    // Enters the demo's caves at "top", called from a start script that only notes its label.
    void EnterCaves()
    {
    std::filesystem::create_directories(folder_ + "/script");
    std::filesystem::copy(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files/script/caves.scb", folder_ + "/script",
                          std::filesystem::copy_options::overwrite_existing);
    WriteScript("start", "function _start_jump_(label) start_label = label end\n"
                         "function _start_loop_(label) return nil end\n");
    Start();
    ASSERT_TRUE(ExecScript(ScriptPath("caves").c_str(), "top")) << TakeLog();
    }

    // Enters the opening from the data under `folder` and runs its first half second.
    void EnterOpeningFrom(const std::string& folder)
    {
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(folder));
        _InitVar(true, false);
        ResetSceneState();
        ResetSceneTextState(GetSceneTextState());
        ASSERT_TRUE(ExecScript(ScriptFilePath(u"opening").c_str(), "top")) << TakeLog();
        for (int frame = 0; frame < 30; ++frame)
            GetTopProcess()->Update(1.0 / 60);
    }

    // The prologue waits a second by the clock: frames that take no time of the game's are run
    // until it has returned (three seconds at most), so that what else moves stays where it was.
    static void WaitOutThePrologue()
    {
        for (int frame = 0; frame < 180 && GetVar("PrologueSeen") != 1; ++frame) {
            ASSERT_NE(GetTopProcess(), nullptr);
            GetTopProcess()->Update(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
        }
        ASSERT_EQ(GetVar("PrologueSeen"), 1);
        GetTopProcess()->Update(0.0);
    }
};

// After the prologue the start script shows the title; an engine without the title's functions
// (as here, where the system area is not linked) hands over to the opening at once (which then runs
// alone on the script stack), unless a test stage of the end-to-end tests takes the screen: then
// it waits at "idle".
TEST_F(DemoScriptsTest, StartCallsThePrologueThenTheOpeningOrSettles)
{
    struct Case {
        const char* stage;
        std::size_t depth;
        const char* label;
        bool openingCalled;
    };
    const Case cases[] = {{nullptr, 1u, "top", true}, {"1", 1u, "idle", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage != nullptr ? c.stage : "no stage");
        if (c.stage != nullptr)
            setenv("ROTHMEL_TEST_STAGE", c.stage, 1);
        else
            unsetenv("ROTHMEL_TEST_STAGE");
        StopScriptSystem();
        while (!ProcessList().empty())
            delete ProcessList().back();
        rothmel::platform::SetProgramFolder(
            rothmel::platform::FromHostPath(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files"));
        _InitVar(true, false);
        ASSERT_TRUE(ExecScript(ScriptFilePath(u"start").c_str(), "top"));
        WaitOutThePrologue();
        for (int frame = 0; frame < 60; ++frame) {
            CProcess* top = GetTopProcess();
            ASSERT_NE(top, nullptr);
            top->Update(1.0 / 60);
        }
        unsetenv("ROTHMEL_TEST_STAGE");
        const std::string log = TakeLog();
        EXPECT_NE(log.find("[demo] reload"), std::string::npos) << log;
        EXPECT_NE(log.find("[demo] prologue: entered at label scene1"), std::string::npos) << log;
        EXPECT_NE(log.find("[demo] prologue: scene1 done after a second"), std::string::npos) << log;
        EXPECT_NE(log.find("[demo] start: back from the prologue"), std::string::npos) << log;
        EXPECT_EQ(log.find("[demo] opening: entered at label top") != std::string::npos, c.openingCalled) << log;
        EXPECT_EQ(log.find("SCRIPT"), std::string::npos) << log;

        EXPECT_EQ(GetVar("PrologueSeen"), 1);
        ASSERT_EQ(GetScriptSystem()->call_stack.size(), c.depth);
        EXPECT_EQ(GetStackLabel(0), std::string(c.label));
        EXPECT_EQ(SceneProcessCount(), 1);
        ResetSceneLayer();
    }
}

TEST_F(DemoScriptsTest, TheOpeningHoldsAtEachPageUntilSkipped)
{
    const SaveFolderScope saves(folder_);
    ASSERT_NO_FATAL_FAILURE(EnterOpeningFrom((std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage").string()));
    EXPECT_NE(TakeLog().find("[demo] opening: entered at label top"), std::string::npos);
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(GetSceneTextState().current.name, u"Rb");
    EXPECT_EQ(GetSceneTextState().current.lines,
              std::vector<std::u16string>{u"So this is the entrance to the {Lantern Caves/lantern caves}."});
    EXPECT_EQ(GetSceneTextState().current.voices, std::vector<std::u16string>{u"Rb0001"});
    EXPECT_EQ(GetVar("MusicNo"), 1);
    SceneState.skip_mode = true;
    for (int frame = 0; frame < 10; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    // The choice after the pages holds the scene and ends skipping; the second item leads to
    // its own page.
    rothmel::frame_menu::CMenu* choice = rothmel::frame_menu::CMenu::Active();
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(SceneState.skip_mode);
    // The three story pages, the inscription and the guide's line the lottery picked.
    EXPECT_EQ(GetSceneTextState().backlog.size(), 5u);
    choice->MoveCursor(1);
    choice->Call(rothmel::frame_menu::kDecide, choice->cursor);
    EXPECT_EQ(GetVar("Code"), 1);
    for (int frame = 0; frame < 10; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    EXPECT_EQ(GetSceneTextState().current.lines,
              std::vector<std::u16string>{u"Then stay close. Our eyes will get used to it."});
    SceneState.skip_mode = true;
    for (int frame = 0; frame < 10 && GetTopProcess() != nullptr; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("[demo] opening: chose 1"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] opening: 3 pages read"), std::string::npos) << log;
    EXPECT_EQ(GetSceneTextState().backlog.size(), 7u);
    // The scene holds at the lantern until it is chosen.
    ASSERT_EQ(SceneLinks().links.size(), 1u);
    EXPECT_EQ(SceneLinks().choiceActive, 1);
    for (int frame = 0; frame < 10; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    EXPECT_NE(GetTopProcess(), nullptr);
    ChooseLink(0);
    for (int frame = 0; frame < 10 && GetTopProcess() != nullptr; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    // The characters fade out of their slots, no picture of a nameless stand is looked for.
    for (int frame = 0; frame < 60 && GetTopProcess() != nullptr; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    const std::string closing = TakeLog();
    EXPECT_NE(closing.find("[demo] opening: the lantern was chosen (1); into the cave"), std::string::npos);
    EXPECT_EQ(closing.find("File not found"), std::string::npos) << closing;
    EXPECT_EQ(FindEntryByPrefix(u"s_rb"), nullptr);
    EXPECT_EQ(FindEntryByPrefix(u"s_vevuzaz"), nullptr);
    EXPECT_EQ(GetVar("OpeningSeen"), 1);
    ResetSceneLayer();
}

// The Japanese opening as the build stages it (code page 932) runs the same flow as the neutral
// one: its pages in Japanese with ruby, the choice and the page it leads to, no script error.
TEST_F(DemoScriptsTest, TheJapaneseOpeningRunsItsPagesAndChoice)
{
    const std::filesystem::path stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
    ASSERT_TRUE(std::filesystem::exists(stage / "ja-JP/script/opening.scb")) << "the demo data is not built";
    struct JapaneseScope {
        JapaneseScope()
        {
            SetLanguageTagSource([] { return std::u16string(u"ja-JP"); });
            rothmel::platform::SetThreadCodePage(932);
        }
        ~JapaneseScope()
        {
            rothmel::platform::SetThreadCodePage(0);
            SetLanguageTagSource(nullptr);
        }
    } japanese;
    const SaveFolderScope saves(folder_);
    ASSERT_NO_FATAL_FAILURE(EnterOpeningFrom(stage.string()));
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(GetSceneTextState().current.name, u"Rb");
    EXPECT_EQ(GetSceneTextState().current.lines,
              std::vector<std::u16string>{u"ここがランタン{洞窟/どうくつ}の入口なのね。"});
    EXPECT_EQ(GetSceneTextState().current.voices, std::vector<std::u16string>{u"Rb0001"});
    SceneState.skip_mode = true;
    for (int frame = 0; frame < 10; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    rothmel::frame_menu::CMenu* choice = rothmel::frame_menu::CMenu::Active();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(GetSceneTextState().backlog.size(), 5u);
    choice->MoveCursor(1);
    choice->Call(rothmel::frame_menu::kDecide, choice->cursor);
    for (int frame = 0; frame < 10; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    EXPECT_EQ(GetSceneTextState().current.lines,
              std::vector<std::u16string>{u"じゃあ、離れないで。目はすぐに慣れるから。"});
    const std::string log = TakeLog();
    EXPECT_NE(log.find("[demo] opening: entered at label top"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] opening: chose 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("SCRIPT"), std::string::npos) << log;
    ResetSceneLayer();
}

// The demo's "frame4" as the build stages it gives a long backlog its scroll buttons and thumb,
// and a click on the up button scrolls one entry back.
TEST_F(DemoScriptsTest, TheDemosFrame4GivesTheBacklogItsScrollBar)
{
    const std::filesystem::path stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
    ASSERT_TRUE(std::filesystem::exists(stage / "bmp/frame4.png")) << "the demo data is not built";
    rothmel::test::recording_device_t device;
    ComputeLetterbox(1280, 720);
    rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(stage.string()));
    ResetSceneState();
    ResetBacklog();
    ResetSceneTextState(GetSceneTextState());
    for (int i = 0; i < 10; ++i)
        AddBacklogEntry(GetSceneTextState(), u"entry", u"Rb", nullptr, nullptr);
    OpenBacklog(false);
    ASSERT_TRUE(BacklogScrollBarShown()) << TakeLog();
    const BacklogView& view = *GetBacklogView();
    const BacklogScrollGeometry g = BacklogScrollGeometryFor(*view.frame_picture);
    EXPECT_EQ(g.width, 16);
    EXPECT_EQ(g.body_height, 16);
    EXPECT_TRUE(view.up.enabled);
    EXPECT_FALSE(view.down.enabled);
    EXPECT_EQ(BacklogThumbTop(g, view.thumb_position, view.thumb_maximum), g.track_top + g.track_length);
    const std::size_t first = view.first;
    BacklogInput press;
    press.mouse = POINT{(g.up.left + g.up.right) / 2, (g.up.top + g.up.bottom) / 2};
    press.mouse_known = true;
    press.left_now = true;
    double delta = 1.0 / 60;
    bool consumed = false;
    UpdateBacklogInput(press, delta, consumed);
    EXPECT_EQ(GetBacklogView()->first, first - 1);
    ResetBacklog();
    ResetSceneTextState(GetSceneTextState());
}

// Paints a demo picture recipe into the test's program folder, as the build does.
void PaintDemoPicture(const std::string& folder, const std::string& recipe, const std::string& target)
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/pictures/" + recipe, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    picojson::value value;
    ASSERT_EQ(ParseJsonText(recipe, text, value), "");
    const picturegen::Picture picture = picturegen::PaintRecipe(value);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(rothmel::image::EncodePng(picture.argb.data(), picture.width * 4, picture.width, picture.height, png,
                                          error));
    const std::filesystem::path path = std::filesystem::path(folder) / target;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
}

TEST_F(DemoScriptsTest, TheEntranceOpensAlongTheIrisWhileTheBandSlidesIn)
{
    rothmel::test::recording_device_t device;
    ComputeLetterbox(1280, 720);
    StoreSystemFlag(9, 1);
    std::filesystem::copy(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files/script", folder_ + "/script",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // The rule as the build paints it; a small stand-in for the entrance picture.
    PaintDemoPicture(folder_, "trans/iris.json", "bmp/trans/iris.png");
    const std::vector<std::uint32_t> stone(16 * 9, 0xFF3A3632);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(rothmel::image::EncodePng(stone.data(), 16 * 4, 16, 9, png, error));
    std::filesystem::create_directories(folder_ + "/bmp/visual");
    std::ofstream(folder_ + "/bmp/visual/entrance.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    _InitVar(true, false);
    ASSERT_TRUE(ExecScript(ScriptFilePath(u"start").c_str(), "top"));
    SceneEntry* entrance = FindEntryByPrefix(u"BG");
    ASSERT_NE(entrance, nullptr);
    ASSERT_NE(entrance->ruleTexture, nullptr);
    EXPECT_FLOAT_EQ(entrance->smooth, 0.25f);
    EXPECT_EQ(entrance->layer->colour >> 24, 0u);
    CLayer* band = FindLayer(u"band");
    ASSERT_NE(band, nullptr);
    EXPECT_LT(band->position.y, -100.0f);
    for (int frame = 0; frame < 46; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    // Three quarters of a second in: the entrance a third of the way open, the band halfway down.
    EXPECT_NEAR(static_cast<double>(entrance->layer->colour >> 24), 255 * 0.75 / 2.5, 3.0);
    EXPECT_GT(band->position.y, -70.0f);
    EXPECT_LT(band->position.y, -10.0f);
    // Back from the prologue at "top", the opening goes on where it was.
    for (int frame = 46; frame < 120; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    WaitOutThePrologue();
    EXPECT_NE(TakeLog().find("[demo] start: back from the prologue"), std::string::npos);
    ASSERT_EQ(FindEntryByPrefix(u"BG"), entrance);
    EXPECT_NEAR(static_cast<double>(entrance->layer->colour >> 24), 255 * 2.0 / 2.5, 3.0);
    EXPECT_FLOAT_EQ(band->position.y, 0.0f);
    ResetSceneLayer();
}

TEST_F(DemoScriptsTest, TheOpeningsCharactersStandWithTheHeroinesFaceByHerText)
{
    rothmel::test::recording_device_t device;
    ComputeLetterbox(1280, 720);
    StoreSystemFlag(9, 1);
    std::filesystem::copy(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files/script", folder_ + "/script",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // Small stand-ins for the pictures the build paints, the guide's two sides told by their widths.
    const struct {
        const char* path;
        std::uint32_t width;
    } pictures[] = {{"bmp/stand/rb.png", 26}, {"bmp/stand/guider.png", 24}, {"bmp/stand/guidel.png", 12},
                    {"bmp/face/rb.png", 20}};
    for (const auto& picture : pictures) {
        const std::vector<std::uint32_t> pixels(picture.width * 50, 0xFF806040);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), picture.width * 4, picture.width, 50, png, error));
        const std::filesystem::path path = std::filesystem::path(folder_) / picture.path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    _InitVar(true, false);
    ResetSceneState();
    ASSERT_TRUE(ExecScript(ScriptFilePath(u"opening").c_str(), "top")) << TakeLog();
    CLayer* heroine = FindLayer(u"s_rb");
    ASSERT_NE(heroine, nullptr);
    EXPECT_EQ(heroine->standSlot, 2);
    GetTopProcess()->Update(1.0 / 60);
    EXPECT_LT(heroine->colour >> 24, 64u);  // fading in
    // Without the Rig2D layer the guide stands as its picture for the right side.
    CLayer* guide = FindLayer(u"s_vevuzaz");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->standSlot, 5);
    EXPECT_EQ(guide->width, 24u);
    for (int frame = 0; frame < 40; ++frame)
        GetTopProcess()->Update(1.0 / 60);
    EXPECT_EQ(heroine->colour >> 24, 255u);
    EXPECT_NE(FacePlane(0), nullptr);
    EXPECT_EQ(GetSceneTextState().current.face, u"rb");
    ResetSceneLayer();
    EXPECT_EQ(FacePlane(0), nullptr);
}

// A Rig2D character stays hidden until a motion group plays: where the Rig2D layer runs, the
// opening starts one of the guide's own groups as it places the guide, and puts up no picture.
TEST_F(DemoScriptsTest, TheOpeningsRig2DGuidePlaysAMotionGroupOfItsOwn)
{
    struct GuideModel : rothmel::scene_model_t {
        void start_motion(std::u16string_view group, std::int32_t option) override
        {
            groups.emplace_back(group);
            options.push_back(option);
        }
        void draw() override {}
        std::vector<std::u16string> groups;
        std::vector<std::int32_t> options;
    };
    std::vector<std::unique_ptr<GuideModel>> models;
    auto& link = rothmel::Rig2DLink();
    link.running = [] { return true; };
    link.load_model = [&models](const std::u16string&, std::int32_t) -> rothmel::scene_model_t* {
        return models.emplace_back(std::make_unique<GuideModel>()).get();
    };
    rothmel::test::recording_device_t device;
    ComputeLetterbox(1280, 720);
    // The scene lets go of the models before they are freed, also when an assertion ends the test.
    struct SceneReset {
        ~SceneReset()
        {
            ResetSceneLayer();
            rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
        }
    } reset;
    std::filesystem::copy(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files/script", folder_ + "/script",
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    _InitVar(true, false);
    ResetSceneState();
    ASSERT_TRUE(ExecScript(ScriptFilePath(u"opening").c_str(), "top")) << TakeLog();

    auto* guide = dynamic_cast<GuideModel*>(FindModel(u"s_vevuzaz"));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->standSlot, 5);
    EXPECT_EQ(FindLayer(u"s_vevuzaz"), nullptr);
    ASSERT_EQ(guide->groups.size(), 1u) << "the guide would never be drawn";
    EXPECT_EQ(guide->options[0], 2);  // the group loops
    std::ifstream rig(std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json");
    picojson::value source;
    ASSERT_EQ(picojson::parse(source, std::string(std::istreambuf_iterator<char>(rig), {})), "");
    const std::string group(guide->groups[0].begin(), guide->groups[0].end());
    EXPECT_TRUE(source.get("motions").contains(group)) << group << " is not one of the guide's motion groups";
}

// The caves build their floor in one step of their loop: a step the script budget stops half
// way (here in the population, which never returns) is asked again at the next frame, where the
// caves let the half-made battle go and return to the entrance instead of leaving the screen
// without control.
TEST_F(DemoScriptsTest, ACavesBuildStoppedByTheBudgetGoesBackToTheEntrance)
{
    ScriptBudget budget(2'000'000, 1e9);
    ASSERT_NO_FATAL_FAILURE(EnterCaves());
    // The battle as the build meets it: everything answers as for a fresh floor, and the
    // population runs on for ever.
    Eval(R"(
      local function yes() return true end
      local function zero() return 0 end
      for _, name in ipairs({"_playmusic", "SetVar", "BTL_EnterPlayer", "_BTL_SetActivePlayer", "BTL_AddValet",
                             "BTL_SetValetActive", "_BTL_InitFloor", "_BTL_NextFloor", "_BTL_SetPlayer",
                             "BTL_OnInitializedFloor", "BTL_Initialized", "BTL_SetVisible", "_BTL_Run"}) do
        _G[name] = yes
      end
      for _, name in ipairs({"GetVar", "_BTL_AddInitialTrap", "BTL_AddInitialStop", "BTL_AddInitialItem",
                             "_BTL_AddAnyUnit"}) do
        _G[name] = zero
      end
      BTL_HasRestore = function() return false end
      _BTL_Initialize = yes
      _BTL_LoadStratum = yes
      _BTL_GetFloorNameEx = function() return "Floor" end
      _BTL_AddInitialEnemy = function() while true do end end
      released = 0
      _BTL_Release = function() released = released + 1 end
    )");
    TakeLog();
    EXPECT_FALSE(RunScript());
    const std::string stopped = TakeLog();
    EXPECT_NE(stopped.find("ran too long without returning"), std::string::npos) << stopped;
    RunScript();
    const std::string after = TakeLog();
    EXPECT_NE(after.find("[demo] caves: the build of floor 1 was cut short; back to the entrance"), std::string::npos)
        << after;
    EXPECT_EQ(Eval("return released"), "1");
    EXPECT_EQ(Eval("return start_label"), "idle");
    ASSERT_EQ(GetScriptSystem()->call_stack.size(), 1u);
    EXPECT_EQ(std::u16string(GetStackScriptName(0)), u"start");
}

// A game loaded on a caves floor whose saved battle the restore refuses: the caves build the
// floor the save point kept (load_init reads it) from its record, not the first one, with the
// hero placed and the battle running, so the player has control.
TEST_F(DemoScriptsTest, ALoadedCavesFloorWhoseSavedBattleIsRefusedIsBuiltAgainFromItsNumber)
{
    ASSERT_NO_FATAL_FAILURE(EnterCaves());
    // The battle as a loaded floor-2 save meets it: a saved battle waits, and its restore refuses.
    Eval(R"(
      local function yes() return true end
      local function zero() return 0 end
      for _, name in ipairs({"_playmusic", "BTL_EnterPlayer", "_BTL_SetActivePlayer", "BTL_AddValet",
                             "BTL_SetValetActive", "_BTL_NextFloor", "BTL_OnInitializedFloor", "BTL_Initialized",
                             "_BTL_Release"}) do
        _G[name] = yes
      end
      for _, name in ipairs({"_BTL_AddInitialEnemy", "_BTL_AddInitialTrap", "BTL_AddInitialStop",
                             "BTL_AddInitialItem", "_BTL_AddAnyUnit"}) do
        _G[name] = zero
      end
      vars = {CavesFloor = 2}
      GetVar = function(name) return vars[name] or 0 end
      SetVar = function(name, value) vars[name] = value end
      BTL_HasRestore = yes
      restores = 0
      BTL_RestoreData = function() restores = restores + 1; return false end
      _BTL_Initialize = yes
      _BTL_InitFloor = function(id) built = id end
      _BTL_LoadStratum = yes
      _BTL_GetFloorNameEx = function() return "Floor" end
      _BTL_SetPlayer = function(x, z, d) placed = x == -2147483648 and z == -2147483648 end
      BTL_SetVisible = function(shown) visible = shown end
      _BTL_Run = function() ran = true; return true end
    )");
    // What a load does after the script is entered at its label.
    CallFunction("load_init", nullptr, 0, nullptr);
    TakeLog();
    RunScript();
    const std::string log = TakeLog();
    EXPECT_EQ(Eval("return restores"), "1");
    EXPECT_EQ(Eval("return built"), std::to_string(0x24000002)) << log;
    EXPECT_EQ(Eval("return vars.CavesFloor"), "2");
    EXPECT_EQ(Eval("return tostring(placed) .. ' ' .. tostring(visible) .. ' ' .. tostring(ran)"), "true true true");
    EXPECT_EQ(Eval("return caves_state"), "running");
    EXPECT_NE(log.find("[demo] caves: entering Floor"), std::string::npos) << log;
    EXPECT_EQ(log.find("the saved battle is back"), std::string::npos) << log;
}

}  // namespace
