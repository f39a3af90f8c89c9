// The common base of the camp's viewers: a root 2D node in the scene core's draw tree, the
// objects the viewer keeps alive, and its weak self-reference. The status viewer's frame box is
// built here too; its behaviour lives with the status viewer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core.h"
#include "framework/draw_bone.h"
#include "framework/pre_shared.h"

namespace rothmel::camp {

class base_viewer_t : public enable_pre_shared_from_this<base_viewer_t> {
public:
    // Adds `root` (draw order `order`) weakly to the core's 2D draw container.
    base_viewer_t(const pre_shared::self_t<base_viewer_t>& self, core::core_t& core, std::int32_t order);
    virtual ~base_viewer_t();
    base_viewer_t(const base_viewer_t&) = delete;
    base_viewer_t& operator=(const base_viewer_t&) = delete;

    // Empty once no owner holds the viewer any more.
    std::shared_ptr<base_viewer_t> shared_from_this() const { return lock_self(); }

    std::shared_ptr<draw::has_children_t> root;
    // root first, then the viewer's draw nodes and owner tokens.
    std::vector<std::shared_ptr<void>> held;
    core::core_t* core;
};

class base_status_viewer_t : public base_viewer_t {
public:
    static constexpr std::int32_t kDrawOrder = 0x7fff8013;

    // A positive width or height places root at (left, top) with a frame box of that size.
    base_status_viewer_t(const pre_shared::self_t<base_viewer_t>& self, core::core_t& core, float left, float top,
                         float right, float bottom);

    float width;
};

// The scale the window draws the interface at; 1 until it is known.
float render_scale();

}  // namespace rothmel::camp
