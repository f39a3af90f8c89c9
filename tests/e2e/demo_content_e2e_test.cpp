// The demo data as the running game reads it: the cursor table and its sheet pictures load
// without an error line in the debug log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A missing table is logged as "File not found." with its path; a picture the cursor cannot load
// as "File not found." or an error line naming its "bmp\" path.
bool IsCursorError(const std::string& line)
{
    if (Contains(line, "mainCursor")) return true;
    return Contains(line, "bmp\\") && (Contains(line, "not found") || Contains(line, "Error") || Contains(line, "error"));
}

TEST(DemoContent, ShortRunLogsNoCursorTableOrPictureError)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "60"}}, "cursor");
    const exit_t end = game.wait(60s);
    ASSERT_EQ(end.code, 0) << game.output();
    const auto lines = home.log_lines();
    // The log reaches the frames: the cursor is applied at the first of them.
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return Contains(l, "[Input]"); }))
        << game.output();
    for (const std::string& line : lines) EXPECT_FALSE(IsCursorError(line)) << line;
}

}  // namespace
