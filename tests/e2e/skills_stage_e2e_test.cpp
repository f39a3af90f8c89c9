// Skill uses on the test stage: with ROTHMEL_TEST_STAGE=battle-view:skills the units of the units'
// battle view use the demo skills in turn, one a second, as real skill uses on the battle's units.
// The hero's sword and poison strike on the nearest enemy log the attack's formula, every plain
// hit lowers the target's HP by what the formula gives (a critical one by at least that) and
// writes that damage into the battle log; the heal writes what it restored. The hero's knock-back
// bolt piles two cave walkers up; the caller brings two walkers in and the trapper's bombs arc onto
// the floor, each new unit's actor appearing in the picture; the hero's capture makes a weakened
// walker the companion CH001, whose summon brings it in beside the hero with its cockpit panel.
// The appraisal names the bag's unknown potions, the thief steals a potion from the bag and keeps
// away, the trapper rings itself with traps, the boss raises the alert (its indicator blinking)
// and darkens the floor (the figures go dark). Nothing is logged as an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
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
constexpr unsigned kBolt = 0x030000c0;
constexpr unsigned kCall = 0x030000b0;
constexpr unsigned kBombs = 0x030000b2;
constexpr unsigned kCapture = 0x030000a0;
constexpr unsigned kSummon = 0x03000150;
constexpr unsigned kAppraisal = 0x030000d2;
constexpr unsigned kTheft = 0x030000d0;
constexpr unsigned kRingOfTraps = 0x030000e0;
constexpr unsigned kAlarm = 0x030000e1;
constexpr unsigned kDarkness = 0x030000e2;
constexpr unsigned kCaveWalker = 0x01000101;
constexpr unsigned kBomb = 0x01000170;
constexpr unsigned kCompanion = 0x01000010;
constexpr int kCritical = 3;
// Half the side of the square around a unit's place in the window that a check looks at, and the
// pixels a new figure changes in it.
constexpr int kAround = 60;
constexpr std::size_t kFigurePixels = 300;
// The companion's panel joins the cockpit under the player's, in the window's top left corner.
constexpr std::size_t kPanelPixels = 300;
// The alert's indicator blinks in the band at the top of the window, between the cockpit's
// panels.
constexpr std::size_t kIndicatorPixels = 1000;
// The darkness takes this much of the brightness of the figures around a walker.
constexpr double kDarkerBy = 5.0;

struct use_t {
    unsigned skill = 0;
    unsigned user = 0;
    unsigned target = 0;
    int hit_state = -1;
    double hp_before = 0.0;
    double hp_after = 0.0;
    double formula = -1.0;
    std::vector<std::string> lines;    // the battle log's lines of the use
    std::vector<std::string> changes;  // the stage's other lines after it: units in, out, moved
};

// Each "TestStage: skills use ..." the stage logged with the "skills log:" lines and the other
// "TestStage: skills" lines after it.
std::vector<use_t> Uses(const game_home_t& home)
{
    std::vector<use_t> uses;
    const std::string log_mark = "TestStage: skills log: ";
    const std::string stage_mark = "TestStage: skills ";
    for (const std::string& line : home.log_lines()) {
        if (const std::size_t at = line.find("TestStage: skills use "); at != std::string::npos) {
            use_t use;
            if (std::sscanf(line.c_str() + at, "TestStage: skills use 0x%x by unit %u on unit %u: hit state %d, HP %lf -> %lf",
                            &use.skill, &use.user, &use.target, &use.hit_state, &use.hp_before, &use.hp_after) == 6) {
                if (const std::size_t equals = line.rfind(" = "); equals != std::string::npos)
                    use.formula = std::stod(line.substr(equals + 3));
                uses.push_back(use);
            }
            continue;
        }
        if (uses.empty())
            continue;
        if (const std::size_t at = line.find(log_mark); at != std::string::npos)
            uses.back().lines.push_back(line.substr(at + log_mark.size()));
        else if (const std::size_t at = line.find(stage_mark); at != std::string::npos)
            uses.back().changes.push_back(line.substr(at + stage_mark.size()));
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

bool Says(const std::vector<std::string>& lines, std::string_view text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The units of the record the use brought in, from its "unit N of record 0x... comes in" lines.
std::vector<unsigned> CameIn(const use_t& use, unsigned record)
{
    std::vector<unsigned> units;
    for (const std::string& change : use.changes) {
        unsigned unit = 0, of = 0;
        if (change.find(" comes in ") != std::string::npos &&
            std::sscanf(change.c_str(), "unit %u of record 0x%x", &unit, &of) == 2 && of == record)
            units.push_back(unit);
    }
    return units;
}

// The units the use moved.
std::vector<unsigned> Moved(const use_t& use)
{
    std::vector<unsigned> units;
    for (const std::string& change : use.changes)
        if (unsigned unit = 0; change.find(" moves from ") != std::string::npos && std::sscanf(change.c_str(), "unit %u", &unit) == 1)
            units.push_back(unit);
    return units;
}

// The first use of the skill, and the last of its uninterrupted tries from there.
std::optional<std::pair<use_t, use_t>> Tries(const std::vector<use_t>& uses, unsigned skill)
{
    const auto first = std::find_if(uses.begin(), uses.end(), [&](const use_t& use) { return use.skill == skill; });
    if (first == uses.end())
        return std::nullopt;
    auto last = first;
    while (last + 1 != uses.end() && (last + 1)->skill == skill)
        ++last;
    return std::make_pair(*first, *last);
}

bool UseLogged(const game_home_t& home, unsigned skill, std::size_t times = 1)
{
    return WaitUntil(120s, [&] {
        const std::vector<use_t> uses = Uses(home);
        return static_cast<std::size_t>(std::count_if(uses.begin(), uses.end(), [&](const use_t& use) {
                   return use.skill == skill;
               })) >= times;
    });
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

void CheckBlowsAndHeals(const std::vector<use_t>& uses)
{
    int hits = 0;
    int blows = 0;
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const use_t& use = uses[i];
        SCOPED_TRACE("use " + std::to_string(i));
        if (use.skill == kSword || use.skill == kPoisonStrike) {
            ++blows;
            CheckBlow(use, hits);
        } else if (use.skill == kHeal) {
            EXPECT_GE(use.hp_after, use.hp_before) << "a heal takes nothing";
            EXPECT_EQ(NumberTold(use, "recovered %d HP"), static_cast<int>(use.hp_after - use.hp_before))
                << "the heal's line of the battle log";
        }
    }
    EXPECT_GE(blows, 4);
    EXPECT_GT(hits, 0) << "blows that hit 88 times in a hundred never hit";
}

// The knock-back bolt that moved its target pushed the walker behind it on: both move, both
// take the crash.
void CheckPileUp(const std::vector<use_t>& uses)
{
    const auto bolts = Tries(uses, kBolt);
    ASSERT_TRUE(bolts);
    const use_t& bolt = bolts->second;
    const std::vector<unsigned> moved = Moved(bolt);
    std::string told;
    for (const std::string& line : bolt.lines)
        told += line + "\n";
    for (const std::string& change : bolt.changes)
        told += change + "\n";
    ASSERT_EQ(moved.size(), 2u) << "the struck walker and the one it crashed into\n" << told;
    EXPECT_NE(std::find(moved.begin(), moved.end(), bolt.target), moved.end());
    EXPECT_TRUE(Says(bolt.lines, "crashed into another")) << "the pile-up's line";
    const unsigned other = moved[0] == bolt.target ? moved[1] : moved[0];
    EXPECT_TRUE(Says(bolt.changes, "unit " + std::to_string(other) + " has HP")) << "the crash costs the other HP";
}

// Each unit of the record the use brought in was seen appearing where the picture changed.
void CheckNewFigures(const game_home_t& home, const use_t& use, unsigned record, std::size_t count,
                     const rothmel::image::image_t& before, const rothmel::image::image_t& after)
{
    const std::vector<unsigned> units = CameIn(use, record);
    EXPECT_EQ(units.size(), count) << std::hex << "units of record 0x" << record;
    for (const unsigned unit : units) {
        const std::optional<std::pair<int, int>> seen = UnitSighting(home, unit);
        ASSERT_TRUE(seen) << "unit " << unit << " has no actor in the picture";
        EXPECT_GT(DifferingNear(before, after, seen->first, seen->second, kAround), kFigurePixels)
            << "unit " << unit << " at " << seen->first << "," << seen->second;
    }
}

std::size_t PanelPixels(const rothmel::image::image_t& a, const rothmel::image::image_t& b)
{
    return DifferingPixelsIn(a, b, 0, a.info.height / 10, a.info.width / 8, a.info.height * 3 / 20);
}

std::size_t IndicatorPixels(const rothmel::image::image_t& a, const rothmel::image::image_t& b)
{
    return DifferingPixelsIn(a, b, a.info.width * 3 / 8, a.info.height / 20, a.info.width * 5 / 8, a.info.height * 3 / 20);
}

// The mean of red, green and blue in the square of half side kAround about the point.
double BrightnessNear(const rothmel::image::image_t& picture, int x, int y)
{
    const auto width = static_cast<int>(picture.info.width);
    const auto height = static_cast<int>(picture.info.height);
    double sum = 0.0;
    std::size_t count = 0;
    for (int row = std::max(0, y - kAround); row < std::min(height, y + kAround); ++row)
        for (int column = std::max(0, x - kAround); column < std::min(width, x + kAround); ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * picture.info.width + static_cast<std::size_t>(column)) * 4;
            sum += (picture.data[at] + picture.data[at + 1] + picture.data[at + 2]) / 3.0;
            ++count;
        }
    return count == 0 ? -1.0 : sum / static_cast<double>(count);
}

// The uses on the bag and the floor: the appraisal names the unknown potions, the theft takes one
// of them and the thief keeps away, the traps ring the trapper, the alert begins, the floor
// darkens.
void CheckBagAndFloorUses(const std::vector<use_t>& uses)
{
    const auto appraisal = Tries(uses, kAppraisal);
    ASSERT_TRUE(appraisal);
    EXPECT_TRUE(Says(appraisal->first.lines, "Fragile Potion x3[].")) << "the appraisal names the potions";
    const auto theft = Tries(uses, kTheft);
    ASSERT_TRUE(theft);
    EXPECT_TRUE(Says(theft->first.lines, "Fragile Potion[] was stolen!"));
    EXPECT_TRUE(Says(theft->first.changes, "the bag holds 2 pieces")) << "one of the three potions";
    EXPECT_TRUE(Says(theft->first.changes, "unit " + std::to_string(theft->first.user) + " carries 1 items and keeps away"));
    const auto traps = Tries(uses, kRingOfTraps);
    ASSERT_TRUE(traps);
    EXPECT_TRUE(Says(traps->first.changes, "traps lie on the floor"));
    const auto alarm = Tries(uses, kAlarm);
    ASSERT_TRUE(alarm);
    EXPECT_TRUE(Says(alarm->first.lines, "An alarm rings out across the floor!"));
    EXPECT_TRUE(Says(alarm->first.changes, "the floor is on alert for 20 turns"));
    const auto darkness = Tries(uses, kDarkness);
    ASSERT_TRUE(darkness);
    EXPECT_TRUE(Says(darkness->first.changes, "the floor darkens by 0.5"));
}

TEST(SkillsStage, TheUsesPlayAsRealUsesWithTheirLinesAndFigures)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:skills"}}, "skills");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:skills", kStartLimit)) << home.log_bytes();

    // Each use is logged as it starts; the next one starts once its orders have played.
    ASSERT_TRUE(UseLogged(home, kBolt)) << home.log_bytes();
    const rothmel::image::image_t before_call = WindowPicture(window);
    ASSERT_TRUE(UseLogged(home, kBombs)) << home.log_bytes();
    const rothmel::image::image_t after_call = WindowPicture(window);
    ASSERT_TRUE(UseLogged(home, kCapture)) << home.log_bytes();
    const rothmel::image::image_t after_bombs = WindowPicture(window);
    ASSERT_TRUE(UseLogged(home, kSummon)) << home.log_bytes();
    ASSERT_TRUE(UseLogged(home, kAppraisal)) << home.log_bytes();
    const rothmel::image::image_t after_summon = WindowPicture(window);
    // The alert's indicator shows, and blinks: it goes again while the alert lasts.
    ASSERT_TRUE(UseLogged(home, kAlarm)) << home.log_bytes();
    const rothmel::image::image_t before_alert = after_summon;
    EXPECT_TRUE(WaitForPicture(window, 10s, [&](const rothmel::image::image_t& picture) {
        return IndicatorPixels(before_alert, picture) > kIndicatorPixels;
    })) << "the alert's indicator never showed";
    EXPECT_TRUE(WaitForPicture(window, 10s, [&](const rothmel::image::image_t& picture) {
        return IndicatorPixels(before_alert, picture) < kIndicatorPixels / 10;
    })) << "the alert's indicator does not blink";
    ASSERT_TRUE(UseLogged(home, kSword, 2)) << home.log_bytes();
    const rothmel::image::image_t after_darkness = WindowPicture(window);
    // The second round, for the blows.
    ASSERT_TRUE(UseLogged(home, kSummon, 2)) << home.log_bytes();
    const std::vector<use_t> uses = Uses(home);

    for (const use_t& use : uses)
        for (const std::string& line : use.lines)
            EXPECT_FALSE(line.empty()) << std::hex << "a line of use 0x" << use.skill << " without its text";
    CheckBlowsAndHeals(uses);
    CheckPileUp(uses);
    const auto call = Tries(uses, kCall);
    ASSERT_TRUE(call);
    EXPECT_TRUE(Says(call->first.lines, "Help came running!"));
    CheckNewFigures(home, call->first, kCaveWalker, 2, before_call, after_call);
    const auto bombs = Tries(uses, kBombs);
    ASSERT_TRUE(bombs);
    EXPECT_TRUE(Says(bombs->first.lines, "dropped Walker Bomb!"));
    CheckNewFigures(home, bombs->first, kBomb, 2, after_call, after_bombs);

    // The capture takes the weakened walker by the third try; the summon brings CH001 in with its
    // panel.
    const auto captures = Tries(uses, kCapture);
    ASSERT_TRUE(captures);
    const use_t& captured = captures->second;
    EXPECT_EQ(captured.hp_before, 1.0) << "the walker was weakened";
    EXPECT_TRUE(Says(captured.lines, "was captured!")) << testing::PrintToString(captured.lines);
    EXPECT_TRUE(Says(captured.changes, "unit " + std::to_string(captured.target) + " leaves the battle"))
        << testing::PrintToString(captured.changes);
    const auto summon = Tries(uses, kSummon);
    ASSERT_TRUE(summon);
    EXPECT_TRUE(Says(summon->first.lines, "joined the party."));
    EXPECT_EQ(CameIn(summon->first, kCompanion).size(), 1u);
    EXPECT_GT(PanelPixels(after_bombs, after_summon), kPanelPixels) << "the companion's panel joins the cockpit";

    CheckBagAndFloorUses(uses);
    // The called walker that was not captured stands where it came in: its figure goes dark.
    const std::vector<unsigned> called = CameIn(call->first, kCaveWalker);
    const auto standing = std::find_if(called.begin(), called.end(), [&](unsigned unit) { return unit != captured.target; });
    ASSERT_NE(standing, called.end());
    const std::optional<std::pair<int, int>> walker = UnitSighting(home, *standing);
    ASSERT_TRUE(walker);
    EXPECT_LT(BrightnessNear(after_darkness, walker->first, walker->second),
              BrightnessNear(after_summon, walker->first, walker->second) - kDarkerBy)
        << "the darkness did not darken the figures";

    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
