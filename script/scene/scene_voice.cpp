/*
 * Plays the scene's character voices at a volume worked out from the character's setting word and
 * the overall voice level. A name's prefix picks the table row, the row's index picks the setting
 * word, and a word that is not silent leads to an opened buffer that is started and added to one
 * shared list. Sounds stay in that list, even when finished, until a stop function releases and
 * removes them. The flags from GetVoiceFlags are shared with the backlog's replay.
 */
#include "script/scene/scene_voice.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/registry_settings.h"
#include "platform/fs.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_sound.h"
#include "script/scene/scene_state.h"
#include "script/host/script_text.h"
#include "sound/sound_cache.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace {

constexpr const char16_t* kVoiceSection = u"voice";
// A setting word holds the volume in its low 16 bits and the character's own off switch in bit
// 0x10000. The gender switch has a separate bit, so either switch can change without losing the
// volume.
constexpr std::int32_t kVolumeBits = 0xFFFF;
constexpr std::int32_t kVoiceOff = 0x10000;
constexpr std::uint32_t kSampleBytes = 2048;
constexpr int kVoiceFileKind = 10;

// This list owns its sounds: whatever takes a pointer out must also release it.
std::vector<DSSound*>& Voices()
{
    static std::vector<DSSound*> voices;
    return voices;
}

bool BeginsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    // The length is checked first so that a name shorter than the prefix fails. An empty prefix
    // matches every name.
    return text.size() >= prefix.size() &&
           rothmel::platform::ToUpperText(text.substr(0, prefix.size())) == rothmel::platform::ToUpperText(prefix);
}

// Null for an index outside the table; KeyOf then gives a null value name and GenderSwitchOn reads
// the "male" switch.
const VoiceSwitch* RowOf(int index)
{
    return index >= 0 && index < GetVoiceCharacterCount() ? &voiceSwitchTable[index] : nullptr;
}

// The row's value name in section "voice"; the catch-all slot is the section's unnamed value.
const char16_t* KeyOf(int index)
{
    const VoiceSwitch* row = RowOf(index);
    return row != nullptr ? row->valueName : nullptr;
}

// The gender switch of the slot's row as the registry holds it now; missing counts as on.
bool GenderSwitchOn(int index)
{
    const VoiceSwitch* row = RowOf(index);
    const bool female = row != nullptr && row->female != 0;
    std::int32_t on = 1;
    ReadRegistryValue(kVoiceSection, female ? u"female" : u"male", &on, sizeof on, nullptr);
    return on != 0;
}

void SetGenderBit(std::int32_t& word, bool switchOn)
{
    if (switchOn)
        word &= ~kVoiceGenderOff;
    else
        word |= kVoiceGenderOff;
}

// A slot never read takes 100 with the gender switch, and is stored so that it exists.
void LoadSlot(int index)
{
    VoiceSetting& slot = voiceSettings[index];
    if (slot.unset == 0)
        return;
    // Clearing the mark first makes this a one-time step per slot; later calls leave the word and
    // the registry alone.
    slot.unset = 0;
    slot.value = 100;
    SetGenderBit(slot.value, GenderSwitchOn(index));
    WriteRegistryDword(static_cast<std::uint32_t>(slot.value), kVoiceSection, KeyOf(index));
}

std::int32_t EffectiveVoiceLevel()
{
    return ApplyMasterVolume(voiceLevel);
}

std::u16string ReadSampleName(const char16_t* key)
{
    const std::u16string name = std::u16string(u"S_") + key;
    std::u16string text(kSampleBytes / sizeof(char16_t), u'\0');
    std::uint32_t bytes = 0;
    if (!ReadRegistryValue(kVoiceSection, name.c_str(), text.data(), kSampleBytes, &bytes))
        return {};
    // The buffer has room for 1024 characters, so it is cut to the bytes read and then at the
    // first terminator. Without a terminator find returns npos, the largest size, and min keeps
    // the whole text.
    text.resize(bytes / sizeof(char16_t));
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

void StartVoice(DSSound* sound, std::u16string_view name, std::int32_t volume)
{
    VoiceFlags& flags = GetVoiceFlags();
    // The "@@" mark also keeps a replayed voice from matching its character's prefix in
    // StopCharacterVoices.
    sound->SetName((flags.replay_mark ? u"@@" + std::u16string(name) : std::u16string(name)).c_str());
    const std::int32_t effective = EffectiveVoiceLevel();
    // Levels run up to 10000 for full volume, while the sound takes an attenuation of 0 or below:
    // level 8000 becomes -2000. The min keeps a higher level from turning into a positive value.
    std::int32_t attenuation = std::min(0, effective - 10000);
    if (volume < 100) {
        attenuation = rothmel::sound::scale_attenuation(attenuation, volume / 100.0);
        flags.current_level = attenuation + 10000;
    } else {
        flags.current_level = effective;
    }
    sound->SetVolume(attenuation);
    sound->Play(0);
}

// A voice holds the page's own timing: it ends the running auto countdown and strict wait.
void ResetPageWaits()
{
    SceneState.auto_countdown = 0;
    SceneState.strict_wait_deadline = 0;
    // Only a wait that exists is marked as cut short; without one the state stays 0 and flag 22
    // keeps reading 0.
    if (SceneState.strict_wait_state != 0)
        SceneState.strict_wait_state = -1;
}

// The name is copied under the lock, so the caller can use it after the sound is gone. A sound no
// longer live gives an empty name.
std::u16string SoundName(DSSound* sound)
{
    std::lock_guard lock(SoundLock());
    return IsLiveSound(sound) ? sound->name : std::u16string();
}

}  // namespace

std::int32_t GetVoiceCharacterCount()
{
    static const std::int32_t count = [] {
        std::int32_t rows = 0;
        // The row whose control is 0 ends the table; without it the count would run past the
        // array. The result is kept from the first call on.
        while (voiceSwitchTable[rows].control != 0)
            ++rows;
        return rows;
    }();
    return count;
}

int FindVoiceCharacter(std::u16string_view name)
{
    // The first match wins, so a longer prefix must stand above a shorter one that begins it: with
    // "a" above "ab", the name "AB01" gets the row of "a".
    for (int i = 0; i < GetVoiceCharacterCount(); ++i) {
        if (HasVoicePrefix(name, i))
            return i;
    }
    return kCatchAllVoiceIndex;
}

bool HasVoicePrefix(std::u16string_view name, int row)
{
    return RowOf(row) != nullptr && BeginsWithNoCase(name, voiceSwitchTable[row].prefix);
}

std::map<int, std::u16string>& GetSampleVoiceNames()
{
    static std::map<int, std::u16string> names = [] {
        std::map<int, std::u16string> read;
        for (int i = 0; i < GetVoiceCharacterCount(); ++i) {
            std::u16string sample = ReadSampleName(voiceSwitchTable[i].valueName);
            if (!sample.empty())
                read[i] = std::move(sample);
        }
        return read;
    }();
    return names;
}

std::int32_t GetCharacterVoiceVolume(std::u16string_view name, bool remember)
{
    if (name.empty())
        return 0;
    // Such a name bypasses the character settings: no slot is created and no sample remembered.
    // The overall voice level still applies when it is started.
    if (name.front() == u'_')
        return 100;
    const int index = FindVoiceCharacter(name);
    if (remember)
        GetSampleVoiceNames()[index] = name;
    // Even a plain volume query can create the slot and write it to the registry. This and the
    // remembering come before the silence test, so a muted voice leaves both traces too.
    LoadSlot(index);
    const std::int32_t word = voiceSettings[index].value;
    if (EffectiveVoiceLevel() == 0 || name.front() == u'*' || (word & (kVoiceOff | kVoiceGenderOff)) != 0)
        return 0;
    return static_cast<std::int16_t>(word & kVolumeBits);
}

HRESULT OpenCharacterVoice(std::u16string_view name, bool remember, DSSound*& sound, std::int32_t& volume)
{
    sound = nullptr;
    volume = GetCharacterVoiceVolume(name, remember);
    // Silence is a success with a null sound, which PlayVoice reports as 1.
    if (volume < 1)
        return 0;
    const std::u16string path = CreateFileName(kVoiceFileKind, std::u16string(name).c_str());
    // Only a file that exists is passed over while skipping; an empty path still returns E_FAIL.
    if (SceneState.skipping && !path.empty() && FileExists(path))
        return 0;
    if (path.empty() || !SoundDeviceOpen())
        return E_FAIL;
    const double gain = rothmel::sound::VoicePowerOn() ? 2.0 : 1.0;
    return directSound->CreateWaveBuffer(path, platform::audio::DSBCAPS_CTRLVOLUME, 0, gain, sound);
}

int PlayVoice(std::u16string_view name, bool remember)
{
    VoiceFlags& flags = GetVoiceFlags();
    flags.voice_requested = true;
    DSSound* sound = nullptr;
    std::int32_t volume = 0;
    if (FAILED(OpenCharacterVoice(name, remember, sound, volume))) {
        DebugPrintf("%s: the voice \"%s\" cannot be played", "PlayVoice", WideToThread(name).c_str());
        return 0;
    }
    if (sound == nullptr)
        return 1;
    // A new scene voice cuts off what the backlog replays.
    if (flags.replay_playing) {
        // StopVoices releases the whole list and clears voice_requested, so the flag is set again.
        // The new sound is not in the list yet and survives.
        StopVoices();
        flags.voice_requested = true;
    }
    StartVoice(sound, name, volume);
    ResetPageWaits();
    Voices().push_back(sound);
    return 1;
}

void StopVoices()
{
    for (DSSound* sound : Voices())
        ReleaseLiveSound(sound);
    Voices().clear();
    VoiceFlags& flags = GetVoiceFlags();
    flags.voice_requested = false;
    flags.replay_playing = false;
}

void FadeVoices(std::int32_t volume, std::uint32_t milliseconds)
{
    // The product is taken in 64 bits so that it cannot overflow before the clamp. A volume of 50
    // at level 8000 gives 4000, a target of -6000.
    const auto target = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{volume} * EffectiveVoiceLevel() / 100, 0, 10000) - 10000);
    std::lock_guard lock(SoundLock());
    for (DSSound* sound : Voices()) {
        if (IsSoundPlaying(sound))
            sound->FadeVolume(target, milliseconds);
    }
}

void StopCharacterVoices(std::u16string_view name)
{
    const int index = FindVoiceCharacter(name);
    if (index == kCatchAllVoiceIndex)
        return;
    std::vector<DSSound*>& voices = Voices();
    // The predicate releases the sound as it matches, which works because remove_if tests each
    // element exactly once; erase then drops the leftover pointers.
    const auto spoken = std::remove_if(voices.begin(), voices.end(), [index](DSSound* sound) {
        if (!HasVoicePrefix(SoundName(sound), index))
            return false;
        ReleaseLiveSound(sound);
        return true;
    });
    voices.erase(spoken, voices.end());
}

double GetVoiceTime(std::u16string_view name)
{
    double longest = 0;
    if (!name.empty()) {
        DSSound* sound = nullptr;
        std::int32_t volume = 0;
        // Opening follows the same rules as playing, so a muted or skipped voice has length 0, and
        // the name becomes the character's sample. The buffer never joins the list and is released
        // here.
        if (SUCCEEDED(OpenCharacterVoice(name, true, sound, volume)) && sound != nullptr) {
            sound->GetDuration(longest);
            sound->Release();
        }
        return longest;
    }
    for (DSSound* sound : Voices()) {
        double left = 0;
        if (IsSoundPlaying(sound) && SUCCEEDED(sound->GetRemainingTime(left)) && std::isfinite(left))
            longest = std::max(longest, left);
    }
    return longest;
}

bool IsOncePlayVoice(std::u16string_view name)
{
    const int index = FindVoiceCharacter(name);
    const VoiceSwitch* row = RowOf(index);
    return RegistryValueExists(kVoiceSection, KeyOf(index)) != 0 || (row != nullptr && row->dialogFlag != 0);
}

bool AnyVoicePlaying()
{
    return std::any_of(Voices().begin(), Voices().end(), IsSoundPlaying);
}

const std::vector<DSSound*>& PlayingVoices()
{
    return Voices();
}

VoiceFlags& GetVoiceFlags()
{
    static VoiceFlags flags;
    return flags;
}

void RefreshCharacterVoiceSetting(std::uint32_t controlId, std::int32_t volume, bool enabled)
{
    for (int i = 0; i < GetVoiceCharacterCount(); ++i) {
        if (static_cast<std::uint32_t>(voiceSwitchTable[i].control) != controlId)
            continue;
        std::int32_t& word = voiceSettings[i].value;
        // Volume and off switch are replaced together while other bits stay: volume 130 with the
        // switch off stores 100 and 0x10000, which is 0x10064.
        word = (word & ~(kVolumeBits | kVoiceOff)) | std::clamp(volume, 0, 100);
        if (!enabled)
            word |= kVoiceOff;
        // The gender switch is read back from the registry, so a change to it must be written
        // there before this call.
        SetGenderBit(word, GenderSwitchOn(i));
    }
}

void InstallSceneVoiceHooks()
{
    // The cache asks with remember false so that its queries do not replace the character's
    // sample.
    rothmel::sound::SetCharacterVoiceVolume(
        [](std::u16string_view name, std::uint8_t) { return GetCharacterVoiceVolume(name, false); });
    PageHooks().playVoice = [](std::u16string_view name) {
        // Stopping first keeps a character from talking over an earlier line; voices of other
        // characters play on.
        StopCharacterVoices(name);
        PlayVoice(name, true);
    };
}
