/*
 * Freezes one unit's figures for a computation: the constructor takes the base statistics once and
 * derives bonuses, adjustments, maximum HP and the dying mark from them. HP itself stays live and
 * is read and written through the unit.
 */
#include "battle/unit/unit_snapshot.h"

#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::uint32_t kBossSide = 0x02u;

std::int32_t side_column_of(std::uint32_t sides)
{
    const std::uint32_t hostile = hostile_byte(sides);
    // Tested first, so that a hostile byte of 0x03 gives 2 and not 1.
    if (hostile & kBossSide)
        return 2;
    return hostile != 0 ? 1 : 0;
}

}  // namespace

// The unit's statistics are worked out once, and its maximum HP and dying state from them.
unit_snapshot_t::unit_snapshot_t(const std::shared_ptr<unit_t>& from)
    : unit(from), subject(from.get()), hostile(hostile_byte(from->sides) != 0 ? 1 : 0),
      side_column(side_column_of(from->sides)), base_stats(from->base_statistics()),
      stats(add_stat_blocks(base_stats, from->passive_stat_bonus(base_stats))),
      adjustments(from->stat_adjustments_for(base_stats)), hidden(from->record_switch != 0 || from->is_hidden() ? 1 : 0)
{
    // Needs stats and adjustments, which the initialisers fill after base_stats, in the header's
    // member order.
    max_hp = from->max_hp_of(finished_statistics(stats, adjustments));
    dying = from->dying_at_max(max_hp) ? 1 : 0;
}

bool unit_snapshot_t::avoided() const { return results.avoidance[1] != 0 || results.avoidance[2] != 0; }

bool unit_snapshot_t::is_down() const { return unit->stored_hp() < 1.0; }

double unit_snapshot_t::hp_now() const { return unit->stored_hp_limited(max_hp); }

void unit_snapshot_t::set_hp(double hp)
{
    if (unit->set_stored_hp_capped(hp, false, max_hp))
        max_hp = unit->max_hp();
}

}  // namespace rothmel::battle::unit
