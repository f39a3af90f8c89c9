// What an NPC keeps of a blow from a user it could not see: the cells to search for the hidden
// attacker, and where it stood when it met one.
#pragma once
#include <cstddef>

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

inline constexpr std::size_t kSearchCellsLimit = 4;

// A use reached the NPC `target` while its user stood hidden: the cells of the user's area join
// the cells the NPC's detection searches (newest first, at most four), and when the use let the
// NPC react and came from the other side, the NPC remembers its own cell and facing this turn as
// where it met an attacker. A target that is no NPC keeps nothing.
void note_hidden_attacker(unit::unit_t& target, const unit::unit_t& user, bool reactions_allowed);

}  // namespace rothmel::battle::logic
