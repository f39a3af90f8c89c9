// A grid menu test bench: a settable clock and settings, scripted device snapshots, and frames
// that run the input step and then mark the widgets drawn as the draw step would.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/grid_menu.h"
#include "ui/widget_step.h"

namespace rothmel::test {

inline constexpr std::uint8_t kVkReturn = 0x0D;
inline constexpr std::uint8_t kVkEscape = 0x1B;
inline constexpr std::uint8_t kVkUp = 0x26;
inline constexpr std::uint8_t kVkDown = 0x28;

class grid_bench_t : public ::testing::Test {
protected:
    grid_bench_t();
    ~grid_bench_t() override;

    // A menu of `rows` rows in one column, 24-pixel cells, `visible` rows high, drawn once.
    std::shared_ptr<menu2::CMenu2> MakeList(int rows, int visible = 5);
    // Runs one frame of `seconds` with the keys held.
    void Frame(double seconds, std::vector<std::uint8_t> held = {}, std::int32_t wheel = 0);
    void Press(std::uint8_t key);

    double now_ = 100.0;
    menu2::widget_settings_t settings_;
    menu2::widget_input_t input_;
    std::vector<std::shared_ptr<menu2::CMenu2>> menus_;
};

}  // namespace rothmel::test
