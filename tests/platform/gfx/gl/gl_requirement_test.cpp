// The start-up check of the graphics on a real display (ctest runs these under a virtual X server
// with Mesa's software renderer): it passes where a 3.3 core context can be made and fails where
// the driver offers less.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/gl/gl_requirement.h"

namespace rothmel::test {
namespace {

class GlRequirementOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
};

TEST_F(GlRequirementOnDisplay, AContextOfVersionThreeThreeIsMet)
{
    EXPECT_TRUE(gfx::GlRequirementMet());
}

// Mesa offering only OpenGL 3.2 (its version override, read when the first context is made, so
// in a process of its own).
TEST_F(GlRequirementOnDisplay, ADriverOfferingLessFallsShort)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.2", 1);
            std::_Exit(gfx::GlRequirementMet() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace rothmel::test
