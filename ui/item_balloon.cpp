// The grid menu's default item drawing and item balloons.
#include <algorithm>

#include "ui/grid_menu.h"
#include "ui/widget_step.h"

namespace rothmel::menu2 {

void CMenu2Item::CDefaultDraw::operator()(CMenu2&, const SDrawParam& param) const
{
    if (param.item == nullptr) return;
    const CMenu2Item& item = *param.item;
    DrawItemText(param, param.font, item.ColourForState(param.state), item.shadow_colour, nullptr, item.text.c_str(),
                 static_cast<std::int32_t>(item.text.size()));
}

// Returns 0 without a request when there is no item or no help text.
std::uint32_t CMenu2Item::CDefaultBalloon::operator()(CMenu2&, const SBalloonParam& param) const
{
    if (param.item == nullptr || param.item->help.empty()) return 0;
    const float x = param.left + param.width * 0.5f;
    // Half the cell's height, but at most 16 below its top, so the balloon stays near the top of a
    // tall cell: height 24 gives 12, height 60 gives 16.
    const float y = param.top + std::min(param.height * 0.5f, 16.0f);
    return RequestBalloon(param.item->help, x, y, balloon_options_t{7, 0, true});
}

}  // namespace rothmel::menu2
