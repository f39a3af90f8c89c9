// Kind 69 shows one log line of the row's text, of the log kind the row names; the line may name
// the item just used, which the camp item menus register beforehand. Registered names that no
// message claims are dropped 30 seconds after they were registered, and at most 256 are kept
// (the oldest go first), so a menu that registers without a message to follow cannot grow the
// list without end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "battle/logic/actions/action.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::logic {

class message_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    bool names_user(std::int32_t key) const;
    bool names_use(std::int32_t id) const;
};

struct message_subject_t {
    double time = 0.0;
    // A floor object's serial (top byte 0x20) or else a unit's equipment key.
    std::int32_t key = 0;
    // The item used, or for a use without an item the skill's effect row.
    std::int32_t id = 0;
    std::int32_t tag = 0;
    const char16_t* colour = nullptr;
    std::u16string name;
};

inline constexpr double kMessageSubjectLifetime = 30.0;
inline constexpr std::size_t kMessageSubjectLimit = 256;

// The registered names, oldest first.
std::deque<message_subject_t>& recent_message_subjects();
// The clock the entries are stamped and aged by, in seconds; unset: the process clock.
using message_clock_t = std::function<double()>;
void set_message_clock(message_clock_t clock);

// Called by the item menus when an item is used; nothing for a record without a table row.
void register_message_item(std::int32_t key, std::int32_t id, const item_t& item);

}  // namespace rothmel::battle::logic
