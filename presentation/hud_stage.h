// The battle HUD on the test stage (ROTHMEL_TEST_STAGE=battle-view:hud): the list "stage\hud.json"
// places units and plays their steps as the actors' view does, while its "hud" list changes the
// panels through HUD commands (the player's HP, MP, TP and DP, valets joining and leaving,
// captions, overlays, pop-ups), over and over. Some steps wait on the player: a notice box, a
// yes/no question, the help page and an arrow following the pointer until a click. Steps are
// logged as they start; "mark" logs the player's HP bar and the rectangles of its number glyphs,
// and "pop" the risen pop-up, in window pixels for the end-to-end checks of the drawn picture.
#pragma once

namespace rothmel::Interface {

inline constexpr const char* kHudStageValue = "battle-view:hud";
inline constexpr const char* kHudScriptPath = "stage\\hud.json";

void InstallHudStage();

}  // namespace rothmel::Interface
