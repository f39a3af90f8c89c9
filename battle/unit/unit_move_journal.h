// The battle's unit moves in order, so that a reader asks which units moved since its mark
// instead of looking at every unit. Only the latest moves are kept; a reader whose mark is older
// than the oldest kept move is told so and looks at every unit instead.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace rothmel::battle::unit {

class object_t;
class unit_t;

class unit_move_journal_t {
public:
    void note(const unit_t& unit);
    // The number the next move gets.
    std::uint64_t mark() const { return next_; }
    // The units moved since the mark, oldest move first (a unit once per move); false when the
    // journal no longer reaches back to the mark.
    bool moved_since(std::uint64_t mark, std::vector<std::shared_ptr<unit_t>>& moved) const;

private:
    std::deque<std::weak_ptr<const object_t>> moves_;
    std::uint64_t first_ = 0;  // the number of the oldest kept move
    std::uint64_t next_ = 0;
};

}  // namespace rothmel::battle::unit
