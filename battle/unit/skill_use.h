// What one use of a skill or an item tells the skill execution: the record in use, where it came
// from (the item container, the floor, an item object) and what the use reports. The code that
// starts the use keeps it for exactly one call of the execution.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "zentlib/data/table_records.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::unit {

class object_t;
class litem_t;
class unit_t;

inline constexpr std::int32_t kNoItemSlot = static_cast<std::int32_t>(0x80000000u);

// Fields keep the order in which the record is laid out, so that leaving the use releases the
// callback, the token, the spare shared pointer, the origin, the item copy, the floor item and
// then the effects, in that order.
struct skill_use_t {
    // The plain form: a skill a unit uses from the origin the caller names.
    skill_use_t(const info::skillinf_t* skill, std::int32_t user_value, std::int32_t ignored,
                std::weak_ptr<object_t> origin, std::uint8_t alt_message);
    // The item-container form: the item in that slot of the player's container.
    skill_use_t(std::int32_t slot, const info::skillinf_t* skill, std::int32_t user_value);
    // The floor form: an item lying on the floor.
    skill_use_t(const std::shared_ptr<litem_t>& floor_item, const info::skillinf_t* skill, std::int32_t user_value);
    // The item-object form: as the floor form with a copy of the item and the caller's token.
    skill_use_t(const std::shared_ptr<litem_t>& floor_item, const info::skillinf_t* first,
                const info::skillinf_t* second_record, std::shared_ptr<int>&& token_in);
    skill_use_t(const skill_use_t&) = delete;
    skill_use_t& operator=(const skill_use_t&) = delete;

    const info::skillinf_t* skill = nullptr;
    // Set, the execution works with it in place of `skill`.
    const info::skillinf_t* second = nullptr;
    // Set, the execution reports it for the use in place of the record in effect.
    const info::skillinf_t* reported = nullptr;
    std::vector<std::shared_ptr<void>> effects;  // filled and read by the execution
    std::int32_t source_id = 0;
    std::weak_ptr<litem_t> source;
    // The container slot of the item used; kNoItemSlot leaves the container alone.
    std::int32_t item_slot = kNoItemSlot;
    std::shared_ptr<item_t> item;
    std::int32_t use_word = 0;
    // Whether it is nonzero goes to the action the use creates.
    std::int32_t action_flag = 0;
    // With no message id, 1 picks the alternative use message.
    std::uint8_t alt_message = 0;
    // Nonzero: the use message names this id in place of the user.
    std::int32_t name_id = 0;
    std::uint8_t active = 1;
    std::uint8_t spare_byte = 0;
    // Handed to the action the use creates.
    std::int32_t action_word = 0;
    std::weak_ptr<object_t> origin;
    std::shared_ptr<void> held;
    std::shared_ptr<int> token;
    std::int32_t user_value = 0;
    std::int32_t extra_words[2] = {0, 0};
    std::function<void()> callback;
    // -1 no use message, 0 the execution's choice, else the message's battle-text id.
    std::int32_t message_id = 0;
    // Set when the use takes its power from fixed statistics (a trap's): the actions then skip
    // the targets that nothing reached.
    const stat_block_t* stats_record = nullptr;
    // The carried item the player chose to use the skill on: its kind (0 none) and its place in
    // the bag (kNoItemSlot none). Not the item being used, which `item_slot` names.
    std::int32_t item_id = 0;
    std::int32_t item_index = kNoItemSlot;
};

// Names the carried item at the index as the one the use works on; false, with the use left as
// it was, when the index lies outside the bag.
bool choose_carried_item(skill_use_t& use, std::int32_t index);

// A copy of the item's id, record and flags, with the value part of its form: all four words of
// an individual item, the count and rotation of a stack.
std::shared_ptr<item_t> copy_item_for_use(const item_t& item);

// The deliverables of the battle parameter id (bit 0x00800000 ignored), without those of the
// owner id (0 keeps them all), in their order.
std::vector<std::pair<double, const info::unitinf_t*>> param_deliverables_except(std::int32_t id, std::int32_t owner);

// The sum of the first rates of the unit's rows of the kind that count: a row with a second
// parameter counts only while the unit's own entries lack that id, a row with a first parameter
// only while they hold it.
double passive_value_sum(unit_t& unit, std::int32_t kind);

}  // namespace rothmel::battle::unit
