// Volume channels: callers that must soften or silence sound for a while (a no-sound spell, a
// cut-scene) register a channel and set its value 0..1; the music plays at the product of the
// music channels, system sound effects at the product of the effect channels. The table is read
// by the music thread, so every access takes the sound lock.
#pragma once
#include <cstdint>

namespace rothmel::sound {

// A new channel that scales the music, the effects, or both; its value starts at 1.
std::int32_t register_volume_channel(bool music, bool effect);
// Stores the value clamped to 0..1; an unknown id or a NaN value changes nothing.
void set_volume_channel(std::int32_t id, double value);
// Removes the channel; an unknown id changes nothing.
void unregister_volume_channel(std::int32_t id);

double music_channel_factor();
double effect_channel_factor();
// True once after any change of the table (a new value, a removed channel).
bool take_volume_channels_changed();

// Re-applies the music's volume with the channels to the playing piece (nothing without one).
void send_music_volume();

}  // namespace rothmel::sound
