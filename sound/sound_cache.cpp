/*
 * Loads sound effects and voices from files, keeps the decoded samples in a cache and plays them
 * through the sound device. play_voice picks among candidates and passes a table record to
 * play_voice_record, which picks a file name; get_sound_data then finds or decodes the samples,
 * and buffer_t::play makes device buffers from them. The cache lock guards the entries and the
 * group priorities, while SoundLock guards the device. The voice table must be sorted by id.
 */
#include "sound/sound_cache.h"

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/random.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "sound/sound_levels.h"
#include "sound/volume_channels.h"
#include "sound/volume_law.h"
#include "sound/volume_limiter.h"
#include "zentlib/data/tables.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <random>
#include <unordered_map>

namespace rothmel::sound {
namespace {

using ::platform::audio::DSBCAPS_CTRLPAN;
using ::platform::audio::DSBCAPS_CTRLVOLUME;

struct cache_entry_t {
    double lastUsed = 0.0;
    buffer_ptr data;
};

struct sound_cache_t {
    std::recursive_mutex lock;
    std::unordered_map<std::u16string, cache_entry_t> entries;
    std::vector<std::int32_t> groupPriorities;
};

sound_cache_t& Cache()
{
    static sound_cache_t cache;
    return cache;
}

character_voice_volume_t& VoiceVolumeLookup()
{
    static character_voice_volume_t lookup;
    return lookup;
}

}  // namespace

// Gives a percentage. An installed lookup decides alone; without one, an empty or starred name
// gets 0 and any other name 100.
std::int32_t CharacterVoiceVolume(std::u16string_view name, std::uint8_t speakerFlag)
{
    if (const character_voice_volume_t& lookup = VoiceVolumeLookup()) {
        return lookup(name, speakerFlag);
    }
    if (name.empty() || name.front() == u'*') {
        return 0;
    }
    return 100;
}

namespace {

// The voice random engine: one process-wide 32-bit xorshift engine seeded from the seeding
// engine, seen by the standard distributions with its 31-bit output range.
class voice_engine_t {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0x7FFFFFFF; }

    voice_engine_t() : engine_(FreshSeed()) {}
    result_type operator()() { return engine_(); }

private:
    static std::uint32_t FreshSeed()
    {
        xorshift128_state_t state;
        SeedXorshift128(state);
        return state.x;
    }

    xorshift32_t engine_;
};

// Both ends can come up. The lock is needed because each draw changes the one shared engine.
std::int32_t VoiceRandomInRange(std::int32_t lo, std::int32_t hi)
{
    static std::mutex lock;
    static voice_engine_t engine;
    std::lock_guard guard(lock);
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(engine);
}

std::int32_t SoundKind(std::u16string_view name)
{
    return !name.empty() && name.front() == u'*' ? 1 : 2;
}

std::u16string_view WithoutStar(std::u16string_view name)
{
    return !name.empty() && name.front() == u'*' ? name.substr(1) : name;
}

voice_t VoiceOfKey(std::uint32_t key)
{
    voice_t voice;
    // The low half is sign-extended: 0xFFFE becomes 0xFFFFFFFE. KeyOf masks it again, so the key
    // survives the round trip.
    voice.voice_number = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(key & 0xFFFF)));
    voice.sub_index = (key >> 16) & 0xFF;
    voice.group = (key >> 24) & 0xFF;
    return voice;
}

// Group 2, sub_index 1 and voice_number 5 give 0x02010005. The masks keep a large or sign-extended
// number out of the neighbouring fields.
std::uint32_t KeyOf(const voice_t& voice)
{
    return ((voice.group & 0xFF) << 24) | ((voice.sub_index & 0xFF) << 16) | (voice.voice_number & 0xFFFF);
}

bool VoicesAudible(float volume)
{
    return volume > 0.0f && ApplyMasterVolume(voiceLevel) > 0;
}

void BuildGroupPriorities(std::vector<std::int32_t>& priorities)
{
    std::uint32_t largest = 0;
    for (const voiceinf_t& record : tables::btVoice) {
        largest = std::max(largest, record.id >> 24);
    }
    // At least one element is stored, even for an empty table, because play_voice takes an empty
    // list as not built yet.
    priorities.assign(largest + 1, 0);
    for (const voiceinf_t& record : tables::btVoice) {
        // A record with number 0 carries the priority of its whole group; if a group has several,
        // the last in the table wins. Groups without one keep 0.
        if ((record.id & 0xFFFF) == 0) {
            priorities[record.id >> 24] = record.priority;
        }
    }
}

}  // namespace

void SetCharacterVoiceVolume(character_voice_volume_t lookup)
{
    VoiceVolumeLookup() = std::move(lookup);
}

std::u16string record_name(const char16_t* field, std::size_t width)
{
    std::size_t length = 0;
    while (length < width && field[length] != u'\0') {
        ++length;
    }
    return std::u16string(field, length);
}

std::int32_t scale_attenuation(std::int32_t attenuation, double factor)
{
    return LinearToAttenuation(AttenuationToLinear(attenuation) * factor);
}

// --- Cache --------------------------------------------------------------------------------------

buffer_ptr get_sound_data(std::int32_t kind, std::u16string_view name, std::int32_t speakerFlag)
{
    if (name.empty()) {
        return nullptr;
    }
    // The upper-case name alone is the key, so spellings that differ in case share one entry, and
    // kind and speakerFlag count only when the file is loaded.
    const std::u16string key = platform::ToUpperText(name);
    sound_cache_t& cache = Cache();
    // Held through the decoding too, so two threads asking for one name do not both load it; other
    // lookups wait meanwhile.
    std::lock_guard guard(cache.lock);
    // Creates an empty entry for a new name. After a failed load it stays without data, and the
    // next request tries the file again.
    cache_entry_t& entry = cache.entries[key];
    const double now = GetElapsedSeconds();
    if (entry.data) {
        entry.lastUsed = now;
        return entry.data;
    }
    const std::u16string file(name);
    const std::u16string path = CreateFileName(kind == 2 ? 10 : 8, file.c_str());
    // The gain is worked into the samples at decoding, so a change of VoicePowerOn reaches a
    // cached voice only after it is loaded again.
    const double gain = (kind == 2 && VoicePowerOn()) ? 2.0 : 1.0;
    auto data = std::make_shared<buffer_t>();
    // A missing file is normal here: no decoder lines.
    const std::int32_t logging = debugLogEnabled.exchange(0);
    const std::uint32_t decoded = path.empty() ? 0 : DecodeSoundFile(path, &data->format, &data->pcm, 0, gain);
    debugLogEnabled = logging;
    if (decoded == 0) {
        return nullptr;
    }
    data->name = key;
    data->kind = kind;
    data->speaker_flag = speakerFlag;
    data->size = static_cast<std::int32_t>(data->pcm.size());
    // Bytes over bytes per second: 88200 at 44100 give 2.0 seconds. Without a rate the smallest
    // positive double stands in, which avoids a division by zero and stays above 0.
    data->duration = data->format.avgBytesPerSec != 0
                         ? static_cast<double>(data->size) / data->format.avgBytesPerSec
                         : std::numeric_limits<double>::denorm_min();
    entry.lastUsed = now;
    entry.data = data;
    if (cache.entries.size() > kSoundCacheEntries) {
        // The least recently used entry goes, never the one just loaded.
        auto oldest = cache.entries.end();
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->first != key && (oldest == cache.entries.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        // Names that failed to load have time 0.0 and so go first. Erasing drops only the cache's
        // share; a buffer someone still holds lives on.
        cache.entries.erase(oldest);
    }
    return data;
}

void clear_cache()
{
    sound_cache_t& cache = Cache();
    std::lock_guard guard(cache.lock);
    cache.entries.clear();
}

void reset_voice_data()
{
    sound_cache_t& cache = Cache();
    {
        std::lock_guard guard(cache.lock);
        cache.entries.clear();
        cache.groupPriorities.clear();
    }
    tables::btVoice.invalidate();
}

const voiceinf_t* find_voice(std::uint32_t key)
{
    const voiceinf_t* first = tables::btVoice.begin();
    const voiceinf_t* last = tables::btVoice.end();
    // A binary search, right only while the table is sorted by rising id. It finds the first id
    // not below the key, so equality must still be tested.
    const voiceinf_t* found =
        std::lower_bound(first, last, key, [](const voiceinf_t& record, std::uint32_t k) { return record.id < k; });
    return found != last && found->id == key ? found : nullptr;
}

// --- Playing ------------------------------------------------------------------------------------

float buffer_t::LoudnessFactor(float volume)
{
    // The last result is reused while the same volume is asked for. NaN counts as not worked out
    // yet, since 0 is a real result.
    if (requested_volume == volume && !std::isnan(effective_factor)) {
        return effective_factor;
    }
    requested_volume = volume;
    float factor = 0.0f;
    if (volume > 0.0f && kind == 1) {
        factor = ApplyMasterVolume(soundEffectLevel) > 0 && !name.empty() ? volume : 0.0f;
    } else if (volume > 0.0f && kind == 2 && ApplyMasterVolume(voiceLevel) > 0 && !name.empty()) {
        const std::int32_t percent = CharacterVoiceVolume(name, static_cast<std::uint8_t>(speaker_flag & 0xFF));
        factor = percent > 0 ? static_cast<float>(percent) * volume / 100.0f : 0.0f;
    }
    effective_factor = factor;
    return factor;
}

DSSound* buffer_t::MakeBuffer(std::int32_t attenuation, float factor, float pan)
{
    std::lock_guard guard(SoundLock());
    if (directSound == nullptr) {
        return nullptr;
    }
    // DirectSound allows panning only on a buffer created with this flag, so it must be decided
    // before creation.
    const std::uint32_t flags = DSBCAPS_CTRLVOLUME | (pan != 0.0f ? DSBCAPS_CTRLPAN : 0u);
    DSSound* sound = nullptr;
    if (FAILED(directSound->CreateBuffer(flags, format, pcm.data(), static_cast<std::uint32_t>(pcm.size()), sound))) {
        return nullptr;
    }
    if (pan != 0.0f) {
        sound->buffer->SetPan(PanToAttenuation(pan));
    }
    const std::int32_t wanted = factor == 1.0f ? attenuation : scale_attenuation(attenuation, factor);
    sound->SetVolume(wanted);
    sound->kind = kind;
    sound->volume_percent = std::clamp(static_cast<std::int32_t>(std::lround(factor * 100.0f)), 0, 100);
    return sound;
}

bool buffer_t::play(std::int32_t level, std::vector<DSSound*>* out, float volume, float pan)
{
    if (pcm.empty()) {
        return false;
    }
    const float factor = LoudnessFactor(volume);
    if (!(factor > 0.0f)) {
        return false;
    }
    const std::int32_t attenuation = level - 10000;
    // Above full loudness two buffers sound together.
    const int count = factor > 1.0f ? 2 : 1;
    // A device buffer can only attenuate, so a factor of 1.5 becomes two buffers at 0.75 each.
    const float each = count == 2 ? factor * 0.5f : factor;
    bool played = false;
    for (int i = 0; i < count; ++i) {
        DSSound* sound = MakeBuffer(attenuation, each, pan);
        if (sound == nullptr) {
            continue;
        }
        std::lock_guard guard(SoundLock());
        // Without a list nobody keeps the pointer, so the sound has to release itself. With one, a
        // started sound passes to the caller, and one that fails to start is released here.
        if (out == nullptr) {
            sound->PlayAndRelease();
            played = true;
        } else if (SUCCEEDED(sound->Play(0))) {
            out->push_back(sound);
            played = true;
        } else {
            sound->Release();
        }
    }
    return played;
}

buffer_ptr play_system_se(std::u16string_view name, float volume, float pan, std::vector<DSSound*>* out)
{
    volume *= static_cast<float>(effect_channel_factor());
    const std::int32_t level = ApplyMasterVolume(soundEffectLevel);
    if (!(volume > 0.0f) || level <= 0 || name.empty()) {
        return nullptr;
    }
    // Here a star picks kind 2, the reverse of SoundKind. Such a sound takes its percentage from
    // CharacterVoiceVolume but still plays at the sound effect level.
    const std::int32_t kind = name.front() == u'*' ? 2 : 1;
    buffer_ptr data = get_sound_data(kind, WithoutStar(name), 0);
    return data && data->play(level, out, volume, pan) ? data : nullptr;
}

buffer_ptr play_named_voice(std::int32_t kind, std::u16string_view name, std::int32_t speakerFlag, float volume,
                            float pan)
{
    buffer_ptr data = get_sound_data(kind, name, speakerFlag);
    return data && data->play(ApplyMasterVolume(voiceLevel), nullptr, volume, pan) ? data : nullptr;
}

buffer_ptr play_voice_record(const voiceinf_t& record, float volume, float pan)
{
    const std::u16string main = record_name(record.name, std::size(record.name));
    const std::uint8_t speaker = record.flags & 1;
    if (!VoicesAudible(volume) || main.empty()) {
        return nullptr;
    }
    // The main name's percentage decides for the alternatives as well: at 0 none of them is tried.
    if (SoundKind(main) == 2 && CharacterVoiceVolume(main, speaker) <= 0) {
        return nullptr;
    }
    const float scaled = volume * static_cast<float>(record.volume) / 100.0f;
    auto playName = [&](const std::u16string& name) {
        return play_named_voice(SoundKind(name), WithoutStar(name), speaker, scaled, pan);
    };
    const std::u16string alternatives[2] = {record_name(record.alternative2, std::size(record.alternative2)),
                                            record_name(record.alternative1, std::size(record.alternative1))};
    std::int32_t choices = 0;
    for (int i = 0; i < 2; ++i) {
        if (alternatives[i].empty()) {
            continue;
        }
        if (choices == 0) {
            // With both alternatives choices is 3: alternative2 is tried when the draw from 0 to 2
            // is not 0, a chance of 2 in 3, then alternative1 with the same chance. With only
            // alternative1 it is 2, a chance of 1 in 2.
            choices = i == 0 ? 3 : 2;
        }
        if (VoiceRandomInRange(0, choices - 1) != 0) {
            if (buffer_ptr data = playName(alternatives[i])) {
                return data;
            }
        }
    }
    return playName(main);
}

voice_result_t play_voice_request(const voice_t& request, float volume, float pan)
{
    if ((request.voice_number & 0xFFFF) == 0 || (request.group & 0xFF) == 0 || !VoicesAudible(volume)) {
        return {};
    }
    const voiceinf_t* record = find_voice(KeyOf(request));
    if (record == nullptr) {
        return {};
    }
    // The request comes back even if nothing sounded; a null buffer tells the caller so.
    return {play_voice_record(*record, volume, pan), request};
}

voice_result_t play_voice(std::span<const voice_t> candidates, float volume, float pan)
{
    if (candidates.empty()) {
        return {};
    }
    if (candidates.size() == 1) {
        return play_voice_request(candidates.front(), volume, pan);
    }
    if (!(volume > 0.0f) || ApplyMasterVolume(voiceLevel) < 1) {
        return {};
    }
    std::vector<const voiceinf_t*> records;
    for (const voice_t& candidate : candidates) {
        if (const voiceinf_t* record = find_voice(KeyOf(candidate))) {
            records.push_back(record);
        }
    }
    if (records.empty()) {
        return {};
    }
    if (records.size() == 1) {
        return {play_voice_record(*records.front(), volume, pan), VoiceOfKey(records.front()->id)};
    }
    {
        std::vector<std::int32_t> priorities;
        {
            sound_cache_t& cache = Cache();
            std::lock_guard guard(cache.lock);
            if (cache.groupPriorities.empty()) {
                BuildGroupPriorities(cache.groupPriorities);
            }
            // Copied so that sorting and playing need no cache lock and a reset elsewhere cannot
            // change the list in use.
            priorities = cache.groupPriorities;
        }
        for (std::size_t i = 1; i < records.size(); ++i) {
            // j runs from 0 to i inclusive, which gives every order the same chance. Shuffling
            // must precede the sort: it varies the order of equal priorities, and done later it
            // would undo the sort.
            const auto j = static_cast<std::size_t>(VoiceRandomInRange(0, static_cast<std::int32_t>(i)));
            if (j != i) {
                std::swap(records[i], records[j]);
            }
        }
        auto priority = [&](const voiceinf_t* record) {
            const std::uint32_t group = record->id >> 24;
            return group < priorities.size() ? priorities[group] : 0;
        };
        std::sort(records.begin(), records.end(),
                  [&](const voiceinf_t* a, const voiceinf_t* b) { return priority(a) < priority(b); });
    }
    for (const voiceinf_t* record : records) {
        // Lower priority numbers are tried first; later records serve only when the earlier ones
        // could not sound.
        if (buffer_ptr data = play_voice_record(*record, volume, pan)) {
            return {std::move(data), VoiceOfKey(record->id)};
        }
    }
    return {};
}

}  // namespace rothmel::sound
