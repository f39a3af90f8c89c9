// The catalogue on the test stage: ROTHMEL_TEST_STAGE=effects:<n> plays effect number n every
// 3 s at the ring's centre with a target 20 units ahead, owning what the catalogue hands back as
// a puppet does; effects:popups shows the battle pop-ups again and again: a number in each
// colour row, a critical number, MISS and LEVEL UP; effects:all steps through the numbers 1 to
// 731, one a second, the number shown in the debug overlay.
#pragma once
#include <string_view>

inline constexpr std::string_view kCatalogueStagePrefix = "effects:";
inline constexpr std::string_view kPopupStageValue = "effects:popups";
inline constexpr std::string_view kAllEffectsStageValue = "effects:all";
inline constexpr double kCatalogueRepeatSeconds = 3.0;
inline constexpr double kAllEffectsStepSeconds = 1.0;
// Short enough that some pop-up is always on the screen.
inline constexpr double kPopupRepeatSeconds = 0.6;

// Adds the stage to the test stage's contents, before the first frame.
void InstallCatalogueStage();
