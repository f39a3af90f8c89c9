// The floor on the test stage: ROTHMEL_TEST_STAGE=floor:<layout id>:<seed> builds that floor,
// lists its grid on the debug log, draws its grid lines and room boxes over the empty field and
// fills its minimap in room by room, one room a second.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "dungeon/seed_words.h"

namespace rothmel::stratum {

struct floor_stage_value_t {
    std::uint32_t layout = 0;
    seed_words_t seeds;
};

// The layout and seed words of "floor:<id>:<seed>" (decimal), or none.
std::optional<floor_stage_value_t> ParseFloorStageValue(std::string_view value);

// Adds the floor content to the test stage; called once at start-up.
void InstallFloorStage();

}  // namespace rothmel::stratum
