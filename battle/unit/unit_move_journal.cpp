/*
 * Numbers unit moves and keeps the latest 4096 of them, so readers can catch up from a mark.
 */
#include "battle/unit/unit_move_journal.h"

#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

namespace {

// Far more moves than a turn step makes between two reads.
constexpr std::size_t kKeptMoves = 4096;

}  // namespace

void unit_move_journal_t::note(const unit_t& unit)
{
    // Held weakly, so the journal keeps no unit alive; units gone by then are skipped when read.
    moves_.push_back(unit.weak_from_this());
    ++next_;
    if (moves_.size() > kKeptMoves) {
        moves_.pop_front();
        ++first_;
    }
}

bool unit_move_journal_t::moved_since(std::uint64_t mark, std::vector<std::shared_ptr<unit_t>>& moved) const
{
    moved.clear();
    if (mark < first_)
        return false;
    // Numbers become positions by subtracting first_: with first_ at 10, move 12 is at index 2.
    for (std::uint64_t number = mark; number < next_; ++number)
        if (const std::shared_ptr<const object_t> object = moves_[static_cast<std::size_t>(number - first_)].lock())
            moved.push_back(std::const_pointer_cast<unit_t>(std::static_pointer_cast<const unit_t>(object)));
    return true;
}

}  // namespace rothmel::battle::unit
