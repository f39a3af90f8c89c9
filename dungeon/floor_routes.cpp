// Corridors traced from every doorway, the doorway graph, and route queries over a copy of it.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "dungeon/floor.h"

namespace rothmel::stratum {

namespace {

constexpr horizontal_t kTraceSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Previous cell of a trace's first frame: it matches no neighbour, so all four directions are
// tried from the doorway.
constexpr horizontal_t kNoCell{kMissing, kMissing};
constexpr std::int32_t kFar = 16777215;

std::vector<grid_no> sorted_cells(std::vector<grid_no> cells)
{
    std::sort(cells.begin(), cells.end(), grid_less{});
    return cells;
}

bool contains(const std::vector<grid_no>& sorted, grid_no n) { return std::binary_search(sorted.begin(), sorted.end(), n, grid_less{}); }

// Collected corridors: one of each (room pair, cell pair, cells).
struct corridor_order {
    bool operator()(const corridor_t& a, const corridor_t& b) const
    {
        // The unsigned casts put room -1, the mark of a dead end, after the real rooms. record()
        // orients a corridor the same way from whichever end it was traced, so both traces compare
        // equal and the set keeps one.
        auto key = [](const corridor_t& c) {
            return std::make_tuple(static_cast<std::uint32_t>(c.room_b), static_cast<std::uint32_t>(c.room_a),
                                   static_cast<std::uint32_t>(c.cell_a), static_cast<std::uint32_t>(c.cell_b));
        };
        if (key(a) != key(b))
            return key(a) < key(b);
        return std::lexicographical_compare(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end(), grid_less{});
    }
};

// Finds corridors by backtracking. path_ is the branch being walked and visited_ the steps added
// by frames still on the stack; leave() undoes both, so another branch may use the same cells
// again and yield a different corridor.
class tracer_t {
public:
    explicit tracer_t(const floor_t& floor) : floor_(floor) {}

    void trace_from(std::int32_t room, grid_no door)
    {
        room_ = room;
        start_ = grid_point(door);
        path_.clear();
        visited_.clear();
        walk(start_);
    }

    std::set<corridor_t, corridor_order> collected;

private:
    struct frame_t {
        horizontal_t cur;
        horizontal_t prev;
        std::size_t path_length;
        std::vector<std::pair<horizontal_t, horizontal_t>> inserted;  // steps this frame added
        int next_dir = 0;
        bool found = false;
    };

    // Depth first over passage cells with an explicit stack: a step (cell, from) is taken once
    // per branch, so loops end, and long corridors need no call depth.
    void walk(horizontal_t start)
    {
        std::vector<frame_t> stack;
        stack.push_back(enter(start, kNoCell));
        while (!stack.empty()) {
            frame_t& f = stack.back();
            if (f.next_dir == 4) {
                leave(f);
                stack.pop_back();
                continue;
            }
            const horizontal_t o = kTraceSteps[f.next_dir++];
            const horizontal_t next{f.cur.x + o.x, f.cur.z + o.z};
            if (next == f.prev)
                continue;
            const floor_cell_t& c = floor_.cell(to_grid_no(next));
            // Walls and room cells both end this direction. Only a cell that belongs to a room
            // yields a corridor.
            if (c.kind == ROGUE::kCellWall || c.room > 0) {
                const std::int32_t s = floor_.room_of_cell(to_grid_no(next));
                if (s != -1) {
                    // The start cell touches its own room, so a room met from there is not
                    // recorded. It still sets found, which keeps the start from counting as a dead
                    // end.
                    if (!(f.cur == start_))
                        record(room_, s);
                    f.found = true;
                }
                continue;
            }
            // Set before the visited check: a passage cell that leads on is no dead end, even if
            // that step was already taken.
            f.found = true;
            const auto step = std::make_pair(next, f.cur);
            if (visited_.insert(step).second) {
                f.inserted.push_back(step);
                const horizontal_t from = f.cur;
                // Pushing may move the stack's storage, so f must not be used after this.
                stack.push_back(enter(next, from));
            }
        }
    }

    frame_t enter(horizontal_t cur, horizontal_t prev)
    {
        path_.push_back(cur);
        return frame_t{cur, prev, path_.size(), {}};
    }

    void leave(const frame_t& f)
    {
        // Recorded before path_ is cut back, so the dead-end cell itself is the last cell of the
        // corridor.
        if (!f.found)
            record(room_, -1);
        for (const auto& step : f.inserted)
            visited_.erase(step);
        path_.resize(f.path_length - 1);
    }

    void record(std::int32_t r, std::int32_t s)
    {
        std::vector<horizontal_t> points = path_;
        // The lower room comes first: a trace from room 5 that reaches room 2 is reversed to
        // room_a 2, room_b 5, with cell_a beside room 2. A dead end is not reversed, so its -1
        // stays in room_b.
        bool reverse = s != -1 && static_cast<std::uint32_t>(r) > static_cast<std::uint32_t>(s);
        // A corridor back to its own room has no lower room, so the end with the smaller z, then
        // x, goes first.
        if (s != -1 && r == s) {
            const horizontal_t front = points.front(), back = points.back();
            reverse = std::tie(back.z, back.x) < std::tie(front.z, front.x);
        }
        if (reverse)
            std::reverse(points.begin(), points.end());
        corridor_t c;
        c.room_a = reverse ? s : r;
        c.room_b = reverse ? r : s;
        for (const horizontal_t& p : points)
            c.path.push_back(to_grid_no(p));
        c.cell_a = c.path.front();
        c.cell_b = c.path.back();
        // path keeps the walking order; cells is sorted because contains() does a binary search on
        // it.
        c.cells = sorted_cells(c.path);
        collected.insert(std::move(c));
    }

    const floor_t& floor_;
    std::int32_t room_ = -1;
    horizontal_t start_;
    std::vector<horizontal_t> path_;
    std::set<std::pair<horizontal_t, horizontal_t>> visited_;
};

// Joins a route's start or goal to the graph when it is not a node yet. A cell in a passage is
// linked to both ends of each corridor holding it, a cell in a room to the near end of each
// corridor leaving that room.
void connect_end(route_graph_t& graph, const corridor_map_t& corridors, const floor_t& floor, grid_no cell)
{
    if (graph.contains(cell))
        return;
    const std::int32_t e = floor.room_of_cell(cell);
    const horizontal_t at = grid_point(cell);
    auto link = [&](grid_no end) {
        const horizontal_t p = grid_point(end);
        // Manhattan distance, at least 1: from (5,3) to (8,7) it is 3 + 4 = 7. The minimum covers
        // a cell that is itself the corridor's end.
        const std::int32_t cost = std::max(1, std::abs(p.x - at.x) + std::abs(p.z - at.z));
        route_graph::add_edge(graph, cell, end, {cost, nullptr});
        route_graph::add_edge(graph, end, cell, {cost, nullptr});
    };
    for (const auto& [key, c] : corridors) {
        if (e == -1) {
            if (contains(c.cells, cell)) {
                link(c.cell_a);
                link(c.cell_b);
            }
            continue;
        }
        if (c.room_a == c.room_b)
            continue;
        if (e == c.room_a)
            link(c.cell_a);
        if (e == c.room_b)
            link(c.cell_b);
    }
}

}  // namespace

bool corridor_key_less::operator()(const std::pair<std::int32_t, std::int32_t>& a,
                                   const std::pair<std::int32_t, std::int32_t>& b) const
{
    const auto ua = std::make_pair(static_cast<std::uint32_t>(a.second), static_cast<std::uint32_t>(a.first));
    const auto ub = std::make_pair(static_cast<std::uint32_t>(b.second), static_cast<std::uint32_t>(b.first));
    return ua < ub;
}

void route_graph::add_edge(route_graph_t& graph, grid_no a, grid_no b, route_edge_t edge)
{
    auto& edges = graph[a];
    const auto found = edges.find(b);
    if (found == edges.end()) {
        edges.emplace(b, edge);
        return;
    }
    // The cheaper edge wins, and on a tie the earlier one. An edge without a path also replaces
    // one with a path at any cost, since find_route() can drop only edges that have a path.
    if (edge.cost < found->second.cost || (found->second.path != nullptr && edge.path == nullptr))
        found->second = edge;
}

void floor_t::trace_corridors()
{
    // One tracer serves all doorways, so its set removes duplicates across rooms as well. This has
    // to run before build_route_graph(), which reads corridors_.
    tracer_t tracer(*this);
    for (std::int32_t r = 0; r < room_count_; ++r)
        for (const grid_no door : room_exits_[static_cast<std::size_t>(r)])
            tracer.trace_from(r, door);
    for (const corridor_t& c : tracer.collected)
        corridors_.emplace(std::make_pair(c.room_a, c.room_b), c);
}

void floor_t::build_route_graph()
{
    for (const auto& [key, c] : corridors_) {
        if (c.room_a == -1 || c.room_b == -1)
            continue;
        const auto cost = static_cast<std::int32_t>(c.cells.size());
        // The edges point at the cell list inside corridors_, and find_route()'s copy of the graph
        // shares those pointers, so the entries must outlive the edges.
        route_graph::add_edge(route_graph_, c.cell_a, c.cell_b, {cost, &c.cells});
        route_graph::add_edge(route_graph_, c.cell_b, c.cell_a, {cost, &c.cells});
    }
    for (const auto& exits : room_exits_) {
        for (const grid_no a : exits) {
            for (const grid_no b : exits) {
                if (a == b)
                    continue;
                const horizontal_t pa = grid_point(a), pb = grid_point(b);
                // The loops meet each pair in both orders, so one call per pass is enough for both
                // directions.
                route_graph::add_edge(route_graph_, a, b, {std::abs(pa.x - pb.x) + std::abs(pa.z - pb.z), nullptr});
            }
        }
    }
}

std::vector<grid_no> floor_t::find_route(grid_no from, grid_no to, std::span<const grid_no> blocked) const
{
    const std::int32_t room_from = room_of_cell(from);
    // Within one room the answer is direct, and blocked is not consulted.
    if (room_from != -1 && room_from == room_of_cell(to))
        return {from, to};

    route_graph_t graph = route_graph_;
    for (const grid_no b : blocked) {
        // Removes corridor edges that run over a blocked cell. Edges across a room have no path
        // and stay.
        for (auto& [node, edges] : graph)
            std::erase_if(edges, [b](const auto& e) { return e.second.path != nullptr && contains(*e.second.path, b); });
    }
    // Nodes left without edges go before connect_end() runs, because it skips cells that are
    // already nodes; an end that lost its edges is thus linked again.
    std::erase_if(graph, [](const auto& node) { return node.second.empty(); });
    connect_end(graph, corridors_, *this, from);
    connect_end(graph, corridors_, *this, to);

    struct hop_t {
        grid_no next = -1;
        bool has_next = false;
        std::int32_t distance = kFar;
    };
    std::map<grid_no, hop_t, grid_less> hops;
    for (const auto& node : graph)
        hops[node.first];
    hops[from];
    hops[to].distance = 0;

    // Depth-first relaxation towards the goal: each improved node is relaxed at once, then
    // the node that improved it goes on with its next edge.
    struct visit_t {
        grid_no node;
        std::map<grid_no, route_edge_t, grid_less>::const_iterator edge;
    };
    std::vector<visit_t> stack;
    auto push = [&](grid_no node) {
        const auto found = graph.find(node);
        if (found != graph.end())
            stack.push_back({node, found->second.begin()});
    };
    // Searching from the goal makes each next point towards it, so the route is later read off
    // from the start without reversing.
    push(to);
    while (!stack.empty()) {
        visit_t& v = stack.back();
        const auto& edges = graph.at(v.node);
        if (v.edge == edges.end()) {
            stack.pop_back();
            continue;
        }
        // Copied and advanced before push(), which may move the stack and leave v dangling.
        const auto [target, edge] = *v.edge++;
        const std::int32_t through = hops[v.node].distance + edge.cost;
        hop_t& t = hops[target];
        // Only a strict improvement pushes a node again, and edge costs are positive, so the loop
        // ends.
        if (through < t.distance) {
            t = {v.node, true, through};
            push(target);
        }
    }

    std::vector<grid_no> route;
    grid_no at = from;
    for (std::size_t guard = 0; guard <= hops.size(); ++guard) {
        route.push_back(at);
        const hop_t& h = hops[at];
        if (!h.has_next)
            break;
        at = h.next;
    }
    // A start that was never reached has no next hop and leaves just itself in the route; the
    // result is then empty.
    if (route.back() != to)
        route.clear();
    return route;
}

}  // namespace rothmel::stratum
