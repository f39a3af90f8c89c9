/*
 * Copies actor records without their step buffer and cached centre, and merges the HP changes of
 * an action into one shown change.
 */
#include "battle/act/unit_records.h"

#include <cmath>
#include <set>

namespace rothmel::battle::act {

pre_unit_t::pre_unit_t(const pre_unit_t& other)
    : unit(other.unit),
      sub_id(other.sub_id),
      row(other.row),
      flags(other.flags),
      voiceless(other.voiceless),
      hidden(other.hidden),
      masked(other.masked),
      cells(other.cells),
      cells2(other.cells2),
      voice_kinds(other.voice_kinds),
      unit_set(other.unit_set),
      voice_choices(other.voice_choices)
{
}

pre_unit_t& pre_unit_t::operator=(const pre_unit_t& other)
{
    // The copy is made in a temporary and moved in, so the copy constructor's member list is the
    // only one to keep up.
    if (this != &other)
        *this = pre_unit_t(other);
    return *this;
}

void unit_t::add_hp_change(double amount, std::int32_t footer_flag, double before, double after, double max_hp)
{
    if (!hp_change) {
        hp_change = std::make_shared<hp_ex>(before, after, max_hp, amount, footer_flag);
        return;
    }
    // The first known HP before stays: 50 to 40, then 40 to 25, shows 50 to 25 with the two
    // amounts summed.
    if (std::isnan(hp_change->before))
        hp_change->before = before;
    hp_change->after = after;
    hp_change->max_hp = max_hp;
    hp_change->footer_flag = footer_flag;
    hp_change->delta += amount;
}

}  // namespace rothmel::battle::act
