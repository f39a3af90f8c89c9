// The cores alive, most recent on top, and the mouse-pointer bookkeeping they share: requests
// for pointer modes by priority, and the automatic hiding of the pointer while the game
// advances until the mouse moves.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/d3dx_math.h"

namespace rothmel {

namespace core {
class core_t;
struct frame_t;
}  // namespace core

namespace core_list {

using CSRTYPE = std::int32_t;

// Bottom first.
std::vector<std::weak_ptr<core::core_t>>& cores();
// Removes dead entries and moves the core to the top when it is listed; false when it is not.
bool register_core(core::core_t* core);
// The entry of the core, searched from the top; -1 when absent.
std::ptrdiff_t find_last(core::core_t* core);

struct pointer_t {
    D3DXVECTOR2 position;
    bool inside = false;
};
// From the topmost live core's input summary, or from the system without a core.
pointer_t cursor_position();
// The request holds while the caller keeps the token.
std::shared_ptr<CSRTYPE> request_cursor(CSRTYPE mode);
void refresh_cursor();
void update_cursor(const core::frame_t& frame);

// The bookkeeping, for inspection.
struct cursor_state_t {
    bool has_map = false;
    std::map<std::int32_t, std::vector<std::weak_ptr<CSRTYPE>>> requests;
    D3DXVECTOR2 remembered;  // NaN, NaN: nothing remembered
    CSRTYPE applied = 0;
    bool shown = false;

    bool remembers() const;
};
cursor_state_t& cursor_state();

}  // namespace core_list
}  // namespace rothmel
