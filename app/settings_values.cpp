/*
 * Holds the options in global variables and fills them from the registry, leaving the built-in
 * default wherever a value cannot be read. ReadMainSettings walks a table of names and fields,
 * settles the window colour, brings damaged values back into range and only then derives the sound
 * levels. DeriveSoundLevels can be run again by itself after a volume or mute has changed.
 * ReadVoiceSwitches pairs the rows of voiceSwitchTable with voiceSettings by index, so the two
 * arrays must keep the same order.
 */
#include "app/settings_values.h"

#include <algorithm>

#include "app/platform_services.h"
#include "app/volume_levels.h"
#include "app/window_colour.h"
#include "base/registry_settings.h"

MainSettings mainSettings;

// The last row, with control 0, ends the loop in ReadVoiceSwitches and must stay last. A new row
// needs both arrays enlarged.
const VoiceSwitch voiceSwitchTable[4] = {
    {1191, 0, 0, u"Me", u"MENS", u"*", u"その他（男性）"},
    {1038, 0, 1, u"Rb", u"RIBANE", nullptr, u"Ribane"},
    {1192, 0, 1, u"La", u"LADIES", u"*", u"その他（女性）"},
    {0, 0, 0, nullptr, nullptr, nullptr, nullptr},
};

// Each entry starts as unset with the value 100, which stays in use when the registry has none.
VoiceSetting voiceSettings[4] = {{1, 100}, {1, 100}, {1, 100}, {1, 100}};
std::int32_t voiceMale = 1;
std::int32_t voiceFemale = 1;

namespace {

// 1 GiB in bytes.
constexpr std::uint64_t kImageCacheMemory = 0x40000000;

// A DWORD of a section into a signed variable; a missing or unreadable value keeps it.
void ReadDword(const char16_t* section, const char16_t* name, std::int32_t& value)
{
    // The read goes into a copy, so a call that fails cannot leave a half-written option behind.
    std::int32_t read = value;
    if (ReadRegistryValue(section, name, &read, sizeof read, nullptr))
        value = read;
}

struct MainValue {
    const char16_t* name;
    // A pointer to member lets one loop fill the options; a new 32-bit option needs only its field
    // and a row in the table below.
    std::int32_t MainSettings::*field;
};

// Section "main" in the order of reading; the window colour follows its own rule.
constexpr MainValue kMainValues[] = {
    {u"MsgSkipUnseen", &MainSettings::MsgSkipUnseen},
    {u"MsgSkipLowCancel", &MainSettings::MsgSkipLowCancel},
    {u"TextSpeed", &MainSettings::TextSpeed},
    {u"MsgAutoInterval", &MainSettings::MsgAutoInterval},
    {u"MsgAutoUnit", &MainSettings::MsgAutoUnit},
    {u"MsgAutoNoVoiceToSkip", &MainSettings::MsgAutoNoVoiceToSkip},
    {u"MsgUseRuby", &MainSettings::MsgUseRuby},
    {u"MsgAlreadyColor", &MainSettings::MsgAlreadyColor},
    {u"MsgBtnAutoHide", &MainSettings::MsgBtnAutoHide},
    {u"VoiceSkip", &MainSettings::VoiceSkip},
    {u"MasterVolume", &MainSettings::MasterVolume},
    {u"SoundVolume", &MainSettings::SoundVolume},
    {u"MusicVolume", &MainSettings::MusicVolume},
    {u"VoiceVolume", &MainSettings::VoiceVolume},
    {u"BackVolume", &MainSettings::BackVolume},
    {u"MasterMute", &MainSettings::MasterMute},
    {u"SoundMute", &MainSettings::SoundMute},
    {u"MusicMute", &MainSettings::MusicMute},
    {u"VoiceMute", &MainSettings::VoiceMute},
    {u"BackMute", &MainSettings::BackMute},
    {u"VoicePower", &MainSettings::VoicePower},
    {u"AdvEffectEnable", &MainSettings::AdvEffectEnable},
    {u"EnableImageCache", &MainSettings::EnableImageCache},
    {u"LimitDifferenceCG", &MainSettings::LimitDifferenceCG},
    {u"PauseInactive", &MainSettings::PauseInactive},
    {u"MipMap", &MainSettings::MipMap},
    {u"DwmComposition", &MainSettings::DwmComposition},
    {u"MovieSkip", &MainSettings::MovieSkip},
    {u"EvrMode2", &MainSettings::EvrMode2},
    {u"HSceneSkip", &MainSettings::HSceneSkip},
    {u"ShadowEnable", &MainSettings::ShadowEnable},
    {u"GlareEnable", &MainSettings::GlareEnable},
    {u"BumpEnable", &MainSettings::BumpEnable},
    {u"ReflectLevel", &MainSettings::ReflectLevel},
    {u"BalloonEnable", &MainSettings::BalloonEnable},
    {u"BalloonTime", &MainSettings::BalloonTime},
    {u"CursorAutoMove", &MainSettings::CursorAutoMove},
    {u"CursorSpeed", &MainSettings::CursorSpeed},
    {u"CursorImage", &MainSettings::CursorImage},
    {u"WindowDisguiseType", &MainSettings::WindowDisguiseType},
    {u"FullScreenDisguiseType", &MainSettings::FullScreenDisguiseType},
    {u"CaptureFormat", &MainSettings::CaptureFormat},
    {u"BtlSkipEnable", &MainSettings::BtlSkipEnable},
    {u"BtlTextVisible", &MainSettings::BtlTextVisible},
    {u"BtlReopen", &MainSettings::BtlReopen},
    {u"BtlExclamation", &MainSettings::BtlExclamation},
    {u"BtlSortMode", &MainSettings::BtlSortMode},
};

// The colour comes from its hue form when that holds exactly four numbers, else from ARGB.
void ReadWindowColour(MainSettings& s)
{
    std::int32_t hsv[4] = {};
    std::uint32_t bytes = 0;
    // The size must be exactly 16 bytes; a shorter value would leave some of the four numbers at
    // zero and pass for a real colour.
    if (ReadRegistryValue(u"main", u"WndColorHSV", hsv, sizeof hsv, &bytes) && bytes == sizeof hsv) {
        // A stored hue form out of range is brought into it, as the colour itself is.
        hsv[0] = ((hsv[0] % 360) + 360) % 360;
        // The hue wraps round the circle, so -30 has become 330 and 725 has become 5. The other
        // three are cut at their limits instead, so 300 becomes 255.
        for (int i = 1; i < 4; ++i)
            hsv[i] = std::clamp(hsv[i], 0, 255);
        std::copy(std::begin(hsv), std::end(hsv), s.WndColorHSV);
        // Both forms are stored together, since other code may read either one.
        s.WndColor = HsvToArgb(hsv[0], hsv[1], hsv[2], hsv[3]);
        return;
    }
    // Starting from the present colour means that a failed read still leaves a valid value, from
    // which the hue form is then computed. The default 0x99FFFFFF is white with alpha 153,
    // matching the default hue form.
    std::uint32_t argb = s.WndColor;
    if (ReadRegistryValue(u"main", u"WndColor", &argb, sizeof argb, nullptr))
        s.WndColor = argb;
    ArgbToHsv(s.WndColor, s.WndColorHSV);
}

// A volume outside 0..100 is a broken setting and takes its default again.
void RepairVolume(std::int32_t& volume, std::int32_t fallback)
{
    // Unlike a clamp, this does not go to the nearest limit: a music volume of 130 becomes 35, not
    // 100.
    if (volume < 0 || volume > 100)
        volume = fallback;
}

}  // namespace

// mainSettings is a global object, so the memory query runs during static initialisation, before
// main. A stored EnableImageCache replaces this default later.
MainSettings::MainSettings() : EnableImageCache(GetTotalPhysicalMemory() >= kImageCacheMemory ? 1 : 0) {}

void ReadMainSettings()
{
    MainSettings& s = mainSettings;
    for (const auto& value : kMainValues)
        ReadDword(u"main", value.name, s.*value.field);
    ReadWindowColour(s);
    // The master volume, the speeds and the choices have pages with a fixed range: a broken
    // value reads as the nearest one the page can show.
    s.MasterVolume = std::clamp(s.MasterVolume, 0, 100);
    // A stored 20 becomes 12 and a stored -3 becomes 0.
    s.TextSpeed = std::clamp(s.TextSpeed, 0, 12);
    s.BalloonTime = std::clamp(s.BalloonTime, 0, 1500);
    s.WindowDisguiseType = std::clamp(s.WindowDisguiseType, 0, 3);
    s.FullScreenDisguiseType = std::clamp(s.FullScreenDisguiseType, 0, 2);
    RepairVolume(s.SoundVolume, 95);
    RepairVolume(s.MusicVolume, 35);
    RepairVolume(s.VoiceVolume, 100);
    RepairVolume(s.BackVolume, 100);
    s.CursorSpeed = std::clamp(s.CursorSpeed, 1, 4);
    // This must follow the repairs, because the levels come from the volumes and a broken one
    // would carry over into them.
    DeriveSoundLevels();
    // Takes the voice level as it is at this read. DeriveSoundLevels does not touch the reference,
    // so later volume changes move voiceLevel away from it.
    referenceVoiceLevel = voiceLevel;
}

void DeriveSoundLevels()
{
    musicLevel = ComputeMusicLevel(100);
    soundEffectLevel = ComputeSoundAttenuation(100);
    voiceLevel = ComputeVoiceAttenuation(100);
    backgroundVoiceLevel = ComputeBackVoiceAttenuation(100);
}

// These two fields are not in kMainValues, so ReadMainSettings does not load them; without this
// call they keep their default of 1.
void ReadTextureFilterSettings()
{
    ReadDword(u"main", u"TextureFilterMin", mainSettings.TextureFilterMin);
    ReadDword(u"main", u"TextureFilterMag", mainSettings.TextureFilterMag);
}

void ReadVoiceSwitches()
{
    // Both gender switches must be read before the loop, as each row takes its bit from one of
    // them.
    ReadDword(u"voice", u"male", voiceMale);
    ReadDword(u"voice", u"female", voiceFemale);
    for (std::size_t i = 0; voiceSwitchTable[i].control != 0; ++i) {
        const VoiceSwitch& row = voiceSwitchTable[i];
        VoiceSetting& setting = voiceSettings[i];
        // A successful read clears the unset mark; a failed one sets it and the value stays as it
        // was.
        setting.unset = ReadRegistryValue(u"voice", row.valueName, &setting.value, sizeof setting.value, nullptr) ? 0 : 1;
        const std::int32_t on = row.female ? voiceFemale : voiceMale;
        // The gender state lives in one bit beside the row's own value, so turning a gender off
        // loses nothing: 100 (0x64) becomes 0x20064 and returns to 100 when the bit is cleared.
        // Either branch overrides whatever state of the bit was stored in the registry.
        if (on == 0)
            setting.value |= kVoiceGenderOff;
        else
            setting.value &= ~kVoiceGenderOff;
    }
}
