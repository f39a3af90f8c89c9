/*
 * Carries out the scene's music and sound-effect commands and keeps what they must remember across
 * a silent replay. While SceneState.replaying is set, the music commands write into pending_music,
 * and StartPendingMusic later turns that record into one real command. Looping sounds do start
 * during the replay and are listed in named_sounds, from which RestartLoopingSounds starts them
 * afresh. The list holds plain pointers, so stopping or pausing checks IsLiveSound under SoundLock
 * before using one.
 */
#include "script/scene/scene_sound_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

#include "base/file_names.h"
#include "script/scene/back_voice.h"
#include "script/scene/scene_layer_api.h"
#include "script/scene/scene_sound.h"
#include "script/scene/scene_stand.h"
#include "script/scene/scene_state.h"
#include "script/scene/scene_voice.h"
#include "script/host/script_variables.h"
#include "script/host/variable_viewer.h"
#include "sound/music_stream.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace {

constexpr const char* kMusicNumber = "MusicNo";
constexpr int kMusicFileKind = 1;
constexpr int kSoundFileKind = 8;

// A percent of a 0..10000 level, in 0..10000.
std::int32_t PercentOfLevel(std::int32_t level, std::int32_t percent)
{
    // The product is taken in 64 bits, so a large percent cannot overflow before the clamp: level
    // 8000 at 50 gives 4000, at 150 it gives 12000, cut to 10000.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{level} * percent / 100, 0, 10000));
}

void RefreshCheckWindow()
{
    if (IsVariableViewerOpen())
        RefreshVariableViewer();
}

}  // namespace

SceneSoundState& GetSceneSoundState()
{
    static SceneSoundState state;
    return state;
}

void ScriptPlayMusic(std::int32_t number, std::int32_t parameter, std::int32_t volume)
{
    SceneSoundState& state = GetSceneSoundState();
    const bool force = state.force_music;
    // One real call uses the flag up; a call during the replay leaves it set for later.
    if (!SceneState.replaying)
        state.force_music = false;
    // A repeat of the running number returns with its mode and volume ignored. Number 0 passes, so
    // a stop is carried out even when "MusicNo" is already 0.
    if (number != 0 && GetVar(kMusicNumber) == number && !force)
        return;
    if (SceneState.replaying) {
        // The whole record is replaced, so the last music command of the replay wins.
        state.pending_music = {true, number, parameter, volume};
        SetVar(kMusicNumber, number);
        return;
    }
    SetVar(kMusicNumber, number);
    StopMusic();
    if (number != 0) {
        const std::u16string path = CreateFileName(kMusicFileKind, number);
        // The volume goes first, so that the piece starts at it.
        if (music_window != nullptr && !path.empty()) {
            SetMusicVolume(PercentOfLevel(GetEffectiveVolume(), volume));
            PlayMusic(parameter, path);
        }
    }
    RefreshCheckWindow();
}

void ScriptStopMusic()
{
    // The number variable changes at once even in the replay, so later commands compare against
    // the state the script has reached.
    if (SceneState.replaying) {
        GetSceneSoundState().pending_music.asked = true;
        GetSceneSoundState().pending_music.number = 0;
        SetVar(kMusicNumber, 0);
        return;
    }
    StopMusic();
    SetVar(kMusicNumber, 0);
    RefreshCheckWindow();
}

void ScriptVolume(std::int32_t volume, double seconds)
{
    // Changes just the volume a pending piece will start at; asked stays as it was, so this alone
    // does not make StartPendingMusic act.
    if (SceneState.replaying) {
        GetSceneSoundState().pending_music.volume = volume;
        return;
    }
    // NaN is sorted out first and the rest is clamped before the cast, because converting a double
    // outside the integer's range is undefined. 1.5 seconds give 1500.
    const std::int32_t milliseconds =
        SceneState.skipping || std::isnan(seconds)
            ? 0
            : static_cast<std::int32_t>(std::clamp(std::trunc(seconds * 1000), -2147483648.0, 2147483647.0));
    FadeMusicTo(milliseconds, PercentOfLevel(GetEffectiveVolume(), volume));
}

void ScriptPlaySound(std::u16string_view file, std::u16string_view name, std::int32_t volume, std::int32_t loop)
{
    const std::int32_t level = ApplyMasterVolume(soundEffectLevel);
    if (level == 0)
        return;
    // The earlier sound of the name goes first, so the list does not gather two loops under one
    // name.
    if (!name.empty() && FindSoundByName(name) != nullptr)
        ScriptStopSound(name);
    if (loop < 0)
        loop = name.empty() ? 0 : 1;
    // A one-shot sound of the replay belongs to a moment already past; a loop must still be
    // started so that it gets listed.
    if (SceneState.replaying && loop != 1)
        return;
    const std::u16string path = CreateFileName(kSoundFileKind, std::u16string(file).c_str());
    DSSound* sound = nullptr;
    if (path.empty() || !SoundDeviceOpen() ||
        FAILED(directSound->CreateWaveBuffer(path, platform::audio::DSBCAPS_CTRLVOLUME, 0, 1.0, sound)))
        return;
    if (!name.empty())
        sound->SetName(std::u16string(name).c_str());
    // Shifts 0..10000 down to DirectSound's -10000..0: level 8000 at 50 percent gives 4000, passed
    // on as -6000.
    sound->SetVolume(PercentOfLevel(level, volume) - 10000);
    if (loop == 1) {
        sound->Play(platform::audio::DSBPLAY_LOOPING);
        GetSceneSoundState().named_sounds.push_back(
            {volume, 1, std::u16string(name), std::u16string(file), sound});
    } else {
        // One-shot sounds are not listed, so StopSceneSounds and PauseSceneSounds do not reach
        // them.
        sound->PlayAndDelete();
    }
}

void ScriptStopSound(std::u16string_view name)
{
    // Handled before the lock is taken, since StopSceneSounds takes it itself.
    if (name.empty()) {
        StopSceneSounds();
        return;
    }
    std::lock_guard lock(SoundLock());
    DSSound* sound = FindSoundByName(name);
    if (sound == nullptr)
        return;
    std::vector<NamedSound>& named = GetSceneSoundState().named_sounds;
    // The entry leaves the list before the sound is destroyed, so no listed pointer outlives its
    // sound.
    named.erase(std::remove_if(named.begin(), named.end(), [sound](const NamedSound& entry) { return entry.sound == sound; }),
                named.end());
    sound->Destroy();
}

void ScriptFadeSound(std::u16string_view name, std::int32_t volume, double seconds)
{
    std::lock_guard lock(SoundLock());
    DSSound* sound = FindSoundByName(name);
    if (sound == nullptr)
        return;
    // The list keeps the new percent, so that RestartLoopingSounds starts the loop at the faded
    // volume and not the first one.
    for (NamedSound& entry : GetSceneSoundState().named_sounds) {
        if (entry.sound == sound)
            entry.volume = volume;
    }
    sound->FadeVolume(PercentOfLevel(ApplyMasterVolume(soundEffectLevel), volume) - 10000, FadeMilliseconds(seconds));
}

// Call it once SceneState.replaying is cleared; otherwise the commands below would write into
// pending_music again.
void StartPendingMusic()
{
    SceneSoundState& state = GetSceneSoundState();
    const PendingMusic pending = std::exchange(state.pending_music, PendingMusic{});
    if (!pending.asked)
        return;
    if (pending.number == 0) {
        ScriptStopMusic();
        return;
    }
    // The replay already wrote the number into "MusicNo".
    state.force_music = true;
    ScriptPlayMusic(pending.number, pending.parameter, pending.volume);
}

void RestartLoopingSounds()
{
    // A copy, because StopSceneSounds empties the list and ScriptPlaySound fills it again during
    // the loop.
    const std::vector<NamedSound> looping = GetSceneSoundState().named_sounds;
    StopSceneSounds();
    for (const NamedSound& sound : looping)
        ScriptPlaySound(sound.file, sound.name, sound.volume, 1);
}

void StopSceneSounds()
{
    std::lock_guard lock(SoundLock());
    std::vector<NamedSound>& named = GetSceneSoundState().named_sounds;
    for (const NamedSound& entry : named) {
        if (IsLiveSound(entry.sound))
            entry.sound->Destroy();
    }
    named.clear();
}

void PauseSceneSounds(bool paused)
{
    std::lock_guard lock(SoundLock());
    for (const NamedSound& entry : GetSceneSoundState().named_sounds) {
        if (!IsLiveSound(entry.sound))
            continue;
        if (paused)
            entry.sound->Stop();
        else
            entry.sound->Play(platform::audio::DSBPLAY_LOOPING);
    }
    // Resuming ends here: the back voices and the voice stopped by the pause are not started
    // again.
    if (!paused)
        return;
    for (const auto& [number, voice] : BackVoices()) {
        if (IsLiveSound(voice.Current()))
            voice.Current()->Stop();
    }
    StopVoices();
}

std::uint32_t FadeMilliseconds(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    // Negative times become 0 and 0.25 becomes 250. NaN has to be caught above, as clamp would let
    // it through to the cast.
    return static_cast<std::uint32_t>(std::clamp(std::trunc(seconds * 1000), 0.0, 4294967295.0));
}

bool ScriptPlayMovie(std::u16string_view)
{
    ShowFace(u"");
    ScriptClear(std::nullopt);
    return false;
}

void StopSceneAudio()
{
    BackVoices().clear();
    StopVoices();
    StopSceneSounds();
}
