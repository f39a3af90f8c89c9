/*
 * Queues commands on the free track that put a unit's new HP, level, MP, TP or DP on its panel and
 * in the footer. Each body() takes a node of timelines.free at a time given by the motion clock
 * and pushes onto it; the HP and level suborders share push_hp_panel() to choose between the
 * player's and a valet's panel. The values shown are those stored in the suborder.
 */
#include "battle/act/value_suborders.h"

#include <cmath>
#include <vector>

#include "base/stored_values.h"
#include "presentation/hud/panel_commands.h"

namespace rothmel::battle::act {
namespace {

// The panel that shows the unit's HP, if any, pushed behind at; returns the node pushed.
driver::node_ptr push_hp_panel(Interface::interface_t& facade, const driver::node_ptr& at, std::uint8_t panels,
                               std::int32_t unit, double hp, double max_hp)
{
    // The player's bit wins when both bits are set; with neither, nothing is pushed and the result
    // is null.
    if (panels & kPlayerPanel)
        return at->push(Interface::make_player_hp_callback(facade, hp, max_hp, false));
    if (panels & kValetPanel)
        return at->push(Interface::make_valet_hp_callback(facade, unit, hp, max_hp, false));
    return nullptr;
}

}  // namespace

void show_hp_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    const driver::node_ptr at = timelines.free.at(at_start ? 0.0 : clock.latest);
    push_hp_panel(facade, at, panels, shown_unit, hp, max_hp);
    at->push(facade.footer_hp(shown_unit, max_hp, hp, footer_flag));
}

void show_levelup_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    driver::node_ptr at = timelines.free.at(clock.latest);
    driver::node_ptr level_node;
    if (panels & kPlayerPanel)
        level_node = at->push(Interface::make_player_level_callback(facade, level));
    else if (panels & kValetPanel)
        level_node = at->push(Interface::make_level_up_callback(facade, unit, level));
    if (level_node) {
        // The HP command goes behind the level command, and the flash and footer behind the HP
        // command. level_node exists only when a panel bit is set, so push_hp_panel() takes a
        // branch too. Without a panel the footer goes straight onto the clock's node.
        at = push_hp_panel(facade, level_node, panels, unit, hp, max_hp);
        if (mark_count > 0)
            at->push(facade.level_flash(cells, unit, mark_sound));
    }
    at->push(facade.footer_hp(unit, max_hp, hp, footer_flag));
}

void show_consumed_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    std::vector<driver::node_ptr> commands;
    if (!std::isnan(hp))
        commands.push_back(Interface::make_player_hp_callback(facade, hp, max_hp, false));
    if (mp != stratum::kMissing)
        commands.push_back(Interface::make_show_consumed_callback(facade, mp, max_mp, false));
    if (tp != stratum::kMissing)
        commands.push_back(Interface::make_tp_callback(facade, unit, tp, max_tp, false));
    if (!std::isnan(dp))
        commands.push_back(Interface::make_change_dp_callback(facade, truncate_to_int32(dp), false));
    if (commands.empty())
        return;  // nothing changes: not even a wait is queued
    const driver::node_ptr at = timelines.free.at(clock.anchor_200);
    for (const driver::node_ptr& command : commands)
        at->push(command);
}

}  // namespace rothmel::battle::act
