// The log line that announces a use: the caller's text, the texts of follow-ups and special
// uses, or the line the skill's flags pick. A thrown item announces itself only after the throw,
// and some skills wait until a target is known.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/support/log_entries.h"
#include "battle/unit/skill_use.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

inline constexpr std::int32_t kPostponedAnnouncementText = 156;

struct announcement_t {
    std::optional<log_text_t> line;
    // The line waits until an aimed unit is known.
    bool postponed = false;
    // A thrown item's line, shown after the throw; 0 for none.
    std::int32_t after_throw_text = 0;
};

// `effective` is the item's record when the use has one, else the skill's.
announcement_t announce_use(const unit::skill_use_t& use, unit::unit_t& user, const info::skillinf_t& effective);

// A group-2 line with "<unit>" the unit (or the named id when non-zero).
log_text_t unit_line(std::int32_t text, const unit::unit_t& unit, std::int32_t named_id);

}  // namespace rothmel::battle::logic
