/*
 * Builds the nodes from which a presentation is chained, and answers some questions about the
 * actors at once. Most methods just capture their arguments and return a node; what a lambda looks
 * up, such as an actor, the camera or a setting, is read when that node runs and not when it is
 * built. The nodes reach the shared implement through a plain pointer, while the facade holds the
 * owning one. Separate chains are joined by tokens: one node waits on an object and another gives
 * up its reference to it.
 */
#include "presentation/interface/facade.h"

#include <cmath>
#include <limits>

#include "app/settings_values.h"
#include "base/numeric.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/core_companions.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/afterimage.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/ignite.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/marker.h"
#include "presentation/interface/moves.h"
#include "presentation/interface/one_shot.h"
#include "presentation/interface/waits.h"
#include "sound/sound_cache.h"

namespace rothmel::Interface {

namespace {

// Fades the actor out and erases it; the alpha modifier outlives it with the core so that
// whatever still draws the puppet draws it invisible.
class dead_t final : public sustained_actor_command_t {
public:
    dead_t(implement_t* implement, unit_id_t unit, bool at_once)
        : sustained_actor_command_t(implement, unit), at_once_(at_once)
    {
    }

protected:
    // An actor without a puppet leaves alpha_ empty, and the first step then finishes the command
    // without erasing the actor.
    void on_actor_start(actor_t& actor) override
    {
        if (!actor.puppet)
            return;
        alpha_ = actor.puppet->add_alpha_source(1.0);
        // The smallest positive double is as good as invisible but still above zero, so the first
        // step with a positive dt takes it below zero and erases the actor through the same path
        // as the slow fade.
        if (at_once_)
            *alpha_ = std::numeric_limits<double>::min();
    }
    // Alpha falls from 1.0 by twice the elapsed time, so the fade is over after a total dt of 0.5.
    // With a dt of 0.125 the values are 0.75, 0.5, 0.25 and 0.0, and the fourth step erases the
    // actor.
    void step(actor_t&, double dt) override
    {
        if (!alpha_) {
            finish();
            return;
        }
        *alpha_ -= 2.0 * dt;
        if (*alpha_ > 0.0)
            return;
        implement->erase_actor(unit);
        // The value is zero or below by now and nothing here raises it again. The move empties
        // alpha_, so a further step would only finish.
        implement->core.lifetime_holds.push_back(std::move(alpha_));
        finish();
    }

private:
    bool at_once_;
    std::shared_ptr<double> alpha_;
};

// Allocates the command through node_pool and forwards the arguments unchanged, so a pointer given
// with std::move is moved on to the constructor and not copied on the way.
template <class Command, class... Args>
driver::node_ptr make_command(Args&&... args)
{
    return node_pool::make_shared<Command>(std::forward<Args>(args)...);
}

}  // namespace

// raw_ is read from implement_, because the parameter has already been moved from. This needs
// implement_ to be declared before raw_ in the class, as members are initialised in the order of
// their declaration.
interface_t::interface_t(std::shared_ptr<implement_t> implement) : implement_(std::move(implement)), raw_(implement_.get())
{
    // The back pointer does not own the facade. It needs a non-null implement, and a second facade
    // on the same implement would replace the first one here.
    raw_->facade = this;
}

interface_t::~interface_t()
{
    // Nodes may still run after the facade has gone. Clearing the pointer lets them notice that;
    // warp tests it before pushing anything.
    raw_->facade = nullptr;
}

driver::node_ptr interface_t::wait_time(double seconds) const
{
    return make_wait_time(raw_, seconds);
}

driver::node_ptr interface_t::wait_watch(const std::shared_ptr<const void>& watched) const
{
    return make_wait_watch(raw_, watched);
}

driver::node_ptr interface_t::wait_odd(const std::shared_ptr<const void>& watched) const
{
    return make_odd(raw_, watched);
}

driver::node_ptr interface_t::waits_watch(std::vector<std::weak_ptr<const void>> watched) const
{
    return make_waits_watch(raw_, std::move(watched));
}

driver::node_ptr interface_t::wait_adv() const
{
    return make_wait_adv(raw_);
}

std::shared_ptr<void> interface_t::wait_drive(const std::function<void()>& function) const
{
    return make_wait_drive(raw_, function);
}

driver::node_ptr interface_t::callback(std::shared_ptr<const void> held) const
{
    // The lambda is mutable because reset changes its captured copy. The reference goes when the
    // node runs, not when the node is destroyed, so a wait on the object can end at a defined
    // place in the chain. Other owners still keep the object alive.
    return make_callback(raw_, [held = std::move(held)]() mutable { held.reset(); });
}

driver::node_ptr interface_t::call(std::function<void()> function) const
{
    return make_callback(raw_, std::move(function));
}

driver::node_ptr interface_t::release_list(std::vector<std::shared_ptr<const void>> held) const
{
    // Drops the whole list in one go when the node runs; until then the node shares ownership of
    // the objects in it.
    return make_callback(raw_, [held = std::move(held)]() mutable { held.clear(); });
}

driver::node_ptr interface_t::se(std::u16string name, float volume) const
{
    return make_callback(raw_, [name = std::move(name), volume] { sound::play_system_se(name, volume, 0.0f, nullptr); });
}

driver::node_ptr interface_t::callback_with_handlers(std::u16string text, std::function<void()> first,
                                                     std::function<void()> second) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, text = std::move(text), first = std::move(first), second = std::move(second)] {
        // Only queues the request, and neither handler is called here. The captures are copied,
        // not moved, so the lambda still has them after it has run.
        implement->adv_requests.push_back(adv_request_t{text, first, second});
    });
}

driver::node_ptr interface_t::push_input_unless_skip(const std::weak_ptr<void>& token) const
{
    return make_callback(raw_, [token] {
        // The setting is read when the node runs, so a change made after the chain was built still
        // counts. The captured token is weak, and the node therefore does not keep its object
        // alive.
        if (mainSettings.BtlSkipEnable == 0)
            weak_stack_push(token);
    });
}

driver::node_ptr interface_t::focus_actor(unit_id_t unit) const
{
    // The local copy lets the lambda capture the implement pointer instead of this. The node then
    // does not depend on the facade object, but the implement has to outlive it. The other methods
    // below do the same.
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, unit] { implement->set_focus(unit); });
}

driver::node_ptr interface_t::follow(unit_id_t unit) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, unit] { implement->set_followed(unit); });
}

driver::node_ptr interface_t::end_follow() const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement] { implement->end_follow(); });
}

driver::node_ptr interface_t::camera_snap() const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement] {
        // A follow in progress takes precedence over the focus. Without one the camera goes to
        // where the focused actor stands when the node runs, and it stays put if that actor has
        // gone or there is no camera block.
        if (implement->is_following()) {
            implement->follow_camera();
            return;
        }
        const std::shared_ptr<actor_t> focus = implement->focused().lock();
        core::camera_block_t* block = implement->camera();
        if (focus && block != nullptr) {
            const D3DXVECTOR3 at = focus->position();
            block->set_camera_target(at.x, at.y, at.z, 0.0f, 0.0f, 0.0f);
        }
    });
}

driver::node_ptr interface_t::dash_to_cell(float x, float z, float height) const
{
    return dash_to(x, z, height);
}

driver::node_ptr interface_t::dash_to_rect(const stratum::both_edge_t& rect, float height) const
{
    const stratum::float_point_t centre = stratum::rect_center(rect);
    return dash_to(centre.x, centre.z, height);
}

driver::node_ptr interface_t::dash_to(float x, float z, float height) const
{
    implement_t* implement = raw_;
    // The world position is worked out when the node is built, unlike in the place methods, which
    // convert when they run. A later change of the floor's conversion would not reach this node.
    const float wx = implement->floor.cell_to_world_x(static_cast<double>(x));
    const float wz = implement->floor.cell_to_world_z(static_cast<double>(z));
    // A NaN height is taken as 0, while a NaN x or z cancels the whole move when the node runs.
    const float wy = std::isnan(height) ? 0.0f : height;
    return make_callback(raw_, [implement, wx, wy, wz] {
        core::camera_block_t* block = implement->camera();
        if (block == nullptr || std::isnan(wx) || std::isnan(wy) || std::isnan(wz))
            return;
        block->set_camera_target(wx, wy, wz);
    });
}

driver::node_ptr interface_t::camera_orbit(float yaw, float pitch, float distance, float rate) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [=] { implement->camera_orbit(yaw, pitch, distance, rate); });
}

driver::node_ptr interface_t::camera_fov(float fov, float rate) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [=] { implement->camera_parameter(implement_t::kFov, fov, rate); });
}

driver::node_ptr interface_t::camera_lens(float fov, float aspect, float rate) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [=] {
        // Both parameters are given the same rate.
        implement->camera_parameter(implement_t::kFov, fov, rate);
        implement->camera_parameter(implement_t::kAspect, aspect, rate);
    });
}

driver::node_ptr interface_t::shake(float size, double seconds) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [=] {
        if (core::camera_block_t* block = implement->camera())
            block->add_shake(size, seconds);
    });
}

driver::node_ptr interface_t::light(std::shared_ptr<const void> key, const D3DLIGHT9& light, double fade_in,
                                    double fade_out) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [=] {
        // A null key makes the node do nothing. The captured key is a strong reference, so the
        // node itself keeps the object alive for as long as it exists.
        if (key)
            implement->light(key, light, fade_in, fade_out);
    });
}

driver::node_ptr interface_t::add_actor(const presentation::unit_view_t& unit) const
{
    implement_t* implement = raw_;
    // The view is copied into the node, so the actor is made from the unit as it was when the node
    // was built, whatever happens to the caller's view afterwards.
    return make_callback(raw_, [implement, unit] { implement->add_unit_actor(unit); });
}

driver::node_ptr interface_t::erase_actor(unit_id_t unit) const
{
    implement_t* implement = raw_;
    // Erases the actor without the fade that dead runs first.
    return make_callback(raw_, [implement, unit] { implement->erase_actor(unit); });
}

driver::node_ptr interface_t::preload(std::vector<std::int32_t> ids) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, ids = std::move(ids)] { implement->preload_list(ids); });
}

driver::node_ptr interface_t::speak(std::shared_ptr<const std::vector<voice_request_t>> requests,
                                    answer_map_t answers) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, requests = std::move(requests), answers = std::move(answers)] {
        if (requests)
            Interface::speak(implement->core, *requests, answers);
    });
}

driver::node_ptr interface_t::voice(std::int32_t character, std::int32_t kind, answer_map_t answers) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, character, kind, answers = std::move(answers)] {
        Interface::speak(implement->core, voice_request_t{character, 0, kind}, answers);
    });
}

driver::node_ptr interface_t::for_units(std::set<unit_id_t> units,
                                        std::function<void(const std::set<unit_id_t>&)> function) const
{
    return make_callback(raw_, [units = std::move(units), function = std::move(function)] {
        // One call receives the whole set, an empty one included; a missing function is skipped.
        if (function)
            function(units);
    });
}

driver::node_ptr interface_t::footer_hp(unit_id_t unit, double maximum, double current, std::int32_t mode) const
{
    return make_actor_callback(raw_, unit,
                               [=](actor_t& actor) { actor.footer_hp(mode, maximum, current); });
}

driver::node_ptr interface_t::change_face(unit_id_t unit, std::int32_t face) const
{
    return make_actor_callback(raw_, unit, [face](actor_t& actor) {
        if (!actor.puppet)
            return;
        const std::unique_ptr<puppet::face_t>& player = actor.puppet->face;
        // Storing the new request releases the previous one. A puppet without a face player clears
        // the stored request, whereas an actor without a puppet keeps it because of the return
        // above.
        actor.face_request = player ? player->request(face) : nullptr;
    });
}

driver::node_ptr interface_t::turn(unit_id_t unit, std::uint32_t direction, bool tilt, bool apply_now) const
{
    return make_actor_callback(raw_, unit, [direction, tilt, apply_now](actor_t& actor) {
        // For an actor with this flag the tilt and facing are still stored in the actor, but they
        // are not passed on to the puppet.
        const bool turns = !(actor.record()->actor_flags & kFlagRandomFacing);
        if (tilt) {
            const D3DXVECTOR3 at = actor.position();
            const camera_view_t& view = camera_snapshot.view;
            D3DXVECTOR3 screen;
            const D3DXMATRIX identity = GetIdentityMatrix();
            // The position is already in world space, hence the identity as world matrix. The
            // result is in pixels with y growing downwards, which is why a smaller y counts as
            // upper below.
            D3DXVec3Project(&screen, &at, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
            const float w = static_cast<float>(view.viewport.Width), h = static_cast<float>(view.viewport.Height);
            const bool right = screen.x >= w / 2, upper = screen.y < h / 2;
            // One degree in radians, its sign chosen by the screen quarter: positive at the upper
            // right and lower left, negative in the other two. In a 1280 by 720 viewport a point
            // at (900, 100) is right and upper and gets the positive tilt, one at (100, 100) the
            // negative.
            actor.tilt = right == upper ? 0.017453292f : -0.017453292f;
            if (turns && actor.puppet)
                actor.puppet->tilt = actor.tilt;
        }
        // A direction of 8 or more (also a negative one taken unsigned) keeps the facing.
        const float yaw = direction_angle(direction);
        // A tilt set above stays in force; the return leaves the facing alone and also skips the
        // refresh.
        if (std::isnan(yaw))
            return;
        actor.facing = yaw;
        // The offset goes to the drawn part only. The actor keeps the plain yaw, so repeated turns
        // do not add the offset up.
        if (turns && actor.puppet && actor.puppet->main_part)
            actor.puppet->main_part->facing = yaw + actor.turn_offset;
        if (apply_now && actor.puppet)
            actor.puppet->refresh(0.0);
    });
}

driver::node_ptr interface_t::place(unit_id_t unit, cell_t cell) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, unit, [implement, cell](actor_t& actor) {
        const float x = implement->floor.cell_to_world_x(cell.x), z = implement->floor.cell_to_world_z(cell.z);
        // Tested before anything is written, so a cell that has no world position leaves both the
        // stored cell and the position as they were.
        if (std::isnan(x) || std::isnan(z))
            return;
        actor.set_cell(cell.x, cell.z);
        // The height is carried over from the present base position; place_raised is the variant
        // that sets it.
        actor.set_base_position({x, actor.base_position().y, z});
    });
}

driver::node_ptr interface_t::place_raised(unit_id_t unit, cell_t cell, float height) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, unit, [implement, cell, height](actor_t& actor) {
        const float x = implement->floor.cell_to_world_x(cell.x), z = implement->floor.cell_to_world_z(cell.z);
        // A NaN height cancels the whole placement here, cell included, and does not stand for 0
        // as it does in dash_to.
        if (std::isnan(x) || std::isnan(z) || std::isnan(height))
            return;
        actor.set_cell(cell.x, cell.z);
        actor.set_base_position({x, height, z});
    });
}

driver::node_ptr interface_t::place_exact(unit_id_t unit, float cx, float cz, float height) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, unit, [implement, cx, cz, height](actor_t& actor) {
        const float x = implement->floor.cell_to_world_x(static_cast<double>(cx));
        const float z = implement->floor.cell_to_world_z(static_cast<double>(cz));
        if (std::isnan(x) || std::isnan(z) || std::isnan(height))
            return;
        // The position keeps the fraction while the stored cell is the nearest whole one, with
        // halves going to the even neighbour. A cx of 2.6 stands at 2.6 and belongs to cell 3; 2.5
        // gives cell 2 and 3.5 gives cell 4.
        actor.set_cell(static_cast<std::int32_t>(round_half_even_float(cx)),
                       static_cast<std::int32_t>(round_half_even_float(cz)));
        actor.set_base_position({x, height, z});
    });
}

driver::node_ptr interface_t::set_height(unit_id_t unit, float height) const
{
    return make_actor_callback(raw_, unit, [height](actor_t& actor) {
        if (std::isnan(height))
            return;
        // Reads the position and writes it back with a new y, so x, z and the stored cell do not
        // change.
        D3DXVECTOR3 at = actor.base_position();
        at.y = height;
        actor.set_base_position(at);
    });
}

driver::node_ptr interface_t::scale(unit_id_t unit, float target, double seconds) const
{
    return make_actor_callback(raw_, unit, [target, seconds](actor_t& actor) { actor.scale(target, seconds); });
}

driver::node_ptr interface_t::show(unit_id_t unit, std::weak_ptr<const void> owner, fade_timing_t fade_in,
                                   fade_timing_t fade_out, std::int32_t priority) const
{
    // The owner is captured weakly: the node does not prolong its life, and it may have expired by
    // the time the request is made.
    return make_actor_callback(raw_, unit, [=](actor_t& actor) { actor.request_show(owner, fade_in, fade_out, priority); });
}

driver::node_ptr interface_t::hide(unit_id_t unit, std::weak_ptr<const void> owner, fade_timing_t fade_in,
                                   fade_timing_t fade_out, std::int32_t priority, double target) const
{
    return make_actor_callback(
        raw_, unit, [=](actor_t& actor) { actor.request_hide(owner, fade_in, fade_out, priority, target); });
}

driver::node_ptr interface_t::motion(unit_id_t unit, std::int32_t state, std::weak_ptr<const void> owner,
                                     std::shared_ptr<const void> carried, bool duplicates) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, unit, [=](actor_t& actor) {
        const state_motion_t motion = motion_of_state(state);
        // No request is made for a state whose motion name is empty, for an actor without a puppet
        // or for an owner that has already gone. The holds at the end are replaced in these cases
        // too.
        if (actor.puppet && *motion.name != '\0' && !owner.expired()) {
            std::shared_ptr<puppet::passive_t> request = actor.puppet->request_motion(
                motion_name_of_state(state), motion.face, motion.face_flag, nullptr, state, false, duplicates);
            if (request) {
                // The handle of the request moves into a watcher made from the owner, so it
                // belongs to the watcher and not to this node. The locked pointer cannot be null,
                // as expiry was ruled out above. The watcher is registered with both the advancers
                // and the keeper.
                auto watcher = make_pre_shared<general::watcher_1_t>(std::const_pointer_cast<void>(owner.lock()));
                watcher->held.push_back(std::move(request));
                implement->core.advancers.add(std::shared_ptr<advancer::node_t>(watcher));
                implement->core.keeper.adopt(std::shared_ptr<suicider::node_t>(watcher));
            }
        }
        // The old holds go after the new motion has been requested, so whatever they keep alive
        // lasts until then. They go even when nothing is carried, which leaves the actor with no
        // motion holds.
        actor.motion_holds.clear();
        if (carried)
            actor.motion_holds.push_back(carried);
    });
}

driver::node_ptr interface_t::play_motion(unit_id_t unit, std::string name, std::int32_t face, bool,
                                          double min_length, std::shared_ptr<const void> carried) const
{
    return make_actor_callback(raw_, unit, [=](actor_t& actor) {
        // An empty name leaves the current motion running, yet the holds below are still replaced.
        if (!name.empty() && actor.puppet)
            actor.puppet->play_motion(puppet::name_t(name.c_str()), face, true, min_length);
        actor.motion_holds.clear();
        if (carried)
            actor.motion_holds.push_back(carried);
    });
}

driver::node_ptr interface_t::play_motion(unit_id_t unit, std::int32_t state, double min_length,
                                          std::shared_ptr<const void> carried) const
{
    return make_actor_callback(raw_, unit, [=](actor_t& actor) {
        const state_motion_t motion = motion_of_state(state);
        // Here the table entry of the state supplies the face and its flag as well as the name.
        // Unlike motion, this plays directly on the puppet and needs no owner.
        if (*motion.name != '\0' && actor.puppet)
            actor.puppet->play_motion(motion_name_of_state(state), motion.face, motion.face_flag, min_length);
        actor.motion_holds.clear();
        if (carried)
            actor.motion_holds.push_back(carried);
    });
}

driver::node_ptr interface_t::release_motion(unit_id_t unit) const
{
    return make_actor_callback(raw_, unit, [](actor_t& actor) {
        if (!actor.puppet)
            return;
        const auto& player = actor.puppet->player;
        // Hands the choice of motion back to the puppet only if the current one was started
        // directly and has settled. In any other case the node changes nothing, so it cannot cut
        // short a motion that is still on its way.
        if (player && player->direct && player->settled)
            actor.puppet->select_motion(false);
    });
}

driver::node_ptr interface_t::set_passive(unit_id_t unit, std::int32_t state, bool on, bool restart) const
{
    return make_actor_callback(raw_, unit, [=](actor_t& actor) { actor.set_passive(state, on, restart); });
}

driver::node_ptr interface_t::keep_with_actor(unit_id_t unit, std::shared_ptr<const void> object) const
{
    return make_actor_callback(raw_, unit, [object](actor_t& actor) {
        // The actor gets a strong reference of its own, so the object can outlast this node; null
        // is ignored.
        if (object)
            actor.carry(object);
    });
}

driver::node_ptr interface_t::begin_hug(unit_id_t hugger, unit_id_t target, bool held) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, hugger, [implement, target, held](actor_t& actor) {
        // The target is looked up when the node runs, so an actor added by an earlier node is
        // found. If there is none, the hugger is left as it is.
        if (const std::shared_ptr<actor_t> victim = implement->find_actor(target))
            actor.hug(*victim, held);
    });
}

driver::node_ptr interface_t::hug_at_once(unit_id_t hugger, unit_id_t target) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, hugger, [implement, target](actor_t& actor) {
        if (const std::shared_ptr<actor_t> victim = implement->find_actor(target))
            actor.hug_at_once(*victim);
    });
}

driver::node_ptr interface_t::end_hug(unit_id_t unit) const
{
    return make_actor_callback(raw_, unit, [](actor_t& actor) { actor.end_hug(); });
}

driver::node_ptr interface_t::footer(unit_id_t unit, std::u16string text) const
{
    return make_actor_callback(raw_, unit, [text = std::move(text)](actor_t& actor) { actor.footer_name(text); });
}

driver::node_ptr interface_t::marker(std::set<unit_id_t> units) const
{
    implement_t* implement = raw_;
    // The set is put behind a shared pointer to const, so copying the lambda copies a pointer and
    // not the set.
    auto shared = std::make_shared<const std::set<unit_id_t>>(std::move(units));
    return make_callback(raw_, [implement, shared] { set_marks(*implement, *shared); });
}

driver::node_ptr interface_t::warp(unit_id_t unit, std::shared_ptr<warp_t> warp,
                                   std::shared_ptr<const void> hold) const
{
    // A dummy node instead of null lets the caller go on pushing to the result without a test.
    if (!warp)
        return driver::make_dummy();
    implement_t* implement = raw_;
    return make_actor_callback(raw_, unit, [implement, warp, hold](actor_t& actor) {
        std::shared_ptr<warp_t::executor_t> executor = warp->execute(actor);
        if (!executor)
            return;
        const interface_t* facade = implement->facade;
        // The facade may have been destroyed since the node was built. The local reference to the
        // executor is then dropped on return.
        if (facade == nullptr)
            return;
        // Starts a separate track on the back container: first a wait on hold, then a callback
        // that owns the executor. The executor thus stays referenced through the wait, and the
        // callback lets go of it.
        implement->back->push(facade->wait_watch(hold))->push(facade->callback(std::move(executor)));
    });
}

driver::node_ptr interface_t::blur(unit_id_t unit, std::weak_ptr<const void> watched) const
{
    return make_command<blur_t>(raw_, unit, std::move(watched));
}

driver::node_ptr interface_t::fly(unit_id_t unit, cell_t cell, double seconds) const
{
    return make_command<fly_t>(raw_, unit, cell.x, cell.z, seconds);
}

driver::node_ptr interface_t::run(unit_id_t unit, cell_t cell, double seconds_per_cell) const
{
    return make_command<run_t>(raw_, unit, cell.x, cell.z, seconds_per_cell);
}

driver::node_ptr interface_t::toss(unit_id_t unit, float height, double portion, double seconds) const
{
    return make_command<toss_t>(raw_, unit, height, portion, seconds);
}

driver::node_ptr interface_t::move2(unit_id_t unit, cell_t cell, double seconds, float hop, bool smoke,
                                    std::int32_t direction) const
{
    return make_command<move2_t>(raw_, unit, cell.x, cell.z, seconds, hop, smoke, direction);
}

driver::node_ptr interface_t::stepback(unit_id_t unit, float x, float z, float final_angle, float hop,
                                       double seconds) const
{
    return make_command<stepback_t>(raw_, unit, x, z, final_angle, hop, seconds);
}

driver::node_ptr interface_t::step(unit_id_t unit, const step_params_t& params) const
{
    return make_command<step_t>(raw_, unit, params);
}

driver::node_ptr interface_t::recipro(unit_id_t unit, float x1, float z1, cell_t second, double d1, double d2,
                                      double d3) const
{
    return make_command<recipro_t>(raw_, unit, x1, z1, second.x, second.z, d1, d2, d3);
}

driver::node_ptr interface_t::dynamic(unit_id_t unit, unit_id_t other, std::int32_t point, float hop,
                                      double seconds) const
{
    return make_command<dynamic_t>(raw_, unit, other, point, hop, seconds);
}

driver::node_ptr interface_t::swap(unit_id_t unit, bool arriving, float x, float z, double seconds,
                                   std::weak_ptr<const void> watched) const
{
    implement_t* implement = raw_;
    return make_actor_callback(raw_, unit, [=](actor_t&) {
        // The command is made when the node runs and goes to the back container, so it is not part
        // of the chain that holds the returned node. It receives two points 0.2 cells apart in z:
        // for a z of 5.0 these are 4.8 and 5.0.
        implement->back->push(std::make_shared<swap_t>(implement, unit, arriving, x, z - 0.2f, x, z, watched, seconds));
    });
}

driver::node_ptr interface_t::unit_wait(unit_id_t unit, std::weak_ptr<const void> watched) const
{
    return make_command<unit_wait_t>(raw_, unit, watched);
}

driver::node_ptr interface_t::hiscale(unit_id_t unit, std::weak_ptr<const void> watched, float height,
                                      float scale) const
{
    return make_command<hiscale_t>(raw_, unit, watched, height, scale);
}

driver::node_ptr interface_t::launch(unit_id_t unit, double speed) const
{
    return make_command<launch_t>(raw_, unit, speed);
}

driver::node_ptr interface_t::subside(unit_id_t unit, double speed) const
{
    return make_command<subside_t>(raw_, unit, speed);
}

driver::node_ptr interface_t::drop(unit_id_t unit, double speed) const
{
    return make_command<drop_t>(raw_, unit, speed);
}

driver::node_ptr interface_t::ignite(unit_id_t unit, bool on, bool at_once) const
{
    return make_actor_callback(raw_, unit, [on, at_once](actor_t& actor) { ignite_actor(actor, on, at_once); });
}

driver::node_ptr interface_t::attach_accessory(unit_id_t unit, std::int32_t slot, std::int32_t record_id) const
{
    return make_actor_callback(raw_, unit, [slot, record_id](actor_t& actor) {
        const actorinf_t* record = find_actor_record(record_id);
        // Both conditions come before the load, so no model is loaded for an unknown record or for
        // an actor without a puppet.
        if (record != nullptr && actor.puppet)
            actor.puppet->attach_accessory(slot, load_record_model(*record));
    });
}

driver::node_ptr interface_t::modify_actor(unit_id_t unit, std::int32_t record_id, float size, float alpha,
                                           std::int32_t kind) const
{
    return make_actor_callback(raw_, unit, [record_id, size, alpha, kind](actor_t& actor) {
        actor.change_record(record_id, size, alpha, kind);
    });
}

driver::node_ptr interface_t::vanish(unit_id_t unit, std::int32_t size) const
{
    return make_actor_callback(raw_, unit,
                               [size](actor_t& actor) { vanish_puffs(actor.base_position(), static_cast<float>(size)); });
}

void interface_t::prewarm_effects()
{
    constexpr int kSteps = 30;
    constexpr double kStep = 1.0 / 30.0;
    // Acts at once and returns no node. The 30 steps of 1/30 add up to 1.0, and in each of them
    // the auras advance before the effects.
    for (int i = 0; i < kSteps; ++i) {
        update_prewarm_auras(kStep);
        step_effects(kStep);
    }
}

driver::node_ptr interface_t::dead(unit_id_t unit, bool at_once) const
{
    return make_command<dead_t>(raw_, unit, at_once);
}

D3DXVECTOR2 interface_t::actor_extent(unit_id_t unit, float extra_height) const
{
    const std::shared_ptr<actor_t> actor = raw_->find_actor(unit);
    // A missing actor has no extent at all; the extra height is not added to the zero.
    if (!actor)
        return {0.0f, 0.0f};
    return {actor->width(), actor->height() + extra_height};
}

double interface_t::motion_time(unit_id_t unit, const std::string& name) const
{
    // The lookup returns an address in both of its cases, so a missing actor or puppet needs no
    // test here and yields the length of a default timing.
    return find_actor_motion(unit, name)->length;
}

// Gives a pointer to the found timing itself, or to one shared default when the actor or its
// puppet is missing. The caller gets no ownership and must not keep the pointer for longer than
// the animation data exists.
const puppet::motion_timing_t* interface_t::find_actor_motion(unit_id_t unit, const std::string& name) const
{
    static const puppet::motion_timing_t none;
    const std::shared_ptr<actor_t> actor = raw_->find_actor(unit);
    if (!actor || !actor->puppet)
        return &none;
    return &actor->puppet->find_anime(puppet::name_t(name.c_str()), false)->timing;
}

puppet::motion_timing_t interface_t::find_record_motion(std::int32_t record_id, const std::string& name) const
{
    const std::shared_ptr<actor_body_t> shape = raw_->load_record_shape(record_id);
    if (!shape || !shape->puppet)
        return {};
    // Returned by value, since the shape is held here by a local pointer only and may be gone
    // after the return.
    return shape->puppet->find_anime(puppet::name_t(name.c_str()), false)->timing;
}

double interface_t::state_motion_time(unit_id_t unit, std::int32_t state) const
{
    return motion_time(unit, motion_of_state(state).name);
}

bool interface_t::is_actor_hidden(unit_id_t unit) const
{
    const std::shared_ptr<actor_t> actor = raw_->find_actor(unit);
    // An actor that is missing or has no fader counts as not hidden.
    return actor && actor->fader && actor->fader->front_hides();
}

namespace {

// Searches a node and everything that follows it, depth first, for one that acts on the unit.
bool selects_any(driver::node_t& node, unit_id_t unit, driver::leaf_walk_t& walk)
{
    // Chains can meet again, and this keeps a shared follower from being searched twice. When A
    // leads to B and C and both lead to D, D is tested on the way through B and skipped through C.
    // False here means no new find: the earlier visit has already reported its own result.
    if (!walk.first_visit(node))
        return false;
    if (is_actor(node, unit))
        return true;
    for (const driver::node_ptr& follower : node.followers)
        if (follower && selects_any(*follower, unit, walk))
            return true;
    return false;
}

}  // namespace

bool interface_t::is_actor_busy(unit_id_t unit) const
{
    // Nodes may still name a unit whose actor has gone; such a unit is not busy.
    if (!raw_->find_actor(unit))
        return false;
    bool busy = false;
    // One walk serves both containers, so a node already reached from the front is not searched
    // again from the back.
    driver::leaf_walk_t walk;
    // The search starts at the running nodes and takes in what is queued behind them, so a unit is
    // busy even if its command has yet to start. Once one is found, the remaining nodes are passed
    // over without a search.
    for (driver::container_t* container : {raw_->front.get(), raw_->back.get()})
        container->engine->pass_running([&](driver::node_t& node) { busy = busy || selects_any(node, unit, walk); });
    return busy;
}

void link_chains(const interface_t& facade, driver::has_push_t& chain_a, driver::has_push_t& chain_b)
{
    auto token = std::make_shared<const int>(0);
    // The wait has to be pushed first, because the next line moves the token away and a wait built
    // after it would be given null.
    chain_b.push(facade.wait_watch(token));
    // The callback now holds the reference that was the local token's, and dropping it when
    // chain_a gets there is what chain_b waits for.
    chain_a.push(facade.callback(std::move(token)));
}

driver::node_ptr interface_t::open_free_track(const driver::node_ptr& start) const
{
    auto token = std::make_shared<const int>(0);
    // The wait opens a track of its own on the back container. It is returned so that the caller
    // can push further steps behind it, which then follow the release of the token.
    driver::node_ptr watch = implement_->back->push(wait_watch(token));
    // The release is queued directly behind start, which must not be null. The token is moved, so
    // no reference stays behind in this method.
    start->push(callback(std::move(token)));
    return watch;
}

void track_pair_t::advance(const interface_t& facade, double duration)
{
    // Both tails are extended by the same duration, which keeps the two tracks in step. A tail
    // that is null stays null and gets no wait.
    for (driver::node_ptr* tail : {&tail_b, &tail_a}) {
        if (*tail)
            *tail = (*tail)->push(facade.wait_time(duration));
    }
    // The pending lists belong to the moment before the wait, so they are emptied even if neither
    // track has a tail.
    pending_a.clear();
    pending_b.clear();
}

}  // namespace rothmel::Interface
