// Skill uses on the test stage: with ROTHMEL_TEST_STAGE=battle-view:skills the hero of the units'
// battle view uses the demo skills in turn, one a second, as real skill uses on the battle's
// units: the sword and the poison strike on the nearest walker, the heal on the hero. Every
// blow logs the attack's formula, every plain hit lowers the target's HP by what the formula
// gives (a critical one by at least that) and writes that damage into the battle log; the heal
// writes what it restored; nothing is logged as an error or a warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr unsigned kSword = 0x03000020;
constexpr unsigned kPoisonStrike = 0x03000030;
constexpr unsigned kHeal = 0x03000040;
constexpr int kCritical = 3;

struct use_t {
    unsigned skill = 0;
    int hit_state = -1;
    double hp_before = 0.0;
    double hp_after = 0.0;
    double formula = -1.0;
    std::vector<std::string> lines;  // the battle log's lines of the use
};

// Each "TestStage: skills use ..." the stage logged with the "skills log:" lines after it.
std::vector<use_t> Uses(const game_home_t& home)
{
    std::vector<use_t> uses;
    for (const std::string& line : home.log_lines()) {
        if (const std::size_t at = line.find("TestStage: skills use "); at != std::string::npos) {
            use_t use;
            unsigned user = 0, target = 0;
            if (std::sscanf(line.c_str() + at, "TestStage: skills use 0x%x by unit %u on unit %u: hit state %d, HP %lf -> %lf",
                            &use.skill, &user, &target, &use.hit_state, &use.hp_before, &use.hp_after) == 6) {
                if (const std::size_t equals = line.rfind(" = "); equals != std::string::npos)
                    use.formula = std::stod(line.substr(equals + 3));
                uses.push_back(use);
            }
            continue;
        }
        const std::string log_mark = "TestStage: skills log: ";
        if (const std::size_t at = line.find(log_mark); at != std::string::npos && !uses.empty())
            uses.back().lines.push_back(line.substr(at + log_mark.size()));
    }
    return uses;
}

// The number of the first line saying `format` (one %d); -1 when none says it.
int NumberTold(const use_t& use, const char* format)
{
    const std::string head(format, std::string_view(format).find(' '));
    for (const std::string& line : use.lines)
        if (const std::size_t at = line.find(head + " "); at != std::string::npos) {
            int number = -1;
            if (std::sscanf(line.c_str() + at, format, &number) == 1)
                return number;
        }
    return -1;
}

// A blow: its formula is logged; when it lands the HP falls by what the formula gives (a critical
// blow by at least that) and the battle log says so; a blow that misses changes nothing (the
// poison strike's condition row may still take hold).
void CheckBlow(const use_t& use, int& hits)
{
    EXPECT_GT(use.formula, 0.0) << "the blow's formula is logged";
    const double damage = use.hp_before - use.hp_after;
    const int told = NumberTold(use, "took %d damage");
    if (told < 0) {
        EXPECT_EQ(damage, 0.0) << "a blow that missed changes nothing";
        return;
    }
    ++hits;
    EXPECT_EQ(told, static_cast<int>(damage)) << "the damage line of the battle log";
    if (use.hit_state == kCritical)
        EXPECT_GE(damage, use.formula) << "a critical hit ignores the defence";
    else
        EXPECT_EQ(damage, use.formula);
}

TEST(SkillsStage, EachBlowLandsWhatItsFormulaGivesAndTheHealSaysWhatItRestored)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:skills"}}, "skills");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:skills", kStartLimit)) << home.log_bytes();

    // Three rounds of the three skills.
    constexpr std::size_t kUses = 9;
    ASSERT_TRUE(WaitUntil(240s, [&] { return Uses(home).size() > kUses; })) << home.log_bytes();
    const std::vector<use_t> uses = Uses(home);
    const unsigned kInTurn[] = {kSword, kPoisonStrike, kHeal};
    int hits = 0;
    for (std::size_t i = 0; i < kUses; ++i) {
        const use_t& use = uses[i];
        SCOPED_TRACE("use " + std::to_string(i));
        EXPECT_EQ(use.skill, kInTurn[i % std::size(kInTurn)]);
        if (use.skill != kHeal) {
            CheckBlow(use, hits);
            continue;
        }
        EXPECT_GE(use.hp_after, use.hp_before) << "a heal takes nothing";
        EXPECT_EQ(NumberTold(use, "recovered %d HP"), static_cast<int>(use.hp_after - use.hp_before))
            << "the heal's line of the battle log";
    }
    EXPECT_GT(hits, 0) << "blows that hit 88 times in a hundred never hit";
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
