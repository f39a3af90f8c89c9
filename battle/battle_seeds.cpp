/*
 * Derives four seed words from the game's integer variables and starts the battle's engines from
 * them. The words are stepped with xorshift128, partly reordered by the floor serial and stepped
 * again; seed_battle then stores them and gives the purposes engines of their own, so draws for
 * items do not shift those for traps. No state is kept here: the same variables give the same
 * engines.
 */
#include "battle/battle_seeds.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/random.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/unit/unit_init.h"
#include "dungeon/seed_words.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kSerialVariable = 7;
constexpr std::size_t kFirstWordVariable = 8;
constexpr std::uint32_t kStepMask = 31;
constexpr std::uint32_t kFewestSteps = 3;
constexpr seed_words_t kClassicWords{123456789u, 362436069u, 521288629u, 0u};

// Engine keys and skips of each purpose.
struct engine_key_t {
    std::uint32_t key;
    std::uint64_t skip;
};
constexpr engine_key_t kLocate{0, 3};
constexpr engine_key_t kTrap{30, 13};
constexpr engine_key_t kReloc{16, 11};
constexpr engine_key_t kItem{2, 5};
constexpr engine_key_t kBomb{22, 17};
constexpr std::uint32_t kAcquireKey = 16;
constexpr std::uint64_t kAcquireSkips[4] = {7, 11, 13, 17};

std::int32_t variable(const std::vector<std::int32_t>& variables, std::size_t index)
{
    return index < variables.size() ? variables[index] : 0;
}

void advance(seed_words_t& words, std::uint32_t steps)
{
    xorshift128_state_t state{words[0], words[1], words[2], words[3]};
    xorshift128_discard(state, steps);
    words = {state.x, state.y, state.z, state.w};
}

// The serial's remainder by 7 names a pair of words to exchange (1..6); others exchange none.
void exchange_pair(seed_words_t& words, std::int32_t serial)
{
    constexpr std::pair<std::size_t, std::size_t> kPairs[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    const std::int32_t choice = serial % 7;
    // A negative serial has a remainder of 0 or below and exchanges nothing. Serial 10 leaves 3,
    // which picks {0, 3} and swaps the first and last words.
    if (choice >= 1 && choice <= 6)
        std::swap(words[kPairs[choice - 1].first], words[kPairs[choice - 1].second]);
}

}  // namespace

seed_words_t seed_words_from(const std::vector<std::int32_t>& variables)
{
    seed_words_t words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(variable(variables, kFirstWordVariable + i));
    const std::uint32_t floor_high = static_cast<std::uint32_t>(variable(variables, kFloorWordVariable)) >> 16;
    std::uint32_t steps = 0;
    if (variables.size() > kSerialVariable) {
        const std::int32_t serial = variables[kSerialVariable];
        // Gives 3 to 34 steps, from bits 16 to 20 of the floor word and the low five bits of the
        // serial. An upper half of 5 and serial 9 give 5 ^ 9 = 12, so 15 steps.
        steps = ((floor_high ^ static_cast<std::uint32_t>(serial)) & kStepMask) + kFewestSteps;
        advance(words, steps);
        exchange_pair(words, serial);
    } else {
        steps = (floor_high & kStepMask) + kFewestSteps;
        advance(words, steps);
    }
    // The same count again, now from the exchanged order: the exchange falls halfway and so
    // changes what the second half yields.
    advance(words, steps);
    // An all-zero xorshift state only ever yields zeros, and stepping cannot leave it, so
    // variables that are missing or zero end up here.
    if (std::all_of(words.begin(), words.end(), [](std::uint32_t w) { return w == 0; }))
        return kClassicWords;
    return words;
}

seed_words_t current_seed_words() { return seed_words_from(ivalue_section()); }

Xorshift::xorshift_t<64> derive_engine(const seed_words_t& seeds, std::uint32_t key, std::uint64_t skip)
{
    Xorshift::xorshift_t<64> engine;
    engine.low = unit::kDefaultSeedLo;
    // Key 30 takes word 30 & 3 = 2 and turns it left by 30. The low word is the same constant for
    // every key, so only the key and the skip tell engines of one floor apart.
    engine.high = std::rotl(seeds[key & 3u], static_cast<int>(key & 31u));
    engine.discard(skip);
    return engine;
}

void seed_battle(system_t& system, const seed_words_t& seeds)
{
    system.seeds = seeds;
    system.rng_locate = derive_engine(seeds, kLocate.key, kLocate.skip);
    system.rng_trap = derive_engine(seeds, kTrap.key, kTrap.skip);
    system.rng_reloc = derive_engine(seeds, kReloc.key, kReloc.skip);
    system.rng_item = derive_engine(seeds, kItem.key, kItem.skip);
    system.rng_bomb = derive_engine(seeds, kBomb.key, kBomb.skip);
    // These four share one key and so one sequence, entered after 7, 11, 13 and 17 steps.
    for (std::size_t i = 0; i < system.rng_acquire.size(); ++i)
        system.rng_acquire[i] = derive_engine(seeds, kAcquireKey, kAcquireSkips[i]);
}

}  // namespace rothmel::battle
