// What the effect showcases' end-to-end tests check in the game's log and pictures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

inline bool ShowcaseLogged(const std::vector<std::string>& lines, const std::string& what)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

inline std::size_t ShowcaseBrightPixels(const rothmel::image::image_t& picture)
{
    std::size_t bright = 0;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4)
        if (picture.data[at] + picture.data[at + 1] + picture.data[at + 2] > 450) ++bright;
    return bright;
}

// The colours of the digit sheet's green row (loss numbers) and red row; bytes are blue, green, red.
inline bool IsGreenDigitPixel(int b, int g, int r) { return g > 200 && r < 140 && b < 150; }
inline bool IsRedDigitPixel(int b, int g, int r) { return r > 200 && g < 120 && b < 110; }

// No effect logged a missing texture, mesh or field map, a refused particle or a bad texture.
inline void ExpectNoEffectErrors(const std::vector<std::string>& lines)
{
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("effect texture"), std::string::npos) << line;
        EXPECT_EQ(line.find("effect mesh"), std::string::npos) << line;
        EXPECT_EQ(line.find("effect field map"), std::string::npos) << line;
        EXPECT_EQ(line.find("not registered"), std::string::npos) << line;
        EXPECT_EQ(line.find("D3D_SetTexture"), std::string::npos) << line;
    }
}

}  // namespace e2e
