/*
 * Makes the chain nodes that hold the HUD script until the player has answered. Each maker passes
 * an opener to player_wait_t, which runs it when the node starts and gives it a callback to call
 * on the answer. That callback only sets a flag, and the node finishes when on_drive next sees it.
 * The openers keep the presentation by reference, so it must outlive the nodes.
 */
#include "presentation/hud_stage_waits.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "base/debug_log.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/core_list.h"
#include "framework/pre_shared.h"
#include "presentation/hud/arrow.h"
#include "presentation/hud/click_wait.h"
#include "presentation/hud/manual.h"
#include "presentation/hud/message_boxes.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_point.h"

namespace rothmel::Interface {
namespace {

constexpr float kArrowHeight = 5.0f;

// Opens what the player answers when the presentation reaches it, and finishes at the first drive
// pass after the answer, so that the next step never starts inside the answered box's own input.
class player_wait_t final : public driver::driven_node_t {
public:
    using opener_t = std::function<void(std::function<void()> answered)>;

    explicit player_wait_t(opener_t open) : open_(std::move(open)) {}

    void on_drive() override
    {
        if (*answered_)
            finish();
    }

protected:
    void on_start() override
    {
        // The callback captures the shared flag and not the node, so an answer that comes after
        // the node is gone still writes to live memory.
        open_([answered = answered_] { *answered = true; });
    }

private:
    opener_t open_;
    std::shared_ptr<bool> answered_ = std::make_shared<bool>(false);
};

driver::node_ptr make_player_wait(player_wait_t::opener_t open)
{
    return std::make_shared<player_wait_t>(std::move(open));
}

// The floor point (height 0) under a window pixel, seen through the last rendered camera.
std::optional<D3DXVECTOR3> floor_under(const D3DXVECTOR2& pixel)
{
    const camera_view_t& view = camera_snapshot.view;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVECTOR3 near_point, far_point;
    // Depth 0 is the near plane and depth 1 the far plane, so the two points span the line of
    // sight through the pixel.
    const D3DXVECTOR3 near_pixel(pixel.x, pixel.y, 0.0f), far_pixel(pixel.x, pixel.y, 1.0f);
    D3DXVec3Unproject(&near_point, &near_pixel, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    D3DXVec3Unproject(&far_point, &far_pixel, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    const float drop = near_point.y - far_point.y;
    // The line must run downward from a point not below the floor. A level or rising one never
    // meets the floor ahead, and a failed unprojection can leave a value that is not finite.
    if (!std::isfinite(drop) || drop <= 0.0f || near_point.y < 0.0f)
        return std::nullopt;
    // With the near point at height 10 and the far one at -30, drop is 40 and t is 0.25. A t above
    // 1 puts the floor point beyond the far plane and is accepted.
    const float t = near_point.y / drop;
    return near_point + (far_point - near_point) * t;
}

// The arrow from the unit to the floor under the pointer, made again every frame: it is built in
// the screen space of its moment, and the stage's camera keeps turning. A move of the pointer is
// logged with where the arrow now ends.
struct pointer_arrow_t {
    pointer_arrow_t(implement_t& presentation, std::int32_t unit) : presentation(&presentation), unit(unit) {}

    implement_t* presentation;
    std::int32_t unit;
    // NaN equals nothing, itself included, so the first arrow made is logged wherever the pointer
    // stands.
    D3DXVECTOR2 pointer{NAN, NAN};
    std::shared_ptr<arrow_t> arrow;

    void follow()
    {
        const core_list::pointer_t now = core_list::cursor_position();
        const std::shared_ptr<actor_t> actor = presentation->find_actor(unit);
        const std::optional<D3DXVECTOR3> end = floor_under(now.position);
        // Without the actor or a floor point the arrow of an earlier frame stays as it was.
        if (!actor || !end)
            return;
        arrow = make_arrow(presentation->core, actor->position(), *end, kArrowHeight);
        // Compared only after the arrow is made, because the camera may have turned while the
        // pointer stood still.
        if (now.position == pointer)
            return;
        pointer = now.position;
        const D3DXVECTOR3 window = project_to_window(*end);
        DebugPrintf("TestStage: hud arrow to %ld,%ld", std::lround(window.x), std::lround(window.y));
    }
};

}  // namespace

driver::node_ptr make_stage_notice(implement_t& presentation, std::u16string text)
{
    return make_player_wait([&presentation, text = std::move(text)](std::function<void()> answered) {
        DebugPrintf("TestStage: hud notice open");
        notice_msgbox_t::create(presentation.core, hud_string_t(text.c_str()), [answered] {
            DebugPrintf("TestStage: hud notice closed");
            answered();
        }, 0.0f);
    });
}

driver::node_ptr make_stage_query(implement_t& presentation, std::u16string question)
{
    return make_player_wait([&presentation, question = std::move(question)](std::function<void()> answered) {
        DebugPrintf("TestStage: hud query open");
        // Yes and no both end the wait; the answer goes to the log and does not change the steps
        // that follow.
        query_msgbox_t::create_default(presentation.core, hud_string_t(question.c_str()), [answered](bool yes) {
            DebugPrintf("TestStage: hud query answered %s", yes ? "true" : "false");
            answered();
        }, true);
    });
}

driver::node_ptr make_stage_help(implement_t& presentation)
{
    return make_player_wait([&presentation](std::function<void()> answered) {
        // With no cockpit there is no page to close, so the step answers itself; otherwise the
        // chain would wait forever.
        if (!presentation.cockpit) {
            answered();
            return;
        }
        DebugPrintf("TestStage: hud help open");
        presentation.cockpit->open_manual([answered] {
            DebugPrintf("TestStage: hud help closed");
            answered();
        });
    });
}

driver::node_ptr make_stage_arrow(implement_t& presentation, std::int32_t unit)
{
    return make_player_wait([&presentation, unit](std::function<void()> answered) {
        // Shared by the frame callback, which renews the arrow, and the click callback, which
        // removes it.
        auto follower = std::make_shared<pointer_arrow_t>(presentation, unit);
        DebugPrintf("TestStage: hud arrow open");
        const auto keep_following = [follower](core::frame_t&) {
            follower->follow();
            return true;
        };
        make_pre_shared<click_wait_t>(presentation.core, [follower, answered] {
            // The frame callback may still own the follower at this point, so the arrow is
            // released explicitly.
            follower->arrow.reset();
            DebugPrintf("TestStage: hud arrow closed");
            answered();
        }, keep_following, DBL_MAX);
    });
}

}  // namespace rothmel::Interface
