// The node families a scene is made of: nodes advanced once per frame, 2D draw nodes, 3D render
// nodes and input nodes. A class joins several families by deriving from several bases; each
// base is registered separately in its family's container, which holds it only weakly.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/noncopyable.h"
#include "framework/ptr_container.h"

namespace rothmel {

namespace core {
struct frame_t;
}
namespace draw {
struct context_t;
}
namespace render {
struct param_t;
}

namespace advancer {

// Bumped by every priority change: the advancer containers re-sort at their next pass.
extern std::int32_t generation;

class node_t : noncopyable {
public:
    explicit node_t(std::int32_t priority = 0) : priority(priority) {}
    virtual ~node_t() = default;
    virtual void advance(core::frame_t& frame) = 0;

    // Stores a new priority; the containers re-sort at their next pass.
    void set_priority(std::int32_t value);

    std::int32_t priority;
};

class container_t final : public ptr_container::container_t<node_t, container_t> {
public:
    static std::int32_t& family_generation() { return generation; }
    static bool live_less(const node_t& a, const node_t& b) { return ptr_container::priority_less::live_less(a, b); }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> node)
    {
        return add_ordered(std::move(node));
    }
    // Sorts when stale, then advances every live node in priority order.
    void advance_all(core::frame_t& frame);
};

}  // namespace advancer

namespace draw {

extern std::int32_t generation;

class node_t : noncopyable {
public:
    node_t(std::int32_t order = 0, float depth = 0.0f) : order(order), depth(depth) {}
    virtual ~node_t() = default;
    virtual void prepare(context_t&) {}
    virtual void draw(context_t& context) = 0;

    // Stores both; the family generation moves only when either changed.
    void set_order(std::int32_t newOrder, float newDepth);

    std::int32_t order;
    float depth;
};

namespace detail {

// Draw order: smaller `order` first, then larger `depth` first.
struct draw_less {
    static bool live_less(const node_t& a, const node_t& b)
    {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    }
};

// A draw container: a core's 2D tree root, or the child list of a group node.
class container_t : public ptr_container::container_t<node_t, container_t> {
public:
    static std::int32_t& family_generation() { return generation; }
    static bool live_less(const node_t& a, const node_t& b) { return draw_less::live_less(a, b); }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> node)
    {
        return add_ordered(std::move(node));
    }
    // The prepare pass (unsorted).
    void visit(context_t& context);
    // Sorts when stale, then draws.
    void visit_sorted(context_t& context);
    // As visit_sorted, only the nodes whose order lies in [low, high].
    void visit_sorted_range(context_t& context, std::int32_t low, std::int32_t high);
};

}  // namespace detail

// A core's draw container.
class container_t final : public detail::container_t {
public:
    static bool less(const node_t& a, const node_t& b) { return detail::draw_less::live_less(a, b); }
};

}  // namespace draw

namespace render {

extern std::int32_t generation;

class node_t : noncopyable {
public:
    explicit node_t(float depth = 0.0f) : depth(depth) {}
    virtual ~node_t() = default;
    // Called for every render before any layer is drawn; only the view of the record is set.
    virtual void prepare(param_t&) {}
    // Called once per render layer; nodes draw in the layers they belong to.
    virtual void render(param_t& param) = 0;

    void set_depth(float value);

    float depth;
};

class container_t final : public ptr_container::container_t<node_t, container_t> {
public:
    static std::int32_t& family_generation() { return generation; }
    // Larger depth first.
    static bool live_less(const node_t& a, const node_t& b) { return a.depth > b.depth; }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> node)
    {
        return add_ordered(std::move(node));
    }
    void visit(param_t& param);
    void visit_sorted(param_t& param);
};

}  // namespace render

namespace inputter {

extern std::int32_t generation;

class node_t : noncopyable {
public:
    explicit node_t(std::int32_t priority = 0) : priority(priority) {}
    virtual ~node_t() = default;
    virtual void input(core::frame_t& frame) = 0;

    void set_priority(std::int32_t value);

    std::int32_t priority;
    // Set by the container when the node is added; the frame record names the called node by it.
    std::weak_ptr<node_t> weak_self;
};

class container_t final : public ptr_container::container_t<node_t, container_t> {
public:
    static std::int32_t& family_generation() { return generation; }
    static bool live_less(const node_t& a, const node_t& b) { return ptr_container::priority_less::live_less(a, b); }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> node)
    {
        return add_ordered(std::move(node));
    }
    // Sorts when stale, gives input to the focus node first and then to every other live node
    // in priority order, naming the called node in the record's `current`.
    void input_all(core::frame_t& frame);

    // The node that receives input before all others: the holder of the pointer capture.
    std::weak_ptr<node_t> focus;
};

// The node being called (the record's `current`) takes the pointer capture, so that it receives
// input first while it holds it.
void capture_pointer(core::frame_t& frame);
// Lets go of the capture when the node being called holds it; answers whether it did.
bool release_pointer(core::frame_t& frame);

}  // namespace inputter

}  // namespace rothmel
