/*
 * Runs graphs of nodes on an engine: starting a node links it into the engine's running list and,
 * if it takes drive calls, into its drivers, and finishing it starts its followers on the same
 * engine. Joins walk a graph to its leaves and queue one stopper behind them, which holds weak
 * references and polls until those leaves are released. The engine also files unfinished bound
 * nodes by key, so that a selection can begin at them instead of walking every graph. The files
 * and running links are raw pointers, so a node has to leave both before it dies.
 */
#include "framework/driver.h"

#include <algorithm>

#include "framework/frame.h"

namespace rothmel::driver {
namespace {

bool same_owner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b)
{
    // Owners are compared by control block, which needs no lock and still works once the object
    // has expired.
    return !a.owner_before(b) && !b.owner_before(a);
}

// A stopper pushed behind every leaf, waiting until all of them are released.
void build_join(const std::vector<node_t*>& leaves, std::shared_ptr<stopper_t>& join)
{
    if (!join) join = node_pool::make_shared<stopper_t>();
    join->holders.reserve(join->holders.size() + leaves.size());
    for (node_t* leaf : leaves) {
        // The join becomes a follower of each leaf, so the first leaf to finish starts it; later
        // starts return at once because it is already marked started, and the holders make it wait
        // for the rest.
        leaf->push(join);
        join->holders.push_back(std::weak_ptr<void>(leaf->shared_from_this()));
    }
}

node_ptr join_or_dummy(has_push_t& target, const std::vector<node_t*>& leaves)
{
    if (leaves.empty()) return target.push(nullptr);
    std::shared_ptr<stopper_t> join;
    build_join(leaves, join);
    return join;
}

node_ptr join_always(has_push_t& target, std::vector<node_t*> leaves)
{
    // `leaves` holds raw pointers, so this reference keeps the substitute dummy alive until the
    // join is built, even when the push stored it nowhere, as on a finished node whose engine is
    // gone.
    node_ptr waited;
    if (leaves.empty()) {
        waited = make_dummy();
        target.push(waited);
        leaves.push_back(waited.get());
    }
    std::shared_ptr<stopper_t> join;
    build_join(leaves, join);
    return join;
}

// Serials of walks; 64 bits do not wrap in the life of a process.
std::uint64_t last_walk_serial = 0;

}  // namespace

// --- Nodes ------------------------------------------------------------------------------------

leaf_walk_t::leaf_walk_t() : met_(2 * ++last_walk_serial) {}

bool leaf_walk_t::enter(node_t& node, bool selected)
{
    if (node.walk_mark == met_ + 1 || (node.walk_mark == met_ && !selected)) return false;
    // A node walked a second time, now on a selected path, is not counted again.
    if (node.walk_mark != met_) ++visited;
    node.walk_mark = selected ? met_ + 1 : met_;
    return true;
}

void leaf_walk_t::select(node_t& node)
{
    node.walk_mark = met_ + 1;
}

bool node_t::selects(std::int64_t key, const std::vector<std::int64_t>& keys)
{
    // A node of every key is taken even when `keys` is empty, while an unbound one is refused even
    // if `keys` contains kUnbound.
    if (key == kEveryKey) return true;
    return key != kUnbound && std::find(keys.begin(), keys.end(), key) != keys.end();
}

node_t::~node_t()
{
    // Finished and without followers, the node has nothing left to start: only the engine's
    // emptiness is noted again, which calls nothing that could let the engine go, so it takes
    // no locked reference.
    if (finished && followers.empty()) {
        if (!owner.expired() && owner_raw_->is_empty()) owner_raw_->became_empty = true;
        return;
    }
    // No `keep` is passed, because shared_from_this would throw once the last reference is gone.
    // The call still takes the node out of its key's file, which would otherwise keep a dangling
    // pointer, and starts followers left waiting. Virtual calls made from here reach node_t's own
    // versions, since the derived part is already destroyed.
    finish_impl(false);
}

node_ptr node_t::push(node_ptr node)
{
    if (!node) return push(make_dummy());
    if (!finished) {
        followers.push_back(node);
        // A node not yet in any engine's graph only stores the follower; adopt reaches it later
        // through the follower list.
        if (detail::container_t* const engine = graph_engine()) engine->adopt(*node);
        return node;
    }
    // A finished node will not start followers later, so the new one starts at once; with the
    // engine gone it is returned unstarted.
    if (auto engine = owner.lock()) return engine->start_or_dummy(std::move(node));
    return node;
}

node_ptr node_t::join_with(const predicate_t& predicate)
{
    leaf_walk_t walk;
    gather_leaves_if(predicate, false, walk);
    return join_always(*this, std::move(walk.leaves));
}

node_ptr node_t::collect_with(const predicate_t& predicate)
{
    leaf_walk_t walk;
    gather_leaves_if(predicate, false, walk);
    return join_or_dummy(*this, walk.leaves);
}

node_ptr node_t::join()
{
    leaf_walk_t walk;
    gather_leaves(walk);
    return join_always(*this, std::move(walk.leaves));
}

node_ptr node_t::collect()
{
    leaf_walk_t walk;
    gather_leaves(walk);
    return join_or_dummy(*this, walk.leaves);
}

void node_t::finish()
{
    if (call_keep_ != nullptr) {
        finish_impl(false, call_keep_);
        return;
    }
    // Without a guard, this local takes over the running list's reference, so the node outlives
    // the start of its followers.
    node_ptr self;
    finish_impl(false, &self);
}

void node_t::finish_impl(bool drive, node_ptr* keep)
{
    // One counted reference for the whole call; the followers start only while someone besides
    // it still holds the engine, as when it was taken again after on_finish.
    const auto engine = owner.expired() ? nullptr : owner_raw_->counted_reference();
    if (!finished) {
        finished = true;
        if (filed_key != kUnbound) {
            // Filing follows `graph`, not `owner`: a node queued behind another is filed before it
            // is started, so one finished early must still be unfiled.
            if (detail::container_t* const graph = graph_engine()) graph->unfile(*this);
            filed_key = kUnbound;
        }
        if (engine) {
            if (has_on_drive_t* driven = drive_facet()) engine->drivers.remove(driven);
            if (keep != nullptr) {
                *keep = engine->leave_running(*this);
            } else {
                engine->leave_running(*this);
            }
        }
        // A node that was never started has no running reference to hand over, so a new one is
        // taken.
        if (keep != nullptr && !*keep) *keep = shared_from_this();
        on_finish();
    } else if (keep != nullptr) {
        *keep = shared_from_this();
    }
    if (!engine || engine.use_count() == 1) return;
    while (!followers.empty()) {
        // The batch is moved to a local first, so callbacks that touch this node's list cannot
        // disturb the loop.
        const auto batch = std::move(followers);
        followers.clear();
        for (const node_ptr& follower : batch) {
            if (!follower) continue;
            follower->start(*engine, follower);
            if (!drive) continue;
            if (has_on_drive_t* driven = follower->drive_facet()) driven->on_drive();
        }
    }
    if (engine->is_empty()) engine->became_empty = true;
}

void node_t::start(detail::container_t& engine, const node_ptr& self)
{
    // A node queued behind several others is started by the first to finish; the remaining calls
    // stop here.
    if (started) return;
    started = true;
    owner = engine.weak_from_this();
    owner_raw_ = &engine;
    engine.adopt(*this);
    // The pointer shares the node's ownership but points at its drive interface.
    if (has_on_drive_t* driven = drive_facet()) engine.drivers.enter(std::shared_ptr<has_on_drive_t>(self, driven));
    engine.enter_running(self);
    // This comes last because on_start may finish the node at once, as a stopper without live
    // holders does, and finishing needs the owner and the list entries set above.
    on_start();
}

void node_t::gather_leaves(leaf_walk_t& walk)
{
    if (!walk.first_visit(*this)) return;
    bool hasFollower = false;
    for (const node_ptr& follower : followers) {
        if (!follower) continue;
        hasFollower = true;
        follower->gather_leaves(walk);
    }
    if (!hasFollower) walk.leaves.push_back(this);
}

void node_t::gather_leaves_if(const predicate_t& predicate, bool accepted, leaf_walk_t& walk)
{
    if (!walk.enter(*this, accepted)) return;
    // The predicate is asked only off selected paths. A node first met unselected and reached
    // again below an accepted one is walked a second time, and only then can it be listed as a
    // leaf.
    if (!accepted && predicate(*this)) {
        accepted = true;
        walk.select(*this);
    }
    bool hasFollower = false;
    for (const node_ptr& follower : followers) {
        if (!follower) continue;
        hasFollower = true;
        follower->gather_leaves_if(predicate, accepted, walk);
    }
    if (!hasFollower && accepted) walk.leaves.push_back(this);
}

bool stopper_t::try_release()
{
    const std::weak_ptr<void> self = weak_from_this();
    // Expired holders are dropped from the back and the check stops at the first live one. With A
    // and B alive and C gone, C is popped, B ends the check, and A is not looked at until B has
    // gone. A stopper that holds itself would never see that entry expire, so it is dropped too.
    while (!holders.empty()) {
        const std::weak_ptr<void>& last = holders.back();
        if (last.expired() || same_owner(last, self)) {
            holders.pop_back();
            continue;
        }
        return false;
    }
    node_ptr locked;
    finish_impl(true, &locked);
    return true;
}

void dummy_t::on_drive()
{
    node_ptr self;
    // Driving followers at once lets a chain of dummies end in a single pass: the first starts and
    // drives the second, which finishes within the same call. A stopper behind a dummy still sees
    // it alive here, through `self`.
    finish_impl(true, &self);
}

// --- The engine -----------------------------------------------------------------------------

namespace detail {

void container_t::advance(core::frame_t&)
{
    drivers.pass([](has_on_drive_t& driven) { driven.on_drive(); });
    if (!became_empty) return;
    // The flag is cleared before the callback, so an emptying noted during it is kept for the next
    // advance. The list is checked again because a node may have started since the flag was set.
    became_empty = false;
    if (owner != nullptr && owner->on_empty && is_empty()) (*owner->on_empty)();
}

std::shared_ptr<container_t> container_t::counted_reference()
{
    if (owner != nullptr && owner->engine_ref.get() == this) return owner->engine_ref;
    return weak_from_this().lock();
}

node_ptr container_t::start_or_dummy(node_ptr node)
{
    if (!node) node = make_dummy();
    node->start(*this, node);
    return node;
}

// Each node is unlinked before its reference is dropped at the end of the statement. Weak
// references to the engine have expired by now, so the dying nodes start no followers here.
container_t::~container_t()
{
    while (running_first_ != nullptr) leave_running(*running_first_);
}

void container_t::enter_running(const node_ptr& node)
{
    driver::node_t& entered = *node;
    if (entered.running_self_) return;
    entered.running_self_ = node;
    entered.running_prev_ = running_last_;
    entered.running_next_ = nullptr;
    if (running_last_ != nullptr) {
        running_last_->running_next_ = &entered;
    } else {
        running_first_ = &entered;
    }
    running_last_ = &entered;
}

node_ptr container_t::leave_running(driver::node_t& node)
{
    // `running_self_` doubles as the sign of being in the list, which makes a second removal
    // harmless.
    if (!node.running_self_) return nullptr;
    (node.running_prev_ != nullptr ? node.running_prev_->running_next_ : running_first_) = node.running_next_;
    (node.running_next_ != nullptr ? node.running_next_->running_prev_ : running_last_) = node.running_prev_;
    node.running_prev_ = nullptr;
    node.running_next_ = nullptr;
    // Moving the member out leaves it null and gives the list's ownership to the caller; dropping
    // the result may destroy the node.
    return std::move(node.running_self_);
}

void container_t::gather(const predicate_t* predicate, leaf_walk_t& walk)
{
    pass_running([&](driver::node_t& node) {
        if (predicate != nullptr) {
            node.gather_leaves_if(*predicate, false, walk);
        } else {
            node.gather_leaves(walk);
        }
    });
}

void container_t::gather_bound(const std::vector<std::int64_t>& keys, leaf_walk_t& walk)
{
    // A node keeps the engine that adopted it first, so after a join across engines the files here
    // can miss nodes reachable from this one's graphs.
    if (shares_graphs) {
        const predicate_t selected = [&keys](driver::node_t& node) {
            return !node.finished && driver::node_t::selects(node.selection_key(), keys);
        };
        gather(&selected, walk);
        return;
    }
    const auto walk_key = [&](std::int64_t key) {
        const auto found = filed.find(key);
        if (found == filed.end()) return;
        for (driver::node_t* node : found->second) node->gather_leaves(walk);
    };
    for (const std::int64_t key : keys)
        if (key != driver::node_t::kEveryKey && key != driver::node_t::kUnbound) walk_key(key);
    // Nodes of every key are walked once, after the loop has skipped that key. Repeated keys such
    // as {7, 7} add no leaf twice, because the walk's marks stop the second visit.
    walk_key(driver::node_t::kEveryKey);
}

void container_t::adopt(driver::node_t& node)
{
    if (container_t* const held = node.graph_engine()) {
        // Stopping here also ends the recursion where several nodes share a follower, such as a
        // join.
        if (held == this) return;
        // Two engines' graphs joined: the files of neither tell the whole of their graphs.
        held->shares_graphs = true;
        shares_graphs = true;
        return;
    }
    node.graph = weak_from_this();
    node.graph_raw_ = this;
    if (!node.finished) {
        const std::int64_t key = node.selection_key();
        if (key != driver::node_t::kUnbound) {
            std::vector<driver::node_t*>& file = file_of(key);
            file.push_back(&node);
            node.filed_key = key;
            node.file_ = &file;
        }
    }
    // Followers pushed before this node had an engine are brought in now, including those behind a
    // finished node, which is not filed itself.
    for (const node_ptr& follower : node.followers)
        if (follower) adopt(*follower);
}

std::vector<driver::node_t*>& container_t::file_of(std::int64_t key)
{
    // The cached pointer survives later insertions because unordered_map does not move its
    // elements on rehash; erasing a file would break it and the nodes' `file_`. The key must not
    // be kUnbound, which matches the initial cache while its pointer is still null.
    if (key != last_file_key_) {
        last_file_ = &filed[key];
        last_file_key_ = key;
    }
    return *last_file_;
}

void container_t::unfile(driver::node_t& node)
{
    if (node.file_ == nullptr) return;
    std::vector<driver::node_t*>& nodes = *std::exchange(node.file_, nullptr);
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
    const auto at = std::find(nodes.begin(), nodes.end(), &node);
    if (at != nodes.end()) {
        *at = nodes.back();
        nodes.pop_back();
    }
    // An emptied file stays: a unit's next command files there again without allocating.
}

}  // namespace detail

// --- The container ----------------------------------------------------------------------------

std::shared_ptr<container_t> container_t::create(std::int32_t priority, advancer::container_t& advancers)
{
    auto container = std::make_shared<container_t>(priority);
    advancers.add(container->engine_ref);
    return container;
}

// `engine` is read from `engine_ref`, so `engine_ref` must stay declared before it.
container_t::container_t(std::int32_t priority)
    : engine_ref(std::make_shared<detail::container_t>(priority, this)), engine(engine_ref.get())
{
}

container_t::~container_t()
{
    // Clearing the owner stops a surviving engine from calling on_empty or copying `engine_ref`
    // through a destroyed container.
    if (engine_ref) engine_ref->owner = nullptr;
}

node_ptr container_t::push(node_ptr node)
{
    return engine->start_or_dummy(std::move(node));
}

node_ptr container_t::join_with(const predicate_t& predicate)
{
    leaf_walk_t walk;
    engine->gather(&predicate, walk);
    return join_always(*this, std::move(walk.leaves));
}

node_ptr container_t::collect_with(const predicate_t& predicate)
{
    leaf_walk_t walk;
    engine->gather(&predicate, walk);
    return join_or_dummy(*this, walk.leaves);
}

node_ptr container_t::join()
{
    leaf_walk_t walk;
    engine->gather(nullptr, walk);
    return join_always(*this, std::move(walk.leaves));
}

node_ptr container_t::collect()
{
    leaf_walk_t walk;
    engine->gather(nullptr, walk);
    return join_or_dummy(*this, walk.leaves);
}

node_ptr container_t::collect_bound(const std::vector<std::int64_t>& keys)
{
    leaf_walk_t walk;
    engine->gather_bound(keys, walk);
    return join_or_dummy(*this, walk.leaves);
}

bool container_t::drive_once(double step)
{
    core::frame_t frame;
    frame.elapsed = step;
    frame.delta = step;
    frame.active = true;
    frame.on_top = true;
    frame.running = true;
    frame.advancing = true;
    engine->advance(frame);
    // The answer reflects the state after the pass: if one dummy without followers was running, it
    // finishes, on_empty is called within this same call, and the result is false.
    return !engine->is_empty();
}

// --- Free functions ---------------------------------------------------------------------------

node_ptr make_dummy()
{
    return node_pool::make_shared<dummy_t>();
}

std::shared_ptr<stopper_t> make_stopper(const std::weak_ptr<void>& holder)
{
    auto stopper = node_pool::make_shared<stopper_t>();
    // An empty holder counts as expired, so such a stopper finishes as soon as it is started.
    stopper->holders.push_back(holder);
    return stopper;
}

void push_into(node_ptr& out, const std::shared_ptr<has_push_t>& holder, node_ptr node)
{
    out = holder->push(std::move(node));
}

}  // namespace rothmel::driver
