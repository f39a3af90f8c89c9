#include "base/debug_log.h"
#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/resume_point.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

bool battle_core_t::write_backup(tagged_writer_t& writer)
{
    return battle::write_backup(system, backup_parts_t{&drops, implement.get()}, writer);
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
        show_active_player(player);
    arrival_pending = false;
    count_raised = false;
    DebugPrintf("battle: saved battle restored on floor %d: %zu units, %zu floor objects",
                static_cast<int>(floor_number(system.floor_state.word)), system.units.size(),
                system.lowers.entries().size());
    log_player_standing(system, "saved battle restored");
}

}  // namespace rothmel::battle
