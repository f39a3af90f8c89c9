/*
 * Writes raw values into a settings store, reads them through ReadMainSettings or
 * ReadVoiceSwitches, and compares the globals that come out. The fixture gives a test an in-memory
 * store and known globals, and the table tests call SetUp again for a row so that nothing stored
 * by one row reaches the next. The sound levels and both forms of the window colour are derived
 * during ReadMainSettings, so they are valid only after that call. Values have to be in the store
 * before the read, because the globals are filled at that moment.
 */
#include "app/settings_values.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/window_colour.h"
#include "base/registry_settings.h"
#include "platform/registry.h"
#include "sound/volume_law.h"

namespace {

class SettingsValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table tests count on this giving an empty store: the row after "master mute" expects
        // sound again, which fails if MasterMute survives.
        rothmel::registry::use_memory();
        mainSettings = MainSettings();
        // An entry with no stored value must still show unset 1 and value 100 after the read.
        for (auto& setting : voiceSettings)
            setting = {1, 100};
        voiceMale = voiceFemale = 1;
    }
    // Moves back to memory, since one test switches the store to a file that it then deletes.
    void TearDown() override { rothmel::registry::use_memory(); }

    static void Main(const char16_t* name, std::int32_t value)
    {
        // A negative value is stored as its 32-bit pattern, so -5 goes in as 0xFFFFFFFB and has to
        // be read back as signed.
        WriteRegistryDword(static_cast<std::uint32_t>(value), u"main", name);
    }
};

TEST_F(SettingsValues, SettingsFileReadsBackRepaired)
{
    // The process id keeps two runs of the program at the same time from using one file.
    auto file = std::filesystem::temp_directory_path() / ("settings_values_" + std::to_string(::getpid()) + ".ini");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before use_file opens it. The digits after "dword:" are decimal: 80 is expected back as 80.
    std::ofstream(file) << "[main]\nSoundVolume=dword:150\nCursorSpeed=dword:0\n\n[voice]\nfemale=dword:0\n"
                           "RIBANE=dword:80\n";
    rothmel::registry::use_file(file.u16string());
    ReadMainSettings();
    ReadVoiceSwitches();
    std::filesystem::remove(file);

    // 150 is over the limit and turns into the default 95, not the limit 100, while a cursor speed
    // of 0 rises to its lowest value 1.
    EXPECT_EQ(mainSettings.SoundVolume, 95);
    EXPECT_EQ(mainSettings.CursorSpeed, 1);
    EXPECT_EQ(voiceSettings[0].value & kVoiceGenderOff, 0) << "MENS is a male entry";
    // female=0 puts the flag on entries 1 and 2. The flag sits beside the volume, so the stored 80
    // and the default 100 survive under it.
    EXPECT_EQ(voiceSettings[1].value, 80 | kVoiceGenderOff);
    EXPECT_EQ(voiceSettings[2].value, 100 | kVoiceGenderOff);
    EXPECT_EQ(voiceSettings[0].unset, 1);
    EXPECT_EQ(voiceSettings[1].unset, 0);
    // Setting the gender flag does not count as a stored value, so this entry stays unset.
    EXPECT_EQ(voiceSettings[2].unset, 1);
}

TEST_F(SettingsValues, MissingValuesKeepTheirDefaults)
{
    ReadMainSettings();
    EXPECT_EQ(mainSettings.TextSpeed, 8);
    EXPECT_EQ(mainSettings.MsgAutoInterval, 1000);
    EXPECT_EQ(mainSettings.MusicVolume, 35);
    EXPECT_EQ(mainSettings.WndColor, 0x99FFFFFFu);
    EXPECT_EQ(mainSettings.BtlSortMode, 2);
    EXPECT_EQ(mainSettings.CaptureFormat, 3);
    // The music level is linear, 35 percent giving 3500 of 10000, whereas the sound level goes
    // through VolumeToAttenuation.
    EXPECT_EQ(musicLevel, 3500);
    EXPECT_EQ(soundEffectLevel, VolumeToAttenuation(0.95));
    EXPECT_EQ(voiceLevel, 10000);
    EXPECT_EQ(referenceVoiceLevel, voiceLevel);
}

TEST_F(SettingsValues, ValuesOutOfRangeAreRepaired)
{
    struct Case {
        const char16_t* name;
        std::int32_t stored;
        // A member pointer lets one loop check a different field in each row.
        std::int32_t MainSettings::*field;
        std::int32_t read;
    };
    // Two repairs are mixed here. Sound and music volumes outside 0 to 100 fall back to their
    // defaults 95 and 35, while MasterVolume, the speeds and the disguise types move to the
    // nearest bound, as 9 becomes 4 for CursorSpeed. 100 itself is in range.
    const Case cases[] = {
        {u"SoundVolume", 150, &MainSettings::SoundVolume, 95},
        {u"MusicVolume", 101, &MainSettings::MusicVolume, 35},
        {u"VoiceVolume", 200, &MainSettings::VoiceVolume, 100},
        {u"BackVolume", 101, &MainSettings::BackVolume, 100},
        {u"SoundVolume", 100, &MainSettings::SoundVolume, 100},
        {u"MusicVolume", -5, &MainSettings::MusicVolume, 35},
        {u"SoundVolume", -100, &MainSettings::SoundVolume, 95},
        {u"MasterVolume", 150, &MainSettings::MasterVolume, 100},
        {u"MasterVolume", -1, &MainSettings::MasterVolume, 0},
        {u"TextSpeed", -7, &MainSettings::TextSpeed, 0},
        {u"TextSpeed", 99, &MainSettings::TextSpeed, 12},
        {u"CursorSpeed", -3, &MainSettings::CursorSpeed, 1},
        {u"CursorSpeed", 9, &MainSettings::CursorSpeed, 4},
        {u"BalloonTime", -500, &MainSettings::BalloonTime, 0},
        {u"WindowDisguiseType", -2, &MainSettings::WindowDisguiseType, 0},
        {u"FullScreenDisguiseType", 7, &MainSettings::FullScreenDisguiseType, 2},
        {u"CursorSpeed", 3, &MainSettings::CursorSpeed, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(reinterpret_cast<const char*>(c.name));
        SetUp();
        Main(c.name, c.stored);
        ReadMainSettings();
        EXPECT_EQ(mainSettings.*c.field, c.read);
    }
}

TEST_F(SettingsValues, LevelsFollowMasterVolumeAndMutes)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char16_t*, std::int32_t>> values;
        std::int32_t music;
        std::int32_t sound;
        std::int32_t voice;
        std::int32_t back;
    };
    // Volumes multiply with the master: 50 percent of 50 percent is 0.25, so music gets 2500.
    // Voice and background are not stored in that row, so they count as 100 and give 0.5. A single
    // mute zeroes its own level, the master mute all four.
    const Case cases[] = {
        {"half of half", {{u"MasterVolume", 50}, {u"SoundVolume", 50}, {u"MusicVolume", 50}}, 2500,
         VolumeToAttenuation(0.25), VolumeToAttenuation(0.5), VolumeToAttenuation(0.5)},
        {"a negative volume takes its default", {{u"MusicVolume", -5}, {u"SoundVolume", -5}}, 3500,
         VolumeToAttenuation(0.95), 10000, 10000},
        {"master above 100 reads as 100", {{u"MasterVolume", 300}, {u"MusicVolume", 50}}, 5000,
         VolumeToAttenuation(0.95), 10000, 10000},
        {"master mute", {{u"MasterMute", 1}}, 0, 0, 0, 0},
        {"each mute", {{u"MusicMute", 1}, {u"VoiceMute", 1}}, 0, VolumeToAttenuation(0.95), 0, 10000},
        {"sound and background mutes", {{u"SoundMute", 1}, {u"BackMute", 1}}, 3500, 0, 10000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        for (const auto& [name, value] : c.values)
            Main(name, value);
        ReadMainSettings();
        EXPECT_EQ(musicLevel, c.music);
        EXPECT_EQ(soundEffectLevel, c.sound);
        EXPECT_EQ(voiceLevel, c.voice);
        EXPECT_EQ(backgroundVoiceLevel, c.back);
    }
}

TEST_F(SettingsValues, WindowColourComesFromEitherForm)
{
    struct Case {
        std::uint32_t argb;
        std::int32_t hsv[4];
    };
    // Hue is in degrees and the other three run from 0 to 255, alpha last: 0x99 is 153. A grey has
    // no hue, so 0 is expected.
    const Case cases[] = {
        {0xFF808080, {0, 0, 128, 255}},
        {0x99FF0000, {0, 255, 255, 153}},
        {0x9900FF00, {120, 255, 255, 153}},
        {0x990000FF, {240, 255, 255, 153}},
        {0x80FF00FF, {300, 255, 255, 128}},
        {0x00000000, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argb);
        SetUp();
        Main(u"WndColor", static_cast<std::int32_t>(c.argb));
        ReadMainSettings();
        EXPECT_EQ(mainSettings.WndColor, c.argb);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(mainSettings.WndColorHSV[i], c.hsv[i]) << i;
        EXPECT_EQ(HsvToArgb(c.hsv[0], c.hsv[1], c.hsv[2], c.hsv[3]), c.argb) << "the two forms agree";
    }

    SetUp();
    // Full green with alpha 153 is 0x9900FF00, which differs from the WndColor stored beside it
    // and so shows which form was used.
    const std::int32_t hsv[4] = {120, 255, 255, 153};
    WriteRegistryValue(u"main", u"WndColorHSV", REG_BINARY, hsv, sizeof hsv);
    Main(u"WndColor", 0x12345678);
    ReadMainSettings();
    EXPECT_EQ(mainSettings.WndColor, 0x9900FF00u) << "the hue form wins when it has 16 bytes";

    SetUp();
    // Only three of the four integers are stored, so the read falls back to WndColor and derives
    // the hue form from it, the grey 0x80 giving 128.
    WriteRegistryValue(u"main", u"WndColorHSV", REG_BINARY, hsv, 12);
    Main(u"WndColor", static_cast<std::int32_t>(0xFF808080));
    ReadMainSettings();
    EXPECT_EQ(mainSettings.WndColor, 0xFF808080u) << "a hue form of 12 bytes is ignored";
    EXPECT_EQ(mainSettings.WndColorHSV[2], 128);
}

TEST_F(SettingsValues, HueFormOutOfRangeIsBroughtIntoRange)
{
    const std::int32_t stored[4] = {-1, 300, -4, 999};
    WriteRegistryValue(u"main", u"WndColorHSV", REG_BINARY, stored, sizeof stored);
    ReadMainSettings();
    // Hue wraps round the circle, -1 becoming 359, while the other three are clamped to 0 and 255.
    const std::int32_t expected[4] = {359, 255, 0, 255};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mainSettings.WndColorHSV[i], expected[i]) << i;

    EXPECT_EQ(HsvToArgb(480, 255, 255, 255), HsvToArgb(120, 255, 255, 255));
    EXPECT_EQ(HsvToArgb(-240, 255, 255, 255), HsvToArgb(120, 255, 255, 255));
    // The brightness -4 clamps to 0, which is black whatever the saturation, and the alpha 1000
    // clamps to 255.
    EXPECT_EQ(HsvToArgb(0, 999, -4, 1000), 0xFF000000u);
}

TEST_F(SettingsValues, GenderSwitchesMarkTheirRows)
{
    struct Case {
        std::int32_t male;
        std::int32_t female;
        bool menOff;
        bool womenOff;
    };
    const Case cases[] = {{1, 1, false, false}, {0, 1, true, false}, {1, 0, false, true}, {0, 0, true, true}};
    for (const auto& c : cases) {
        SetUp();
        WriteRegistryDword(static_cast<std::uint32_t>(c.male), u"voice", u"male");
        WriteRegistryDword(static_cast<std::uint32_t>(c.female), u"voice", u"female");
        // The stored value already carries the flag. The row with both switches on expects it
        // gone, so the flag follows the switches and only the 70 comes from the store.
        WriteRegistryDword(70 | kVoiceGenderOff, u"voice", u"MENS");
        ReadVoiceSwitches();
        EXPECT_EQ((voiceSettings[0].value & kVoiceGenderOff) != 0, c.menOff);
        EXPECT_EQ(voiceSettings[0].value & 0xFFFF, 70);
        EXPECT_EQ((voiceSettings[1].value & kVoiceGenderOff) != 0, c.womenOff);
        EXPECT_EQ((voiceSettings[2].value & kVoiceGenderOff) != 0, c.womenOff);
        // Even with both switches off this entry keeps the plain 100 from SetUp, without the flag.
        EXPECT_EQ(voiceSettings[3].value, 100) << "the fourth entry is never read";
    }
}

}  // namespace
