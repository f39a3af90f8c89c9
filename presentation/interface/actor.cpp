#include "presentation/interface/actor.h"

#include <cmath>

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/fader.h"
#include "presentation/interface/floating.h"
#include "presentation/interface/hug.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::Interface {

namespace {

// A record's own motion plays above every state motion.
constexpr std::int32_t kOwnMotionPriority = 0x7FFFFFFF;

float random_turn_offset()
{
    static Xorshift::xorshift_t<64> engine = [] {
        Xorshift::xorshift_t<64> seeded;
        seeded.seed();
        return seeded;
    }();
    const std::uint32_t n = engine.next() % 13u;
    return (static_cast<float>(n) - 6.0f) * 0.17453292f + 4.712389f;
}

// Ramps an actor's size factor over a time.
class scaler_t final : public advancer::node_t, public suicider::node_t {
public:
    scaler_t(const std::shared_ptr<actor_t>& actor, float from, float to, double seconds)
        : actor_(actor), from_(from), to_(to), seconds_(seconds)
    {
    }

    void advance(core::frame_t& frame) override
    {
        const step_time_t time = step_time(frame);
        if (!time.runs)
            return;
        const std::shared_ptr<actor_t> actor = actor_.lock();
        if (!actor) {
            suicide();
            return;
        }
        elapsed_ += time.dt;
        if (elapsed_ < seconds_) {
            const double f = seconds_ == 0.0 ? 1.0 : elapsed_ / seconds_;
            const float value = from_ == to_ ? from_ : static_cast<float>(from_ + (to_ - from_) * f);
            set(*actor, value);
            return;
        }
        set(*actor, to_);
        suicide();
    }

private:
    static void set(actor_t& actor, float value)
    {
        if (value == actor.size_factor)
            return;
        actor.size_factor = value;
        actor.apply_scale();
    }

    std::weak_ptr<actor_t> actor_;
    float from_;
    float to_;
    double seconds_;
    double elapsed_ = 0.0;
};

}  // namespace

actor_t::actor_t(const pre_shared::self_t<actor_t>& self, implement_t& implement,
                 const presentation::unit_view_t& unit, const actorinf_t& record)
    : enable_pre_shared_from_this<actor_t>(self),
      implement(implement),
      unit(unit.id),
      record_(&record),
      record_id_(record.id),
      unit_scale_(unit.scale),
      base_scale_(unit.scale),
      shadow_percent_(unit.shadow_percent),
      unit_kind_(unit.kind),
      fast_turn_(unit.flags[0] == 0),
      residua_(implement.residua)
{
    const float half = static_cast<float>(unit.size - 1) * kCellSize * 0.5f;
    centre_offset_ = {half, 0.0f, -half};
    position_ = centre_offset_;
    const std::uint8_t flags = record.actor_flags;
    display_kind = (flags & kFlagDisplayKind3) ? 3 : unit.kind;
    widgets = (flags & kFlagNoWidgets) ? false : unit.flags[1] != 0;
    vanish = unit.vanish;
    cells = unit.size;
    top_layer = unit.top_layer;
    marker.set_kind(unit.marker, flags);
    marker.unit = unit.id;
    marker.actor = self.reference();
    build_shape(unit);
    wear_first_auras(unit.aura, flags);
    set_floating(flags & kFlagFloating);
    set_cell(unit.cell_x, unit.cell_z);
}

void actor_t::build_shape(const presentation::unit_view_t& unit)
{
    const actorinf_t& record = *record_;
    actor_body_t shape = make_actor_shape(implement.core, implement.layer, record, unit.scale, unit.alpha, fast_turn_);
    puppet = shape.puppet;
    alpha_token = shape.alpha;
    if (record.actor_flags & kFlagRandomFacing)
        turn_offset = random_turn_offset();
    if (!puppet)
        return;
    const D3DXVECTOR3 at = implement.floor.cell_centre(unit.cell_x, unit.cell_z);
    if (!std::isnan(at.x) && !std::isnan(at.y) && !std::isnan(at.z)) {
        base_position_ = at;
        position_ = at + centre_offset_;
        puppet->base_position = position_;
    }
    const float angle = direction_angle(unit.facing);
    if (puppet->main_part) {
        if (!std::isnan(angle))
            puppet->main_part->facing = turn_offset + angle;
        else if (turn_offset != 0.0f)
            puppet->main_part->facing = turn_offset;
        facing = puppet->main_part->facing - turn_offset;
    }
    puppet->offset = {0.0f, record.vertical_offset * unit.scale, record.depth_offset};
    puppet->sprite_layout_hint = kActorLayoutHint;
    puppet->set_front_bias(record.front_bias, 1.0f);
    dress_puppet(record);
    tilt = puppet->tilt;
}

void actor_t::dress_puppet(const actorinf_t& record)
{
    const std::string own_motion = record_motion_name(record);
    own_motion_ = own_motion.empty() ? nullptr
                                     : puppet->request_motion(puppet::name_t(own_motion.c_str()), -1, false, nullptr,
                                                              kOwnMotionPriority, true, false);
    if (puppet->group == 'M' || puppet->group == 'm')
        puppet->render_callback = make_actor_light_callback(implement.actor_light, unit);
    const float shadow = record.shadow_size;
    if (!std::isnan(shadow) && shadow > 0.0f)
        puppet->set_shadow({0.0f, 0.0f, -record.depth_offset}, shadow, static_cast<float>(shadow_percent_));
}

actor_t::~actor_t()
{
    if (const std::shared_ptr<hug_t> running = current_hug.lock())
        running->release(false);
    if (const auto residua = residua_.lock())
        residua->try_emplace(unit, *this);
    kept_.clear();
}

D3DXVECTOR2 actor_t::puppet_scale() const
{
    if (!puppet)
        return {1.0f, 1.0f};
    return {puppet->scale_x, puppet->scale_y};
}

float actor_t::width() const
{
    const float width = record_->width;
    return std::isnan(width) ? 5.0f : width * 5.0f * puppet_scale().x * extent_factor_;
}

float actor_t::height() const
{
    const float height = record_->height;
    return std::isnan(height) ? 1.0f : puppet_scale().y * height * extent_factor_;
}

float actor_t::extra_angle() const
{
    return 0.0f;
}

void actor_t::set_passive(std::int32_t state, bool on, bool restart)
{
    if (!on) {
        // The entry stays, empty: toggling a passive back and forth allocates nothing.
        if (passives_)
            if (const auto found = passives_->find(state); found != passives_->end())
                found->second.reset();
        return;
    }
    if (!passives_)
        passives_ = std::make_unique<std::unordered_map<std::int32_t, std::shared_ptr<puppet::passive_t>>>();
    std::shared_ptr<puppet::passive_t>& entry = (*passives_)[state];
    if (restart)
        entry.reset();
    if (entry || !puppet)
        return;
    motion_holds.clear();
    entry = request_state_motion(state);
}

std::shared_ptr<puppet::passive_t> actor_t::request_state_motion(std::int32_t state)
{
    const state_motion_t motion = motion_of_state(state);
    return puppet->request_motion(motion_name_of_state(state), motion.face, motion.face_flag, nullptr, state, true,
                                  false);
}

void actor_t::set_base_position(const D3DXVECTOR3& position)
{
    if (position == base_position_)
        return;
    if (position.y != base_position_.y) {
        const double f = 1.0 - (position.y - 10.0) / 20.0;
        if (f >= 1.0) {
            altitude_fade_.reset();
        } else if (puppet) {
            if (!altitude_fade_)
                altitude_fade_ = puppet->add_alpha_source(1.0);
            *altitude_fade_ = std::max(f, 0.0);
        }
    }
    base_position_ = position;
    update_position();
}

void actor_t::update_position()
{
    position_ = base_position_ + centre_offset_;
    if (puppet && !is_hug_driven())
        puppet->base_position = position_;
}

void actor_t::hug(actor_t& victim, bool held)
{
    if (const std::shared_ptr<hug_t> running = current_hug.lock()) {
        if (running->victim() == &victim)
            return;
        running->release(true);
    }
    auto made = std::make_shared<hug_t>(victim, *this, held);
    implement.core.advancers.add(std::shared_ptr<advancer::node_t>(made));
    implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(made));
    current_hug = made;
}

void actor_t::hug_at_once(actor_t& victim)
{
    if (const std::shared_ptr<hug_t> running = current_hug.lock())
        running->release(true);
    current_hug.reset();
    hug(victim, true);
}

void actor_t::end_hug()
{
    if (const std::shared_ptr<hug_t> running = current_hug.lock())
        running->release(false);
}

bool actor_t::is_hug_driven() const
{
    const std::shared_ptr<hug_t> running = current_hug.lock();
    return running && running->drives(*this);
}

void actor_t::set_cell(std::int32_t x, std::int32_t z)
{
    if (x == cell_x && z == cell_z)
        return;
    cell_x = x;
    cell_z = z;
    room = implement.room_at ? implement.room_at(x, z) : -1;
}

void actor_t::face(float angle)
{
    if (std::isnan(angle))
        return;
    facing = angle;
    if ((record_->actor_flags & kFlagRandomFacing) || is_hug_driven() || !puppet || !puppet->main_part)
        return;
    puppet->main_part->facing = angle + turn_offset;
}

void actor_t::apply_scale()
{
    float s = size_factor;
    for (auto it = scale_factors_.begin(); it != scale_factors_.end();) {
        if (const std::shared_ptr<float> factor = it->lock()) {
            s *= *factor;
            ++it;
        } else {
            it = scale_factors_.erase(it);
        }
    }
    if (puppet) {
        puppet->scale_x = s;
        puppet->scale_y = s;
    }
}

std::shared_ptr<float> actor_t::add_scale_factor(float value)
{
    auto factor = std::make_shared<float>(value);
    scale_factors_.push_back(factor);
    return factor;
}

void actor_t::scale(float target, double seconds)
{
    if (!(seconds > 0.0)) {
        if (size_factor != target) {
            size_factor = target;
            apply_scale();
        }
        return;
    }
    const float from = puppet ? puppet->scale_y : 1.0f;
    auto scaler = std::make_shared<scaler_t>(shared_self(), from, target, seconds);
    implement.core.advancers.add(std::shared_ptr<advancer::node_t>(scaler));
    implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(scaler));
}

void actor_t::request_show(const std::weak_ptr<const void>& owner, const fade_timing_t& fade_in,
                           const fade_timing_t& fade_out, std::int32_t priority)
{
    if (owner.expired())
        return;
    if (!fader) {
        fader = std::make_shared<fader_t>(shared_self());
        implement.core.advancers.add(std::shared_ptr<advancer::node_t>(fader));
    }
    fader->push(owner, priority, false, fade_in, fade_out, 1.0);
}

void actor_t::request_hide(const std::weak_ptr<const void>& owner, const fade_timing_t& fade_in,
                           const fade_timing_t& fade_out, std::int32_t priority, double target)
{
    if (owner.expired())
        return;
    if (!fader) {
        fader = std::make_shared<fader_t>(shared_self());
        implement.core.advancers.add(std::shared_ptr<advancer::node_t>(fader));
    }
    fader->push(owner, priority, true, fade_in, fade_out, target);
}

void actor_t::take_along(const std::shared_ptr<const void>& token, bool stop)
{
    if (!token)
        return;
    using holder_t = core::TAKE_ALONG_HOLDER::take_along_holder_t<held_t>;
    std::shared_ptr<holder_t> holds = holds_.lock();
    if (!holds) {
        holds = std::make_shared<holder_t>();
        core::TAKE_ALONG_HOLDER::make(implement.core, holds);
        holds_ = holds;
    }
    held_t held{stop, nullptr, nullptr};
    if (puppet) {
        held.inverted = std::make_shared<const bool>(stop);
        puppet->add_invert_source(held.inverted);
    }
    if (stop && puppet)
        held.freeze = request_state_motion(4);
    holds->add(std::const_pointer_cast<void>(token), std::move(held));
}

bool actor_t::add_mark(const std::shared_ptr<const void>& token)
{
    if (!marks_.insert(token).second)
        return false;
    keep(token);
    return true;
}

bool actor_t::is_stopped()
{
    const auto holds = holds_.lock();
    if (!holds)
        return false;
    holds->update();
    return !holds->entries.empty() && holds->entries.back().second.stop;
}

bool actor_t::has_running_moves()
{
    while (!busy_tokens.empty() && busy_tokens.back().expired())
        busy_tokens.pop_back();
    return !busy_tokens.empty();
}

residuum_t::residuum_t(const action_informer_t& from)
    : record_(from.record()),
      position_(from.position()),
      base_position_(from.base_position()),
      puppet_scale_(from.puppet_scale()),
      width_(from.width()),
      height_(from.height()),
      unit_scale_(from.unit_scale()),
      extra_angle_(from.extra_angle())
{
}

}  // namespace rothmel::Interface
