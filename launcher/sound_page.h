// The sound page's volume rows, kept for the whole run once the page first opened.
#pragma once
#include "launcher/volume_row.h"

namespace rothmel::launcher {

// The factor voices are made louder by while VoicePower is set.
extern float voiceBoostFactor;

// The rows in the order master, music, sound effects, voices, background voices.
struct sound_rows_t {
    volume_t* master;
    volume_t* music;
    se_volume_t* effects;
    se_volume_t* voices;
    se_volume_t* back;
};
sound_rows_t& SoundRows();

}  // namespace rothmel::launcher
