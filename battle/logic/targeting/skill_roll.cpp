/*
 * Turns a key into a seed, drawn from the unit's controller engine for two special keys and fixed
 * otherwise, from which a pick below a count can be repeated with the same result.
 */
#include "battle/logic/targeting/skill_roll.h"

#include "battle/logic/controllers.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {
namespace {

constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Uniform in [1, 2^64 - 1]: two outputs make a value, all bits set is drawn again.
std::uint64_t draw_seed(Xorshift::xorshift_t<64>& engine)
{
    for (;;) {
        const std::uint64_t high = engine.next();
        const std::uint64_t value = high << 32 | engine.next();
        // Excluding all bits set keeps the + 1 from wrapping to zero.
        if (value != kAllBits)
            return value + 1;
    }
}

constexpr std::uint64_t kRollWarmUp = 4;
constexpr std::uint64_t kOutputs = std::uint64_t{1} << 32;

}  // namespace

skill_roll_t skill_roll_seed_init(std::uint32_t key) { return {key, key == 0 ? 0 : kSkillRollSeed}; }

skill_roll_t skill_roll_init(std::uint32_t key, unit::unit_t& unit)
{
    if (key == kRandomCellKey || key == kRandomUnitCellKey)
        return {key, draw_seed(controller_engine(controller_of(unit), unit))};
    return skill_roll_seed_init(key);
}

std::uint32_t skill_roll_pick(const skill_roll_t& roll, std::uint32_t count)
{
    if (count == 0)
        return 0;
    Xorshift::xorshift_t<64> engine;
    engine.set_state(roll.seed);
    engine.discard(kRollWarmUp);
    // For count 3 the bucket is 1431655765, so output 4294967295 gives index 3 and is drawn again;
    // each index thus covers equally many outputs.
    const std::uint64_t bucket = kOutputs / count;
    for (;;)
        if (const std::uint64_t index = engine.next() / bucket; index < count)
            return static_cast<std::uint32_t>(index);
}

}  // namespace rothmel::battle::logic
