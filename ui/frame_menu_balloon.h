// The frame menus' help balloon: one for all of them, showing the help text of the active menu's
// cursor item once the cursor has rested for the configured balloon delay.
#pragma once

namespace rothmel::menu2 {
class CBalloon;
}

namespace rothmel::frame_menu {

class CMenu;

// Takes the balloon off the screen, if one is shown.
void DropHelpBalloon();
// The cursor moved: the balloon goes and the delay starts again.
void RestartHelpBalloon();
// One input step: the elapsed time counts down the delay (not below 0).
void CountDownHelpBalloon(double seconds);
// Shows the active menu's cursor item help once the delay is over, while balloons are on and the
// menu is neither hidden nor finished; otherwise takes the balloon away.
void UpdateHelpBalloon(const CMenu& active);
// The balloon on the screen, or null.
menu2::CBalloon* ShownHelpBalloon();

}  // namespace rothmel::frame_menu
