// The file-name kinds of the samples the pages play: sound\<name> and voice\<name>, .ogg else .wav.
#pragma once
#include <cstdint>

namespace rothmel::launcher {

inline constexpr std::int32_t kSoundFileKind = 8;
inline constexpr std::int32_t kVoiceFileKind = 10;

}  // namespace rothmel::launcher
