/*
 * Supplies what the effect actions share: a serial number, access to the row's parameters, and the
 * link from a unit to its subject record in the order. Construction copies the argument pointers
 * without taking ownership, so the order, user and rows must outlive the action. The passes enter
 * through compute_with_targets, which hands over to compute unless a class overrides it.
 */
#include "battle/logic/actions/action.h"

#include <algorithm>
#include <iterator>

#include "battle/act/serial_count.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

std::int32_t action_serial_counter = 0;

namespace {

// The next serial; 0 is never given, so the counter at -1 gives 1.
std::int32_t next_action_serial()
{
    // The step is made on an unsigned value, where passing the largest number is defined; on a
    // signed one it would not be.
    action_serial_counter =
        static_cast<std::int32_t>(act::serial_after(static_cast<std::uint32_t>(action_serial_counter)));
    return action_serial_counter;
}

// Byte offset of kind parameter n.
constexpr std::size_t param_offset(std::size_t n) { return 32 + 4 * n; }

}  // namespace

subject_ref_t append_subject(act::action_t& order, const unit::unit_t& unit)
{
    act::subject_t& added = order.targets.emplace_back();
    added.unit = static_cast<std::int32_t>(unit.serial);
    added.sub_id = unit.race();
    added.row = unit.record;
    // The side tells the presentation whose HUD panel shows the target's HP.
    added.flags = static_cast<std::int32_t>(unit.sides);
    added.cells = unit.area();
    added.cells2 = unit.area();
    return {order, order.targets.size() - 1};
}

std::size_t rfind_target_record(const std::vector<act::subject_t>& records, const unit::unit_t& unit)
{
    const auto number = static_cast<std::int32_t>(unit.serial);
    const auto found =
        std::find_if(records.rbegin(), records.rend(), [number](const act::subject_t& s) { return s.unit == number; });
    // Counting from the match to the reverse end gives its index plus one: for units 7, 9, 7,
    // asking for 7 gives 3 and asking for 8 gives 0.
    return static_cast<std::size_t>(std::distance(found, records.rend()));
}

action_t::action_t(const action_args_t& args)
    : order(args.order),
      user(args.user),
      skill_use(args.skill_use),
      effect(args.effect),
      modifier(args.modifier),
      known_items(args.known_items),
      serial(next_action_serial())
{
    if (user != nullptr && user->unit != nullptr)
        system = user->unit->owner;
}

action_t::~action_t() = default;

bool action_t::compute(subject_ref_t, unit::unit_snapshot_t&) { return false; }

bool action_t::compute_with_targets(subject_ref_t subject, unit::unit_snapshot_t& target, target_list&)
{
    return compute(subject, target);
}

subject_ref_t action_t::subject_of(const unit::unit_t& unit)
{
    const auto number = static_cast<std::int32_t>(unit.serial);
    const std::vector<act::subject_t>& subjects = order->targets;
    // Searches from the front, so a unit with several records gets its earliest one, unlike
    // rfind_target_record.
    for (std::size_t i = 0; i < subjects.size(); ++i)
        if (subjects[i].unit == number)
            return {*order, i};
    return append_subject(*order, unit);
}

// `effect` is read without a null check. P5, for example, lies at byte 52, and the same four bytes
// can be read as an integer or a float.
std::int32_t action_t::param_word(std::size_t n) const { return fields::read_at<std::int32_t>(*effect, param_offset(n)); }

float action_t::param_float(std::size_t n) const { return fields::read_at<float>(*effect, param_offset(n)); }

// A class that does not override this counts as a successful roll for every condition.
std::int32_t base_add_condition_t::test_chance(unit::unit_snapshot_t&, const info::conditioninf_t&) { return 0; }

}  // namespace rothmel::battle::logic
