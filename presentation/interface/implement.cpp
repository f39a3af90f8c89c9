/*
 * Keeps the battle's actors by unit id and steers the camera once per advance pass. Lookups go
 * through a small cache of weak references and then the map, which owns the actors; adding or
 * erasing one has to keep map, cache, cockpit and any running step in agreement. The camera follow
 * reads the followed actor's position late in the pass and writes a target and rates into the
 * layer's camera block, either locked to the actor or gliding toward it. Camera parameters go into
 * the same block, and without a layer or camera these calls do nothing.
 */
#include "presentation/interface/implement.h"

#include <cmath>
#include <limits>

#include "framework/camera.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "graphics/field/field_setting.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"

namespace rothmel::Interface {

namespace {

// As signed values these are INT32_MIN + 2 and INT32_MIN + 3: the front container runs before the
// back one, and both after the pass counter at INT32_MIN.
constexpr std::int32_t kFrontPriority = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t kBackPriority = static_cast<std::int32_t>(0x80000003u);
constexpr float kLookAhead = 2.5f;

// Runs first in every advance pass of the core.
class pass_counter_t final : public advancer::node_t {
public:
    explicit pass_counter_t(std::uint64_t& serial) : advancer::node_t(INT32_MIN), serial_(serial) {}
    void advance(core::frame_t&) override { ++serial_; }

private:
    std::uint64_t& serial_;
};

float distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// The pass counter keeps a reference to pass_serial, which is declared earlier and so already
// holds 1 when the counter is made. The cockpit comes last, in the body, because its set-up may
// use the finished members through the pointer it gets.
implement_t::implement_t(const pre_shared::self_t<implement_t>& self, core::core_t& core, core::has_3d_t* layer,
                         floor_extent_t floor)
    : advancer::node_t(kAdvancePriority),
      enable_pre_shared_from_this<implement_t>(self),
      core(core),
      layer(layer),
      floor(floor),
      front(driver::container_t::create(kFrontPriority, core.advancers)),
      back(driver::container_t::create(kBackPriority, core.advancers)),
      residua(std::make_shared<std::map<unit_id_t, residuum_t>>()),
      pass_counter_(core.advancers.add(std::shared_ptr<advancer::node_t>(std::make_shared<pass_counter_t>(pass_serial))))
{
    cockpit = std::make_shared<cockpit_t>(this);
    if (cockpit_setup())
        cockpit_setup()(*cockpit);
}

// The actors go while the other members still stand. Left to member destruction, which runs in
// reverse order of declaration, the cache and the camera state would be gone before the map.
implement_t::~implement_t()
{
    preload_cache_.reset();
    camera_holds_.clear();
    actors.clear();
}

std::shared_ptr<implement_t> make_implement(core::core_t& core, core::has_3d_t* layer, floor_extent_t floor)
{
    std::shared_ptr<implement_t> implement = make_pre_shared<implement_t>(core, layer, floor);
    core.advancers.add(std::shared_ptr<advancer::node_t>(implement));
    return implement;
}

void implement_t::advance(core::frame_t&)
{
    // At priority 0x7FFFFFFD this runs long after the command containers, so the camera sees the
    // positions the commands have set in this pass.
    follow_camera();
}

std::shared_ptr<actor_t> implement_t::find_actor(unit_id_t id)
{
    if (id == 0)
        return nullptr;
    // Ids 128 apart share a slot: 5 and 133 both use slot 5, and the one remembered last holds it.
    // The id must therefore match before the entry counts; a miss or an expired actor falls
    // through to the map.
    const cache_entry_t& cached = cache_slot(id);
    if (cached.id == id) {
        if (std::shared_ptr<actor_t> actor = cached.actor.lock())
            return actor;
    }
    const auto found = actors.find(id);
    if (found == actors.end())
        return nullptr;
    remember(id, found->second);
    return found->second;
}

void implement_t::remember(unit_id_t id, const std::shared_ptr<actor_t>& actor)
{
    cache_slot(id) = cache_entry_t{id, actor};
}

// A live actor goes before a residuum with the same id. The result is a plain pointer into one of
// the two maps, so use it at once and do not keep it across an erasure or replacement.
const action_informer_t* implement_t::find_informer(unit_id_t id)
{
    if (id == 0)
        return nullptr;
    if (const std::shared_ptr<actor_t> actor = find_actor(id))
        return actor.get();  // the map keeps it alive
    const auto found = residua->find(id);
    return found != residua->end() ? &found->second : nullptr;
}

unit_extent_t implement_t::unit_extent(unit_id_t id)
{
    if (const action_informer_t* informer = find_informer(id))
        return {informer->unit_scale(), informer->width(), informer->height(), true};
    // Without an actor or residuum the size comes from the battle's view of the unit and its
    // record; if either is missing, the result has valid == false.
    presentation::unit_view_t unit;
    if (!unit_lookup || !unit_lookup(id, unit))
        return {};
    const actorinf_t* record = find_actor_record(unit.actor_id);
    if (record == nullptr)
        return {};
    float scale = 1.0f;
    // The 0x400 flag wins when a flag of 0x0C is set as well; the two scales are not multiplied.
    if (unit.state_flags & 0x400)
        scale = static_cast<float>(tuning_value(118, 1.0));
    else if (unit.state_flags & 0x0C)
        scale = static_cast<float>(tuning_value(117, 1.0));
    const float width = record->width, height = record->height;
    // NaN in the record means no size is given: the width then counts as 5 and the height as 1.
    return {scale, std::isnan(width) ? 5.0f : width, std::isnan(height) ? 1.0f : height, true};
}

double implement_t::tuning_value(std::int32_t id, double fallback) const
{
    return tuning ? tuning(id, fallback) : fallback;
}

// An unknown unit gives the origin, which a caller cannot tell from an actor standing there.
D3DXVECTOR3 implement_t::actor_position(unit_id_t id)
{
    if (const std::shared_ptr<actor_t> actor = find_actor(id))
        return actor->position();
    return {0.0f, 0.0f, 0.0f};
}

// Returns null for id 0 or an actor id without a record, and changes nothing then. A unit that
// already has an actor gets a new one in its place.
std::shared_ptr<actor_t> implement_t::add_unit_actor(const presentation::unit_view_t& unit)
{
    if (unit.id == 0)
        return nullptr;
    const actorinf_t* record = find_actor_record(unit.actor_id);
    if (record == nullptr)
        return nullptr;
    std::shared_ptr<actor_t> actor = make_pre_shared<actor_t>(*this, unit, *record);
    // An actor made during a time stop has to join it, or it would move among frozen ones.
    if (const std::shared_ptr<const void> stop = stop_token.lock())
        actor->take_along(stop, true);
    if (actor->widgets && cockpit && cockpit->new_actor)
        cockpit->new_actor(actor);
    ++actor_revision;
    std::shared_ptr<actor_t>& entry = actors[unit.id];
    // The assignment below may drop the last reference to the replaced actor; if a step of it is
    // running, that step has to take one first.
    if (entry)
        keep_while_stepped(entry);
    entry = actor;
    remember(unit.id, actor);
    return actor;
}

// Walks the chain of running steps from the innermost outward and gives the reference to the first
// one that works on this actor. Without such a step nothing is kept.
void implement_t::keep_while_stepped(const std::shared_ptr<actor_t>& actor)
{
    for (actor_step_t* step = stepping_; step != nullptr; step = step->outer_) {
        if (&step->actor_ == actor.get()) {
            step->kept_ = actor;
            return;
        }
    }
}

void implement_t::erase_actor(unit_id_t id)
{
    if (id == 0)
        return;
    const auto found = actors.find(id);
    if (found != actors.end()) {
        // This copy keeps the actor alive through the rest of the block, after the map entry is
        // gone.
        const std::shared_ptr<actor_t> actor = found->second;
        // Whoever still holds the actor may keep it alive for a while; the alpha source of 0, kept
        // by the actor itself, makes it invisible from now on.
        if (actor->puppet)
            actor->keep(actor->puppet->add_alpha_source(0.0));
        keep_while_stepped(actor);
        actors.erase(found);
        ++actor_revision;
    }
    // Only the slot's own id is cleared, since another unit may have taken the slot. 0 marks it
    // empty, as find_actor turns id 0 away before looking.
    if (cache_entry_t& cached = cache_slot(id); cached.id == id)
        cached.id = 0;
    // Reached also when the unit had no actor, so that the cockpit can still drop what it shows
    // for the id.
    if (cockpit && cockpit->remove_unit)
        cockpit->remove_unit(id);
}

core::camera_block_t* implement_t::camera()
{
    if (layer == nullptr || layer->camera == nullptr)
        return nullptr;
    return layer->camera->block;
}

// An id without an actor ends the follow. Following the same actor again keeps its look-ahead and,
// once locked, changes nothing; while gliding it tests again whether the camera has arrived.
void implement_t::set_followed(unit_id_t id)
{
    const std::shared_ptr<actor_t> actor = find_actor(id);
    if (!actor) {
        followed_.reset();
        return;
    }
    const bool same = followed_.lock() == actor;
    if (!same) {
        followed_ = actor;
        last_followed_ = actor->position();
        look_ahead_ = false;
        look_ahead_offset_ = {0.0f, 0.0f, 0.0f};
        follow_mode_ = 0;
    }
    if (same && follow_mode_ > 0)
        return;
    // follow_mode_ is 1 when locked to the actor, -1 when gliding toward it and 0 when undecided.
    // Without a camera it stays undecided until follow_camera can measure the distance.
    if (core::camera_block_t* block = camera())
        follow_mode_ = distance(actor->position(), block->current_setting.cameraTarget) < 0.001f ? 1 : -1;
}

bool implement_t::is_following()
{
    if (followed_.expired())
        return false;
    // Trimming from the end is enough: if the last hold is alive the camera is held, whatever
    // expired ones lie before it, and they go once they reach the end.
    while (!camera_holds_.empty() && camera_holds_.back().expired())
        camera_holds_.pop_back();
    return camera_holds_.empty();
}

D3DXVECTOR2 implement_t::followed_screen_offset()
{
    const std::shared_ptr<actor_t> actor = followed_.lock();
    core::camera_block_t* block = camera();
    if (!actor || block == nullptr)
        return {0.0f, 0.0f};
    const D3DXVECTOR3 at = actor->position();
    const D3DXVECTOR3 look = block->current_setting.cameraTarget;
    if (at == look)
        return {0.0f, 0.0f};
    // Both points are projected with the same view, so the difference is the actor's distance on
    // screen from the point the camera looks at.
    const camera_view_t& view = camera_snapshot.view;
    D3DXVECTOR3 a, b;
    const D3DXMATRIX identity = GetIdentityMatrix();
    D3DXVec3Project(&a, &at, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    D3DXVec3Project(&b, &look, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    return {a.x - b.x, a.y - b.y};
}

void implement_t::follow_camera()
{
    const std::shared_ptr<actor_t> actor = followed_.lock();
    core::camera_block_t* block = camera();
    if (!actor || block == nullptr)
        return;
    while (!camera_holds_.empty() && camera_holds_.back().expired())
        camera_holds_.pop_back();
    if (!camera_holds_.empty()) {
        // Undecided again, so that after the hold a camera that was moved away glides back instead
        // of jumping to the actor.
        follow_mode_ = 0;
        return;
    }
    const D3DXVECTOR3 look = block->current_setting.cameraTarget;
    if (follow_mode_ == 0)
        follow_mode_ = distance(actor->position(), look) < 0.001f ? 1 : -1;
    D3DXVECTOR3 point = actor->position();
    // Look-ahead lasts only while the actor has running moves; when they end, the camera aims at
    // the actor itself again.
    if (!actor->has_running_moves()) {
        if (look_ahead_) {
            look_ahead_ = false;
            look_ahead_offset_ = {0.0f, 0.0f, 0.0f};
            last_followed_ = point;
        }
    } else {
        // A pass in which the actor did not move keeps the last direction, so the aim does not
        // fall back during a short halt within a move.
        if (point != last_followed_) {
            const D3DXVECTOR3 moved = point - last_followed_;
            last_followed_ = point;
            // A purely vertical move has no direction: the look-ahead stays as it was.
            if (moved.x != 0.0f || moved.z != 0.0f) {
                const float turn = std::atan2(-moved.z, moved.x) + 1.5707964f;
                look_ahead_offset_ = orbit_offset(turn, 0.0f, kLookAhead);
                look_ahead_ = true;
            }
        }
        if (look_ahead_)
            point += look_ahead_offset_;
    }
    if (follow_mode_ > 0) {
        // Locked mode takes the bare position, without look-ahead, and zero rates, as the camera
        // is to stay on the actor.
        const D3DXVECTOR3 at = actor->position();
        block->set_camera_target(at.x, at.y, at.z, 0.0f, 0.0f, 0.0f);
        return;
    }
    chase(point);
}

// Glides at the field's rates from a distance of 5 on and slows down nearer by the square root: at
// 1.25 the factor is sqrt(0.25) = 0.5. Below 0.3125 it stays at 0.25, so the approach does not die
// away, and within 0.001 the target is set with zero rates. The caller must have checked that
// there is a camera.
void implement_t::chase(const D3DXVECTOR3& point)
{
    core::camera_block_t* block = camera();
    const D3DXVECTOR3 look = block->current_setting.cameraTarget;
    if (point == look)
        return;
    const float r = distance(point, look);
    const graphic::raw_camera_t& rates = *block->camera_speeds;
    if (r < 0.001f) {
        block->set_camera_target(point.x, point.y, point.z, 0.0f, 0.0f, 0.0f);
    } else if (r < 5.0f) {
        const float s = std::max(std::sqrt(r / 5.0f), 0.25f);
        block->set_camera_target(point.x, point.y, point.z, s * rates.x, s * rates.y, s * rates.z);
    } else {
        block->set_camera_target(point.x, point.y, point.z, rates.x, rates.y, rates.z);
    }
}

void implement_t::set_focus(unit_id_t id)
{
    // An unknown id leaves the earlier focus in place, unlike set_followed, which clears.
    if (const std::shared_ptr<actor_t> actor = find_actor(id))
        focused_ = actor;
}

void implement_t::camera_parameter(camera_parameter_t which, float value, float rate)
{
    core::camera_block_t* block = camera();
    if (block == nullptr)
        return;
    const std::size_t k = static_cast<std::size_t>(which);
    if (!std::isnan(value)) {
        overridden_[k] = true;
    } else if (overridden_[k]) {
        // Clearing the flag makes the restore happen once; a further NaN returns below and leaves
        // both target and rate alone.
        overridden_[k] = false;
        const SFieldSetting& defaults = block->field_setting;
        // In the order of camera_parameter_t, which indexes it. A field aspect of 0 means none is
        // set, and the screen's own is taken.
        const float values[] = {defaults.cameraYaw, defaults.cameraPitch, defaults.cameraDistance, defaults.fov,
                                defaults.aspect != 0.0f ? defaults.aspect : LogicalScreenAspect()};
        value = values[k];
    } else {
        return;
    }
    if (which <= kDistance) {
        const graphic::raw_camera_t& defaults = *block->camera_speeds;
        const float default_rates[] = {defaults.yaw, defaults.pitch, defaults.distance};
        graphic::raw_camera_t& target = make_unique_camera(block->target_camera);
        (which == kYaw ? target.yaw : which == kPitch ? target.pitch : target.distance) = value;
        // Yaw, pitch and distance use entries 3 to 5 of cameraSpeed, hence 3 + k.
        block->current_setting.cameraSpeed[3 + k] = std::isnan(rate) ? default_rates[k] : rate;
        return;
    }
    _FLDPERS& target = make_unique_perspective(block->target_perspective);
    (which == kFov ? target.fov : target.aspect) = value;
    const float default_rate = which == kFov ? block->perspective_speeds->fov : block->perspective_speeds->aspect;
    block->current_setting.perspectiveSmoothing[which == kFov ? 0 : 1] = std::isnan(rate) ? default_rate : rate;
}

void implement_t::camera_orbit(float yaw, float pitch, float distance_value, float rate)
{
    core::camera_block_t* block = camera();
    // All three values or nothing: a single NaN leaves the whole orbit unchanged, while a NaN rate
    // only picks the default of each axis.
    if (block == nullptr || std::isnan(yaw) || std::isnan(pitch) || std::isnan(distance_value))
        return;
    graphic::raw_camera_t& target = make_unique_camera(block->target_camera);
    target.yaw = yaw;
    target.pitch = pitch;
    target.distance = distance_value;
    const graphic::raw_camera_t& defaults = *block->camera_speeds;
    block->current_setting.cameraSpeed[3] = std::isnan(rate) ? defaults.yaw : rate;
    block->current_setting.cameraSpeed[4] = std::isnan(rate) ? defaults.pitch : rate;
    block->current_setting.cameraSpeed[5] = std::isnan(rate) ? defaults.distance : rate;
}

std::shared_ptr<actor_body_t> implement_t::load_record_shape(std::int32_t actor_id)
{
    const actorinf_t* record = find_actor_record(actor_id);
    if (record == nullptr)
        return nullptr;
    // For float, min() is the smallest positive normal value, about 1.2e-38, not the most negative
    // one.
    auto shape = std::make_shared<actor_body_t>(
        make_actor_shape(core, layer, *record, std::numeric_limits<float>::min(), 0.0f, true));
    if (!shape->puppet)
        return shape;
    // Placed far below the field before its first refresh, so the shape is not seen there.
    shape->puppet->base_position = {0.0f, -1000.0f, 0.0f};
    shape->puppet->refresh(0.0);
    return shape;
}

void implement_t::preload(std::int32_t actor_id)
{
    if (!preload_cache_)
        preload_cache_ = std::make_unique<std::map<std::int32_t, std::shared_ptr<actor_body_t>>>();
    std::shared_ptr<actor_body_t>& entry = (*preload_cache_)[actor_id];
    // An actor id without a record leaves a null entry, so a later call tries it again; a loaded
    // shape stays until the presentation is destroyed.
    if (!entry)
        entry = load_record_shape(actor_id);
}

void implement_t::preload_list(const std::vector<std::int32_t>& ids)
{
    for (const std::int32_t id : ids)
        preload(id);
}

}  // namespace rothmel::Interface
