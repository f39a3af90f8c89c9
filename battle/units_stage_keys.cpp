/*
 * Builds a binding list and turns the ids matched in it back into stage commands. The two
 * functions share one layout: the key table's own bindings, then four direction keys, then
 * kStageKeys, numbered from kFirstExtraBinding. An id is therefore decoded by subtraction, and the
 * order of appending has to agree with the order of the tables.
 */
#include "battle/units_stage_keys.h"

#include <iterator>

#include "battle/units_stage_battle.h"
#include "battle/keys/key_bindings.h"
#include "framework/input_bindings.h"

namespace rothmel::battle {

namespace {

// The configuration's "wait a turn" binding.
constexpr std::int32_t kWaitBinding = 7;
// A pad byte no button reads as (a signed -1).
constexpr std::uint8_t kNoPadButton = 0xFF;

struct stage_key_t {
    std::uint8_t key;
    stage_input_t input;
};
// The key the battle attacks with.
constexpr std::uint8_t kEnterKey = 0x0D;
// After the four direction keys, in binding order.
constexpr stage_key_t kStageKeys[] = {
    {kEnterKey, {stage_command_t::attack, 0}},
    {'1', {stage_command_t::skill, 0}},
    {'2', {stage_command_t::skill, 1}},
    {'3', {stage_command_t::skill, 2}},
    {'T', {stage_command_t::throw_potion, 0}},
    {'P', {stage_command_t::pass, 0}},
    {'6', {stage_command_t::condition, kStageTransformed}},
    {'7', {stage_command_t::condition, kStageScaled}},
    {'8', {stage_command_t::condition, kStageDisguised}},
    {'4', {stage_command_t::condition, kStageBlind}},
    {'5', {stage_command_t::condition, kStageTurnLoss}},
    {'0', {stage_command_t::end_conditions, 0}},
};
// Parallel to the up, right, down, left order in which the keys are appended; reordering one
// without the other would send steps the wrong way.
constexpr std::int32_t kDirections[] = {0, 2, 4, 6};
constexpr std::int32_t kFirstStageKey = kFirstExtraBinding + static_cast<std::int32_t>(std::size(kDirections));

// Falls back to a default-constructed binding while none is active, so the reference is valid
// either way.
const direction_binding_t& direction_keys()
{
    static const direction_binding_t defaults;
    const direction_binding_t* active = directionBindings.active();
    return active != nullptr ? *active : defaults;
}

}  // namespace

key_bindings_t units_stage_key_bindings()
{
    // Works on a copy, so the extra bindings do not reach the shared key table.
    key_bindings_t bindings = key_bindings_instance().scan_table();
    const direction_binding_t& keys = direction_keys();
    for (const std::uint8_t key : {keys.up, keys.right, keys.down, keys.left})
        bindings.extra.push_back({key, kNoPadButton});
    for (const stage_key_t& key : kStageKeys)
        bindings.extra.push_back({key.key, kNoPadButton});
    return bindings;
}

std::vector<stage_input_t> stage_inputs_of(const input_event_t& event, const key_bindings_t& bindings)
{
    std::vector<std::int32_t> ids;
    match_key_bindings(event, bindings, ids);
    std::vector<stage_input_t> inputs;
    for (const std::int32_t id : ids) {
        // With id kFirstExtraBinding + 1, `direction` is 1 and the step is kDirections[1] = 2,
        // east. With kFirstExtraBinding + 5, `direction` is 5, out of range, and `stage_key` is 1,
        // the '1' key's skill 0. Ids that fit no range are dropped.
        const std::int32_t direction = id - kFirstExtraBinding;
        const std::int32_t stage_key = id - kFirstStageKey;
        if (id == kWaitBinding)
            inputs.push_back({stage_command_t::stay, 0});
        else if (direction >= 0 && direction < static_cast<std::int32_t>(std::size(kDirections)))
            inputs.push_back({stage_command_t::step, kDirections[direction]});
        else if (stage_key >= 0 && stage_key < static_cast<std::int32_t>(std::size(kStageKeys)))
            inputs.push_back(kStageKeys[stage_key].input);
    }
    return inputs;
}

}  // namespace rothmel::battle
