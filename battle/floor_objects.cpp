/*
 * Lays traps, stops and items on the floor's grid and translates trap destinations between words
 * and codes. Both add functions check their input, take a serial from the system, build the object
 * and register it in the system's lowers, where set_trap_destination later finds it by serial. The
 * hooks filled at the end route the battle's requests to these functions without any presentation.
 */
#include "battle/floor_objects.h"

#include "battle/battle_system.h"
#include "battle/unit/lower.h"
#include "battle/unit_record_places.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kTrapUsesAt = 40;
constexpr std::uint8_t kHiddenTrap = 0x01;
constexpr std::int32_t kLimitedTrap = 5;

struct destination_word_t {
    std::uint32_t code;
    std::u16string_view word;
};
// The codes have their top bit set, so they are kept unsigned here and cast where they meet the
// signed codes of the interface.
constexpr destination_word_t kDestinationWords[] = {{0x80000001u, u"next"},  {0x80000002u, u"skip"},
                                                    {0x80000003u, u"exit"},  {0x80000005u, u"exit2"},
                                                    {0x80000007u, u"retreat"}, {0x80000008u, u"rescue"}};

bool on_grid(const system_t& system, stratum::horizontal_t cell)
{
    // Without a floor no cell is valid. On a floor 20 wide, x runs from 0 to 19.
    const stratum::floor_t* floor = system.floor();
    return floor != nullptr && cell.x >= 0 && cell.z >= 0 && cell.x < floor->width() && cell.z < floor->height();
}

unit::trap_state_t new_trap_state(const info::unitinf_t& record, std::int32_t visibility)
{
    unit::trap_state_t state;
    const bool hides = (fields::read_at<std::uint8_t>(record, kHidingFlagsAt) & kHiddenTrap) != 0;
    // A visibility of 1 or more lays even a hiding trap in plain sight; a row without the hiding
    // bit ignores visibility.
    state.ext = hides && visibility < 1;
    // Other subtypes keep the state's default for rem.
    if (fields::read_at<std::int32_t>(record, kSubtypeAt) == kLimitedTrap)
        state.rem = fields::read_at<std::int32_t>(record, kTrapUsesAt);
    return state;
}

}  // namespace

std::shared_ptr<unit::lower_t> add_floor_trap(system_t& system, const info::unitinf_t& record,
                                              stratum::horizontal_t cell, std::int32_t visibility)
{
    const unit::lower_kind_t kind = unit::lower_kind_of(record);
    // Refused before a serial is taken, so a failed call uses none up. Items are turned away
    // because they need the item_t that add_floor_item receives.
    if (kind == unit::lower_kind_t::item || !on_grid(system, cell))
        return nullptr;
    const unit::object_init_t init{&system, system.take_serial(), &record, cell.x, cell.z};
    std::shared_ptr<unit::lower_t> object;
    // Traps need their own class: the state lives there, and set_trap_destination recognises them
    // by dynamic_cast. Other kinds become a plain lower_t.
    if (kind == unit::lower_kind_t::trap)
        object = std::make_shared<unit::ltrap_t>(init, new_trap_state(record, visibility));
    else
        object = std::make_shared<unit::lower_t>(init);
    system.lowers.add(object);
    return object;
}

std::shared_ptr<unit::litem_t> add_floor_item(system_t& system, const item_t& item, stratum::horizontal_t cell)
{
    if (item.id == 0 || item.info == nullptr || !on_grid(system, cell))
        return nullptr;
    auto object =
        std::make_shared<unit::litem_t>(unit::object_init_t{&system, system.take_serial(), item.info, cell.x, cell.z}, item);
    system.lowers.add(object);
    return object;
}

std::optional<std::int32_t> trap_destination_code(std::u16string_view word)
{
    for (const destination_word_t& entry : kDestinationWords)
        if (entry.word == word)
            return static_cast<std::int32_t>(entry.code);
    return std::nullopt;
}

std::optional<std::u16string_view> trap_destination_word(std::int32_t code)
{
    // Compared as unsigned: "next" arrives as -2147483647 and matches 0x80000001 after the cast.
    for (const destination_word_t& entry : kDestinationWords)
        if (entry.code == static_cast<std::uint32_t>(code))
            return entry.word;
    return std::nullopt;
}

bool set_trap_destination(system_t& system, std::uint32_t serial, std::int32_t code)
{
    // The cast yields null both for an unknown serial and for an object that is no trap, so one
    // test covers both. The code is stored without being looked up in the table.
    auto* trap = dynamic_cast<unit::ltrap_t*>(system.lowers.find(serial).get());
    if (trap == nullptr)
        return false;
    trap->state.no = code;
    return true;
}

void fill_floor_object_hooks(system_t& system)
{
    // The lambdas hold the system by reference, so it must outlive them. Setting these hooks again
    // also replaces ones that show actors, which is how unlink_floor_object_actors uses this
    // function.
    system.hooks.add_floor_trap.set([&system](const info::unitinf_t& record, stratum::horizontal_t cell, std::int32_t,
                                              std::int32_t visibility, const std::shared_ptr<void>&, bool) {
        return add_floor_trap(system, record, cell, visibility);
    });
    system.hooks.add_floor_item.set(
        [&system](const item_t& item, stratum::horizontal_t cell, std::int32_t, const std::shared_ptr<void>&) {
            // The second member is the queue node that an actor's commands would follow; it is
            // null as no actor is queued here.
            return floor_item_placement_t{add_floor_item(system, item, cell), nullptr};
        });
}

}  // namespace rothmel::battle
