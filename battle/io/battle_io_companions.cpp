// The battle interface's answers about the companions: who fights on the floor, the stored
// roster with who of it stands alive there, and whether one may be called in now.
#include <memory>

#include "battle/battle_system.h"
#include "battle/io/battle_io.h"
#include "battle/support/battle_main.h"
#include "battle/support/chain_scans.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

// Only a unit record of this kind can be called in as a companion.
constexpr std::int32_t kUnitKind = 1;

}  // namespace

void io_t::get_companion_ids(std::vector<std::int32_t>& out)
{
    out.clear();
    const std::shared_ptr<main_t> driver = live_driver();
    if (driver == nullptr)
        return;
    for (const auto& [serial, unit] : driver->system->units)
        if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(unit.get()); valet != nullptr && valet->in_battle)
            out.push_back(valet->valet_id);
}

std::int32_t io_t::count_companions()
{
    std::vector<std::int32_t> ids;
    get_companion_ids(ids);
    return static_cast<std::int32_t>(ids.size());
}

void io_t::get_companion_list(std::vector<companion_entry_t>& out)
{
    out.clear();
    for (const auto& [id, record] : dvalet_section())
        out.push_back({id, is_companion_present(id)});
}

bool io_t::is_companion_present(std::int32_t id)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const unit::valet_unit_t* valet = driver != nullptr ? fighting_valet(*driver->system, id) : nullptr;
    return valet != nullptr && valet->stored_hp() >= 1.0;
}

bool io_t::can_call_companion(std::int32_t id)
{
    if (!has_player() || is_companion_present(id))
        return false;
    const info::unitinf_t* record = find_unitinf(id);
    return record != nullptr && record->type == kUnitKind && dvalet_section().contains(id);
}

}  // namespace rothmel::battle
