// Where the camera looks while an action plays: onto the acting unit or the centre of everyone
// involved at the start, again near the hit, or left for the batch's end as a pending regard.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "battle/act/action_steps.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::battle::act {

namespace {

constexpr float kNoLift = std::numeric_limits<float>::quiet_NaN();
constexpr double kCameraSettle = 0.3;

struct camera_goal_t {
    std::int32_t unit = 0;
    cell_rect_t cells;
};

// The unit the camera should end on: the focus, or the last marked unit the action involves.
camera_goal_t camera_goal(const action_t& action)
{
    camera_goal_t goal{action.focus_unit, action.focus_rect()};
    const auto take = [&goal](const pre_unit_t& record) { goal = {record.unit, to_cell_rect(record.cells2)}; };
    if (is_marked(action.user)) {
        take(action.user);
        return goal;
    }
    for (const auto& [id, record] : action.others)
        if (is_marked(record))
            take(record);
    for (const subject_t& target : action.targets)
        if (is_marked(target))
            take(target);
    return goal;
}

void store_goal(action_play_t& play)
{
    const camera_goal_t goal = camera_goal(play.action);
    play.context.regard_area = goal.cells;
    play.context.regard_mode = goal.unit;
    play.context.regard_pending = true;
    play.camera_stored = true;
}

D3DXVECTOR3 centre_point(const Interface::interface_t& facade, const pre_unit_t& record,
                         const stratum::both_edge_t& cells)
{
    const stratum::float_point_t at = stratum::rect_center(cells);
    return {at.x, facade.actor_extent(record.unit, 0.0f).y / 2.0f, at.z};
}

// The centre of the points' bounding sphere; none when it cannot be computed.
std::optional<D3DXVECTOR3> sphere_centre(const std::vector<D3DXVECTOR3>& points)
{
    D3DXVECTOR3 centre;
    float radius = 0.0f;
    if (FAILED(D3DXComputeBoundingSphere(points.data(), static_cast<std::uint32_t>(points.size()),
                                         sizeof(D3DXVECTOR3), &centre, &radius)))
        return std::nullopt;
    return centre;
}

// The camera lets go of what it follows and looks at the point or, without one, the cells.
void regard(action_play_t& play, const driver::node_ptr& at, const std::optional<D3DXVECTOR3>& point,
            const stratum::both_edge_t& fallback, float lift)
{
    const Interface::interface_t& facade = play.facade;
    const driver::node_ptr released = at->push(facade.end_follow());
    if (point)
        released->push(facade.dash_to_cell(point->x, point->z, point->y));
    else
        released->push(facade.dash_to_rect(fallback, lift));
}

void release_camera(action_play_t& play, const driver::node_ptr& at)
{
    at->push(play.facade.end_follow())->push(play.facade.wait_time(0.0));
}

// The acting unit is not marked and the skill turns the camera onto it or onto everyone.
void regard_scene_at_start(action_play_t& play)
{
    const action_t& action = play.action;
    const driver::node_ptr& base = play.timelines.free.base();
    if (action.camera_free == 0) {
        release_camera(play, base);
    } else {
        std::optional<D3DXVECTOR3> centre;
        if ((action.skill_byte(87) & 0x20) && !(action.skill_byte(86) & 0x04)) {
            std::vector<D3DXVECTOR3> points{centre_point(play.facade, action.user, action.user.cells)};
            for (const subject_t& target : action.targets)
                points.push_back(centre_point(play.facade, target, target.cells));
            centre = sphere_centre(points);
        }
        const float half_height = play.facade.actor_extent(action.user.unit, 0.0f).y / 2.0f;
        regard(play, base, centre, action.user.cells, half_height);
    }
    advance_tracks(play.timelines, play.facade, kCameraSettle);
    store_goal(play);
}

// The action asks for a move but not onto the acting unit: a pending regard of an earlier
// order goes first; else the marked target, or only a release.
void regard_requested_at_start(action_play_t& play)
{
    const action_t& action = play.action;
    if (play.context.flush_regard(play.timelines.free.base())) {
        advance_tracks(play.timelines, play.facade, kCameraSettle);
        return;
    }
    if ((action.skill_byte(81) & 0x04) && unit_row_flag(action.user.row, 71, 0x10)) {
        for (const subject_t& target : action.targets) {
            if (!is_marked(target))
                continue;
            regard(play, play.timelines.free.base(), std::nullopt, target.cells, 0.0f);
            store_goal(play);
            return;
        }
        return;
    }
    if (action.skill_byte(82) & 0x04) {
        play.timelines.free.base()->push(play.facade.end_follow());
        play.context.regard_pending = false;
    }
}

}  // namespace

void play_start_camera(action_play_t& play)
{
    const action_t& action = play.action;
    play.camera_request = (action.user.flags & 0x200) || (action.skill_byte(82) & 0x04);
    if (is_marked(action.user)) {
        regard(play, play.timelines.free.base(), std::nullopt, action.user.cells, kNoLift);
        play.context.regard_pending = false;
    } else if ((action.skill_byte(86) & 0x02) && play.camera_request) {
        regard_scene_at_start(play);
    } else if (!play.camera_request) {
        if (play.context.flush_regard(play.timelines.free.base()))
            advance_tracks(play.timelines, play.facade, kCameraSettle);
    } else {
        regard_requested_at_start(play);
    }
}

void play_hit_camera(action_play_t& play)
{
    if (!play.camera_request)
        return;
    const action_t& action = play.action;
    if (action.skill_byte(86) & 0x04) {
        const driver::node_ptr at = play.timelines.free.at(std::max(0.0, play.clock.anchor_400 - 0.2));
        if (action.camera_free == 0) {
            release_camera(play, at);
        } else {
            std::optional<D3DXVECTOR3> centre;
            if (action.skill_byte(87) & 0x20) {
                const stratum::both_edge_t home = to_both_edge(action.home_cells);
                const stratum::float_point_t from = stratum::rect_center(home);
                std::vector<D3DXVECTOR3> points{{from.x, 0.0f, from.z}};
                for (const subject_t& target : action.targets)
                    points.push_back(centre_point(play.facade, target, target.cells2));
                centre = sphere_centre(points);
            }
            regard(play, at, centre, to_both_edge(action.home_cells), kNoLift);
        }
        store_goal(play);
    } else if ((action.skill_byte(87) & 0x08) && !play.camera_stored) {
        play.timelines.free.base()->push(play.facade.end_follow());
        store_goal(play);
    }
}

}  // namespace rothmel::battle::act
