// Every action kind on the test stage: with ROTHMEL_TEST_STAGE=battle-view:kinds the hero of the
// units' battle view uses each kind's demo skill in turn, one every few seconds. The uses are
// logged one kind after another in the factory's order, each with its own demo skill, the picture
// changes between them as the motions and effects play, and nothing is logged as a problem.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr std::size_t kKindsToSee = 5;
// Pixels a use's motion and effect change in the window.
constexpr std::size_t kChangedPixels = 2000;

struct kind_use_t {
    int kind = 0;
    unsigned skill = 0;
};

// Each "kinds view: kind N skill 0x<id>" the stage logged, in order.
std::vector<kind_use_t> KindUses(const game_home_t& home)
{
    std::vector<kind_use_t> shown;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("kinds view: kind ");
        kind_use_t one;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "kinds view: kind %d skill 0x%x", &one.kind, &one.skill) == 2)
            shown.push_back(one);
    }
    return shown;
}

TEST(KindsStage, EachKindsSkillIsUsedInTurnAndChangesThePicture)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:kinds"}}, "kinds");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:kinds", kStartLimit)) << home.log_bytes();

    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return !KindUses(home).empty(); })) << home.log_bytes();
    std::size_t changes = 0;
    for (std::size_t seen = 1; seen < kKindsToSee; ++seen) {
        const rothmel::image::image_t before = WindowPicture(window);
        ASSERT_TRUE(WaitUntil(60s, [&] { return KindUses(home).size() > seen; })) << home.log_bytes();
        if (WaitForPicture(window, 5s, [&](const rothmel::image::image_t& picture) {
                return DifferingPixels(before, picture) > kChangedPixels;
            }))
            ++changes;
    }
    const std::vector<kind_use_t> shown = KindUses(home);
    std::set<int> kinds;
    std::set<unsigned> skills;
    for (std::size_t i = 0; i < kKindsToSee; ++i) {
        if (i > 0) {
            EXPECT_LT(shown[i - 1].kind, shown[i].kind) << "the kinds come in the factory's order";
        }
        kinds.insert(shown[i].kind);
        skills.insert(shown[i].skill);
    }
    EXPECT_EQ(kinds.size(), kKindsToSee);
    EXPECT_EQ(skills.size(), kKindsToSee) << "each kind uses a demo skill of its own";
    EXPECT_GT(changes, kKindsToSee / 2) << "the uses hardly change the picture";
    EXPECT_TRUE(ProblemsBesidesUnfilledHooks(home).empty()) << LinesWith(home, {"error", "warning"});
}

}  // namespace
