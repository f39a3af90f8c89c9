/*
 * Fades batches of sounds out on a shared window timer. A batch handed over joins a list and
 * starts the timer if none runs; each tick lowers every sound one step, drops the finished ones
 * and kills the timer once no batch is left.
 */
#include "presentation/hud/sound_fade.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

#include "app/main_window.h"
#include "platform/audio/wave_format.h"
#include "platform/win/window_system.h"
#include "sound/sound_device.h"

namespace rothmel::Interface {
namespace {

constexpr UINT_PTR kFadeTimerId = 0x48554446;  // "HUDF"
constexpr UINT kFadeTimerPeriod = 100;

struct fade_list_t {
    std::list<std::vector<DSSound*>> records;
    UINT_PTR timer = 0;
};

fade_list_t& fade_list()
{
    static fade_list_t list;
    return list;
}

bool sound_exists(DSSound* sound) { return directSound != nullptr && directSound->Contains(sound); }

void stop_timer()
{
    fade_list_t& list = fade_list();
    if (list.timer != 0) {
        win::KillTimer(mainWindow, list.timer);
        list.timer = 0;
    }
}

void on_fade_timer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!fade_sounds_step())
        stop_timer();
}

// Steps one handle; false when it is done with (stopped or finished) and was let go.
bool fade_one(DSSound* sound)
{
    // A sound the device no longer knows is dropped without touching its pointer.
    if (!sound_exists(sound))
        return false;
    // A sound that ended by itself needs no Stop, but its reference still has to be released.
    if ((sound->GetStatus() & platform::audio::DSBSTATUS_PLAYING) == 0) {
        sound->Release();
        return false;
    }
    const fade_volume_t next = next_fade_volume(sound->volume);
    if (!next.playing) {
        sound->Stop();
        sound->Release();
        return false;
    }
    sound->SetVolume(next.volume);
    return true;
}

}  // namespace

fade_volume_t next_fade_volume(std::int32_t volume)
{
    double g = 0.0;
    // Hundredths of a decibel become a linear gain here: -1000 gives about 0.4998, less 0.1 is
    // 0.3998, which converts back to -1321. From full volume, the first step gives -151.
    if (volume >= -9999)
        g = volume >= 0 ? 1.0 : std::clamp(std::pow(10.0, volume / 100.0 / 33.2), 0.0, 1.0);
    g -= 0.1;
    if (g <= 0.0)
        return {false, volume};
    if (g >= 1.0)
        return {true, 0};
    return {true, std::max(static_cast<std::int32_t>(std::log10(g) * 3320.0000000000005), -10000)};
}

void release_sounds(std::vector<DSSound*>& sounds)
{
    std::lock_guard guard(SoundLock());
    for (DSSound* sound : sounds)
        if (sound_exists(sound))
            sound->Release();
    sounds.clear();
}

void fade_out_sounds(std::vector<DSSound*> sounds)
{
    if (sounds.empty())
        return;
    if (directSound == nullptr) {
        release_sounds(sounds);
        return;
    }
    fade_list_t& list = fade_list();
    list.records.push_back(std::move(sounds));
    // One timer serves all batches, and a later batch fades from its own volumes.
    if (list.timer == 0 && mainWindow != nullptr)
        list.timer = win::SetTimer(mainWindow, kFadeTimerId, kFadeTimerPeriod, on_fade_timer);
}

bool fade_sounds_step()
{
    std::lock_guard guard(SoundLock());
    fade_list_t& list = fade_list();
    for (auto record = list.records.begin(); record != list.records.end();) {
        std::erase_if(*record, [](DSSound* sound) { return !fade_one(sound); });
        // Empty batches must leave the list, since its emptiness is what ends the timer.
        record = record->empty() ? list.records.erase(record) : std::next(record);
    }
    return !list.records.empty();
}

}  // namespace rothmel::Interface
