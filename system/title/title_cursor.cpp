/*
 * Turns the title's clickable rectangles into a graph of nodes and lets keys walk the mouse
 * pointer along it or click with it. Build links each node in four directions once; OnKey then
 * looks the link up, from the node under the pointer or else the last one NotePointer stored. The
 * keys keep no selection of their own: they move the real pointer and post mouse messages, so the
 * window sees mouse input. The nodes hold copies of the rectangles, so Build has to run again when
 * those change.
 */
#include "system/title/title_cursor.h"

#include <limits>

#include "app/cursor.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"

namespace {

using rothmel::win::PostMessage;

constexpr std::int32_t kPageUpResult = 1001;
constexpr std::int32_t kPageDownResult = 1002;

// Whether (dx, dy) from a node points strictly in the direction.
bool Ahead(int direction, std::int64_t dx, std::int64_t dy)
{
    // A zero offset is ahead in no direction, so nodes with the same centre never become
    // neighbours.
    switch (direction) {
    case kCursorLeft: return dx < 0;
    case kCursorUp: return dy < 0;
    case kCursorRight: return dx > 0;
    default: return dy > 0;
    }
}

// The closed extents of two rectangles overlap across the direction's axis.
bool Overlaps(int direction, const RECT& a, const RECT& b)
{
    if (direction == kCursorUp || direction == kCursorDown) return a.left <= b.right && b.left <= a.right;
    return a.top <= b.bottom && b.top <= a.bottom;
}

// Comparing squares needs no root, but needs 64 bits: 50000 squared is already 2500000000.
std::int64_t Distance2(std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy; }

// Finds the node with the nearest centre in the direction, or -1. On a tie the earlier node stays,
// because only a smaller distance replaces the best one.
std::int32_t Neighbour(const std::vector<CursorNode>& nodes, std::size_t from, int direction, bool aligned)
{
    const CursorNode& self = nodes[from];
    std::int32_t best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i == from) continue;
        const std::int64_t dx = std::int64_t{nodes[i].centre_x} - self.centre_x;
        const std::int64_t dy = std::int64_t{nodes[i].centre_y} - self.centre_y;
        if (!Ahead(direction, dx, dy) || (aligned && !Overlaps(direction, self.rect, nodes[i].rect))) continue;
        if (Distance2(dx, dy) < bestDistance) {
            bestDistance = Distance2(dx, dy);
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

void PostClick(HWND window, UINT down, UINT up)
{
    PostMessage(window, down, 0, 0);
    PostMessage(window, up, 0, 0);
}

}  // namespace

bool CCursor::Build(const std::vector<RECT>& rects, const std::vector<std::int32_t>& leftResults)
{
    nodes.clear();
    last_node_ = -1;
    for (std::size_t i = 0; i < rects.size() && i < leftResults.size(); ++i) {
        // Skipped items make node indices differ from rectangle indices: with left results 5, -1,
        // 7 the third rectangle becomes node 1.
        if (leftResults[i] == -1) continue;
        CursorNode node;
        node.rect = rects[i];
        node.centre_x = static_cast<std::int32_t>((std::int64_t{rects[i].left} + rects[i].right) / 2);
        node.centre_y = static_cast<std::int32_t>((std::int64_t{rects[i].top} + rects[i].bottom) / 2);
        node.jump_key = leftResults[i] == kPageUpResult ? kPageUp : leftResults[i] == kPageDownResult ? kPageDown : 0;
        nodes.push_back(node);
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        for (int direction = 0; direction < 4; ++direction) {
            // A node in the same row or column wins over a nearer diagonal one; only when there is
            // none does any node ahead count.
            std::int32_t target = Neighbour(nodes, n, direction, true);
            if (target < 0) target = Neighbour(nodes, n, direction, false);
            // A node with nothing ahead links to itself, so a link is always a valid index.
            nodes[n].neighbours[static_cast<std::size_t>(direction)] = target < 0 ? static_cast<std::int32_t>(n) : target;
        }
    }
    return !nodes.empty();
}

std::int32_t CCursor::NodeAt(POINT pointer) const
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const RECT& r = nodes[i].rect;
        // Right and bottom are exclusive, so of two touching rectangles only one holds the shared
        // edge. Where rectangles overlap, the earlier node wins.
        if (pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

void CCursor::NotePointer(POINT pointer)
{
    const std::int32_t node = NodeAt(pointer);
    if (node >= 0) last_node_ = node;
}

std::int32_t CCursor::TargetFromPoint(POINT pointer, int direction) const
{
    std::int32_t from = NodeAt(pointer);
    if (from < 0 && last_node_ >= 0 && static_cast<std::size_t>(last_node_) < nodes.size()) from = last_node_;
    if (from >= 0) return nodes[static_cast<std::size_t>(from)].neighbours[static_cast<std::size_t>(direction)];
    return FirstNode();
}

std::int32_t CCursor::FirstNode() const
{
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].jump_key == 0) return static_cast<std::int32_t>(i);
    // With page jumps only, node 0 has to do; -1 means there are no nodes.
    return nodes.empty() ? -1 : 0;
}

bool CCursor::OnKey(HWND window, POINT pointer, std::uint32_t virtualKey)
{
    if (nodes.empty()) return false;
    for (const CursorNode& node : nodes) {
        if (node.jump_key != 0 && node.jump_key == virtualKey) {
            MoveCursorToNode(window, node);
            PostClick(window, WM_LBUTTONDOWN, WM_LBUTTONUP);
            return true;
        }
    }
    std::size_t index = 0;
    while (index < keys.size() && keys[index] != virtualKey) ++index;
    if (index == keys.size()) return false;
    // Indices 0 to 3 of keys equal the CursorDirection values, so the order of keys must not
    // change.
    if (index == 4) {
        PostClick(window, WM_LBUTTONDOWN, WM_LBUTTONUP);
        return true;
    }
    if (index == 5) {
        PostClick(window, WM_RBUTTONDOWN, WM_RBUTTONUP);
        return true;
    }
    const std::int32_t target = TargetFromPoint(pointer, static_cast<int>(index));
    if (target >= 0) MoveCursorToNode(window, nodes[static_cast<std::size_t>(target)]);
    return true;
}

void MoveCursorToNode(HWND window, const CursorNode& node)
{
    // The bottom edge is outside for NodeAt, so bottom - 1 is the last row that still hits: a node
    // from 100 to 140 gets row 139.
    POINT point{static_cast<std::int32_t>((std::int64_t{node.rect.left} + node.rect.right) / 2), node.rect.bottom - 1};
    POINT screen = point;
    rothmel::win::ClientToScreen(window, screen);
    rothmel::win::SetCursorPos(screen.x, screen.y);
    RestartCursorGlide(-1, -1);
    POINT client{};
    rothmel::win::GetCursorPos(client);
    rothmel::win::ScreenToClient(window, client);
    // The position is read back from the system, so the message reports where the pointer really
    // ended up. OnKey posts a jump key's click after this, so the move arrives first.
    PostMessage(window, WM_MOUSEMOVE, GetMouseKeyState(),
                MAKELPARAM(static_cast<std::uint16_t>(client.x), static_cast<std::uint16_t>(client.y)));
}
