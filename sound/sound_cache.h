// The sound-effect and voice cache: decoded PCM stays in memory by name (case-insensitive, at
// most 128 entries, least recently used first out), and every play makes a fresh buffer from
// it. Voices are addressed through the voice table "btVoice", whose records name up to three
// files; a request may offer several candidates of which one is chosen.
#pragma once
#include "sound/sound_device.h"
#include "zentlib/data/table_records.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::sound {

inline constexpr std::size_t kSoundCacheEntries = 128;

struct buffer_t {
    std::u16string name;
    std::int32_t speaker_flag = 0;
    std::int32_t kind = 0;  // 1 sound effect, 2 voice
    std::vector<std::uint8_t> pcm;
    std::int32_t size = 0;
    wave_format_t format;
    double duration = 0.0;
    float effective_factor = NAN;
    float requested_volume = 1.0f;

    // Plays a fresh buffer made from the data at `level` (the 0 .. 10000 form). Without `out`
    // the buffer releases itself when it ends; with it the buffer is appended there and the
    // vector holds its one reference. True when something played.
    bool play(std::int32_t level, std::vector<DSSound*>* out, float volume, float pan);

private:
    float LoudnessFactor(float volume);
    DSSound* MakeBuffer(std::int32_t attenuation, float factor, float pan);
};

using buffer_ptr = std::shared_ptr<buffer_t>;

struct voice_t {
    std::uint32_t voice_number = 0;
    std::uint32_t sub_index = 0;
    std::uint32_t group = 0;
};

struct voice_result_t {
    buffer_ptr data;
    voice_t voice;
};

buffer_ptr get_sound_data(std::int32_t kind, std::u16string_view name, std::int32_t speakerFlag);
buffer_ptr play_system_se(std::u16string_view name, float volume, float pan, std::vector<DSSound*>* out);
buffer_ptr play_named_voice(std::int32_t kind, std::u16string_view name, std::int32_t speakerFlag, float volume,
                            float pan);
buffer_ptr play_voice_record(const voiceinf_t& record, float volume, float pan);
voice_result_t play_voice_request(const voice_t& request, float volume, float pan);
voice_result_t play_voice(std::span<const voice_t> candidates, float volume, float pan);

// Empties the cache at once (data a player still holds lives on until it lets go).
void clear_cache();
// The game store's reset: the cache and the group priorities go, and the voice table is read
// again at its next use.
void reset_voice_data();

const voiceinf_t* find_voice(std::uint32_t key);
std::int32_t scale_attenuation(std::int32_t attenuation, double factor);

// The main or an alternative file name of a record, read at most to its field's width.
std::u16string record_name(const char16_t* field, std::size_t width);

// The character voice volume (percent, 0 silent) of a voice file name and speaker flag; the
// script layer installs its table at start-up. Without it: 0 for an empty name or one that
// starts with "*", 100 otherwise.
using character_voice_volume_t = std::function<std::int32_t(std::u16string_view name, std::uint8_t speakerFlag)>;
void SetCharacterVoiceVolume(character_voice_volume_t lookup);
// The installed table's answer, or the rule above without one.
std::int32_t CharacterVoiceVolume(std::u16string_view name, std::uint8_t speakerFlag);

}  // namespace rothmel::sound
