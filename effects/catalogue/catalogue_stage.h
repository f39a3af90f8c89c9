// The catalogue on the test stage: ROTHMEL_TEST_STAGE=effects:<n> plays effect number n every
// 3 s at the ring's centre with a target 20 units ahead, owning what the catalogue hands back as
// a puppet does; effects:popups shows the battle pop-ups again and again: a number in each
// colour row, a critical number, MISS and LEVEL UP.
#pragma once
#include <string_view>

inline constexpr std::string_view kCatalogueStagePrefix = "effects:";
inline constexpr std::string_view kPopupStageValue = "effects:popups";
inline constexpr double kCatalogueRepeatSeconds = 3.0;
// Short enough that some pop-up is always on the screen.
inline constexpr double kPopupRepeatSeconds = 0.6;

// Adds the stage to the test stage's contents, before the first frame.
void InstallCatalogueStage();
