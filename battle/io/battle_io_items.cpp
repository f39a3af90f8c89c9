// The battle interface's bag commands beyond use and drop: throwing a piece, equipping and taking
// off.
#include <memory>
#include <utility>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/io/battle_io.h"
#include "battle/io/carried_items.h"
#include "battle/io/item_throws.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/support/after_action.h"
#include "battle/support/battle_main.h"
#include "battle/support/command_steps.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

// The party's hero: the equipment belongs to it, and its lines name it unless it leads.
constexpr std::int32_t kHero = 10;
constexpr std::int32_t kEquippedMessage = 290;
constexpr std::int32_t kHeroEquippedMessage = 121;
constexpr std::int32_t kTookOffMessage = 291;
constexpr std::int32_t kHeroTookOffMessage = 122;
constexpr std::int32_t kCursedMessage = 126;
// The menus' item action that throws, in the plain mode.
constexpr std::int32_t kThrowAction = 0;
constexpr std::int32_t kPlainMode = 0;

// The line of an equipment change: the hero named unless the hero leads the party.
void add_equipment_line(log_collector_t& lines, std::int32_t named, std::int32_t plain, const item_t& item,
                        bool always_named)
{
    // The hero goes unnamed only when it leads the party and the caller doesn't insist: equipping
    // logs 121 with the hero leading and 290 with anyone else in front.
    const bool hero_leads = get_ivalue(0) == kHero;
    lines.add_message(hero_leads && !always_named ? plain : named, [&item](bttext_message_t& m) {
        append_item_with_count(m, item);
        // The hero's name is supplied for either message, so the callback needn't know which id
        // was picked.
        bttext_put_unit_coloured(m, kHero, kFriendColour);
    });
}

// Turns the collected lines into orders and plays them at once. The order list is local, so with
// no play callback set on the driver the lines are dropped while the caller's change to the bag
// stands.
void play_lines(main_t& driver, log_collector_t& lines)
{
    act::order_list_t orders;
    lines.flush(orders);
    if (driver.play && !orders.empty())
        driver.play(orders);
}

}  // namespace

bool io_t::can_place_item(std::int32_t index, bool special_way)
{
    const item_t* item = carried_item(index);
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (item == nullptr || unit == nullptr || !item_throwable(*item, special_way))
        return false;
    // The throw skill depends on both the item and the unit, so it is looked up only after the
    // null checks above. The plain mode must also have a skill, and the player must be able to use
    // the item's own throw skill now.
    const info::skillinf_t* skill = item_throw_skill(*item, *unit);
    return skill != nullptr && throw_mode_skill(0) != nullptr && logic::can_use_skill(*unit, *skill);
}

io_t::result_id io_t::use_item_with(std::int32_t index, completion_t, std::int32_t mode)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (driver == nullptr || unit == nullptr)
        return nothing;
    // Every refusal by item or mode comes back as null here, before the driver is touched. The use
    // belongs to this function and is destroyed when it returns.
    std::unique_ptr<unit::skill_use_t> use = prepare_item_throw(*unit, index, mode);
    if (use == nullptr)
        return nothing;
    driver_input_t in;
    driver->use_skill_now(*unit, in, *use);
    return handed_to_battle;
}

bool io_t::item_action_allowed(std::int32_t index, std::int32_t variant)
{
    return variant == kThrowAction && can_place_item(index, false);
}

io_t::result_id io_t::item_action(std::int32_t index, completion_t done, std::int32_t variant)
{
    // The completion is passed along, but use_item_with leaves that parameter unnamed and doesn't
    // call it; the result id is the only answer.
    return variant == kThrowAction ? use_item_with(index, std::move(done), kPlainMode) : nothing;
}

io_t::result_id io_t::equip_item(const item_ref_t& ref, std::int32_t)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    // All refusals come before the container is opened for update, so -1 means the bag is as it
    // was.
    if (driver == nullptr || unit == nullptr || !can_equip(ref, false))
        return nothing;
    item_container_t& items = items_container().view_for_update();
    const auto index = static_cast<std::size_t>(ref.index);
    const std::int32_t state = equipment_t(items).equip(index, kHero, true, {});
    // Copied after equipping, so the lines and the log describe the record as the store left it.
    const item_t worn = items.records[index];
    bump_state_revision();
    log_collector_t lines(unit->serial);
    add_equipment_line(lines, kEquippedMessage, kHeroEquippedMessage, worn, false);
    // A locked piece adds a second line after the equip line. Both ids passed are 126, so that
    // line is the same whoever leads.
    if (state == item_equipped_locked)
        add_equipment_line(lines, kCursedMessage, kCursedMessage, worn, true);
    play_lines(*driver, lines);
    // This has to follow the equip call: refresh_player asks the live unit whether it has the
    // passive, which the new piece may only just have granted.
    identify_after_wearing(worn.id);
    DebugPrintf("battle: the player equipped carried item 0x%08x (state %d)", static_cast<std::uint32_t>(worn.id), state);
    // Changing what is worn costs the turn.
    act::order_list_t turn;
    player_stay_command(*driver, turn, *unit, 0, {unit->dir, false});
    // A throw reaches the driver through use_skill_now; wearing has no skill use, so the last
    // action and the next phase are set directly after the stay command, which keeps the player's
    // facing.
    driver->last_action = kLastActToward;
    driver->post_phase = kGatherPhase;
    return handed_to_battle;
}

io_t::result_id io_t::unequip_item(const item_ref_t& ref)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const item_t* carried = carried_item(ref.index);
    // An owner of 0 means nobody wears the piece, so there is nothing to take off. The null test
    // must stay ahead of the owner call.
    if (driver == nullptr || unit == nullptr || carried == nullptr || carried->owner() == 0 || !can_unequip(ref, false))
        return nothing;
    item_container_t& items = items_container().view_for_update();
    equipment_t(items).unequip(static_cast<std::size_t>(ref.index));
    const item_t taken_off = items.records[static_cast<std::size_t>(ref.index)];
    bump_state_revision();
    log_collector_t lines(unit->serial);
    add_equipment_line(lines, kTookOffMessage, kHeroTookOffMessage, taken_off, false);
    play_lines(*driver, lines);
    DebugPrintf("battle: the player took off carried item 0x%08x", static_cast<std::uint32_t>(taken_off.id));
    // No stay command is given and the driver's phase is left alone, which is why taking off costs
    // no turn while equipping does.
    return data_changed;
}

}  // namespace rothmel::battle
