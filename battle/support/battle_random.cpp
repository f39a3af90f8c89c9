#include "battle/support/battle_random.h"

#include "base/random.h"

namespace rothmel::battle {
namespace {

// The global engine as the draw templates take it.
struct global_engine_t {
    std::uint32_t operator()() const { return NextRandom(); }
};

}  // namespace

std::uint32_t random_bits32()
{
    global_engine_t engine;
    return ::random_bits32(engine);
}

std::uint32_t random_index(std::uint32_t n)
{
    global_engine_t engine;
    return ::random_index(engine, n);
}

}  // namespace rothmel::battle
