/*
 * Advances the scene without the player by repeating one fast step: the waiting page is ended, the
 * script loop runs once, and the animation time it queued is played out in fixed slices. A load
 * replay and a skip to the next stop share that loop and differ in what ends it, a page target or
 * a stop request. Both run between a begin and an end call that silence the sound, raise the
 * replaying switch and put things back. The mode switches, the scene reset and the texture restore
 * work on the same global scene state, and reach sounds, voices and menus through optional hooks.
 */
#include "script/scene/scene_replay.h"

#include <cmath>
#include <utility>

#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "framework/scene_model.h"
#include "script/scene/anime_page.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/read_records.h"
#include "script/scene/save_point.h"
#include "script/scene/scene_layer_api.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "sound/sound_device.h"

namespace {

constexpr int kFlagDisableSelSkip = 12;
constexpr int kFlagMultiMsg = 19;
// Both the slice length and the divisor that turns queued seconds into a slice count, so
// kMaxAnimationTenths is a count of tenths only while this stays 0.1.
constexpr double kFastStepSeconds = 0.1;
constexpr std::int32_t kSilence = -10000;

// Kept outside SceneState because ResetScene has to put the wheel position back after the scene
// state was cleared.
std::int32_t gWheelRestart = 0;

// With no menu service registered this answers true, so a missing service does not block a skip or
// the mode switches.
bool AllMenusFinished()
{
    return rothmel::app::CallOr(rothmel::app::ShellServices().menus.all_legacy_menus_finished, true);
}

using rothmel::app::CallIf;

// An unset hook counts as no: nothing is playing, open or shown.
bool Hooked(const std::function<bool()>& hook)
{
    return rothmel::app::CallOr(hook, false);
}

// With the VoiceSkip setting at 0 a voice plays on after its page has ended.
void StopVoicesOnPageSkip()
{
    const SceneReplayHooks& hooks = ReplayHooks();
    if (mainSettings.VoiceSkip != 0 && Hooked(hooks.voices_playing))
        CallIf(hooks.stop_voices);
}

// Step 1 of a fast step: the page the script waits on ends as a click would end it.
void EndWaitingPage()
{
    MessageWindows& windows = GetMessageWindows();
    // Only a page that both waits for a click and has its window in state 2 is ended; in any other
    // state the step goes straight to the script.
    if (!SceneState.click_wait || windows.Current().state != 2)
        return;
    SceneState.click_wait = false;
    SceneState.auto_countdown = 0;
    SceneState.strict_wait_deadline = 0;
    // A strict wait in progress becomes -1, while 0, no strict wait, is left alone.
    if (SceneState.strict_wait_state != 0)
        SceneState.strict_wait_state = -1;
    // With this flag set the window other than the current one is marked, 1 for 0 and 0 for 1, and
    // the current one is not closed. The XOR needs a current index of 0 or 1.
    if (GetSystemFlag(kFlagMultiMsg) != 0) {
        windows.records[static_cast<std::size_t>(windows.current ^ 1)].page_lines = -1;
    } else {
        windows.Current().page_lines = -1;
        CallIf(ReplayHooks().close_message_window, windows.current);
    }
    StopVoicesOnPageSkip();
}

// One fast step; false when the script's loop failed.
bool FastStep()
{
    EndWaitingPage();
    SceneState.auto_mode = false;
    SceneState.skip_mode = false;
    // Cleared before the script runs so that the total holds only what this step adds; ScriptSkip,
    // for one, adds its seconds here while replaying.
    queuedPageTime = 0;
    const bool ran = RunScript();
    // NaN and negative totals step once; a total too large to finish still ends.
    const double tenths = queuedPageTime / kFastStepSeconds;
    const double steps = tenths >= 0 ? std::min(std::trunc(tenths), double(kMaxAnimationTenths)) : 0;
    // The upper bound is included, so the entries step at least once. With 0.25 s queued, 2.5
    // tenths truncate to 2 and three slices of 0.1 s run.
    for (int step = 0; step <= static_cast<int>(steps); ++step)
        StepSceneEntries(kFastStepSeconds);
    return ran;
}

// Why a fast-forward cannot go on, or null.
const char* FastForwardEnd(bool ran, int stepsWithoutPage)
{
    if (!ran)
        return "the script failed";
    const ScriptSystem* system = GetScriptSystem();
    if (!system || system->call_stack.empty())
        return "the script ended";
    if (stepsWithoutPage >= kMaxFastStepsWithoutPage)
        return "no page came";
    return nullptr;
}

// Runs fast steps until the stop is requested, the load replay reaches its page, or the scene
// stops making pages. False on an error ending (logged).
// A page is one `_page`, whether or not its text could be drawn. The step after it ends the page
// as a click would, so its message ends then: a page the run stops on keeps its record.
bool FastForward(const char* what)
{
    // A reference, not a copy: the script commands run inside FastStep set stop_requested on this
    // same object.
    SceneReplayState& replay = GetSceneReplayState();
    int stepsWithoutPage = 0;
    bool pageOpen = false;
    for (;;) {
        if (std::exchange(pageOpen, false))
            CommitMessageRecord(GetSceneTextState());
        const std::int32_t pagesBefore = SceneState.page_counter;
        const bool ran = FastStep();
        // Tested before the error endings, so a step that asked for the stop counts as success
        // even if the script also ended in it.
        if (replay.stop_requested)
            return true;
        pageOpen = SceneState.page_counter != pagesBefore;
        stepsWithoutPage = pageOpen ? 0 : stepsWithoutPage + 1;
        // A skip to the next stop has target 0 and never ends here. A load with target 12 ends on
        // the step that brings the counter to 12.
        if (replay.page_target > 0 && SceneState.page_counter >= replay.page_target)
            return true;
        if (const char* why = FastForwardEnd(ran, stepsWithoutPage)) {
            DebugPrintf("Script Loading Error. %s: %s at page %d", what, why, SceneState.page_counter);
            return false;
        }
    }
}

// Starts the fast-forward with the sound silenced; the attenuation to put back.
std::int32_t BeginFastForward(bool toStop)
{
    // Read before the silence is set, since the caller must hand this value back to
    // EndFastForward.
    const std::int32_t saved = GetSoundCap();
    SetSoundCap(kSilence);
    // Clears a stale stop request and puts the read position back to the first recorded choice.
    // Anything set in the replay state before this call is lost.
    GetSceneReplayState() = SceneReplayState{};
    GetSceneReplayState().skipping_to_stop = toStop;
    SceneState.replaying = true;
    return saved;
}

// The end of a fast-forward: the music asked for meanwhile, the volume and the looping sounds.
void EndFastForward(std::int32_t savedCap)
{
    SceneReplayState& replay = GetSceneReplayState();
    const SceneReplayHooks& hooks = ReplayHooks();
    // Lowered before the hooks run, so that they no longer find the scene replaying; the recorded
    // music starts while the sound cap is still at silence.
    SceneState.replaying = false;
    replay.page_target = 0;
    replay.skipping_to_stop = false;
    CallIf(hooks.start_recorded_music);
    SetSoundCap(savedCap);
    CallIf(hooks.restart_loop_sounds);
}

// The last process in the list is the top one, so a system menu over the scene makes this false,
// as does an empty list.
bool TopProcessIsScene()
{
    const std::vector<CProcess*>& processes = ProcessList();
    return !processes.empty() && processes.back()->name == "Script";
}

bool CanSkipToStop()
{
    const ScriptSystem* system = GetScriptSystem();
    const rothmel::app::menu_services_t& menus = rothmel::app::ShellServices().menus;
    const SceneReplayHooks& hooks = ReplayHooks();
    return system && !system->call_stack.empty() && TopProcessIsScene() &&
           !TopLevelMenuOpen() &&
           !rothmel::app::CallOr(menus.save_load_menu_open, false) && !SceneState.input_disabled &&
           GetSystemFlag(kFlagDisableSelSkip) == 0 && !Hooked(hooks.backlog_open) && AllMenusFinished() &&
           !Hooked(hooks.choice_shown) && !Hooked(hooks.link_choice_active);
}


}  // namespace

SceneReplayState& GetSceneReplayState()
{
    static SceneReplayState state;
    return state;
}

SceneReplayHooks& ReplayHooks()
{
    static SceneReplayHooks hooks;
    return hooks;
}

// Only sets a flag. The running fast step still finishes its script loop and animations before
// FastForward sees it.
void RequestReplayStop()
{
    GetSceneReplayState().stop_requested = true;
}

bool ReplayingAfterLoad()
{
    return SceneState.replaying && !GetSceneReplayState().skipping_to_stop;
}

// With a target of 12 this holds while the counter is at most 11. Outside a load replay it is
// false.
bool ReplayKeepsRecordsOut()
{
    return ReplayingAfterLoad() && SceneState.page_counter < GetSceneReplayState().page_target;
}

// A load replay is left running, because there the choices are answered from the record.
void RequestStopIfSkippingToStop()
{
    SceneReplayState& replay = GetSceneReplayState();
    if (replay.skipping_to_stop)
        replay.stop_requested = true;
}

void RecordChoice(std::int32_t first, std::int32_t second)
{
    if (!SceneState.replaying)
        SceneState.recorded_choices.emplace_back(first, second);
}

void RecordDraw(std::int32_t value)
{
    // A skip records as play does: only a load's replay reads what is already there.
    if (!ReplayingAfterLoad())
        SceneState.recorded_choices.emplace_back(kDrawRecord, value);
}

// For the records (0, 2), (kDrawRecord, 5) a first call returns nothing and stays at position 0;
// after NextRecordedChoice has taken (0, 2), the next call returns 5.
std::optional<std::int32_t> NextRecordedDraw()
{
    // Taken only when the next record is a draw: a save made before draws were recorded keeps its
    // choices in step.
    std::uint32_t& position = GetSceneReplayState().read_position;
    if (position >= SceneState.recorded_choices.size() || SceneState.recorded_choices[position].first != kDrawRecord)
        return std::nullopt;
    return SceneState.recorded_choices[position++].second;
}

std::optional<std::pair<std::int32_t, std::int32_t>> NextRecordedChoice()
{
    std::uint32_t& position = GetSceneReplayState().read_position;
    const std::uint32_t at = position++;
    if (at >= SceneState.recorded_choices.size())
        return std::nullopt;
    return SceneState.recorded_choices[at];
}

void ToggleSkipMode()
{
    const bool mayToggle = (mainSettings.MsgSkipUnseen != 0 || IsCurrentPageRead()) && AllMenusFinished();
    // When toggling is not allowed, skip mode goes off rather than staying as it was.
    SceneState.skip_mode = mayToggle && !SceneState.skip_mode;
    SceneState.auto_mode = false;
    // The switch can be on while no skipping happens, as input_disabled or skip_disabled holds it
    // back.
    SceneState.skipping = SceneState.skip_mode && !SceneState.input_disabled && !SceneState.skip_disabled;
    CallIf(ReplayHooks().refresh_mode_display);
}

void ToggleAutoMode()
{
    const bool wasOn = SceneState.auto_mode;
    SceneState.auto_mode = AllMenusFinished() && !SceneState.auto_mode;
    if (wasOn && !SceneState.auto_mode) {
        // A page still pending when auto mode goes off has to wait for a click again.
        SceneState.click_wait = SceneState.page_pending;
        if (SceneState.auto_countdown_start != 0)
            SceneState.auto_countdown = 0;
    }
    SceneState.skip_mode = false;
    const SceneReplayHooks& hooks = ReplayHooks();
    if (SceneState.auto_mode && Hooked(hooks.backlog_open))
        CallIf(hooks.close_backlog);
    CallIf(hooks.refresh_mode_display);
}

void StepSceneFast()
{
    FastStep();
}

bool ReplayAfterLoad()
{
    const ScriptSystem* system = GetScriptSystem();
    if (!system || system->call_stack.empty())
        return false;
    // No page was shown before the save, so there is nothing to replay, and that counts as
    // success.
    if (SceneState.page_counter == 0)
        return true;
    const std::int32_t target = SceneState.page_counter;
    const std::int32_t savedCap = BeginFastForward(false);
    // The target is taken first, then the counter restarts at 0 and the replayed pages count up to
    // it. page_target must follow BeginFastForward, which clears the replay state.
    SceneState.page_counter = 0;
    GetSceneReplayState().page_target = target;
    const bool reached = FastForward("replay");
    // State 2 is what EndWaitingPage looks for, so the page reached can be ended like one shown in
    // play.
    if (SceneState.page_counter >= target)
        GetMessageWindows().Current().state = 2;
    EndFastForward(savedCap);
    CallIf(ReplayHooks().wake_back_voices);
    return reached;
}

bool SkipToNextStop()
{
    if (!CanSkipToStop())
        return false;
    const std::int32_t savedCap = BeginFastForward(true);
    // The result is dropped: true from this function means that a skip ran, even if it ended
    // because the script did.
    FastForward("skip");
    EndFastForward(savedCap);
    return true;
}

void ResetSceneObjects(bool full)
{
    // Without full the scene's pictures stay, as HandOverToTopProcess needs under the camp; the
    // scene objects and the page go either way.
    if (full)
        ScriptClear(std::nullopt);
    CallIf(ReplayHooks().clear_scene_objects);
    ResetScenePage();
}

void ResetScene()
{
    const SceneReplayHooks& hooks = ReplayHooks();
    // Read now because ResetSceneLayer resets the scene state; the wait is put back below as -1.
    const bool strictRan = SceneState.strict_wait_state != 0;
    CallIf(hooks.close_system_menus);
    CallIf(hooks.clear_scene_objects);
    // The processes, the scene's entries, texts, windows and switches, the modal count with them.
    ResetSceneLayer();
    rothmel::ClearTasks();
    CallIf(GetScriptEngineHooks().reset_game_data);
    SceneState.strict_wait_state = strictRan ? -1 : 0;
    SceneState.wheel_position = gWheelRestart;
    GetSceneReplayState() = SceneReplayState{};
    CallIf(hooks.remove_back_voices);
    CallIf(hooks.stop_music);
    CallIf(hooks.stop_voices);
    CallIf(hooks.stop_scene_sounds);
    // The old call stack would pair its levels with processes that are gone.
    StopScriptSystem();
    _InitVar(true, true);
}

bool RestartScene()
{
    // The reset comes first, so when this function returns false the old scene is already gone.
    ResetScene();
    const std::u16string start = CreateFileName(6, u"start");
    if (start.empty() || !StartScriptSystem())
        return false;
    return ExecScript(start.c_str(), "restart");
}

void RestoreLayerTextures(int restored)
{
    if (restored == 0)
        return;
    IDirect3DDevice9Ex* device = D3D_Device();
    for (SceneEntry& entry : SceneList()) {
        CLayer* layer = entry.layer;
        if (layer == nullptr || layer->sourceTexture == nullptr)
            continue;
        layer->uploadPending = false;
        IDirect3DTexture9* source = layer->sourceTexture->Texture2D();
        // UpdateTexture copies only the dirty regions of its source, so the whole picture is
        // marked dirty to get a full copy.
        if (source != nullptr)
            source->AddDirtyRect(nullptr);
        const bool copied = device != nullptr && source != nullptr && layer->texture != nullptr &&
                            SUCCEEDED(device->UpdateTexture(source, layer->texture->texture));
        // A missing device or texture, or a failed copy, leaves the layer marked for a later
        // upload.
        layer->uploadPending = !copied;
    }
}

void SetWheelRestart(std::int32_t value)
{
    gWheelRestart = value;
    SceneState.wheel_position = value;
}

void InstallSceneReplayServices()
{
    rothmel::app::script_services_t& services = rothmel::app::ShellServices().script;
    services.restart_scripts = [] { RestartScene(); };
    services.toggle_fast_forward = ToggleSkipMode;
    services.toggle_auto_advance = ToggleAutoMode;
    services.fast_forward_on = [] { return SceneState.skip_mode; };
    services.auto_advance_on = [] { return SceneState.auto_mode; };
    services.auto_advance_allowed = [] { return TopProcessIsScene() && !SceneState.input_disabled; };
    services.fast_forward_allowed = [] {
        return TopProcessIsScene() && !SceneState.input_disabled && !SceneState.skip_disabled;
    };
    services.pause_scene_sounds = [](bool paused) { CallIf(ReplayHooks().pause_scene_sounds, paused); };
    services.set_wheel_restart = SetWheelRestart;
    services.dump_save_state = DumpSaveState;
    // The device callback is registered when the shell calls this service, not at installation,
    // and it restores textures in phase 1 only.
    services.add_reset_callback = [] {
        D3D_AddResetCallback([](int phase, int success, void*) {
            if (phase == 1)
                RestoreLayerTextures(success);
        }, nullptr);
    };
}
