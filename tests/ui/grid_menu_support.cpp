/*
 * Drives grid menus without a window or a real clock. The constructor points the step clock and
 * the settings source at the bench's own fields, so a test changes time or settings by assigning
 * them. Each Frame advances the clock, runs the input step on a scripted snapshot, then stamps the
 * widgets as drawn, and the destructor takes the hooks out again.
 */
#include "tests/ui/grid_menu_support.h"

#include <string>

namespace rothmel::test {

grid_bench_t::grid_bench_t()
{
    menu2::SetStepClock([this] { return now_; });
    menu2::SetWidgetSettingsSource([this] { return settings_; });
    settings_.cursor_auto_move = false;
    input_.repeat_delay = 0.4;
    input_.repeat_interval = 0.1;
}

grid_bench_t::~grid_bench_t()
{
    // Menus go first, while the clock and settings hooks they may use still stand.
    menus_.clear();
    menu2::InputStep(0, {});
    menu2::SetBalloonFactoryMaker({});
    menu2::SetStepClock({});
    menu2::SetWidgetSettingsSource({});
}

std::shared_ptr<menu2::CMenu2> grid_bench_t::MakeList(int rows, int visible)
{
    auto menu = menu2::CMenu2::Create({100, 100}, {200, 24.0f * static_cast<float>(visible)});
    menu->SetCellSize(0, 24);
    menu->SetColumnCount(1);
    menu->SetCurrentColumn(0);
    for (int row = 0; row < rows; ++row) {
        const std::string text = "row " + std::to_string(row);
        menu->AppendItem(menu2::CMenu2Item(0, std::u16string(text.begin(), text.end()), any::CAny(std::int32_t{row})));
    }
    menu->pointer_request = 0;
    menus_.push_back(menu);
    Frame(0);
    return menu;
}

void grid_bench_t::Frame(double seconds, std::vector<std::uint8_t> held, std::int32_t wheel)
{
    now_ += seconds;
    input_.keys = {};
    for (const std::uint8_t key : held) input_.keys[key] = 0x80;
    input_.wheel = wheel;
    menu2::InputStep(seconds, input_);
    menu2::CWidgets& registry = menu2::CWidgets::Instance();
    // Stamps before the number advances, so the next input step finds the widgets drawn in the
    // frame just before it.
    registry.ForEach([&](menu2::CWidget* widget) { widget->draw_stamp = registry.frame_number(); });
    registry.AdvanceFrameNumber();
}

void grid_bench_t::Press(std::uint8_t key)
{
    Frame(0.016, {key});
    Frame(0.016);
}

}  // namespace rothmel::test
