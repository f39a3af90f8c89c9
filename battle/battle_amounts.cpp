/*
 * Computes an amount as a product of factors from the tuning values and the system's difficulty;
 * the config and unit variants only choose the base and whether boss_alive() brings in the boss
 * factor.
 */
#include "battle/battle_amounts.h"

#include "battle/battle_system.h"
#include "battle/unit/unit.h"
#include "script/host/script_arguments.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kBossFactor = 52;
constexpr std::uint32_t kFirstStageFactor = 56;
constexpr std::int32_t kStageStride = 3;
constexpr std::int32_t kPlainKeys[] = {49, 50};
constexpr double kRoundUp = 0.5;

double boss_factor()
{
    // Read once, on the first call; a later change of the tuning value is not seen.
    static const double factor = config::tuning_float(kBossFactor, 1.0f);
    return factor;
}

double stage_factor(std::int32_t stage)
{
    static std::int32_t cached_stage = -1;
    static double cached = 1.0;
    // Only the last stage is remembered: stage 2 reads key 56 + 3 * 2 = 62, and another stage
    // reads anew.
    if (stage != cached_stage) {
        cached_stage = stage;
        cached = config::tuning_float(static_cast<std::uint32_t>(kFirstStageFactor + kStageStride * stage), 1.0f);
    }
    return cached;
}

}  // namespace

std::int32_t scaled_amount(const system_t& system, std::int32_t base, bool boss_scaled, std::int32_t stage)
{
    double amount = static_cast<double>(base);
    if (boss_scaled)
        amount *= boss_factor();
    if (stage >= 0)
        amount *= stage_factor(stage);
    const double multiplier = system.difficulty != nullptr ? system.difficulty->factor_12[3] : 1.0;
    // Base 10, boss factor 1.25 and multiplier 1 hand over 12.5 + 0.5 = 13.
    return SaturateToInt32(multiplier * amount + kRoundUp);
}

std::int32_t scaled_config_amount(const system_t& system, std::int32_t key)
{
    const std::int32_t base = config::tuning_int(static_cast<std::uint32_t>(key), 1);
    const bool plain = key == kPlainKeys[0] || key == kPlainKeys[1];
    return scaled_amount(system, base, !plain && boss_alive(system));
}

std::int32_t scaled_unit_amount(const system_t& system) { return scaled_amount(system, 1, boss_alive(system)); }

bool boss_alive(const system_t& system)
{
    for (const std::weak_ptr<unit::unit_t>& weak : system.boss_units)
        if (const std::shared_ptr<unit::unit_t> boss = weak.lock(); boss && boss->stored_hp() >= 1.0)
            return true;
    return false;
}

}  // namespace rothmel::battle
