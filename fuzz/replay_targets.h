// The targets a replay program holds: each fuzz target's entry under a name of its own, ended by
// an entry without a name. The build writes the table of each area.
#pragma once
#include <cstddef>
#include <cstdint>

struct replay_target_t {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const replay_target_t kReplayTargets[];
