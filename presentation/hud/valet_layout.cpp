/*
 * Keeps the cockpit's valet panels in two maps, by actor and by unit, and lines them up in sorted
 * order. Adding, linking and removing panels do not place them directly: they request a layout,
 * which a short-lived relocater node performs when it ends. That layout also shows or hides the dp
 * drawer, depending on whether any panel remains. The maps hold weak pointers, so each lookup must
 * lock its entry and check it.
 */
#include "presentation/hud/valet_layout.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "presentation/hud/dp_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_object.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {
namespace {

constexpr double kDpHideDelay = 0.1;

bool usable(const std::shared_ptr<vl_drawer_t>& panel)
{
    return panel && panel->active && panel->registered();
}

// Id 0 stands for no panel. Unlike usable, this also accepts a panel that is registered but no
// longer active.
std::shared_ptr<vl_drawer_t> find_usable(const std::map<std::int32_t, std::weak_ptr<vl_drawer_t>>& panels,
                                         std::int32_t id)
{
    if (id == 0)
        return nullptr;
    const auto found = panels.find(id);
    if (found == panels.end())
        return nullptr;
    std::shared_ptr<vl_drawer_t> panel = found->second.lock();
    return panel && panel->registered() ? panel : nullptr;
}

struct valet_record_t {
    std::int32_t order;
    bool second_key;
    std::int32_t actor_id;
    std::shared_ptr<vl_drawer_t> panel;

    auto key() const
    {
        // The cast puts order -1, given to unlinked panels, last within its second_key group: 2,
        // -1, 0 sorts as 0, 2, -1. Actor id and then the pointer settle ties.
        return std::make_tuple(second_key, static_cast<std::uint32_t>(order), actor_id, panel.get());
    }
};

}  // namespace

valet_relocater_t::valet_relocater_t(const pre_shared::self_t<valet_relocater_t>& self, core::core_t& core,
                                     std::weak_ptr<cockpit_t> cockpit, bool immediate)
    : cockpit(std::move(cockpit)), immediate(immediate)
{
    enter_core(core, self);
}

void valet_relocater_t::advance(core::frame_t&)
{
    // Ending at the first advance delays the layout, so requests made until then share a single
    // one.
    suicide();
}

void valet_relocater_t::on_suicide(bool forced)
{
    // A forced end skips the layout; clearing pending first keeps it from running twice.
    if (forced || !pending)
        return;
    pending = false;
    if (const std::shared_ptr<cockpit_t> owner_cockpit = cockpit.lock())
        owner_cockpit->relayout_valets(immediate);
}

std::shared_ptr<vl_drawer_t> cockpit_t::find_valet_drawer_by_actor(std::int32_t actor_id) const
{
    return find_usable(valet_drawers_by_actor, actor_id);
}

std::shared_ptr<vl_drawer_t> cockpit_t::find_valet_drawer_by_unit(std::int32_t unit) const
{
    return find_usable(valet_drawers_by_unit, unit);
}

void cockpit_t::add_valet_drawer(std::int32_t actor_id, std::int32_t level, bool immediate, double hp,
                                 double maximum)
{
    if (actor_id == 0 || core == nullptr)
        return;
    std::weak_ptr<vl_drawer_t>& entry = valet_drawers_by_actor[actor_id];
    if (const std::shared_ptr<vl_drawer_t> panel = entry.lock(); usable(panel)) {
        // An actor that already has a usable panel gets new values in place, without a new layout.
        if (panel->level != level) {
            panel->level = level;
            panel->refresh_level(false);
        }
        if (panel->set_hp(hp, maximum, immediate))
            panel->refresh_hp(false);
        return;
    }
    entry = make_pre_shared<vl_drawer_t>(*core, actor_id, level, true, hp, maximum);
    relocate_valets(immediate);
}

void cockpit_t::link_valet_drawer(std::int32_t unit, valet_order_t order, std::int32_t& actor_id, bool immediate)
{
    if (unit == 0)
        return;
    // Actor id 0 means unlink: the panel's actor id is handed back through the reference, and its
    // order returns to the unlinked values.
    if (actor_id == 0) {
        const auto found = valet_drawers_by_unit.find(unit);
        if (found == valet_drawers_by_unit.end())
            return;
        if (const std::shared_ptr<vl_drawer_t> panel = found->second.lock()) {
            actor_id = panel->actor_id;
            panel->order = -1;
            panel->second_key = false;
        }
        valet_drawers_by_unit.erase(found);
        relocate_valets(immediate);
        return;
    }
    const auto found = valet_drawers_by_actor.find(actor_id);
    if (found == valet_drawers_by_actor.end())
        return;
    const std::shared_ptr<vl_drawer_t> panel = found->second.lock();
    if (!usable(panel)) {
        valet_drawers_by_actor.erase(found);
        return;
    }
    panel->order = order.order;
    panel->second_key = order.second_key;
    std::weak_ptr<vl_drawer_t>& link = valet_drawers_by_unit[unit];
    // Compared before the link is overwritten, so linking the same panel again requests no layout.
    const bool moved = link.lock() != panel;
    link = panel;
    if (moved)
        relocate_valets(immediate);
}

void cockpit_t::remove_valet_drawer(std::int32_t unit, bool immediate)
{
    std::int32_t actor_id = 0;
    // Passing actor id 0 makes this call unlink the unit and report whose panel it had. The id
    // stays 0 if there was none, and nothing more is removed.
    link_valet_drawer(unit, valet_order_t{}, actor_id, immediate);
    const auto found = valet_drawers_by_actor.find(actor_id);
    if (actor_id == 0 || found == valet_drawers_by_actor.end())
        return;
    const std::shared_ptr<vl_drawer_t> panel = found->second.lock();
    if (usable(panel)) {
        // Inactive from here on, the panel slides out sideways at its present height.
        panel->active = false;
        panel->move_to(D3DXVECTOR2(vl_drawer_t::kOutX, panel->position.y), immediate, true);
    }
    // Other units may link to the same panel, so all such links go. If the panel has already died,
    // this clears every expired link.
    std::erase_if(valet_drawers_by_unit, [&](const auto& link) { return link.second.lock() == panel; });
    valet_drawers_by_actor.erase(found);
    relocate_valets(immediate);
}

void cockpit_t::relocate_valets(bool immediate)
{
    if (const std::shared_ptr<valet_relocater_t> running = relocater.lock(); running && running->registered()) {
        // One immediate request makes the whole shared layout immediate.
        running->immediate = running->immediate || immediate;
        return;
    }
    if (core != nullptr)
        relocater = make_pre_shared<valet_relocater_t>(*core, weak_from_this(), immediate);
}

void cockpit_t::relayout_valets(bool immediate)
{
    std::vector<valet_record_t> records;
    // Braced initialisers are evaluated from left to right, so the panel's fields are read before
    // the last one moves the pointer away.
    for (const auto& [actor_id, weak] : valet_drawers_by_actor)
        if (std::shared_ptr<vl_drawer_t> panel = weak.lock())
            records.push_back({panel->order, panel->second_key, panel->actor_id, std::move(panel)});
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });

    std::shared_ptr<dp_drawer_t> dp = dp_drawer.lock();
    if (records.empty()) {
        if (dp && immediate)
            dp->hide(true);
        else if (dp && dp->hide_timer < 0.0)
            dp->hide_timer = kDpHideDelay;
    } else {
        if (!dp || !dp->registered()) {
            const double loss_factor = pc_drawer ? pc_drawer->loss : 1.0;
            dp = make_pre_shared<dp_drawer_t>(*core, loss_factor, max_dp);
            dp_drawer = dp;
            dp->show(immediate);
        } else if (dp->hide_timer >= 0.0) {
            // A panel came back while the hide was pending, so the drawer is shown again.
            dp->show(immediate);
        }
        dp->set_dp(dp_value, false);
    }
    // Places count from 1 in sorted order, without gaps.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].panel->place(static_cast<std::int32_t>(i) + 1, immediate);
}

}  // namespace rothmel::Interface
