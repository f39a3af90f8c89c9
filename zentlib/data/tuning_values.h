// The battle tuning values as the data layer reads them. The values live with the battle
// (bt_config_t), which installs its reader here; until it does, every value is missing and
// each caller's fallback stands.
#pragma once
#include <cstdint>

namespace rothmel::config {

struct tuning_reader_t {
    // The value of id converted, or the fallback when the id is missing or its value empty.
    std::int32_t (*as_int)(std::uint32_t id, std::int32_t fallback);
    float (*as_float)(std::uint32_t id, float fallback);
};

void install_tuning_reader(const tuning_reader_t* reader);

std::int32_t tuning_int(std::uint32_t id, std::int32_t fallback);
float tuning_float(std::uint32_t id, float fallback);

}  // namespace rothmel::config
