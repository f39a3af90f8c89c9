// The battle's four seed words, derived from the floor's place in the game variables so that the
// same floor of the same run repeats, and the engines each purpose draws from.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "zentlib/data/xorshift.h"

namespace rothmel::battle {

class system_t;

using seed_words_t = std::array<std::uint32_t, 4>;

// The seed words from the integer variables (6: floor word, 7: floor serial, 8 to 11: the words
// themselves; missing ones read 0). All-zero words become the classic xorshift start words.
seed_words_t seed_words_from(const std::vector<std::int32_t>& variables);
// The same from the game's variables.
seed_words_t current_seed_words();

// An engine with the default low word and the high word from seed word (key & 3) turned left by
// (key & 31), moved on by `skip` steps.
Xorshift::xorshift_t<64> derive_engine(const seed_words_t& seeds, std::uint32_t key, std::uint64_t skip);

// Sets the system's seed words and every engine derived from them.
void seed_battle(system_t& system, const seed_words_t& seeds);

}  // namespace rothmel::battle
