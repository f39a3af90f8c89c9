// Driver nodes: steps of presentation sequences that run one after another or side by side over
// many frames. Pushing a node onto another queues it behind that node; pushing onto a driver
// container starts it at once beside the others; joins build a node that starts only after every
// current end of the running graphs has finished. The container's engine is an advancer node
// that drives waiting nodes once per frame.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/node_families.h"
#include "framework/node_pool.h"
#include "framework/ptr_container.h"

namespace rothmel::driver {

class node_t;
using node_ptr = std::shared_ptr<node_t>;
using predicate_t = std::function<bool(node_t&)>;

// What nodes and containers offer: queue or start a node, and build joins.
class has_push_t {
public:
    virtual ~has_push_t() = default;
    // Queues (on a node) or starts (on a container) the node; a null node is replaced by a dummy.
    // Returns the node pushed.
    virtual node_ptr push(node_ptr node) = 0;
    // A stopper behind the selected leaves; with none selected it waits for a fresh dummy.
    virtual node_ptr join_with(const predicate_t& predicate) = 0;
    // The same stopper when leaves were selected; otherwise a dummy pushed here.
    virtual node_ptr collect_with(const predicate_t& predicate) = 0;
    virtual node_ptr join() = 0;
    // A node that ends after everything started so far.
    virtual node_ptr collect() = 0;
};

// Nodes that want a call at every drive pass of their scheduler while they run (through
// driven_node_t).
class has_on_drive_t {
public:
    virtual ~has_on_drive_t() = default;
    virtual void on_drive() = 0;
};

namespace detail {
class container_t;
}

// The followers of a node in push order. Most nodes have one: it is held in place, where a finish
// finds it on the node's own lines, and only a second one moves them to a recycled block.
class follower_list_t {
public:
    follower_list_t() = default;
    follower_list_t(follower_list_t&& other) noexcept
        : one_(std::move(other.one_)), more_(std::move(other.more_)), size_(std::exchange(other.size_, 0))
    {
        other.more_.clear();
    }
    follower_list_t& operator=(follower_list_t&&) = delete;

    void push_back(node_ptr node)
    {
        if (size_ == 0) {
            one_ = std::move(node);
        } else {
            if (size_ == 1) more_.push_back(std::move(one_));
            more_.push_back(std::move(node));
        }
        ++size_;
    }
    void clear()
    {
        one_.reset();
        more_.clear();
        size_ = 0;
    }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    node_ptr* begin() { return size_ <= 1 ? &one_ : more_.data(); }
    node_ptr* end() { return begin() + size_; }
    const node_ptr* begin() const { return size_ <= 1 ? &one_ : more_.data(); }
    const node_ptr* end() const { return begin() + size_; }
    const node_ptr& front() const { return *begin(); }
    const node_ptr& back() const { return *(end() - 1); }

private:
    node_ptr one_;  // the only follower; empty once there are more
    std::vector<node_ptr, node_pool::allocator_t<node_ptr>> more_;
    std::size_t size_ = 0;
};

// One walk over node graphs: it stamps each node it meets with a serial of its own, so that a
// node reached twice is visited once and each leaf is listed once. A selecting walk goes on
// through a node met before only when it now comes on a selected path and first came on none,
// so what it selects does not hang on the order of the graphs. Walks do not nest.
class leaf_walk_t {
public:
    leaf_walk_t();
    // True when the node is to be walked: never met, or met only off selected paths and now
    // reached on one.
    bool enter(node_t& node, bool selected);
    // Marks a node met off selected paths as selected itself.
    void select(node_t& node);
    // The same for walks that select everything.
    bool first_visit(node_t& node) { return enter(node, true); }

    std::vector<node_t*> leaves;
    std::size_t visited = 0;

private:
    std::uint64_t met_;  // the mark of nodes met on no selected path; one more: on a selected one
};

class node_t : public has_push_t, public noncopyable, public std::enable_shared_from_this<node_t> {
public:
    node_t() = default;
    ~node_t() override;

    node_ptr push(node_ptr node) override;
    node_ptr join_with(const predicate_t& predicate) override;
    node_ptr collect_with(const predicate_t& predicate) override;
    node_ptr join() override;
    node_ptr collect() override;

    // Called by a command when its work is done.
    void finish();

    // While one lives, a finish of the node hands the reference that kept it running to the
    // guard instead of dropping it on return: the node lives to the end of the guarded call
    // (a call from a pass that took no count of it, whose node may finish itself meanwhile).
    class call_guard_t : noncopyable {
    public:
        explicit call_guard_t(node_t& node) : node_(node), outer_(std::exchange(node.call_keep_, &kept_)) {}
        // The node's slot is put back before `kept_` lets go, which may end the node.
        ~call_guard_t() { node_.call_keep_ = outer_; }

    private:
        node_t& node_;
        node_ptr* outer_;
        node_ptr kept_;
    };
    // Marks the node finished (once), takes it out of its scheduler's lists and starts its
    // followers there; with `drive` set, followers that take drive calls get one at once. With
    // `keep`, the node is kept alive to the end by the reference its running list held (handed
    // over, no count taken), or by a new one when the list held none.
    void finish_impl(bool drive, node_ptr* keep = nullptr);
    // Enters the node into the scheduler's running list (once) and calls on_start; `self` is
    // the caller's reference to this node, which the list shares.
    void start(detail::container_t& engine, const node_ptr& self);

    void gather_leaves(leaf_walk_t& walk);
    // Leaves below a node the predicate accepts; nodes below an accepted one are not asked.
    void gather_leaves_if(const predicate_t& predicate, bool accepted, leaf_walk_t& walk);

    // What selecting predicates read instead of casting: the key the node is bound to (the
    // presentation binds its commands to units), kUnbound, or kEveryKey for nodes that every
    // selection takes.
    static constexpr std::int64_t kUnbound = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kEveryKey = std::numeric_limits<std::int64_t>::max();
    virtual std::int64_t selection_key() const { return kUnbound; }
    // Whether a node of that key is selected by the keys.
    static bool selects(std::int64_t key, const std::vector<std::int64_t>& keys);

    // The node's drive calls: none but for driven_node_t.
    virtual has_on_drive_t* drive_facet() { return nullptr; }

    std::weak_ptr<detail::container_t> owner;
    // The engine whose running graphs reach the node, from the push that brought it there; the
    // key the node is filed under there while unfinished (kUnbound: not filed).
    std::weak_ptr<detail::container_t> graph;
    std::int64_t filed_key = kUnbound;
    // The engine `graph` names while it lives, without the locked reference filing and
    // unfiling do not need (they call nothing that could let the engine go).
    detail::container_t* graph_engine() const { return graph.expired() ? nullptr : graph_raw_; }
    follower_list_t followers;
    std::uint64_t walk_mark = 0;  // what the last walk that met the node stamped on it

protected:
    virtual void on_start() {}
    virtual void on_finish() {}
    // The running list's reference to the node, from its on_start to its finish (empty
    // otherwise): a count taken from it needs no locked exchange, where shared_from_this does.
    const node_ptr& running_reference() const { return running_self_; }

private:
    friend class detail::container_t;
    detail::container_t* graph_raw_ = nullptr;
    detail::container_t* owner_raw_ = nullptr;  // what `owner` names while it lives
    std::vector<node_t*>* file_ = nullptr;  // the file of `filed_key` (files stay where they are)
    // The node's place in its engine's running list, which holds it through `running_self_`
    // (empty while it is not there).
    node_t* running_prev_ = nullptr;
    node_t* running_next_ = nullptr;
    node_ptr running_self_;

public:
    // Last, beside the fields of the node's own class: what a running command's every advance
    // reads and writes.
    bool started = false;
    bool finished = false;

private:
    node_ptr* call_keep_ = nullptr;  // where a finish hands the node's reference (call_guard_t)
};

// The base of nodes that take a drive call at every drive pass while they run.
class driven_node_t : public node_t, public has_on_drive_t {
public:
    has_on_drive_t* drive_facet() final { return this; }
};

// Waits until every holder is gone (or is the stopper itself), then finishes.
class stopper_t final : public driven_node_t {
public:
    void on_drive() override { try_release(); }
    bool try_release();

    std::vector<std::weak_ptr<void>> holders;

protected:
    void on_start() override { try_release(); }
};

// Ends at the first drive pass after it was started.
class dummy_t final : public driven_node_t {
public:
    void on_drive() override;
};

class container_t;

namespace detail {

// The scheduler engine: runs started nodes side by side and drives waiting ones every frame.
class container_t final : public advancer::node_t, public std::enable_shared_from_this<container_t> {
public:
    container_t(std::int32_t priority, driver::container_t* owner) : advancer::node_t(priority), owner(owner) {}
    // Lets the running nodes go, first started first.
    ~container_t() override;

    void advance(core::frame_t& frame) override;
    // A counted reference to the live engine: a copy of its container's while the container
    // holds it, which spares a finish the locked exchange of locking a weak reference.
    std::shared_ptr<container_t> counted_reference();
    node_ptr start_or_dummy(node_ptr node);
    // True when the running list holds no node.
    bool is_empty() const { return running_first_ == nullptr; }
    // Calls `call(node)` for every running node in the order they started; the calls may not
    // start or finish nodes.
    template <class F>
    void pass_running(F&& call)
    {
        for (driver::node_t* node = running_first_; node != nullptr;) {
            driver::node_t* const next = node->running_next_;
            call(*node);
            node = next;
        }
    }
    // Gathers the leaves of every running graph.
    void gather(const predicate_t* predicate, leaf_walk_t& walk);
    // Gathers the leaves below the unfinished nodes of the keys (and of every key) in the running
    // graphs: from the nodes filed under them, or by walking every graph once graphs of another
    // engine were joined to these.
    void gather_bound(const std::vector<std::int64_t>& keys, leaf_walk_t& walk);
    // Brings the node and what follows it into this engine's graphs, filing bound nodes.
    void adopt(driver::node_t& node);
    void unfile(driver::node_t& node);

    driver::container_t* owner;
    ptr_container::container_t<has_on_drive_t> drivers;
    // The unfinished bound nodes of the running graphs, by key: where each unit's work ends is
    // kept as its commands are pushed, not searched for.
    std::unordered_map<std::int64_t, std::vector<driver::node_t*>> filed;
    bool shares_graphs = false;
    bool became_empty = false;

private:
    friend class driver::node_t;
    // The running nodes are linked through themselves: entering and leaving the list allocate
    // nothing and look nothing up.
    void enter_running(const node_ptr& node);
    // Unlinks the node and hands back the reference the list held (null when it was not there).
    node_ptr leave_running(driver::node_t& node);

    // The file of the key, from the last one met when it is that key's: a unit's commands are
    // mostly pushed together.
    std::vector<driver::node_t*>& file_of(std::int64_t key);

    driver::node_t* running_first_ = nullptr;
    driver::node_t* running_last_ = nullptr;
    std::int64_t last_file_key_ = driver::node_t::kUnbound;
    std::vector<driver::node_t*>* last_file_ = nullptr;
};

}  // namespace detail

// The scheduler as its users see it.
class container_t final : public has_push_t, public noncopyable {
public:
    // Makes the container and adds its engine to the advancer container, which drives it.
    static std::shared_ptr<container_t> create(std::int32_t priority, advancer::container_t& advancers);
    container_t(std::int32_t priority);
    // An engine that outlives the container (held by a finish) no longer names it.
    ~container_t() override;

    node_ptr push(node_ptr node) override;
    node_ptr join_with(const predicate_t& predicate) override;
    node_ptr collect_with(const predicate_t& predicate) override;
    node_ptr join() override;
    node_ptr collect() override;
    // As collect_with, selecting the unfinished nodes bound to any of the keys and those that
    // every selection takes, without walking graphs that hold none.
    node_ptr collect_bound(const std::vector<std::int64_t>& keys);

    // Runs one drive pass with a frame record of the given step; true while a node still runs.
    bool drive_once(double step);

    // Called once at the drive after the last running node finished without followers.
    std::optional<std::function<void()>> on_empty;
    std::shared_ptr<detail::container_t> engine_ref;
    detail::container_t* engine;
};

// A new dummy, not started.
node_ptr make_dummy();
// A stopper that finishes once the holder is gone; nothing is pushed.
std::shared_ptr<stopper_t> make_stopper(const std::weak_ptr<void>& holder);
// Pushes the node onto the held object.
void push_into(node_ptr& out, const std::shared_ptr<has_push_t>& holder, node_ptr node);

}  // namespace rothmel::driver
