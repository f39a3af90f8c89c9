// PCM formats and the result codes of the sound-buffer interface, with the system's numbers.
#pragma once
#include "platform/hresult.h"

#include <cstdint>

namespace platform::audio {

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_MPEGLAYER3 = 0x55;

// The wave format record (without the extra-bytes count, which PCM does not use).
struct wave_format_t {
    std::uint16_t formatTag = WAVE_FORMAT_PCM;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// A PCM format this layer can play: 1 or 2 channels of 8 or 16 bits, a rate, and a block
// alignment that matches them.
bool IsPlayablePcm(const wave_format_t& format);
wave_format_t MakePcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);

// Buffer capabilities and play flags.
inline constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr std::uint32_t DSBCAPS_STATIC = 0x00000002;
inline constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr std::uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;
inline constexpr std::uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
inline constexpr std::uint32_t DSBPLAY_LOOPING = 0x00000001;
inline constexpr std::uint32_t DSBSTATUS_PLAYING = 0x00000001;
inline constexpr std::uint32_t DSBSTATUS_LOOPING = 0x00000004;

inline constexpr std::int32_t DSBVOLUME_MIN = -10000;
inline constexpr std::int32_t DSBVOLUME_MAX = 0;
inline constexpr std::int32_t DSBPAN_LEFT = -10000;
inline constexpr std::int32_t DSBPAN_RIGHT = 10000;

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_ALLOCATED = MakeHResult(0x8878000Au);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeHResult(0x8878001Eu);
inline constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DSERR_INVALIDCALL = MakeHResult(0x88780032u);
inline constexpr HRESULT DSERR_GENERIC = E_FAIL;
inline constexpr HRESULT DSERR_BADFORMAT = MakeHResult(0x88780064u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DSERR_NODRIVER = MakeHResult(0x88780078u);
inline constexpr HRESULT DSERR_BUFFERLOST = MakeHResult(0x88780096u);

// The name of a sound result code of its own ("DSERR_NODRIVER"); null for one it shares with the
// general codes or does not know.
const char* DirectSoundResultName(HRESULT code);

// Gain of a buffer volume in hundredths of a decibel (-10000 .. 0): 10^(volume / 2000).
float AttenuationToGain(std::int32_t volume);

}  // namespace platform::audio
