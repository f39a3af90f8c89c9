#include "script/scene/scene_process.h"

#include <algorithm>
#include <cmath>

#include "app/cursor.h"
#include "app/shell_services.h"
#include "app/main_window.h"
#include "app/window_procedure.h"
#include "framework/scene_links.h"
#include "framework/scene_model.h"
#include "graphics/device/d3d_application.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/scene/anime_page.h"
#include "script/scene/backlog_view.h"
#include "script/scene/choice_menu.h"
#include "script/scene/back_voice.h"
#include "script/scene/message_box.h"
#include "script/scene/message_record.h"
#include "ui/frame_menu.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_capture.h"
#include "script/scene/scene_control_api.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_effect_api.h"
#include "script/scene/scene_layer_api.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_resume_hold.h"
#include "script/scene/scene_rig2d.h"
#include "script/scene/scene_stage_api.h"
#include "script/scene/scene_stand.h"
#include "script/scene/scene_sound_commands.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/host/variable_viewer.h"
#include "script/sprite/sprite.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"

namespace {

// A cancel key or pad button went down this frame (the links' cancel latch waits for a frame
// without one).
bool CancelKeyPressed()
{
    const DIApplication* input = diApplication;
    if (input == nullptr)
        return false;
    const auto newly = [](std::uint8_t now, std::uint8_t before) { return (now & 0x80) != 0 && (before & 0x80) == 0; };
    return newly(input->keys[0x1B], input->prev_keys[0x1B]) || newly(input->keys[0x20], input->prev_keys[0x20]) ||
           newly(input->pad.state.rgbButtons[1], input->prev_pad.state.rgbButtons[1]);
}

}  // namespace

namespace {

// Only the effects of the scene's own group advance in the scene's step.
constexpr std::int32_t kSceneEffectGroup = static_cast<std::int32_t>(0x80000000u);

// The scene's effects take one step with the effect view and lights as they are now.
void StepSceneEffects(double delta)
{
    rothmel::CaptureEffectView();
    rothmel::BindEffectLights();
    rothmel::restore_effect_update_mask mask(kSceneEffectGroup);
    rothmel::UpdateEffectsThunk(delta);
}

void UpdateSceneEffects(double delta)
{
    StepSceneEffects(delta);
    rothmel::ClearEffectViewFlagsIfDirty();
}

// A camp or battle below the scene keeps running under it.
void UpdateProcessBelow(double delta)
{
    const std::vector<CProcess*> running = ProcessList();
    for (auto process = running.rbegin(); process != running.rend() && (*process)->updateEnabled; ++process) {
        const std::string& name = (*process)->Name();
        if (name != "Script" && name != "SystemMenu") {
            (*process)->Update(delta);
            return;
        }
    }
}

// Pad button 3 toggles skip mode, unless the frame's input is taken or a menu is up.
void TogglePadSkip(bool& consumed)
{
    const DIApplication* input = diApplication;
    if (consumed || input == nullptr || TopLevelMenuOpen())
        return;
    if ((input->pad.state.rgbButtons[3] & 0x80) != 0 && (input->prev_pad.state.rgbButtons[3] & 0x80) == 0) {
        ToggleSkipMode();
        consumed = true;
    }
}

// A screen other than the scene or the system menu took over: the scene's objects go (the
// pictures stay under the camp, which returns to the scene), and keys still held from the scene
// must be let go before they count again.
void HandOverToTopProcess()
{
    const CProcess* top = GetTopProcess();
    if (top == nullptr || top->Name() == "Script" || top->Name() == "SystemMenu")
        return;
    ResetSceneObjects(top->Name() != "Camp");
    SceneState.input_lock = true;
}

}  // namespace

std::int32_t& SceneResumeHold()
{
    static std::int32_t hold = 0;
    return hold;
}

CScriptProcess::CScriptProcess() : CProcess("Script") {}

std::int32_t CScriptProcess::Update(double delta)
{
    const bool mainWindowActive = !AnotherWindowActive();
    // The viewer's keyword works in a window only, as the viewer was a window of its own.
    if (mainWindowActive && windowedMode && MatchTypedKeyword(kVariableViewerKeyword)) {
        if (IsVariableViewerOpen())
            CloseVariableViewer();
        else
            OpenVariableViewer();
    }
    if (IsVariableViewerOpen())
        RefreshVariableViewer();
    UpdateSceneEffects(delta);
    CollectClosedMessageBoxes();
    if (mainWindowActive) {
        UpdateProcessBelow(delta);
        UpdateRig2DReactions(delta);
        UpdateStandTouch(delta);
        StepLinkCancelLatch(CancelKeyPressed());
        SendPadKeysToLinks(delta);
    }
    if (SceneState.input_pause > 0)
        SceneState.input_pause -= delta;
    if (SceneState.wheel_repeat_timer > 0)
        SceneState.wheel_repeat_timer -= delta;
    bool consumed = SceneState.input_pause > 0;
    if (mainWindowActive) {
        TogglePadSkip(consumed);
        const std::optional<POINT> pointer = rothmel::frame_menu::LastPointer();
        UpdateBacklogInput(ReadBacklogInput(pointer.value_or(POINT{}), pointer.has_value()), delta, consumed);
    }
    // Choices and other frame menus, a top-level menu such as the save screen the script opened,
    // and the backlog hold the script until they are done: what it offers next would otherwise
    // take the keys from under the menu.
    if (UpdatePageGate(delta) && rothmel::frame_menu::CMenu::AllFinished() && !TopLevelMenuOpen() && !IsBacklogOpen() &&
        GetScriptSystem() && SceneResumeHold() == 0)
        RunScript();
    StepSceneEntries(delta);
    D3D_SetRenderTarget(nullptr);
    UpdateSnapshotStillness();
    UpdateBackVoices(delta);
    HandOverToTopProcess();
    RunRequestedRestart();
    return 1;
}

std::int32_t CScriptProcess::Draw()
{
    D3D_SetRenderTarget(nullptr);
    DrawScene(1.0);
    RefreshPeriodicCapture();
    DrawBacklog();
    if (!IsBacklogOpen()) {
        DrawMessageWindows();
        DrawFaces();
    }
    if (const std::function<void()>& overlay = SceneOverlayDrawer())
        overlay();
    DrawVariableViewer();
    return 1;
}

std::function<void()>& SceneOverlayDrawer()
{
    static std::function<void()> drawer;
    return drawer;
}

std::int32_t CScriptProcess::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && HandleVariableViewerKey(static_cast<UINT>(wParam)))
        return 0;
    // A moving mouse shows the cursor; the button bar answers the pointer only while it shows.
    if (message == WM_MOUSEMOVE)
        SetCursorMode(1);
    if (HandleLinkMessage(message, wParam, lParam))
        return 0;
    if (message == WM_MOUSEWHEEL) {
        const auto delta = static_cast<std::int16_t>((static_cast<std::uint32_t>(wParam) >> 16) & 0xFFFF);
        if (const std::uint32_t key = WheelNotchKey(delta))
            rothmel::win::PostMessage(mainWindow, WM_KEYDOWN, key, 0);
        return 0;
    }
    return 1;
}

void ScriptSkip(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    if (SceneState.replaying) {
        // The fast-forward runs the skipped time out with the animations of its step; a negative
        // skip cannot take back time those animations are owed.
        queuedPageTime += std::max(0.0, seconds);
        return;
    }
    StepSceneEffects(seconds);
    UpdateProcessBelow(seconds);
    StepSceneEntries(seconds);
    if (d3dApplication != nullptr) {
        D3D_SetTransform(D3DTS_PROJECTION, &d3dApplication->projection);
        D3D_SetTransform(D3DTS_VIEW, &d3dApplication->view);
        D3D_SetTransform(D3DTS_WORLD, &d3dApplication->world);
    }
    sprite::ISprite::UpdateAll(seconds);
}

CScriptProcess* TopSceneProcess()
{
    const std::size_t above = FindProcess("Script");
    return above == 0 ? nullptr : dynamic_cast<CScriptProcess*>(ProcessList()[above - 1]);
}

void ResetSceneLayer()
{
    const std::vector<CProcess*> running = ProcessList();
    for (auto process = running.rbegin(); process != running.rend(); ++process) {
        const auto& list = ProcessList();
        if (std::find(list.begin(), list.end(), *process) != list.end())
            (*process)->Release();
    }
    // The scene's pictures go while the device that holds their textures is still there.
    ScriptClear(std::nullopt);
    ClearQueuedEffectPage();
    ResetSceneStage();
    ResetChoiceState();
    ResetBacklog();
    ResetSaveSnapshot();
    ResetScenePage();
    ResetSceneTextState(GetSceneTextState());
    ResetSceneState();
    StopSceneAudio();
}
