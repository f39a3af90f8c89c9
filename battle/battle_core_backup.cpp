#include "base/debug_log.h"
#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/floor_start.h"
#include "battle/logic/actions/world_state_actions.h"
#include "battle/resume_point.h"
#include "battle/unit/player_unit.h"
#include "presentation/hud/battle_commands.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle {

bool battle_core_t::write_backup(tagged_writer_t& writer)
{
    return battle::write_backup(system, backup_parts_t{&drops, implement.get()}, writer);
}

void battle_core_t::show_restored_player(const std::shared_ptr<unit::player_unit_t>& player)
{
    show_active_player(player);
    if (facade)
        facade->get_container()->push(facade->focus_actor(static_cast<Interface::unit_id_t>(player->serial)));
    if (!arrival_pending)
        return;
    // The floor was entered before the save: what the entry showed of the field's states comes back.
    arrival_pending = false;
    count_raised = false;
    if (!facade)
        return;
    const field_conditions_t& field = system.field_conditions;
    if (field.loss)
        facade->get_container()->push(Interface::make_show_loss_callback(*facade, true, true));
    if (field.darkness)
        facade->get_container()->push(Interface::make_dark_callback(
            *facade, logic::shown_darkness(*field.darkness, field.terrain_scale), logic::kDarknessRequest));
}

void battle_core_t::restore_backup(const checked_backup_t& backup)
{
    const stratum_target_t target = stratum_target();
    stratum_builder_t builder;
    builder.generated = [&](std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second) {
        return battle::load_raw_stratum(system, target, kind, id, field, second) && make_presentation();
    };
    builder.room = [&](std::int32_t width, std::int32_t height, const std::string& field, std::int32_t second) {
        return battle::load_room_stratum(system, target, width, height, field, second) && make_presentation();
    };
    const unit::serial_map_t serials = battle::restore_backup(system, backup_parts_t{&drops, nullptr}, backup, builder);
    if (implement)
        restore_markers(*implement, backup, serials);
    if (const std::shared_ptr<unit::player_unit_t> player = system.active_player())
        show_restored_player(player);
    // The floor's start (its passives) is not run again; what its reveal byte shows is.
    mark_revealed_objects(system, facade.get());
    // Effects the restored states started are brought to their running look at once.
    if (facade)
        facade->get_container()->push(Interface::make_fast_forward_callback(*facade));
    DebugPrintf("battle: saved battle restored on floor %d: %zu units, %zu floor objects, %zu on the boss list",
                static_cast<int>(floor_number(system.floor_state.word)), system.units.size(),
                system.lowers.entries().size(), system.boss_units.size());
    log_player_standing(system, "saved battle restored");
}

}  // namespace rothmel::battle
