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
        if (value != kAllBits)
            return value + 1;
    }
}

}  // namespace

skill_roll_t skill_roll_seed_init(std::uint32_t key) { return {key, key == 0 ? 0 : kSkillRollSeed}; }

skill_roll_t skill_roll_init(std::uint32_t key, unit::unit_t& unit)
{
    if (key == kRandomCellKey || key == kRandomUnitCellKey)
        return {key, draw_seed(controller_engine(controller_of(unit), unit))};
    return skill_roll_seed_init(key);
}

}  // namespace rothmel::battle::logic
