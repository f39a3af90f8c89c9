#include "battle/logic/actions/blow_landing.h"

#include <memory>

#include "battle/logic/actions/attack_rows.h"
#include "battle/support/order_emission.h"
#include "battle/support/passive_row.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/player_unit.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kRaceImmunityPassive = 67;
constexpr std::int32_t kImmunityLine = 172;

}  // namespace

void keep_immunity_lines(const unit::unit_t& attacker, unit::unit_snapshot_t& target, const damage_result_t& result)
{
    if (!result.race_spared || dynamic_cast<const unit::player_unit_t*>(&attacker) == nullptr ||
        attacker.record == nullptr || target.unit->record == nullptr)
        return;
    const std::int32_t wearer = attacker.record->id;
    item_container_t& items = items_container().view();
    const std::size_t index = equipment_t(items).find_kind7(wearer);
    if (index == item_container_t::npos)
        return;
    const item_t& weapon = items.records[index];
    const std::int32_t race = attack_race(*target.unit->record);
    for (const auto& [row, count] : item_passive_counts(weapon, wearer, false, kRaceImmunityPassive)) {
        if (row_parameter(*row, 0) != race)
            continue;
        bttext_message_t message = bttext_plain_text(kImmunityLine, 0);
        AppendColouredIdName(message, weapon.id);
        bttext_put_unit_of(message, *target.unit);
        if (!message.text.empty())
            target.pending_logs.emplace_back(message.text);
    }
}

void log_pending_lines(act::action_t& order, unit::unit_snapshot_t& damaged)
{
    for (const std::u16string& line : damaged.pending_logs)
        show_log_push_3(order, log_text_t(std::u16string_view(line)));
    damaged.pending_logs.clear();
}

}  // namespace rothmel::battle::logic
