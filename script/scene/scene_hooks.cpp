/*
 * Fills two hook tables at start-up with functions of the music, sound, voice, backlog, choice and
 * message window parts, so that the replay code and the Rig2D characters reach them through the
 * tables. The small adapters kept here match a hook's signature or join two calls into one. Voice
 * levels are pulled, not pushed: a call through the characters' hook measures each playing voice
 * in its buffer at that moment.
 */
#include "script/scene/scene_hooks.h"

#include <mutex>
#include <optional>

#include "script/scene/back_voice.h"
#include "script/scene/backlog_view.h"
#include "script/scene/choice_menu.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_indicator.h"
#include "script/scene/message_window.h"
#include "script/scene/message_window_effect.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_rig2d.h"
#include "script/scene/scene_sound.h"
#include "script/scene/scene_sound_commands.h"
#include "script/scene/scene_stage_api.h"
#include "script/scene/scene_voice.h"
#include "sound/music_stream.h"
#include "sound/sound_device.h"
#include "sound/voice_level.h"

namespace {

// How loud a playing voice is at its play cursor, measured as the characters of the test stage
// measure their lines, so that a mouth opens alike wherever it speaks.
float LevelAtPlayCursor(DSSound* sound)
{
    platform::audio::sound_buffer_t* buffer = sound->buffer.get();
    std::uint32_t play = 0;
    // A rate of zero bytes per second would divide by zero below, so it counts as silence, like a
    // missing buffer.
    if (buffer == nullptr || FAILED(buffer->GetCurrentPosition(&play, nullptr)) || buffer->Format().avgBytesPerSec == 0)
        return 0.0f;
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // The lock starts at offset 0 and spans the whole buffer, so nothing wraps round and the first
    // part alone holds the samples.
    if (FAILED(buffer->Lock(0, buffer->Size(), &first, &firstBytes, &second, &secondBytes)))
        return 0.0f;
    // Byte position over byte rate gives the time: 88200 at 176400 bytes per second is 0.5 s.
    const double seconds = static_cast<double>(play) / buffer->Format().avgBytesPerSec;
    const float level =
        rothmel::sound::PcmLevelAt(buffer->Format(), static_cast<const std::uint8_t*>(first), firstBytes, seconds);
    buffer->Unlock(first, firstBytes, second, secondBytes);
    return level;
}

// The scene's foreground voices as the lip sync reads them, under the sound lock because the
// device may end a buffer meanwhile.
std::vector<VoiceLevel> VoiceLevels()
{
    std::vector<VoiceLevel> levels;
    std::lock_guard lock(SoundLock());
    for (DSSound* sound : PlayingVoices()) {
        // The liveness test has to come before the first read through the pointer.
        if (!IsLiveSound(sound))
            continue;
        // A live voice that is not playing stays in the list with level 0, and its buffer is not
        // locked.
        const bool playing = IsSoundPlaying(sound);
        levels.push_back(VoiceLevel{sound->name, playing, playing ? LevelAtPlayCursor(sound) : 0.0f});
    }
    return levels;
}

// A choice stands above the message window while the window waits on its page.
std::optional<std::int32_t> IdleMessageWindowTop()
{
    // An empty result tells the choice menu that no waiting window limits it from below.
    if (!IsMessageWindowIdle())
        return std::nullopt;
    return MessageWindowTop(GetMessageFrameLayout(GetMessageWindows().current));
}

void RefreshModeDisplay()
{
    UpdateMessageButtonsEnabled();
    MessageModeIndicator::Refresh();
}

void ClearSceneObjects()
{
    ResetSceneStage();
    ResetChoiceState();
}

}  // namespace

void InstallSceneHooks()
{
    SceneReplayHooks& replay = ReplayHooks();
    replay.start_recorded_music = StartPendingMusic;
    replay.stop_music = StopMusic;
    replay.restart_loop_sounds = RestartLoopingSounds;
    replay.stop_scene_sounds = StopSceneSounds;
    replay.pause_scene_sounds = PauseSceneSounds;
    replay.voices_playing = AnyVoicePlaying;
    replay.stop_voices = StopVoices;
    replay.wake_back_voices = ActivateBackVoices;
    replay.remove_back_voices = [] { BackVoices().clear(); };
    replay.backlog_open = IsBacklogOpen;
    replay.close_backlog = CloseBacklog;
    replay.choice_shown = [] { return GetChoiceState().shown; };
    replay.link_choice_active = [] { return SceneLinks().choiceActive != 0; };
    replay.clear_scene_objects = ClearSceneObjects;
    replay.refresh_mode_display = RefreshModeDisplay;
    // The hook's argument is ignored: the windows are hidden the same way whatever the caller
    // passes.
    replay.close_message_window = [](int) { HideMessageWindows(true); };
    SetChoiceMenuLimitSource(IdleMessageWindowTop);

    Rig2DVoiceHooks& characters = Rig2DVoices();
    characters.playingVoices = VoiceLevels;
    characters.playVoice = [](std::u16string_view name) { PlayVoice(name, false); };
}
