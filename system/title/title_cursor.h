// Keyboard navigation of the title: a graph over the items that have a left result, in which
// each node knows its neighbour to the left, above, to the right and below, and the six keys
// that move the pointer along it or click.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

struct CursorNode {
    std::int32_t centre_x = 0;
    std::int32_t centre_y = 0;
    RECT rect{};
    std::uint32_t jump_key = 0;
    std::array<std::int32_t, 4> neighbours{};  // left, up, right, down
};

enum CursorDirection : int { kCursorLeft = 0, kCursorUp = 1, kCursorRight = 2, kCursorDown = 3 };

// The jump keys' virtual-key codes: Page Up and Page Down.
inline constexpr std::uint32_t kPageUp = 0x21;
inline constexpr std::uint32_t kPageDown = 0x22;

class CCursor {
public:
    virtual ~CCursor() = default;

    // Rebuilds the nodes from the rectangles and left results, in that order; false when no
    // rectangle has a left result.
    bool Build(const std::vector<RECT>& rects, const std::vector<std::int32_t>& leftResults);
    // true when the key was used: a jump key or Return clicks, Escape right-clicks, a direction
    // moves the pointer to the neighbouring node. With the pointer on no node and none noted yet,
    // a direction goes to the first node that is not a page jump: a player who has not touched
    // the menu starts at its top, never on a far item such as Exit.
    bool OnKey(HWND window, POINT pointer, std::uint32_t virtualKey);
    // The pointer moved: the node it is on, if any, is where a direction key goes on from after
    // the pointer has left every node, as the player's place in the menu.
    void NotePointer(POINT pointer);

    std::vector<CursorNode> nodes;
    // Left, Up, Right, Down, Return, Escape.
    std::array<std::uint32_t, 6> keys{0x25, 0x26, 0x27, 0x28, 0x0D, 0x1B};

private:
    std::int32_t NodeAt(POINT pointer) const;
    std::int32_t TargetFromPoint(POINT pointer, int direction) const;
    std::int32_t FirstNode() const;

    std::int32_t last_node_ = -1;
};

// Puts the pointer one pixel above the node's bottom edge, in the middle, and tells the window.
void MoveCursorToNode(HWND window, const CursorNode& node);
