// The store's keyed random streams (the engine cache the battle fills) as a save carries them:
// part of the player's state, so that a loaded game draws on from where the saved one stood.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace rothmel {

// Every stream the cache holds, as {key, state}, in ascending key order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> keyed_streams_in_key_order();

// Puts one stream's state, replacing what the cache held under its key.
void set_keyed_stream(std::uint64_t key, std::uint64_t state);

}  // namespace rothmel
