// The scene's music, sound-effect and movie commands, and what they keep for the silent replay
// after a load: the music asked for meanwhile and the looping sounds by name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DSSound;

struct PendingMusic {
    bool asked = false;       // a music command ran during the fast-forward
    std::int32_t number = 0;  // 0: the music stops after the replay
    std::int32_t parameter = 0;
    std::int32_t volume = 0;
};

struct NamedSound {
    std::int32_t volume = 0;  // percent
    std::int32_t kind = 1;
    std::u16string name;
    std::u16string file;
    DSSound* sound = nullptr;
};

struct SceneSoundState {
    PendingMusic pending_music;
    bool force_music = false;  // the next `_playmusic` restarts the same music
    std::vector<NamedSound> named_sounds;
};
SceneSoundState& GetSceneSoundState();

// `_playmusic`: music number (0 stops) played by the music window in the mode the parameter
// gives, at the volume percent of the music setting.
void ScriptPlayMusic(std::int32_t number, std::int32_t parameter, std::int32_t volume);
void ScriptStopMusic();
// `_volume`: the music fades to the percent over the seconds (at once while skipping).
void ScriptVolume(std::int32_t volume, double seconds);
// `_playsound`: a negative loop means looping when the sound is named, else once.
void ScriptPlaySound(std::u16string_view file, std::u16string_view name, std::int32_t volume, std::int32_t loop);
// `_stopsound`: the sound of that name; an empty name stops every scene sound.
void ScriptStopSound(std::u16string_view name);
// `_fadesound`: the playing sound of that name fades to the percent over the seconds.
void ScriptFadeSound(std::u16string_view name, std::int32_t volume, double seconds);
// After a fast-forward: the music its commands asked for starts, or stops for `_stopmusic`;
// without such a command the music stays as it is.
void StartPendingMusic();
// After a fast-forward: every scene sound stops and the looping ones it listed start again
// (they were started silenced).
void RestartLoopingSounds();
// Destroys every sound `_playsound` listed and empties the list.
void StopSceneSounds();
// While the game stands still: the listed looping sounds stop where they are and play on,
// looping, when it runs again; a pause also silences the back voices and the current voice.
void PauseSceneSounds(bool paused);
// `_playmovie`: no movie plays; the current window's face and the scene's entries go. Always false.
bool ScriptPlayMovie(std::u16string_view name);

// Whole milliseconds of a script's seconds, saturated at 0 and the 32-bit range.
std::uint32_t FadeMilliseconds(double seconds);

// The scene's voices, back voices and sounds stop (a scene reset).
void StopSceneAudio();
