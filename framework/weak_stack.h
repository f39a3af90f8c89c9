// A double-ended queue of weak references to arbitrary objects whose back is the top: objects
// register here to say "while I live, something holds"; registration never keeps them alive.
#pragma once
#include <deque>
#include <memory>

namespace rothmel {

class weak_stack_t {
public:
    // An expired reference is ignored (no pruning either); otherwise dead entries are dropped
    // from the front up to the first live one, then from the back, and the reference appended.
    void push(const std::weak_ptr<void>& reference);
    // Drops dead entries from the front; true when an entry remains, that is when any
    // registered object still lives.
    bool has_live();

    std::size_t size() const { return entries_.size(); }

private:
    std::deque<std::weak_ptr<void>> entries_;
};

}  // namespace rothmel
