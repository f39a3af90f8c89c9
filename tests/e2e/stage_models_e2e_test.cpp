// The models on the test stage (ROTHMEL_TEST_STAGE=models): the run logs no model error, the
// walker's non-sound event arrives while it walks, and two screenshots a second apart show the
// red patch of the walkway and differ as the walker walks and the hero turns.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

std::set<std::filesystem::path> Screenshots(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> pictures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png") pictures.insert(entry.path());
    return pictures;
}

rothmel::image::image_t Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rothmel::image::image_t picture;
    std::string error;
    EXPECT_TRUE(rothmel::image::DecodeImage(bytes.data(), bytes.size(), picture, error)) << error << " " << file;
    return picture;
}

// Pixels of the walkway's pure red patch, lit: strong red, little green and blue.
std::size_t RedPixels(const rothmel::image::image_t& picture)
{
    std::size_t red = 0;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4) {
        const std::uint8_t* bgra = &picture.data[at];
        if (bgra[2] >= 70 && bgra[1] <= 25 && bgra[0] <= 25) ++red;
    }
    return red;
}

std::size_t Differing(const rothmel::image::image_t& a, const rothmel::image::image_t& b)
{
    if (a.data.size() != b.data.size()) return a.data.size() + b.data.size();
    std::size_t differing = 0;
    for (std::size_t at = 0; at + 4 <= a.data.size(); at += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.data[at + c]) - int(b.data[at + c])) > 8) {
                ++differing;
                break;
            }
    return differing;
}

// Lines of the model, collision and icon code, and failures naming a model file.
bool IsModelError(const std::string& line)
{
    for (const char* word : {"Collision:", "D3DObject", "D3DMesh", "AllocateHierarchy", "D3DObjLoadUserData", ".x(", "icon"})
        if (line.find(word) != std::string::npos) return true;
    return line.find(".x\"") != std::string::npos;
}

TEST(TestStageModels, TheModelsShowWalkAndLogNoError)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "models"}}, "models");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    std::this_thread::sleep_for(3s);
    std::vector<std::filesystem::path> shots;
    for (int i = 0; i < 2; ++i) {
        const auto before = Screenshots(home.screenshots());
        SendKeys(window, "F12");
        std::filesystem::path made;
        WaitUntil(10s, [&] {
            for (const auto& picture : Screenshots(home.screenshots()))
                if (!before.count(picture)) made = picture;
            return !made.empty();
        });
        shots.push_back(made);
        std::this_thread::sleep_for(1100ms);
    }
    SendKeys(window, "alt+F4");
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0);
    ASSERT_FALSE(shots[0].empty() || shots[1].empty()) << game.output();
    const auto first = Load(shots[0]);
    const auto second = Load(shots[1]);
    EXPECT_GT(RedPixels(first), 200u);
    EXPECT_GT(Differing(first, second), 2000u);
    const auto lines = home.log_lines();
    for (const auto& line : lines) EXPECT_FALSE(IsModelError(line)) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TestStage: walker event in \"walk\": kind 1 value 7"), lines.end())
        << home.log_bytes();
}

}  // namespace
