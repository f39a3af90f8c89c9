// The end-to-end pace of the effect showcases: only a number of seconds above 0 up to a minute
// replaces a showcase's own pace; anything else is logged and ignored.
#include <gtest/gtest.h>

#include <cstdlib>

#include "effects/effect_showcase.h"
#include "effect_log_support.h"

namespace {

class ShowcasePaceEnv {
public:
    explicit ShowcasePaceEnv(const char* value)
    {
        if (value != nullptr)
            ::setenv("ROTHMEL_TEST_SHOW_SECONDS", value, 1);
        else
            ::unsetenv("ROTHMEL_TEST_SHOW_SECONDS");
    }
    ~ShowcasePaceEnv() { ::unsetenv("ROTHMEL_TEST_SHOW_SECONDS"); }
};

TEST(ShowcasePace, ANumberOfSecondsReplacesTheOwnPace)
{
    const struct {
        const char* value;
        double expected;
    } cases[] = {{nullptr, 3.5}, {"", 3.5}, {"1", 1.0}, {"0.25", 0.25}, {"60", 60.0}};
    for (const auto& c : cases) {
        ShowcasePaceEnv env(c.value);
        EXPECT_DOUBLE_EQ(TestShowSeconds(3.5), c.expected) << (c.value ? c.value : "(unset)");
    }
}

TEST(ShowcasePace, AnythingElseKeepsTheOwnPaceAndIsLogged)
{
    for (const char* value : {"0", "-1", "61", "nan", "inf", "1s", "fast"}) {
        rothmel::test::ResetEffectLog();
        ShowcasePaceEnv env(value);
        EXPECT_DOUBLE_EQ(TestShowSeconds(3.5), 3.5) << value;
        EXPECT_EQ(rothmel::test::CountInLog("ROTHMEL_TEST_SHOW_SECONDS"), 1u) << value;
    }
}

}  // namespace
