/*
 * Answers whether an attack row hits one target, asking the target's marks first, then the
 * action's memo, and working the answer out if neither has it. A worked-out answer is stored under
 * the target's serial, so later calls with the same memo draw nothing again.
 */
#include "battle/logic/actions/attack_hit.h"

#include <algorithm>

#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/support/passive_row.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kReflectPassive = 36;
constexpr std::int32_t kChancePassive = 105;

// The passive-105 chance: per entry the larger of the rates the row's class bits name, at least 0.
double passive_105_chance(unit::unit_t& unit, std::uint8_t mode)
{
    double p = 0.0;
    unit.for_each_passive(kChancePassive, [&](const info::passiveinf_t& row) {
        double chance = 0.0;
        if (mode & attack_flags::kPhysical)
            chance = std::max(chance, static_cast<double>(row_rate(row, 0)));
        if (mode & attack_flags::kMagical)
            chance = std::max(chance, static_cast<double>(row_rate(row, 1)));
        // Entries add up: two that each give 0.3 make 0.6. A negative rate counts as 0 and cannot
        // lower the others.
        p += chance;
        return false;
    });
    return p;
}

bool computed_hit(unit::unit_snapshot_t& target, const attack_row_t& row, bool stats_record,
                  const std::function<std::int32_t()>& resistance)
{
    unit::unit_t& unit = *target.unit;
    auto& marks = target.results.avoidance;
    if (unit.stored_hp() < 1.0)
        return true;
    if ((row.extra_flags() & attack_flags::kExactLethal) || stats_record)
        return false;
    if (unit.has_passive(kReflectPassive)) {
        marks[kTriedPassive36] = 1;
        // An empty callback would throw if called, so it stands for 0, which lets a physical row
        // return true here. The callback runs before the physical bit is tested, so magical rows
        // ask it too.
        const std::int32_t answer = resistance ? resistance() : 0;
        if (answer != 2 && (row.mode_flags() & attack_flags::kPhysical)) {
            marks[kResistedBy36] = 1;
            return true;
        }
    }
    if (unit.has_passive(kChancePassive) && hit_chance_roll(passive_105_chance(unit, row.mode_flags()))) {
        marks[kResistedBy105] = 1;
        return true;
    }
    const std::int32_t percent = row.hit_percent();
    // A percentage of 0 answers false without touching the seeds.
    return percent != 0 && hit_chance_roll(percent / 100.0);
}

}  // namespace

bool attack_hit_test(hit_memo_t& memo, unit::unit_snapshot_t& target, const info::skillinf_t& row,
                     bool stats_record, const std::function<std::int32_t()>& resistance)
{
    if (target.avoided())
        return true;
    const serial_t serial = target.unit->serial;
    if (const auto found = memo.find(serial); found != memo.end())
        return found->second == kLands;
    const bool hit = computed_hit(target, attack_row_t(row), stats_record, resistance);
    memo[serial] = hit ? kLands : kEvaded;
    return hit;
}

}  // namespace rothmel::battle::logic
