/*
 * Builds the root node a viewer draws under and, for status viewers, a frame box inside it; held
 * owns both.
 */
#include "camp/balloon/base_viewer.h"

#include "app/startup.h"
#include "ui/frame_widgets.h"

namespace rothmel::camp {

base_viewer_t::base_viewer_t(const pre_shared::self_t<base_viewer_t>& self, core::core_t& core, std::int32_t order)
    : enable_pre_shared_from_this<base_viewer_t>(self),
      root(std::make_shared<draw::has_children_t>(order, 0.0f)),
      core(&core)
{
    held.push_back(root);
    core.draw_nodes.enter(std::shared_ptr<draw::node_t>(root));
}

// A zero or negative uiScale gives 1, so the result is always above zero.
float render_scale() { return uiScale > 0.0 ? static_cast<float>(uiScale) : 1.0f; }

// held goes before root: the viewer's nodes leave the tree before their group does.
base_viewer_t::~base_viewer_t() { held.clear(); }

base_status_viewer_t::base_status_viewer_t(const pre_shared::self_t<base_viewer_t>& self, core::core_t& core,
                                           float left, float top, float right, float bottom)
    : base_viewer_t(self, core, kDrawOrder), width(right - left)
{
    const float height = bottom - top;
    // One positive side is enough: a width of 200 with a height of 0 still builds the frame. Only
    // when both are zero or less does root stay where it was made.
    if (width <= 0.0f && height <= 0.0f)
        return;
    root->bone = make_translation_bone(left, top);
    auto frame = std::make_shared<widget::frame_box_t>(widget::rect_t{0.0f, 0.0f, width, height}, 1.0, nullptr);
    root->children.enter(std::shared_ptr<draw::node_t>(frame));
    held.push_back(frame);
}

}  // namespace rothmel::camp
