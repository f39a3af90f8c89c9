/*
 * Keeps a process-wide list of item names and writes them into the log line of a message row.
 * Registration stamps a name and appends it; a later message claims the entries that fit its user
 * and use, and drops outdated ones in the same walk. Both sides read the time through now(), so
 * stamps and age limit come from one clock.
 */
#include "battle/logic/actions/message_action.h"

#include <utility>

#include "battle/logic/actions/floor_use_rules.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "platform/clock.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kObjectKeyByte = 0x20;
constexpr std::int32_t kFallbackLogKind = 5;

message_clock_t& message_clock()
{
    // Starts as an empty function, which now() takes as the sign to use GetElapsedSeconds.
    static message_clock_t clock;
    return clock;
}

double now()
{
    const message_clock_t& clock = message_clock();
    return clock ? clock() : GetElapsedSeconds();
}

// The cast to unsigned keeps the shift from copying the sign bit: 0x20000005 gives 0x20, and -1
// gives 0xFF instead of -1.
std::uint32_t top_byte(std::int32_t word) { return static_cast<std::uint32_t>(word) >> 24; }

void push_line_of_kind(act::action_t& order, std::int32_t kind, log_text_t& text)
{
    // The kind is a template argument, so a word known at run time has to be mapped by cases. Kind
    // 5 and unlisted values, such as 9 or -1, take the default.
    switch (kind) {
    case 0: push_show_log_order(order, text); break;
    case 1: push_show_log_taken<1>(order, text); break;
    case 2: push_show_log_taken<2>(order, text); break;
    case 3: push_show_log_taken<3>(order, text); break;
    case 4: push_show_log_taken<4>(order, text); break;
    case 6: push_show_log_taken<6>(order, text); break;
    case 7: push_show_log_taken<7>(order, text); break;
    case 8: push_show_log_taken<8>(order, text); break;
    default: push_show_log_taken<kFallbackLogKind>(order, text); break;
    }
}

}  // namespace

std::deque<message_subject_t>& recent_message_subjects()
{
    static std::deque<message_subject_t> subjects;
    return subjects;
}

void set_message_clock(message_clock_t clock) { message_clock() = std::move(clock); }

void register_message_item(std::int32_t key, std::int32_t id, const item_t& item)
{
    if (item.info == nullptr)
        return;
    const item_name_options_t options{0, 5, 10, 3, 8, true, true, false};
    std::deque<message_subject_t>& subjects = recent_message_subjects();
    // Appending at the back keeps the entries in order of registration, which is why the trimming
    // below takes from the front.
    subjects.push_back({now(), key, id, bttext_tag_item, kItemColour, format_item_name(item, options)});
    while (subjects.size() > kMessageSubjectLimit)
        subjects.pop_front();
}

bool message_t::names_user(std::int32_t key) const
{
    const unit::unit_t& unit = *user->unit;
    // The key's top byte tells which number it holds: an object key is compared with the serial,
    // another key with the race.
    if (top_byte(key) == kObjectKeyByte)
        return key == static_cast<std::int32_t>(unit.serial);
    return key == unit.race();
}

bool message_t::names_use(std::int32_t id) const
{
    // A use that carries an item is matched by the item's id alone; the effect's id counts just
    // for uses without one.
    if (skill_use != nullptr && skill_use->item != nullptr)
        return id == skill_use->item->id;
    return id == effect->id;
}

bool message_t::global_before_compute(target_list&)
{
    // Text 0 succeeds without a line and leaves the list alone, so registered names stay there for
    // a later message.
    const std::int32_t text_id = param_word(0);
    if (text_id == 0)
        return true;
    bttext_message_t message = bttext_plain_text(text_id, 0);
    const double limit = now() - kMessageSubjectLifetime;
    std::deque<message_subject_t>& subjects = recent_message_subjects();
    // erase returns the next entry, so the iterator advances by hand only when nothing was
    // removed. The match is tested before the age, so a fitting name older than the limit is still
    // used. At time 100 the limit is 70: an unmatched entry stamped 70 goes, one stamped 71 stays.
    for (auto entry = subjects.begin(); entry != subjects.end();) {
        if (names_user(entry->key) && names_use(entry->id)) {
            bttext_replace_tag(message, entry->tag, entry->name, entry->colour);
            entry = subjects.erase(entry);
        } else if (entry->time <= limit) {
            entry = subjects.erase(entry);
        } else {
            ++entry;
        }
    }
    bttext_put_unit_of(message, *user->unit);
    log_text_t text(std::u16string_view(message.text));
    push_line_of_kind(*order, param_word(2), text);
    return true;
}

}  // namespace rothmel::battle::logic
