#include "ui/frame_menu_balloon.h"

#include <algorithm>

#include "app/settings_values.h"
#include "ui/balloon.h"
#include "ui/frame_menu.h"

namespace rothmel::frame_menu {
namespace {

struct help_balloon_t {
    menu2::CBalloon* shown = nullptr;
    double countdown_ms = 0;
    // One try per rest of the cursor: a balloon that cannot be made (its picture is missing) is
    // not tried again, and logged again, every frame.
    bool wanted = true;
};

help_balloon_t& State()
{
    static help_balloon_t state;
    return state;
}

// The balloon list may have been emptied by others (a scene dropping every balloon): a balloon
// no longer in it is not ours to destroy.
bool StillListed(const menu2::CBalloon* balloon)
{
    const auto& list = menu2::CBalloon::List();
    return std::find(list.begin(), list.end(), balloon) != list.end();
}

}  // namespace

menu2::CBalloon* ShownHelpBalloon()
{
    help_balloon_t& state = State();
    if (state.shown != nullptr && !StillListed(state.shown)) state.shown = nullptr;
    return state.shown;
}

void DropHelpBalloon()
{
    if (menu2::CBalloon* balloon = ShownHelpBalloon()) balloon->Destroy();
    State().shown = nullptr;
    State().wanted = true;
}

void RestartHelpBalloon()
{
    DropHelpBalloon();
    State().countdown_ms = std::max(0, mainSettings.BalloonTime);
}

void CountDownHelpBalloon(double seconds)
{
    double& countdown = State().countdown_ms;
    countdown = std::max(0.0, countdown - seconds * 1000.0);
}

void UpdateHelpBalloon(const CMenu& active)
{
    if (mainSettings.BalloonEnable == 0 || (active.flags & (kHidden | kFinished)) != 0) {
        DropHelpBalloon();
        return;
    }
    help_balloon_t& state = State();
    const auto cursor = static_cast<std::size_t>(active.cursor);
    if (!state.wanted || ShownHelpBalloon() != nullptr || state.countdown_ms > 0 || cursor >= active.items().size())
        return;
    const std::u16string& help = active.items()[cursor].help;
    if (help.empty()) return;
    state.wanted = false;
    // The tail points at the middle of the cursor row's top edge.
    const RECT& inner = active.inner();
    const std::int32_t x = (inner.left + inner.right) / 2;
    const std::int32_t y = inner.top + active.cursor * active.row_height() - active.scroll;
    state.shown = menu2::CBalloon::CreateWithText(x, y, help, nullptr, 0);
}

}  // namespace rothmel::frame_menu
