// The test stage in the real program: with ROTHMEL_TEST_STAGE=1 a core runs under the scheduler,
// its camera glides, its debug overlay opens on the Applications key and "debug", and it keeps
// drawing across two screen switches; an unknown value is logged once and ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Bright green text over the dark band in the bottom-left part of the picture.
std::size_t GreenInBottomLeft(const rothmel::image::image_t& picture)
{
    std::size_t green = 0;
    const std::uint32_t width = picture.info.width;
    for (std::uint32_t y = picture.info.height * 3 / 4; y < picture.info.height; ++y) {
        for (std::uint32_t x = 0; x < width / 2; ++x) {
            const std::uint8_t* bgra = &picture.data[(std::size_t(y) * width + x) * 4];
            if (bgra[1] >= 160 && bgra[0] < 96 && bgra[2] < 96) ++green;
        }
    }
    return green;
}

// The share of the picture that is not black: the stage has drawn its ground.
double DrawnShare(const rothmel::image::image_t& picture)
{
    std::size_t drawn = 0;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4)
        if (picture.data[at] + picture.data[at + 1] + picture.data[at + 2] > 24) ++drawn;
    return picture.data.empty() ? 0.0 : static_cast<double>(drawn) * 4.0 / static_cast<double>(picture.data.size());
}

bool IsErrorLine(const std::string& line)
{
    for (const char* word : {"D3DERR", "E_FAIL", "E_OUTOFMEMORY", "failed", "error"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

// One run with the stage: two screenshots with the camera moved between them, one with the
// overlay, then two screen switches and one more such pair.
class TestStage : public ::testing::Test {
protected:
    struct run_t {
        std::string window;
        std::vector<std::filesystem::path> glide;
        std::filesystem::path overlay;
        std::vector<std::filesystem::path> switched;
        std::vector<std::string> logBefore;
        std::vector<std::string> log;
        std::string output;
        exit_t end;
    };

    static void SetUpTestSuite()
    {
        home_ = new game_home_t;
        run_ = new run_t;
        game_t game(*home_, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "1"}}, "stage");
        run_->window = WaitForGameWindow(kStartLimit);
        if (!run_->window.empty()) {
            const std::string& window = run_->window;
            WaitForStage(*home_, "1", kStartLimit);
            WaitForPicture(window, 60s, [](const rothmel::image::image_t& p) { return DrawnShare(p) > 0.2; });
            run_->glide = ShootWhileTheCameraMoves(window);
            TypeWhileHolding(window, "Menu", "debug");
            WaitForPicture(window, 20s, [](const rothmel::image::image_t& p) { return GreenInBottomLeft(p) > 50; });
            run_->overlay = ShootNow(*home_, window);
            run_->logBefore = home_->log_lines();
            // Full screen and back. The window's size did not show a switch on the virtual display, and
            // nothing drawn or logged tells that one is done: each gets two seconds.
            for (int i = 0; i < 2; ++i) {
                SendKeys(window, "alt+Return");
                std::this_thread::sleep_for(2s);
            }
            run_->switched = ShootWhileTheCameraMoves(window);
            CloseAndConfirmQuit(game, window);
        }
        run_->end = game.wait(kEndLimit);
        run_->output = game.output();
        run_->log = home_->log_lines();
    }

    // Two pictures with the camera moved on between them.
    static std::vector<std::filesystem::path> ShootWhileTheCameraMoves(const std::string& window)
    {
        std::vector<std::filesystem::path> shots = {ShootNow(*home_, window)};
        WaitForPictureChange(window, 2000, 30s);
        shots.push_back(ShootNow(*home_, window));
        return shots;
    }

    static void TearDownTestSuite()
    {
        delete run_;
        delete home_;
    }

    static game_home_t* home_;
    static run_t* run_;
};

game_home_t* TestStage::home_ = nullptr;
TestStage::run_t* TestStage::run_ = nullptr;

TEST_F(TestStage, TheCameraGlidesBetweenTwoScreenshots)
{
    ASSERT_FALSE(run_->window.empty()) << run_->output;
    ASSERT_FALSE(run_->glide[0].empty() || run_->glide[1].empty()) << run_->output;
    const auto first = Decode(run_->glide[0]);
    const auto second = Decode(run_->glide[1]);
    EXPECT_GT(DifferingPixels(first, second), 2000u);
}

TEST_F(TestStage, ApplicationsKeyAndDebugShowTheOverlayBand)
{
    ASSERT_FALSE(run_->overlay.empty()) << run_->output;
    EXPECT_EQ(GreenInBottomLeft(Decode(run_->glide[1])), 0u) << "no overlay before the keyword";
    EXPECT_GT(GreenInBottomLeft(Decode(run_->overlay)), 50u);
}

TEST_F(TestStage, TwoScreenSwitchesLeaveNoErrorAndTheStageStillDraws)
{
    ASSERT_FALSE(run_->switched[0].empty() || run_->switched[1].empty()) << run_->output;
    const std::vector<std::string> added(run_->log.begin() + std::min(run_->logBefore.size(), run_->log.size()),
                                         run_->log.end());
    for (const auto& line : added) EXPECT_FALSE(IsErrorLine(line)) << line;
    EXPECT_EQ(MissingOrFailedLines(run_->log), std::vector<std::string>{}) << "the round shadows' picture loads";
    EXPECT_GT(DifferingPixels(Decode(run_->switched[0]), Decode(run_->switched[1])), 2000u);
    EXPECT_TRUE(run_->end.exited) << run_->output;
    EXPECT_EQ(run_->end.code, 0);
}

TEST(TestStageValue, AnUnknownValueIsLoggedOnceAndIgnored)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""},
                 {"ROTHMEL_TEST_STAGE", "no-such-stage"},
                 {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "90"}},
                "unknown");
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0);
    const auto lines = home.log_lines();
    const auto mentions = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("unknown stage value") != std::string::npos;
    });
    EXPECT_EQ(mentions, 1) << home.log_bytes();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[demo] start: entered at label idle"), lines.end())
        << "the game runs as without the switch";
}

}  // namespace
