// How loud a voice is at a moment of its playback, for the mouth of a character that speaks it.
#pragma once
#include "sound/sound_cache.h"

namespace rothmel::sound {

// The level of the decoded voice in the 1/30-second window that starts `seconds` after its
// start: the root mean square of its samples over full scale, times three, at most 1. 0 before
// the start, after the end, and for data that is not 8- or 16-bit PCM.
float VoiceLevelAt(const buffer_t& voice, double seconds);
// The same level of PCM data in that format, for a voice playing from a buffer of its own.
float PcmLevelAt(const wave_format_t& format, const std::uint8_t* pcm, std::size_t bytes, double seconds);

}  // namespace rothmel::sound
