/*
 * Changes records of the party's item container in place, once per use and before the targets are
 * handled. Each effect finds its record by the used item or by what the user wears, edits it, and
 * adds a line to the order's log. Refining and appending copy the record before the edit, because
 * their lines name the item as it was. Sweets instead saves the old kind and advances a seed word
 * of the dungeon for its draw.
 */
#include "battle/logic/actions/item_effects.h"

#include <algorithm>
#include <vector>

#include "base/random.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/turn/item_marks.h"
#include "battle/support/seed_roles.h"
#include "battle/text/object_names.h"
#include "battle/unit/skill_use.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::size_t kSweetsPoolByte = 74;
constexpr std::uint8_t kSweetsPoolBit = 0x02;
constexpr std::uint32_t kPlusCapKey = 10;
constexpr std::int32_t kDefaultPlusCap = 99;
constexpr std::int32_t kWeaponType = 7;
constexpr std::int32_t kSweetsNamedLine = 248;
constexpr std::int32_t kSweetsTurnedLine = 249;
constexpr std::int32_t kRefinedLine = 99;
constexpr std::int32_t kSealAttribute = 0x29;
constexpr std::int32_t kSealLine = 81;
constexpr std::int32_t kGuardAttribute = 0x13;
constexpr std::int32_t kGuardLine = 100;
constexpr std::int32_t kAppendedLine = 101;

// The entry the use selected: at its slot when it still holds the kind, else the first known
// record of the kind, else the first of the kind; npos for none.
std::size_t selected_entry(const std::vector<item_t>& records, std::int32_t kind, std::int32_t slot)
{
    // The slot can be out of range or hold another kind by now, so it counts only if its id still
    // matches. If kind 5 was used from slot 2 and that slot now holds kind 9, the search falls
    // back to the first identified record of kind 5.
    if (slot >= 0 && static_cast<std::size_t>(slot) < records.size() && records[slot].id == kind)
        return static_cast<std::size_t>(slot);
    const auto of_kind = [kind](const item_t& item) { return item.id == kind; };
    const auto known = std::ranges::find_if(records, [&](const item_t& item) { return of_kind(item) && item.is_identified(); });
    if (known != records.end())
        return static_cast<std::size_t>(known - records.begin());
    const auto any = std::ranges::find_if(records, of_kind);
    return any != records.end() ? static_cast<std::size_t>(any - records.begin()) : item_container_t::npos;
}

// The pool keeps the order of the unit table, and the draw indexes into it, so the same seed
// output gives another kind if the table's order or flags change.
std::vector<const info::unitinf_t*> sweets_pool()
{
    std::vector<const info::unitinf_t*> pool;
    for (const info::unitinf_t* record = tables::btUnit.begin(); record != tables::btUnit.end(); ++record)
        if ((fields::read_at<std::uint8_t>(*record, kSweetsPoolByte) & kSweetsPoolBit) != 0)
            pool.push_back(record);
    return pool;
}

// One step of the sweets word; the output picks the pool entry.
const info::unitinf_t* draw_sweets(const std::vector<const info::unitinf_t*>& pool)
{
    // The pool must not be empty, since its size is the divisor below; the caller checks that
    // first.
    std::uint32_t& word = seed_word(seed_role_t::sweets);
    xorshift32_t engine(word);
    const std::uint32_t output = engine();
    word = engine.x;
    // With an output of 17 and a pool of 5 this picks entry 2.
    return pool[output % pool.size()];
}

std::int32_t attribute_line(std::int32_t attribute)
{
    if (attribute == kSealAttribute)
        return kSealLine;
    return attribute == kGuardAttribute ? kGuardLine : kAppendedLine;
}

}  // namespace

void sweets_t::learn(std::int32_t kind)
{
    mark_item_known(kind);
    // The kind goes into `known_items` only when that set is present and the kind's dungeon flag
    // entry has a nonzero magnitude.
    if (known_items != nullptr && dungeon_flag_entry(kind).magnitude != 0)
        known_items->insert(kind);
}

bool sweets_t::global_before_compute(target_list&)
{
    if (skill_use == nullptr || skill_use->item_id == 0)
        return false;
    std::vector<item_t>& records = items_container().view_for_update().records;
    const std::size_t at = selected_entry(records, skill_use->item_id, skill_use->item_index);
    if (at == item_container_t::npos)
        return false;
    const std::vector<const info::unitinf_t*> pool = sweets_pool();
    // Leaves before the seed word is advanced or any record is touched.
    if (pool.empty())
        return false;
    const info::unitinf_t* turned_into = draw_sweets(pool);
    // Both values are saved now because the record's id and row are overwritten below, while the
    // message still has to name the old kind.
    const std::int32_t old_kind = records[at].id;
    const bool had_record = records[at].info != nullptr;
    if (old_kind != 0) {
        identify(items_container().view_for_update().records[at]);
        learn(old_kind);
    }
    if (turned_into->id != 0)
        learn(turned_into->id);
    // The record is fetched again by index after the identifying steps rather than held by
    // reference across them.
    item_t& entry = items_container().view_for_update().records[at];
    // Id and row have to change together, as other code reads either one. The remaining fields are
    // not reassigned here, so the new kind takes over what the old record held.
    entry.id = turned_into->id;
    entry.info = turned_into;
    // If the old record had no table row, the shorter line is used and only the new item is named.
    bttext_message_t message = bttext_plain_text(had_record ? kSweetsTurnedLine : kSweetsNamedLine, 0);
    if (had_record)
        AppendColouredIdName(message, old_kind);
    append_item_with_count(message, entry);
    push_line(*order, message);
    return true;
}

// Parameter 1 selects the item type and parameter 0 is the amount added. Only the first matching
// piece the user wears is changed; false means there was none.
bool refine_t::global_before_compute(target_list&)
{
    const std::int32_t wearer = kind_id_of(*user->unit);
    const std::int32_t type = effect->params[1];
    std::vector<item_t>& records = items_container().view_for_update().records;
    const auto found = std::ranges::find_if(records, [&](const item_t& item) {
        return item.info != nullptr && item.info->type == type && worn_by(item, wearer);
    });
    if (found == records.end())
        return false;
    // Copied before the change so the message shows the piece with its old plus value.
    const item_t before = *found;
    const std::int32_t cap = bt_config_int(kPlusCapKey, kDefaultPlusCap);
    const std::int32_t old_plus = found->words[1];
    const std::int64_t wanted = std::int64_t{old_plus} + effect->params[0];
    // The sum is formed in 64 bits so that it cannot overflow before clamping. With plus 98, an
    // amount of 5 and a cap of 99 the result is 99, and the message reports a gain of 1.
    found->words[1] = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, INT32_MIN, cap));
    const std::int32_t new_plus = found->words[1];
    // An unchanged value, such as a piece already at the cap, neither bumps the revision nor
    // writes a line.
    if (new_plus == old_plus)
        return true;
    bump_state_revision();
    // A lowered value has bumped the revision by now but gets no line.
    if (old_plus < new_plus) {
        bttext_message_t message = bttext_plain_text(kRefinedLine, 0);
        append_item_with_count(message, before);
        bttext_put_num(message, new_plus - old_plus);
        push_line(*order, message);
    }
    return true;
}

// Parameter 0 is the attribute and parameter 1 switches the effect on. Every worn weapon is tried,
// and each one that accepts the attribute gets its own line.
bool append_t::global_before_compute(target_list&)
{
    if (effect->params[1] == 0)
        return true;
    const std::int32_t wearer = kind_id_of(*user->unit);
    const std::int32_t attribute = effect->params[0];
    for (item_t& item : items_container().view_for_update().records) {
        if (item.info == nullptr || item.info->type != kWeaponType || !worn_by(item, wearer))
            continue;
        const item_t before = item;
        // A weapon that does not take the attribute is passed over without a line or a revision
        // bump.
        if (!add_attribute(item, attribute))
            continue;
        bump_state_revision();
        bttext_message_t message = bttext_plain_text(attribute_line(attribute), 0);
        append_item_with_count(message, before);
        // Only the general line has a place for a second name, which is the weapon after the
        // change; the two special lines name just the old one.
        if (attribute_line(attribute) == kAppendedLine)
            append_item_with_count(message, item);
        push_line(*order, message);
    }
    return true;
}

}  // namespace rothmel::battle::logic
