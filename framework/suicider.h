// Self-removal: framework nodes are owned by a keeper (usually their core's) and leave it
// themselves when their work is done; containers only see them weakly, so dropping the owning
// reference takes a node out of every family at once.
#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/noncopyable.h"

namespace rothmel::suicider {

class keeper_t;

// Told when a keeper lets the node go: forced by clearing the keeper, or by its own suicide.
class has_on_suicide {
public:
    virtual ~has_on_suicide() = default;
    virtual void on_suicide(bool forced) = 0;
};

class node_t : noncopyable {
public:
    node_t() = default;
    virtual ~node_t() = default;

    // Takes the node out of its keeper and hands back the owning reference (null when no keeper
    // holds it).
    std::shared_ptr<node_t> detach();
    // Leaves the keeper and drops the owning reference, which may destroy the node: nothing of
    // it may be touched afterwards. False when no keeper held it.
    bool suicide();

    // The keeper whose array holds the owning reference; null when not held.
    keeper_t* owner = nullptr;

private:
    friend class keeper_t;
    // Where the owning reference sits in the keeper's array, so leaving takes constant time.
    std::size_t slot_ = 0;
    // The node as told of its leaving, found once at the adoption (null: not told).
    has_on_suicide* told_ = nullptr;
};

class keeper_t : noncopyable {
public:
    keeper_t() = default;
    ~keeper_t() { clear(); }

    // Takes the node in, moving it out of another keeper that held it. Whether it is told of its
    // leaving is settled here: from the type when that says it, else by a cast.
    template <class T>
    void adopt(const std::shared_ptr<T>& node)
    {
        has_on_suicide* told = nullptr;
        if constexpr (std::is_base_of_v<has_on_suicide, T>) {
            told = node.get();
        } else if constexpr (!std::is_final_v<T>) {
            told = dynamic_cast<has_on_suicide*>(node.get());
        }
        adopt_node(std::shared_ptr<node_t>(node), told);
    }
    // Releases the nodes newest first; nodes released meanwhile may adopt further nodes here,
    // which the same loop releases.
    void clear();

    std::size_t size() const { return nodes_.size() - holes_; }
    // Whether the node is the one adopted last of those held.
    bool is_last(const node_t& node) const { return !nodes_.empty() && nodes_.back().get() == &node; }
    bool empty() const { return size() == 0; }

private:
    friend class node_t;
    void adopt_node(std::shared_ptr<node_t> node, has_on_suicide* told);
    // Hands back the reference in the slot and leaves a hole there (trailing holes are popped),
    // closing the holes in order once they are the majority.
    std::shared_ptr<node_t> take(std::size_t slot);
    void close_holes();

    // In adoption order; null entries are the holes left by nodes that went.
    std::vector<std::shared_ptr<node_t>> nodes_;
    std::size_t holes_ = 0;
};

}  // namespace rothmel::suicider
