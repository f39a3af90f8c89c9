// A story scene from a voiced page through a two-item choice to the page it leads to, played by
// the scene process frame by frame: the choice holds the script, the second item sets "Result"
// and "Code" to 1 and is written to the backlog under the choice name, and the backlog screen
// replays the voiced page's voice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "input/input_devices.h"
#include "script/scene/backlog_view.h"
#include "script/scene/scene_voice.h"
#include "script/scene/choice_menu.h"
#include "script/scene/message_frame.h"
#include "script/scene/scene_replay.h"
#include "script/host/lua_host.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"
#include "sound/sound_levels.h"
#include "script/scene/save_folder_scope.h"
#include "script/script_test_support.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"

namespace {

namespace fm = rothmel::frame_menu;

class ChoiceSceneTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        saves_.emplace(folder_);
        diApplication = &input_;
        savedSettings_ = mainSettings;
        savedVoiceLevel_ = voiceLevel;
        mainSettings.AdvEffectEnable = 0;
        mainSettings.TextSpeed = 0;
        voiceLevel = 10000;
        rothmel::app::ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.emplace_back(name); };
        GetBacklogVoiceHooks().play = [this](std::u16string_view name) {
            replayed_.emplace_back(name);
            return true;
        };
        WriteScript("story",
                    "step = 0\n"
                    "function _story_jump_(label) end\n"
                    "function _story_exist_(label) return label == 'top' end\n"
                    "function _story_loop_(label)\n"
                    "  step = step + 1\n"
                    "  if step == 1 then _save('Cave', 'top') _name('Rb') _text('Which way now?') _page(1, 0)\n"
                    "    _RecordLog('Which way now?', 'Rb', 'Rb_0001') return nil end\n"
                    "  if step == 2 then _select(1, false, 0, 'Left', 'Right') return nil end\n"
                    "  if step == 3 then _text('Went ' .. GetVar('Code')) _page(2, 0) return nil end\n"
                    "  return nil\n"
                    "end\n");
        Start();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        ResetSceneState();
        ResetChoiceState();
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    }
    void TearDown() override
    {
        ResetSceneLayer();
        GetBacklogVoiceHooks() = BacklogVoiceHooks{};
        rothmel::app::ShellServices().devices.play_sound_once = nullptr;
        diApplication = nullptr;
        voiceLevel = savedVoiceLevel_;
        mainSettings = savedSettings_;
        saves_.reset();
        ScriptTest::TearDown();
    }

    // One frame: the scene process, then the frame menus as the shell steps them.
    void Frame(std::initializer_list<std::uint8_t> keys = {})
    {
        std::copy(std::begin(input_.keys), std::end(input_.keys), std::begin(input_.prev_keys));
        std::fill(std::begin(input_.keys), std::end(input_.keys), 0);
        fm::frame_menu_input_t menuInput;
        for (std::uint8_t key : keys) {
            input_.keys[key] = 0x80;
            menuInput.keys[key] = 0x80;
        }
        GetTopProcess()->Update(1.0 / 60);
        fm::InputStep(1.0 / 60, menuInput);
    }

    // Reads the voiced page, waits at the choice and takes its second item.
    void ChooseTheSecondItem()
    {
        for (int i = 0; i < 5; ++i)
            Frame();
        ASSERT_TRUE(SceneState.click_wait);
        Frame({kEnter});
        for (int i = 0; i < 5; ++i)
            Frame();
        ASSERT_NE(fm::CMenu::Active(), nullptr);
        EXPECT_TRUE(GetChoiceState().shown);
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_NE(fm::CMenu::Active(), nullptr);  // the choice holds the script
        EXPECT_EQ(Eval("return step"), "2");

        Frame({kDown});
        Frame();
        Frame({kEnter});
    }

    DIApplication input_;
    std::optional<SaveFolderScope> saves_;
    MainSettings savedSettings_;
    std::int32_t savedVoiceLevel_ = 0;
    std::vector<std::string> sounds_;
    std::vector<std::u16string> replayed_;
};

TEST_F(ChoiceSceneTest, SecondItemLeadsOnAndItsVoicedPageReplaysFromTheBacklog)
{
    ChooseTheSecondItem();
    EXPECT_EQ(fm::CMenu::Active(), nullptr);
    EXPECT_EQ(GetVar("Result"), 1);
    EXPECT_EQ(GetVar("Code"), 1);
    const auto& backlog = GetSceneTextState().backlog;
    ASSERT_FALSE(backlog.empty());
    EXPECT_EQ(backlog.back()->name, u"選択");
    ASSERT_FALSE(backlog.back()->lines.empty());
    EXPECT_EQ(backlog.back()->lines.front(), u" Right ");  // the item's display text

    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(GetSceneTextState().current.lines, std::vector<std::u16string>{u"Went 1"});

    ToggleBacklog();
    ASSERT_TRUE(IsBacklogOpen());
    BacklogView* view = GetBacklogView();
    int voiced = -1;
    for (int slot = 0; slot < kBacklogSlots; ++slot) {
        if (CanReplaySlotVoice(slot))
            voiced = slot;
    }
    ASSERT_GE(voiced, 0);
    while (view->highlighted > voiced)
        BacklogOlder(0);
    EXPECT_EQ(view->highlighted, voiced);
    Frame({kEnter});
    EXPECT_EQ(replayed_, std::vector<std::u16string>{u"Rb_0001"});
    EXPECT_TRUE(SceneState.click_wait);  // the page stays while the backlog is open
    GetVoiceFlags().replay_playing = false;
}

// Saved after the choice and loaded the way the game loader does it: the script re-enters at its
// save point and replays silently to the saved page, the choice answered from the record.
TEST_F(ChoiceSceneTest, ALoadAfterTheChoiceReplaysToItsPageAndAnswersTheChoiceFromTheRecord)
{
    ChooseTheSecondItem();
    for (int i = 0; i < 5; ++i)
        Frame();
    const MessageRecord saved = GetSceneTextState().current;
    ASSERT_EQ(saved.lines, std::vector<std::u16string>{u"Went 1"});
    const std::vector<std::uint8_t> variables = Script::GetData(ScriptVariables);
    const std::int32_t pages = SceneState.page_counter;
    const auto choices = SceneState.recorded_choices;
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(choices, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}}));

    ResetScene();
    ASSERT_TRUE(Script::SetData(ScriptVariables, variables.data(), variables.size()));
    SceneState.page_counter = pages;
    SceneState.recorded_choices = choices;
    ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    Eval("function load_init() loaded = 1 end");
    CallFunction("load_init", nullptr, 0, nullptr);
    TakeLog();
    EXPECT_TRUE(ReplayAfterLoad());

    EXPECT_EQ(Eval("return loaded"), "1");
    EXPECT_EQ(Eval("return step"), "3");
    EXPECT_EQ(GetSceneReplayState().read_position, 1u) << "the choice read its pair";
    EXPECT_EQ(TakeLog().find("Script Loading Error"), std::string::npos);
    EXPECT_EQ(fm::CMenu::Active(), nullptr) << "no menu during the replay";
    EXPECT_EQ(GetVar("Code"), 1);
    // The saved page is the message on screen, as it was when the game was saved; the pages
    // before it and what they logged (the voiced line, the choice) stay out of the backlog.
    const MessageRecord& current = GetSceneTextState().current;
    EXPECT_EQ(current.lines, saved.lines);
    EXPECT_EQ(current.name, saved.name);
    EXPECT_EQ(current.voices, saved.voices);
    EXPECT_TRUE(GetSceneTextState().backlog.empty());
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(SceneState.page_counter, 2);
}

}  // namespace
