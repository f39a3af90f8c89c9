// The scene's entry points from outside its script, the skip and auto switches, the reset of the
// whole scene, and fast-forward: one call of the scene script's loop with every animation it
// starts played to its end. Fast-forward replays a loaded game silently up to its saved page,
// and skips to the next point where the scene needs the player.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A fast-forward that has stepped this often without a new page gives up.
inline constexpr int kMaxFastStepsWithoutPage = 10000;
// A fast step runs the animations it started for at most this many tenths of a second.
inline constexpr int kMaxAnimationTenths = 100000;

// The replay state besides the replaying switch, which lives in the scene state for the commands
// that record instead of playing.
struct SceneReplayState {
    bool skipping_to_stop = false;
    bool stop_requested = false;
    std::int32_t page_target = 0;
    std::uint32_t read_position = 0;  // the next recorded choice a load replay answers with
};
SceneReplayState& GetSceneReplayState();

// What the fast-forward and the reset use of the scene's sounds, voices, backlog, menus and
// window effects, whose owners register them. Unset: there is nothing of that kind to act on.
struct SceneReplayHooks {
    std::function<void()> start_recorded_music;  // what the fast-forward's music commands asked for
    std::function<void()> stop_music;
    std::function<void()> restart_loop_sounds;  // every scene sound stops, the looping ones start again
    std::function<void()> stop_scene_sounds;
    std::function<void(bool paused)> pause_scene_sounds;
    std::function<bool()> voices_playing;
    std::function<void()> stop_voices;
    std::function<void()> wake_back_voices;    // back voices with lines become active
    std::function<void()> remove_back_voices;
    std::function<bool()> backlog_open;
    std::function<void()> close_backlog;
    std::function<void()> refresh_mode_display;  // the button bar and the mode indicator
    std::function<void(int window)> close_message_window;
    std::function<bool()> choice_shown;
    std::function<bool()> link_choice_active;
    std::function<void()> clear_scene_objects;  // links, choice menus, stand touches, Rig2D
    std::function<void()> close_system_menus;
};
SceneReplayHooks& ReplayHooks();

// Ends a running fast-forward (the script function InterruptSkip, choices and links).
void RequestReplayStop();
// A fast-forward runs that is not a skip to the next stop: choices answer from the record.
bool ReplayingAfterLoad();
// A load replay runs through the pages before its saved one: what they would record stays out
// of the backlog, and only the saved page's record is kept.
bool ReplayKeepsRecordsOut();
// Ends a skip to the next stop, when one runs (a choice or a link needs the player).
void RequestStopIfSkippingToStop();

// The save points' recorded choices: appended while no replay runs, read back in order by the
// replay after a load (none once they run out; the read position advances either way).
void RecordChoice(std::int32_t first, std::int32_t second);
std::optional<std::pair<std::int32_t, std::int32_t>> NextRecordedChoice();
// A lottery's draw is recorded among the choices (marked by kDrawRecord), so that a load shows
// the page the player saw; the replay takes it back when the next record is a draw.
inline constexpr std::int32_t kDrawRecord = std::numeric_limits<std::int32_t>::min();
void RecordDraw(std::int32_t value);
std::optional<std::int32_t> NextRecordedDraw();

void ToggleSkipMode();
void ToggleAutoMode();
// One fast step: the script's loop once, then its animations run to their end in 0.1 s steps.
void StepSceneFast();
// After a load re-entered the script at its save point: replays silently up to the saved page.
bool ReplayAfterLoad();
// Runs the scene until it needs the player; false when the scene cannot skip now.
bool SkipToNextStop();
void ResetScene();
void ResetSceneObjects(bool full);
// ResetScene, then the start script from its label "restart".
bool RestartScene();

// The device-restore hook: after a reset that restored the device (restored not 0), each layer
// that keeps a source picture copies it into its shown texture again, or marks it for upload.
void RestoreLayerTextures(int restored);

// The input device's wheel reset value, which the scene puts its wheel position back to.
void SetWheelRestart(std::int32_t value);

// Hands the scene's switches and reset to the application shell.
void InstallSceneReplayServices();
