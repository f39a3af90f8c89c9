// The battle options' one writing rule: a value is written unless it equals its default and
// none is stored yet; a write that fails keeps the value and says so in the log.
#include "app/battle_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_setting.h"
#include "platform/registry.h"

namespace {

// Both the registry and mainSettings outlive a test, so each test starts with an empty in-memory
// registry and settings at their defaults. A value left over from an earlier test would break the
// "none is stored yet" half of the rule.
class BattleOptionsRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        rothmel::registry::use_memory();
        mainSettings = MainSettings();
    }
    void TearDown() override { rothmel::registry::use_memory(); }

    // The lookup gives null for a name that is no battle option, and the result is dereferenced
    // here unchecked, so pass known names only.
    static const BattleOption& Option(const char16_t* name) { return *FindBattleOption(name); }
};

TEST_F(BattleOptionsRule, ADefaultIsWrittenOnlyOnceAValueIsStored)
{
    // Sort mode 2 equals its default, so nothing is stored and the read gives -1. Sort mode 0
    // differs, so 0 is stored.
    const struct {
        const char* name;
        const char16_t* option;
        std::int32_t value;
        std::int32_t stored;  // -1: nothing stored
    } cases[] = {
        {"skipping on from fresh", u"BtlSkipEnable", 1, 1},
        {"skipping off from fresh", u"BtlSkipEnable", 0, -1},
        {"unit texts off from fresh", u"BtlTextVisible", 0, 0},
        {"sort mode 2 from fresh", u"BtlSortMode", 2, -1},
        {"sort mode 0 from fresh", u"BtlSortMode", 0, 0},
        {"surprise stop on from fresh", u"BtlExclamation", 1, -1},
        {"reopen off from fresh", u"BtlReopen", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own empty registry. The 1 stored by the first row would otherwise
        // make the second row store 0 instead of nothing.
        rothmel::registry::use_memory();
        EXPECT_TRUE(StoreBattleOption(Option(c.option), c.value));
        // The option's value is a pointer to a member of the settings, so the same table entry
        // reaches the field in memory and the stored name.
        EXPECT_EQ(c.value, mainSettings.*Option(c.option).value);
        EXPECT_EQ(c.stored, ReadDword(c.option));
    }
}

TEST_F(BattleOptionsRule, ToggledBackToItsDefaultAStoredValueIsWrittenAgain)
{
    const BattleOption& skip = Option(u"BtlSkipEnable");
    EXPECT_TRUE(ToggleBattleOption(skip));
    EXPECT_EQ(1, ReadDword(u"BtlSkipEnable"));
    EXPECT_TRUE(ToggleBattleOption(skip));
    EXPECT_EQ(0, ReadDword(u"BtlSkipEnable")) << "the value exists now";
    // The 5 is set in memory only. The toggle takes it as on and goes to 0.
    mainSettings.BtlTextVisible = 5;
    ToggleBattleOption(Option(u"BtlTextVisible"));
    EXPECT_EQ(0, mainSettings.BtlTextVisible) << "any non-zero value is on";
}

TEST_F(BattleOptionsRule, RestoringDeletesTheValuesAndSetsTheDefaults)
{
    // Both values differ from their defaults of 2 and 0, so both really are stored and the -1 read
    // below proves a deletion.
    StoreBattleOption(Option(u"BtlSortMode"), 3);
    StoreBattleOption(Option(u"BtlSkipEnable"), 1);
    RestoreBattleOptionDefaults();
    EXPECT_EQ(-1, ReadDword(u"BtlSortMode"));
    EXPECT_EQ(-1, ReadDword(u"BtlSkipEnable"));
    EXPECT_EQ(2, mainSettings.BtlSortMode);
    EXPECT_EQ(0, mainSettings.BtlSkipEnable);
    EXPECT_EQ(nullptr, FindBattleOption(u"SoundVolume"));
}

TEST_F(BattleOptionsRule, AFailedWriteKeepsTheValueAndIsLogged)
{
    const auto folder = std::filesystem::temp_directory_path() / ("battle_options_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    // The settings path runs through a regular file, so it can be neither created nor opened,
    // whatever rights the user has.
    rothmel::registry::use_file((folder / "blocker" / "settings.ini").u16string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StoreBattleOption(Option(u"BtlSkipEnable"), 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, mainSettings.BtlSkipEnable);
    EXPECT_NE(std::string::npos, log.find("BtlSkipEnable = 1 could not be written")) << log;
    // The registry leaves the file before its folder is deleted.
    rothmel::registry::use_memory();
    std::filesystem::remove_all(folder);
}

}  // namespace
