/*
 * Plays background voice lines in shuffled order, one at a time per map entry, and gives way to
 * foreground voices. Update drives each entry: it steps the fades on every call, then, when the
 * timer has run out, decides whether to fade, keep or replace the current line. A line that is cut
 * short moves to the fading list and is released there once silent or finished. Sounds are held as
 * raw pointers, so their liveness is checked under the shared sound lock before they are touched
 * here.
 */
#include "script/scene/back_voice.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "app/settings_values.h"
#include "script/scene/scene_sound.h"
#include "script/scene/scene_voice.h"
#include "sound/sound_cache.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace {

constexpr double kFadePerSecond = 2.0;  // a fade-out lasts 0.5 s
constexpr double kCheckInterval = 0.5;
constexpr double kRetryInterval = 5.0;

// The back voice's own xorshift128 generator (shifts 11, 19, 8).
struct LineEngine {
    xorshift128_state_t& s;
    std::uint32_t operator()() { return NextRandom(s); }
};

// Shifts the level so that 10000 becomes 0, meaning no attenuation; a factor of 1 or more leaves
// that value unscaled.
std::int32_t BackVoiceAttenuation(double factor)
{
    const std::int32_t attenuation = ApplyMasterVolume(backgroundVoiceLevel) - 10000;
    return factor < 1.0 ? rothmel::sound::scale_attenuation(attenuation, factor) : attenuation;
}

// Returns a copy, so the name stays valid after the lock is dropped. A sound that is no longer
// live gives an empty name.
std::u16string LiveName(DSSound* sound)
{
    std::lock_guard lock(SoundLock());
    return IsLiveSound(sound) ? sound->name : std::u16string();
}

void StopAndRelease(DSSound* sound)
{
    std::lock_guard lock(SoundLock());
    if (!IsLiveSound(sound))
        return;
    sound->Stop();
    sound->Release();
}

bool BackMute()
{
    return mainSettings.BackMute != 0;
}

}  // namespace

BackVoice::BackVoice()
{
    SeedXorshift128(generator_);
}

BackVoice::~BackVoice()
{
    StopNow();
}

void BackVoice::AddLine(std::u16string_view name, std::int32_t volume)
{
    if (!name.empty())
        lines_.push_back({std::u16string(name), volume});
}

void BackVoice::Stop()
{
    FadeOutCurrent();
    active = false;
    // The bag holds indices into the line list, so the two must be emptied together.
    bag_.clear();
    lines_.clear();
}

void BackVoice::StopNow()
{
    StopAndRelease(current_);
    current_ = nullptr;
    for (const Fading& line : fading_)
        StopAndRelease(line.sound);
    fading_.clear();
    active = false;
    bag_.clear();
    lines_.clear();
    currentName_.clear();
}

// Draws from a shuffled bag holding every index twice: with 3 lines, 6 draws play each line twice,
// and a line can follow itself. Lines added meanwhile wait for the next refill.
std::optional<std::size_t> BackVoice::NextLine()
{
    if (lines_.empty())
        return std::nullopt;
    if (lines_.size() == 1)
        return 0;
    if (bag_.empty()) {
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < lines_.size(); ++i)
                bag_.push_back(i);
        LineEngine engine{generator_};
        for (std::size_t i = 1; i < bag_.size(); ++i)
            std::swap(bag_[i], bag_[random_index(engine, static_cast<std::uint32_t>(i + 1))]);
    }
    const std::size_t line = bag_.back();
    bag_.pop_back();
    return line;
}

// Passes the sound to the fading list but keeps the current name, which ForegroundSpeakerPlays
// still needs to hold back the next line while that character speaks.
void BackVoice::FadeOutCurrent()
{
    if (current_ != nullptr)
        fading_.push_back({current_, currentVolume_, 1.0});
    current_ = nullptr;
}

void BackVoice::StepFading(double dt)
{
    for (auto line = fading_.begin(); line != fading_.end();) {
        if (!IsSoundPlaying(line->sound)) {
            ReleaseLiveSound(line->sound);
            line = fading_.erase(line);
            continue;
        }
        // Volume 80 after one step of 0.1 s: fade 0.8, level 0.64.
        line->fade -= kFadePerSecond * dt;
        const double level = line->volume * line->fade / 100.0;
        if (level <= 0) {
            StopAndRelease(line->sound);
            line = fading_.erase(line);
            continue;
        }
        line->sound->SetVolume(BackVoiceAttenuation(level));
        ++line;
    }
}

// A playing foreground voice of the back voice's own character (or of nobody in particular).
bool BackVoice::ForegroundSpeakerPlays() const
{
    for (DSSound* voice : PlayingVoices()) {
        if (!IsSoundPlaying(voice))
            continue;
        const std::u16string name = LiveName(voice);
        // An unnamed voice blocks every back voice.
        if (name.empty())
            return true;
        const int index = FindVoiceCharacter(name);
        if (index == kCatchAllVoiceIndex)
            return true;
        if (HasVoicePrefix(currentName_, index))
            return true;
    }
    return false;
}

bool BackVoice::StartLine(const BackVoiceLine& line)
{
    DSSound* sound = nullptr;
    std::int32_t volume = 0;
    if (FAILED(OpenCharacterVoice(line.name, true, sound, volume)) || sound == nullptr)
        return false;
    // Both volumes are percentages: 80 and 50 give 40. The 64-bit product cannot overflow before
    // the clamp.
    currentVolume_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{line.volume} * volume / 100, 0, 100));
    current_ = sound;
    currentName_ = line.name;
    sound->SetName(line.name.c_str());
    sound->SetVolume(BackVoiceAttenuation(currentVolume_ / 100.0));
    sound->Play(0);
    return true;
}

void BackVoice::Update(double dt)
{
    StepFading(dt);
    // Once below zero the timer stays put until a check sets it again.
    if (timer >= 0)
        timer -= dt;
    if (timer > 0 || (current_ == nullptr && !active))
        return;
    timer = kCheckInterval;
    if (ForegroundSpeakerPlays()) {
        FadeOutCurrent();
        return;
    }
    if (current_ != nullptr) {
        if (IsSoundPlaying(current_)) {
            if (BackMute())
                FadeOutCurrent();
            return;
        }
        ReleaseLiveSound(current_);
        current_ = nullptr;
        currentName_.clear();
    }
    if (!active || BackMute())
        return;
    // The try count is bounded, so lines that all fail to open end in the longer retry wait.
    for (std::size_t tries = 0; tries < lines_.size(); ++tries) {
        const std::optional<std::size_t> line = NextLine();
        if (line && StartLine(lines_[*line]))
            return;
    }
    timer = kRetryInterval;
}

std::map<std::int32_t, BackVoice>& BackVoices()
{
    static std::map<std::int32_t, BackVoice> voices;
    return voices;
}

void UpdateBackVoices(double dt)
{
    for (auto& [id, voice] : BackVoices())
        voice.Update(dt);
}

void WakeBackVoices()
{
    // The smallest step below zero: Update neither counts it down nor waits, so the next call
    // checks at once.
    for (auto& [id, voice] : BackVoices())
        voice.timer = -std::numeric_limits<double>::min();
}

void ActivateBackVoices()
{
    for (auto& [id, voice] : BackVoices())
        voice.active = !voice.Lines().empty();
}
