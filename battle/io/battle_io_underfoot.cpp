// The battle interface's answers about what lies under the player, for the camp's lower menu:
// the item there is taken into the bag or worn, and a trap there (the stairs among them) is set
// off, each the way the battle does it when the player walks onto them.
#include <memory>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/io/battle_io.h"
#include "battle/io/carried_items.h"
#include "battle/io/item_throws.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/support/after_action.h"
#include "battle/support/battle_main.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

// The party's hero: the equipment belongs to it.
constexpr std::int32_t kHero = 10;

// The item lying on the player's cell that the entry stands for: the same entry first, else one
// of the same kind (a stack whose count changed since it was reported).
std::shared_ptr<unit::litem_t> floor_item(unit::player_unit_t& player, const item_t& entry)
{
    std::shared_ptr<unit::litem_t> same;
    std::shared_ptr<unit::litem_t> alike;
    player.owner->lowers.any_in_area(player.area(), [&](unit::lower_t& object) {
        auto* item = dynamic_cast<unit::litem_t*>(&object);
        if (item == nullptr)
            return false;
        auto shared = std::static_pointer_cast<unit::litem_t>(item->shared_from_this());
        if (item->item.same_entry(entry))
            same = std::move(shared);
        else if (alike == nullptr && item->item.same_kind(entry))
            alike = std::move(shared);
        return same != nullptr;
    });
    return same != nullptr ? same : alike;
}

// A trap of that record shown on the player's cell.
std::shared_ptr<unit::ltrap_t> trap_here(unit::player_unit_t& player, const info::unitinf_t& record)
{
    std::shared_ptr<unit::ltrap_t> found;
    player.owner->lowers.any_in_area(player.area(), [&](unit::lower_t& object) {
        auto* trap = dynamic_cast<unit::ltrap_t*>(&object);
        if (trap != nullptr && trap->record == &record && !trap->state.ext)
            found = std::static_pointer_cast<unit::ltrap_t>(trap->shared_from_this());
        return found != nullptr;
    });
    return found;
}

// Whether the item may be carried at all, the bag's room aside: a swap makes the room.
bool carriable(const item_t& item)
{
    return !(item.individual() && item.words[0] != 0) && items_container().view().check_item(item) != item_unsuitable;
}

// Whether the hero could wear the item were it in the bag: the bag's own equip test on a copy.
bool wearable_from_bag(const item_t& item)
{
    item_container_t trial = items_container().view();
    trial.push_copy(item);
    return equipment_t(trial).can_equip(trial.records.size() - 1, kHero) == item_allowed;
}

// The skill a use of the lying item runs, when the player can pay for it now.
const info::skillinf_t* usable_skill(unit::player_unit_t& player, const unit::litem_t& item)
{
    const info::skillinf_t* skill = item_skill(item.item);
    return skill != nullptr && logic::can_use_skill(player, *skill) ? skill : nullptr;
}

// The skill the lying item flies with when the player may throw it now.
const info::skillinf_t* throwable_skill(unit::player_unit_t& player, const unit::litem_t& item)
{
    if (throw_mode_skill(0) == nullptr || !item_throwable(item.item, false))
        return nullptr;
    const info::skillinf_t* skill = item_throw_skill(item.item, player);
    return skill != nullptr && logic::can_use_skill(player, *skill) ? skill : nullptr;
}

// The object that flies: the lying item itself when it is one piece, else one piece split off
// onto its cell (the stack left one less); none when the floor refuses the piece.
std::shared_ptr<unit::litem_t> piece_to_throw(system_t& system, const std::shared_ptr<unit::litem_t>& lying,
                                              const std::shared_ptr<int>& token)
{
    if (lying->item.individual() || lying->item.stack.count < 2)
        return lying;
    item_t piece = lying->item;
    piece.stack.count = 1;
    const floor_item_placement_t placed =
        system.hooks.add_floor_item.call_or(floor_item_placement_t{}, piece, lying->area().lo, kThrownPlacement, token);
    if (placed.item == nullptr)
        return nullptr;
    --lying->item.stack.count;
    return placed.item;
}

}  // namespace

bool io_t::underfoot_can_use(const item_t& entry)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    return item != nullptr && usable_skill(*unit, *item) != nullptr;
}

io_t::result_id io_t::underfoot_use(const item_t& entry)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    const info::skillinf_t* skill = item != nullptr ? usable_skill(*unit, *item) : nullptr;
    if (driver == nullptr || skill == nullptr)
        return nothing;
    DebugPrintf("battle: the player uses floor item 0x%08x underfoot", static_cast<std::uint32_t>(item->item.id));
    // The use takes its piece from the floor, as a carried item's from the bag.
    unit::skill_use_t use(item, skill, 0);
    driver_input_t in;
    driver->use_skill_now(*unit, in, use);
    return handed_to_battle;
}

bool io_t::underfoot_actions_allowed(const item_t& entry)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    return item != nullptr && throwable_skill(*unit, *item) != nullptr;
}

io_t::result_id io_t::underfoot_item_action(const item_t& entry, bool&, std::int32_t variant)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> lying = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    const info::skillinf_t* mode_skill = throw_mode_skill(variant);
    const info::skillinf_t* skill = lying != nullptr ? throwable_skill(*unit, *lying) : nullptr;
    if (driver == nullptr || mode_skill == nullptr || skill == nullptr)
        return nothing;
    auto token = std::make_shared<int>(0);
    const std::shared_ptr<unit::litem_t> thrown = piece_to_throw(*driver->system, lying, token);
    if (thrown == nullptr)
        return nothing;
    DebugPrintf("battle: the player throws floor item 0x%08x underfoot in mode %d, %d left lying",
                static_cast<std::uint32_t>(thrown->item.id), variant, thrown == lying ? 0 : lying->item.pieces());
    unit::skill_use_t use(thrown, mode_skill, skill, std::move(token));
    driver_input_t in;
    driver->use_skill_now(*unit, in, use);
    return handed_to_battle;
}

bool io_t::underfoot_can_take(const item_t& entry)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    return item != nullptr && !item_refused(item->item);
}

std::int32_t io_t::take_floor_item(unit::litem_t& item, bool& keep_open)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (driver == nullptr || unit == nullptr)
        return -1;
    log_collector_t lines(unit->serial);
    act::order_list_t orders;
    const std::int32_t index = pick_up_item(*driver, item, *unit, lines, orders);
    if (index < 0)
        return -1;
    lines.flush(orders);
    if (driver->play)
        driver->play(orders);
    // The pick-up sound was the feedback.
    keep_open = false;
    DebugPrintf("battle: the player took floor item 0x%08x into the bag (index %d)", static_cast<std::uint32_t>(item.item.id),
                index);
    return index;
}

io_t::result_id io_t::underfoot_take(const item_t& entry, bool& keep_open)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    return item != nullptr && take_floor_item(*item, keep_open) >= 0 ? data_changed : nothing;
}

bool io_t::underfoot_can_equip(item_t entry)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    return item != nullptr && item->item.individual() && !item_refused(item->item) && wearable_from_bag(item->item);
}

io_t::result_id io_t::underfoot_equip(item_t entry, bool& keep_open)
{
    if (!underfoot_can_equip(entry))
        return nothing;
    const std::int32_t index = take_floor_item(*floor_item(*player(), entry), keep_open);
    if (index < 0)
        return nothing;
    // Taken, it is worn as from the bag; the bag's own equip costs the turn.
    const result_id worn = equip_item(item_ref_t{index}, 0);
    return worn == nothing ? data_changed : worn;
}

bool io_t::underfoot_can_swap(const item_t& entry)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> item = unit != nullptr ? floor_item(*unit, entry) : nullptr;
    return item != nullptr && carriable(item->item) && !items_container().view().records.empty();
}

bool io_t::can_swap_out(std::int32_t index)
{
    const item_t* item = carried_item(index);
    return item != nullptr && item->info != nullptr && !item->locked_and_worn();
}

std::int32_t io_t::swap_with_held(const std::shared_ptr<const item_t>& held, bool& sound, std::int32_t index)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::litem_t> lying = unit != nullptr && held != nullptr ? floor_item(*unit, *held) : nullptr;
    if (driver == nullptr || lying == nullptr || !can_swap_out(index) || !carriable(lying->item))
        return nothing;
    item_container_t& bag = items_container().view_for_update();
    // The bag without the piece must take the item, and the floor the piece, before anything moves.
    item_container_t trial = bag;
    trial.erase_one(static_cast<std::size_t>(index), true);
    if (trial.check_item(lying->item) != item_allowed)
        return nothing;
    item_t given = bag.records[static_cast<std::size_t>(index)];
    // Taken off before it leaves, as a drop does.
    if (given.owner() != 0)
        given.words[0] = 0;
    log_collector_t laid_lines(unit->serial);
    const std::shared_ptr<unit::litem_t> laid = lay_on_floor(*driver, given, lying->area().lo, laid_lines);
    if (laid == nullptr)
        return nothing;
    bag.erase_one(static_cast<std::size_t>(index), true);
    // The trial above is the pick-up's own test, so the item is taken.
    log_collector_t lines(unit->serial);
    act::order_list_t orders;
    pick_up_item(*driver, *lying, *unit, lines, orders);
    lines.flush(orders);
    laid_lines.flush(orders);
    if (driver->play)
        driver->play(orders);
    bump_state_revision();
    sound = false;
    DebugPrintf("battle: the player swapped floor item 0x%08x for carried item 0x%08x", static_cast<std::uint32_t>(lying->item.id),
                static_cast<std::uint32_t>(given.id));
    return 5;
}

bool io_t::object_can_act(const info::unitinf_t& record)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    return unit != nullptr && trap_here(*unit, record) != nullptr;
}

io_t::result_id io_t::object_act(const info::unitinf_t& record)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const std::shared_ptr<unit::ltrap_t> trap = unit != nullptr ? trap_here(*unit, record) : nullptr;
    if (driver == nullptr || trap == nullptr)
        return nothing;
    const bool went_off = set_off_trap(*driver, *trap, *unit);
    DebugPrintf("battle: the player used floor object 0x%08x: %s", static_cast<std::uint32_t>(record.id),
                went_off ? "it went off" : "nothing happened");
    return went_off ? handed_to_battle : nothing;
}

}  // namespace rothmel::battle
