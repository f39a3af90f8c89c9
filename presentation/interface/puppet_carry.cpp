/*
 * Copies placement from one puppet to another and adds shared alpha values to a puppet, creating
 * its source list when first needed.
 */
#include "presentation/interface/puppet_carry.h"

namespace rothmel::Interface {

void carry_place(const puppet::implement_t& from, puppet::implement_t& to)
{
    to.base_position = from.base_position;
    to.offset = from.offset;
    to.tilt = from.tilt;
    to.sprite_layout_hint = from.sprite_layout_hint;
    if (from.main_part && to.main_part)
        to.main_part->facing = from.main_part->facing;
}

void add_alpha_sources(puppet::implement_t& to, const std::vector<std::shared_ptr<double>>& alphas)
{
    if (alphas.empty())
        return;
    if (!to.alpha_sources)
        to.alpha_sources = std::make_unique<puppet::source_list_t<double>>();
    // Null entries are skipped. The list refers to its values weakly, so whoever owns an alpha
    // must keep holding it.
    for (const std::shared_ptr<double>& alpha : alphas)
        if (alpha)
            to.alpha_sources->add(alpha);
}

}  // namespace rothmel::Interface
