/*
 * Checks how locale names map to 16-bit language ids, which environment variable decides the
 * user's language, and a lower bound for physical memory.
 */
#include "platform/sys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Sys, LocaleNamesGiveWindowsLanguageIds)
{
    struct Case {
        const char* locale;
        std::uint16_t id;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", 0x0411}, {"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809},     {"zh_TW.UTF-8", 0x0404},
        {"zh_CN.GB18030", 0x0804}, {"de_AT.UTF-8", 0x0407}, {"fr_FR@euro", 0x040C}, {"ja", 0x0411},
        {"C.UTF-8", 0x0409},       {"POSIX", 0x0409},      {"xx_YY.UTF-8", 0},     {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rothmel::sys::language_id_of_locale(c.locale), c.id) << c.locale;
}

TEST(Sys, UserLanguageFollowsTheLocaleVariablesInOrder)
{
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    // The environment belongs to the whole process, so the old values are put back for later
    // tests.
    Saved saved[] = {{"LC_ALL", "", false}, {"LC_MESSAGES", "", false}, {"LANG", "", false}};
    for (auto& s : saved) {
        const char* v = std::getenv(s.name);
        // Unset and empty both leave an empty value; the flag tells them apart on restore.
        s.set = v != nullptr;
        s.value = v ? v : "";
    }
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    ::setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(rothmel::sys::user_default_language_id(), 0x0411);
    ::setenv("LC_ALL", "xx_YY", 1);
    // LC_ALL decides although its language maps to 0: the result is English, not the Japanese that
    // LC_MESSAGES still names.
    EXPECT_EQ(rothmel::sys::user_default_language_id(), 0x0409) << "an unknown language is English";
    for (auto& s : saved) {
        if (s.set)
            ::setenv(s.name, s.value.c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

TEST(Sys, PhysicalMemoryIsKnown)
{
    EXPECT_GT(rothmel::sys::total_physical_memory(), 16u << 20);
}

}  // namespace
