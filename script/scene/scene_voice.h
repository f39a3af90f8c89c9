// Character voices of the story scene: the per-character settings of the shell's voice table,
// the foreground voices the scene plays, how long they last, and the settings dialog's refresh.
// A voice is named by its file name without folder and extension; its first letters tell the
// character.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hresult.h"

class DSSound;

// The slot of a name that matches no row of the voice table.
inline constexpr int kCatchAllVoiceIndex = 3;

// Rows of the voice table before its end row.
std::int32_t GetVoiceCharacterCount();
// The first row whose prefix begins the name (case-insensitive), else the catch-all index.
int FindVoiceCharacter(std::u16string_view name);
// Whether the name begins with the prefix of the row (case-insensitive); false for no row.
bool HasVoicePrefix(std::u16string_view name, int row);
// Row index to the sample voice the settings dialog plays, read from "S_"+key on first use.
std::map<int, std::u16string>& GetSampleVoiceNames();

// The percent to play a voice with; 0 for silence. `remember` makes it the row's sample.
std::int32_t GetCharacterVoiceVolume(std::u16string_view name, bool remember);
// The voice's buffer: < 0 on failure (logged), 0 with no buffer needed (silent, or skipping
// over an existing file), else the sound layer's result with `sound` set.
HRESULT OpenCharacterVoice(std::u16string_view name, bool remember, DSSound*& sound, std::int32_t& volume);

// 0 when the voice cannot be opened, 1 otherwise (also when nothing needed playing).
int PlayVoice(std::u16string_view name, bool remember);
// Releases every foreground voice.
void StopVoices();
// Every foreground voice fades to the percent of the voice level over the milliseconds.
void FadeVoices(std::int32_t volume, std::uint32_t milliseconds);
// Releases the foreground voices of the character the name belongs to; replayed ones stay.
void StopCharacterVoices(std::u16string_view name);
// With a name the voice's length; without one the longest remaining time of the playing voices.
double GetVoiceTime(std::u16string_view name);
// Whether the character's setting was ever stored (its first voice or the settings dialog).
bool IsOncePlayVoice(std::u16string_view name);
// Whether any foreground voice still plays: auto mode waits for it before ending a page.
bool AnyVoicePlaying();
// The foreground voices in the order they started; finished ones stay until stopped.
const std::vector<DSSound*>& PlayingVoices();

// The scene's voice globals.
struct VoiceFlags {
    bool replay_mark = false;     // the backlog replays a voice: it plays as "@@" + name
    bool replay_playing = false;  // a replayed voice was started
    bool voice_requested = false;
    std::int32_t current_level = 0;  // the last started voice's level, 0..10000
};
VoiceFlags& GetVoiceFlags();

// The settings dialog changed one character's volume (clamped to 0..100) or switch.
void RefreshCharacterVoiceSetting(std::uint32_t controlId, std::int32_t volume, bool enabled);

// Hands the character volumes to the sound cache and the voice play to animation pages.
void InstallSceneVoiceHooks();
