/*
 * Changes the player's bag at a floor start in two passes over the same passives. The first rolls
 * the growth value of each matching stack as a percentage and rewrites the item in place; the
 * second raises the growth of the stacks that match afterwards. Both take the target id from the
 * passive's parameter 0, where 0 matches nothing. bag_change_t carries the bag, the sound flag and
 * the result from one passive to the next.
 */
#include "battle/floor_start_passives.h"

#include <memory>

#include "battle/battle_system.h"
#include "battle/support/order_stamp.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/player_unit.h"
#include "presentation/hud/log_commands.h"
#include "presentation/interface/facade.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kBagPassiveKind = 110;
constexpr std::int32_t kBagChangedText = 209;
constexpr char16_t kBagChangedSound[] = u"ef098";

std::int32_t bag_target(const info::passiveinf_t& passive) { return fields::passive_param(passive, 0); }
std::int32_t bag_result(const info::passiveinf_t& passive) { return fields::passive_param(passive, 1); }

// A stack's growth value; an individual item has none.
float stack_growth(const item_t& item) { return item.individual() ? 0.0f : item.stack.extra; }

struct bag_change_t {
    system_t& system;
    Interface::interface_t* facade;
    item_container_t& items;
    bool first_sound = true;
    bool changed = false;

    void announce(const item_t& item)
    {
        if (facade == nullptr)
            return;
        bttext_message_t message = bttext_plain_text(kBagChangedText, 0);
        append_item_with_count(message, item);
        const std::shared_ptr<driver::container_t> node = facade->get_container();
        node->push(Interface::make_log_callback(*facade, order_stamp(), basic_string_t<char16_t>(message.text)));
        // One sound for the floor start, however many lines it writes.
        if (first_sound) {
            first_sound = false;
            node->push(facade->se(kBagChangedSound, 1.0f));
        }
    }

    void transform(const info::passiveinf_t& passive)
    {
        const std::int32_t target = bag_target(passive);
        if (target == 0)
            return;
        for (item_t& item : items.records) {
            // Growth is a percentage: 25.0 gives a chance of 0.25, and an individual item has 0.
            // The id is tested first, so items that do not match draw nothing from the item
            // engine.
            if (item.id != target || !xorshift64_chance(system.rng_item, stack_growth(item) / 100.0))
                continue;
            const std::int32_t result = bag_result(passive);
            const info::unitinf_t* record = find_unitinf(result);
            if (record == nullptr)
                continue;
            // The line is built before the id and record change, so it names the item as it was.
            if (item.is_identified())
                announce(item);
            item.id = result;
            item.info = record;
            // A changed stack starts again at growth 0, so a later passive that targets the result
            // id rolls with a chance of 0 in this pass.
            if (!item.individual())
                item.stack.extra = 0.0f;
            changed = true;
        }
    }
};

}  // namespace

bool apply_floor_start_passives(system_t& system, Interface::interface_t* facade)
{
    if ((system.floor_extra.flags & floor_extra_t::kSkipsBagPassives) != 0)
        return false;
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (player == nullptr)
        return false;
    bag_change_t change{system, facade, items_container().view_for_update()};
    player->for_each_passive(kBagPassiveKind, [&](const info::passiveinf_t& passive) {
        change.transform(passive);
        return false;
    });
    // Growing only after the passives have rolled keeps this floor's gain out of this floor's
    // chances. A stack just changed can gain here if a passive targets its new id.
    player->for_each_passive(kBagPassiveKind, [&](const info::passiveinf_t& passive) {
        grow_passive_items(change.items, passive);
        return false;
    });
    return change.changed;
}

void grow_passive_items(item_container_t& items, const info::passiveinf_t& passive)
{
    const std::int32_t target = bag_target(passive);
    if (target == 0)
        return;
    const float amount = fields::passive_addend(passive);
    const float maximum = fields::passive_factor(passive);
    for (item_t& item : items.records) {
        if (item.id != target || item.individual())
            continue;
        const float value = item.stack.extra + amount;
        // With amount 5 and maximum 100, 98 becomes 100 and 40 becomes 45, while a sum of 0.5 is
        // lifted to 1.0.
        item.stack.extra = value > maximum ? maximum : value < 1.0f ? 1.0f : value;
    }
}

}  // namespace rothmel::battle
