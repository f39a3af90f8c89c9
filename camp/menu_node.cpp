/*
 * Opens, rebuilds, focuses and closes the camp's menus. open_menu_at fills a new widget, retires
 * the old one, registers the new one for drawing and input and wires its events back to the node;
 * handle_result turns a row's answer into a rebuild or a closing of one or more menus. The focus
 * stack and the count of live nodes are shared by all menus. While the scene lives, discarded
 * widgets and cursor holders go to its release queue instead of being destroyed on the spot.
 */
#include "camp/menu_node.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/numeric.h"
#include "camp/camp_links.h"
#include "camp/command_menu.h"
#include "framework/frame.h"

namespace rothmel::camp {
namespace {

// Raised by the node constructor and lowered by the destructor; reaching 0 means the camp has
// closed.
std::int32_t live_camp_nodes = 0;

// Negative, so a submenu overlaps its ancestor: left 100 and width 337 give 430 where submenu_left
// adds the three up.
constexpr float kSubmenuGap = -7.0f;

}  // namespace

// The menus in the order they came to the front, the latest at the back. The entries are weak, so
// a closed menu need not take itself off; readers must expect expired ones.
std::vector<std::weak_ptr<menu_node_t>>& focus_stack()
{
    static std::vector<std::weak_ptr<menu_node_t>> stack;
    return stack;
}

namespace {

void push_focus(const std::shared_ptr<menu_node_t>& node)
{
    auto& stack = focus_stack();
    if (!stack.empty() && stack.back().lock() == node) return;
    // Drops the node's earlier entry along with the expired ones, so a node stands here at most
    // once: pushing A onto A, B, C leaves B, C, A.
    std::erase_if(stack, [&](const std::weak_ptr<menu_node_t>& entry) {
        const auto held = entry.lock();
        return !held || held == node;
    });
    stack.push_back(node);
}


// Rebuilds a menu on the frame after it came back in front: a widget rebuilt inside the
// toolkit's own front change leaves the toolkit with no front widget, and the keys go nowhere.
class deferred_reopen_t final : public advancer::node_t {
public:
    explicit deferred_reopen_t(std::weak_ptr<camp::node_t> node) : node_(std::move(node)) {}
    void advance(core::frame_t&) override
    {
        // The menu may have closed since the step was queued.
        const auto menu = std::dynamic_pointer_cast<menu_node_t>(node_.lock());
        if (!menu) return;
        // Emptying pending_reopen lets the menu queue another rebuild from here on, while the
        // local reference keeps this step alive until advance returns.
        const std::shared_ptr<void> keep = std::move(menu->pending_reopen);
        // An open in the meantime has already taken the saved place, and then no second rebuild is
        // wanted.
        if (menu->menu && menu->store.row != kNoRow) menu->open();
    }

private:
    std::weak_ptr<camp::node_t> node_;
};

}  // namespace

void refocus_top_menu()
{
    auto& stack = focus_stack();
    while (!stack.empty() && stack.back().expired()) stack.pop_back();
    // Expired entries on top are gone by now, so this is the highest menu that still lives.
    if (!stack.empty()) stack.back().lock()->refocus();
}

// --- node_t -----------------------------------------------------------------------------------

node_t::node_t(const pre_shared::self_t<node_t>& self, system_t& system, const lineage_t& lineage)
    : enable_pre_shared_from_this<node_t>(self), system(&system), scene(system.weak_self()), io(system.io_raw),
      facility(system.facility_raw)
{
    std::copy_if(lineage.begin(), lineage.end(), std::back_inserter(this->lineage),
                 [](const std::weak_ptr<node_t>& entry) { return !entry.expired(); });
    // The node itself comes last, after its ancestors from the outermost inwards; the walks over
    // lineage rely on this order.
    this->lineage.push_back(self.reference());
    ++live_camp_nodes;
}

node_t::~node_t()
{
    // The key that closed the last menu must not reach the scene beneath.
    if (--live_camp_nodes == 0) {
        DebugPrintf("Camp: the last menu closed");
        if (const auto alive = scene.lock()) alive->suppress_input();
    }
}

std::int32_t node_t::live_count() { return live_camp_nodes; }

void node_t::attach(bool activate)
{
    // Rebuilds pass false, so the keeper and the busy tokens receive the node once.
    if (!activate) return;
    const std::shared_ptr<node_t> self = lock_self();
    if (!self) return;
    system->keeper.adopt(self);
    system->busy_tokens.entries.push_back(std::weak_ptr<void>(self));
}

void node_t::close_all()
{
    // The lineage ends with the node itself, so the loop below calls this method on it again; the
    // depth count ends that call at once.
    if (closing_depth != 0) return;
    // Closing may release other references to the node while its lineage is still being walked.
    const std::shared_ptr<node_t> keep = lock_self();
    ++closing_depth;
    suicide();
    for (auto entry = lineage.rbegin(); entry != lineage.rend(); ++entry)
        if (const std::shared_ptr<node_t> node = entry->lock()) node->close_all();
    --closing_depth;
}

// --- menu_node_t ------------------------------------------------------------------------------

menu_node_t::menu_node_t(const pre_shared::self_t<menu_node_t>& self, system_t& system, const lineage_t& lineage)
    : node_t(self, system, lineage)
{
}

menu_node_t::~menu_node_t()
{
    release_holders();
    retire_menu();
}

// The widget leaves the screen and the input at once; it is destroyed after the draw, since it
// may be the one whose event is being handled. Its callbacks then find it retired and do nothing.
void menu_node_t::retire_menu()
{
    if (!menu) return;
    // system is a plain pointer, so once the scene has expired its lists and queue must not be
    // touched.
    if (scene.expired()) {
        menu.reset();
        return;
    }
    // Both removals need the pointer and must come before the move below empties it.
    system->draw_nodes.remove(menu.get());
    system->inputters.remove(menu.get());
    system->release_queue.push_back(std::move(menu));
    menu.reset();
}

void menu_node_t::release_holders()
{
    if (scene.expired()) {
        cursor_holders.clear();
        return;
    }
    for (std::shared_ptr<void>& holder : cursor_holders) system->release_queue.push_back(std::move(holder));
    cursor_holders.clear();
}

void menu_node_t::attach(bool activate)
{
    // Each new widget is registered here, whereas the base part acts only on the first opening.
    if (menu) {
        system->draw_nodes.add(std::shared_ptr<draw::node_t>(menu));
        system->inputters.add(std::shared_ptr<inputter::node_t>(menu));
    }
    node_t::attach(activate);
}

// Does the same as the destructor; whichever runs second finds nothing left to release.
void menu_node_t::on_suicide(bool)
{
    release_holders();
    retire_menu();
}

void menu_node_t::cancel(core::frame_t& frame)
{
    PlayCampSound(u"se002");
    frame.input_enabled = false;
    suicide();
}

void menu_node_t::on_cursor(const any::CAny*, holders_t&) {}

std::shared_ptr<widget::menu::menu_t> menu_node_t::open_menu_at(D3DXVECTOR2 position, const populate_t& populate,
                                                               const menu_shape_t& shape)
{
    // A menu opens many times but must be told of a member switch once, so it is listed on the
    // first opening only.
    if (register_switch) {
        register_switch = false;
        if (const auto self = std::dynamic_pointer_cast<menu_node_t>(lock_self()))
            system->listeners.push_back(std::shared_ptr<on_switch_player_t>(self, self.get()));
    }
    // Taken out before the build, so that one saved place serves one build.
    const store_t saved = std::exchange(store, store_t{});
    // Each axis is decided separately: a NaN coordinate gives alignment 0, a real one -1.
    const std::int32_t align_h = std::isnan(position.x) ? 0 : -1;
    const std::int32_t align_v = std::isnan(position.y) ? 0 : -1;
    auto widget = std::make_shared<widget::menu::menu_t>(0, shape.font_size, shape.two_columns, position, shape.width, shape.rows,
                                                          align_h, align_v);
    widget->set_icon_sheet(u"battle\\bt_icons16");
    // menu still holds any old widget during this call, so code that fills the list must use its
    // argument and not menu.
    populate(*widget);
    retire_menu();
    menu = widget;
    widget->set_order(kMenuDrawOrder, 1.0f);
    // The callbacks are not wired yet, so this activation does not reach the node, and push_focus
    // is called directly below.
    widget->activate();
    const auto self = std::dynamic_pointer_cast<menu_node_t>(lock_self());
    if (self) push_focus(self);
    wire(*widget);
    // Asked only after filling, since restored_row may need to look at the new rows.
    if (saved.row != kNoRow) widget->set_pending_cursor_row(restored_row(saved.row));
    attach(!attached);
    attached = true;
    // Comes last, when the callbacks, the pending row and the registration are all in place.
    widget->notify_cursor();
    return widget;
}

void menu_node_t::wire(widget::menu::menu_t& widget)
{
    // Each callback acts only while the node lives and the widget is still its own.
    const std::weak_ptr<node_t> weak = weak_self();
    const widget::menu::menu_t* const owner = &widget;
    // owner is only compared, never dereferenced, so it may outlive its widget. The returned
    // pointer keeps the node alive while a callback runs, even if that callback closes the menu.
    const auto locked = [weak, owner]() -> std::shared_ptr<menu_node_t> {
        auto self = std::dynamic_pointer_cast<menu_node_t>(weak.lock());
        return self && self->menu.get() == owner ? self : nullptr;
    };
    widget.grid().on_front_changed = [locked](menu2::CMenu2&, bool front) {
        const auto self = locked();
        if (!self) return;
        if (!front) {
            self->release_holders();
            return;
        }
        push_focus(self);
        // A saved row means that a submenu was opened from here, as open_row_menu does; on its
        // return the list is built again at that row.
        if (self->store.row != kNoRow) self->reopen_next_frame();
    };
    widget.on_decide = [locked](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny* value, bool) {
        if (const auto self = locked()) {
            // A row that carries no value cancels the menu.
            if (value != nullptr && value->kind() != any::CAny::kNone)
                self->on_decide(*value, frame);
            else
                self->cancel(frame);
        }
        return true;
    };
    widget.on_cancel = [locked](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny*, bool) {
        if (const auto self = locked()) self->cancel(frame);
        return true;
    };
    widget.grid().on_cursor_moved = [locked](menu2::CMenu2&, menu2::GridT cell) {
        if (const auto self = locked()) {
            // What the previous row put up must go before on_cursor fills the holders for the new
            // one.
            self->release_holders();
            self->on_cursor(self->menu->value_at(cell.row), self->cursor_holders);
        }
    };
}

bool menu_node_t::handle_result(std::int32_t result, core::frame_t& frame)
{
    // Answers such as -2, an enabled command left to the caller, fall outside the range: false is
    // returned and the input pass goes on. A new result must lie between these two ends to be
    // handled.
    if (result < result_done || result > result_close_all) return false;
    frame.input_enabled = false;
    // Several of the results close this node, which must last until the switch is done.
    const std::shared_ptr<node_t> keep = lock_self();
    switch (result) {
    case result_done: break;
    case result_reopen: reopen(); break;
    case result_remove:
    case result_remove_lineage: suicide(); break;
    case result_first_level: close_to_first_level(); break;
    case result_command_menu: close_to_command_menu(); break;
    case result_close_all: close_all(); break;
    }
    return true;
}

// Takes the nearest ancestor that has a widget, skipping the node itself at the end of the
// lineage. The left edge comes from this node's own submenu_left, applied to the ancestor's
// position and width.
D3DXVECTOR2 menu_node_t::default_submenu_position() const
{
    for (auto entry = lineage.rbegin(); entry != lineage.rend(); ++entry) {
        const auto node = std::dynamic_pointer_cast<menu_node_t>(entry->lock());
        if (!node || node.get() == this || !node->menu) continue;
        const menu2::CMenu2& ancestor = node->menu->grid();
        return {round_half_even_float(submenu_left(ancestor.position().x, ancestor.view_size().x, kSubmenuGap)), kSubmenuTop};
    }
    return {NAN, NAN};
}

store_t menu_node_t::capture_position() const
{
    if (!menu) return store_t{NAN, -1, 0, 1};
    store_t captured;
    captured.row = menu->grid().GetCursor().row;
    return captured;
}

void menu_node_t::reopen()
{
    if (menu) {
        // Replaces any place saved earlier; open then restores the row the cursor is on now.
        store = capture_position();
        if (store.row == kNoRow) retire_menu();
    }
    open();
}

void menu_node_t::reopen_next_frame()
{
    // A waiting step fills pending_reopen, so several front changes before it runs lead to one
    // rebuild.
    if (pending_reopen || scene.expired()) return;
    // The node owns the step and the step refers back weakly, so neither keeps the other alive for
    // good.
    auto step = std::make_shared<deferred_reopen_t>(weak_self());
    system->advancers.add(std::shared_ptr<advancer::node_t>(step));
    pending_reopen = std::move(step);
}

void menu_node_t::refocus()
{
    if (menu) menu->notify_cursor();
}

// Closes the node, then its ancestors from the innermost outwards, stopping at the command menu.
// For command menu, list, submenu and this node, true leaves the command menu and the list open,
// false only the command menu. The calling node closes in both cases, even when it is the first
// level itself.
void menu_node_t::close_lineage(bool keep_first_level)
{
    const std::shared_ptr<node_t> keep = lock_self();
    suicide();
    while (!lineage.empty()) {
        if (const std::shared_ptr<node_t> node = lineage.back().lock()) {
            if (dynamic_cast<command_menu_t*>(node.get()) != nullptr) break;
            // The first level is the entry directly after the command menu; the size check keeps
            // the index below from wrapping round.
            if (keep_first_level && lineage.size() >= 2) {
                const std::shared_ptr<node_t> before = lineage[lineage.size() - 2].lock();
                if (before && dynamic_cast<command_menu_t*>(before.get()) != nullptr) break;
            }
            node->suicide();
        }
        lineage.pop_back();
    }
}

void menu_node_t::close_to_first_level() { close_lineage(true); }

void menu_node_t::close_to_command_menu() { close_lineage(false); }

}  // namespace rothmel::camp
