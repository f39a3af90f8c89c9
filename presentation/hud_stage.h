// The battle HUD on the test stage (ROTHMEL_TEST_STAGE=battle-view:hud): the list "stage\hud.json"
// places units and plays their steps as the actors' view does, while its "hud" list changes the
// panels through HUD commands (the player's HP, MP, TP and DP, valets joining and leaving,
// captions), over and over. Steps are logged as they start; "mark" logs the player's HP bar and the
// rectangles of its number glyphs in window pixels for the end-to-end checks of the drawn picture.
#pragma once

namespace rothmel::Interface {

inline constexpr const char* kHudStageValue = "battle-view:hud";
inline constexpr const char* kHudScriptPath = "stage\\hud.json";

void InstallHudStage();

}  // namespace rothmel::Interface
