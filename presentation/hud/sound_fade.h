// Released sounds that fade out instead of stopping short: every 100 ms, on a timer of the main
// window, each still playing sound loses a tenth of its gain; silent ones stop and are let go,
// and the timer ends with the last of them.
#pragma once
#include <cstdint>
#include <vector>

class DSSound;

namespace rothmel::Interface {

// The play handles' references pass to the fade list (or are released now when there is no
// sound device).
void fade_out_sounds(std::vector<DSSound*> sounds);
// Lets every handle of the list go now (each only while its sound still exists).
void release_sounds(std::vector<DSSound*>& sounds);
// One timer step of the list; true while sounds are left.
bool fade_sounds_step();
// A sound's attenuation one step further down: its gain less 0.1, back in hundredths of a
// decibel; not playing once the gain reaches 0.
struct fade_volume_t {
    bool playing;
    std::int32_t volume;
};
fade_volume_t next_fade_volume(std::int32_t volume);

}  // namespace rothmel::Interface
