// The player's options as process-wide values: section "main" read at start-up with its
// repairs and the sound levels derived from it, and the voice switches of section "voice".
// The settings dialogs change the same values and write them back; nothing re-reads them.
#pragma once
#include "sound/sound_levels.h"

#include <cstdint>

// Values of section "main" read at start-up, named as they are stored. Language,
// ConnectNetwork, AutoUpdate, UserAccount and the display values are read by the start-up
// steps and the launcher that use them.
struct MainSettings {
    std::int32_t D3D9On12 = 0;
    std::int32_t MsgSkipUnseen = 0;
    std::int32_t MsgSkipLowCancel = 0;
    std::int32_t TextSpeed = 8;
    std::int32_t MsgAutoInterval = 1000;
    std::int32_t MsgAutoUnit = 60;
    std::int32_t MsgAutoNoVoiceToSkip = 0;
    std::int32_t MsgUseRuby = 1;
    std::int32_t MsgAlreadyColor = 0;
    std::int32_t MsgBtnAutoHide = 0;
    std::int32_t VoiceSkip = 0;
    std::int32_t MasterVolume = 100;
    std::int32_t SoundVolume = 95;
    std::int32_t MusicVolume = 35;
    std::int32_t VoiceVolume = 100;
    std::int32_t BackVolume = 100;
    std::int32_t MasterMute = 0;
    std::int32_t SoundMute = 0;
    std::int32_t MusicMute = 0;
    std::int32_t VoiceMute = 0;
    std::int32_t BackMute = 0;
    std::int32_t VoicePower = 0;
    std::int32_t AdvEffectEnable = 1;
    std::int32_t EnableImageCache;  // 1 with at least 1 GiB of physical memory
    std::int32_t LimitDifferenceCG = 0;
    std::int32_t PauseInactive = 0;
    std::int32_t MipMap = 1;
    std::int32_t DwmComposition = 1;
    std::int32_t MovieSkip = 0;
    std::int32_t EvrMode2 = 0;
    std::int32_t HSceneSkip = 1;
    std::int32_t ShadowEnable = 1;
    std::int32_t GlareEnable = 1;
    std::int32_t BumpEnable = 1;
    std::int32_t ReflectLevel = 1;
    // The message window colour in both forms: hue 0..359, saturation, value and alpha
    // 0..255, and ARGB.
    std::int32_t WndColorHSV[4] = {0, 0, 255, 153};
    std::uint32_t WndColor = 0x99FFFFFF;
    std::int32_t BalloonEnable = 1;
    std::int32_t BalloonTime = 500;
    std::int32_t CursorAutoMove = 1;
    std::int32_t CursorSpeed = 4;  // at least 1: the cursor glide divides by it
    std::int32_t CursorImage = 2;
    std::int32_t WindowDisguiseType = 2;
    std::int32_t FullScreenDisguiseType = 2;
    std::int32_t CaptureFormat = 3;
    std::int32_t BtlSkipEnable = 0;
    std::int32_t BtlTextVisible = 1;
    std::int32_t BtlReopen = 1;
    std::int32_t BtlExclamation = 1;
    std::int32_t BtlSortMode = 2;
    std::int32_t TextureFilterMin = 1;
    std::int32_t TextureFilterMag = 1;

    MainSettings();
};

extern MainSettings mainSettings;

// One row of the voice dialog's switches; the table ends at a row whose control is 0.
struct VoiceSwitch {
    std::int32_t control;
    std::uint8_t dialogFlag;
    std::uint8_t female;
    const char16_t* prefix;     // voice-file prefix
    const char16_t* valueName;  // value of section "voice"
    const char16_t* pattern;    // "*" for every other character of that gender
    const char16_t* label;
};
extern const VoiceSwitch voiceSwitchTable[4];

// Bit of a voice setting that tells that the gender switch turned the voices off.
inline constexpr std::int32_t kVoiceGenderOff = 0x20000;

struct VoiceSetting {
    std::int32_t unset;  // 1 while the value was never read
    std::int32_t value;
};
// Entry i belongs to row i of voiceSwitchTable.
extern VoiceSetting voiceSettings[4];
// Section "voice": voices of male and female characters on.
extern std::int32_t voiceMale;
extern std::int32_t voiceFemale;

// Reads section "main" from MsgSkipUnseen to BtlSortMode, derives the window colour, repairs
// the volumes and the cursor speed, and derives the sound levels.
void ReadMainSettings();
// The sound levels from the volumes and mutes (the settings dialogs call it after changes).
void DeriveSoundLevels();
void ReadTextureFilterSettings();
// Reads "male", "female" and each row's value of section "voice".
void ReadVoiceSwitches();
