/*
 * Plays a model's animations, turns and places the model and draws it in the opaque layer. The
 * play methods look an animation up and meet in start(), which picks the fade, resets the clock
 * and sets the time at which a counted play holds. advance() moves that clock, the animation and
 * the drawn yaw; place() then builds the base matrix from the yaw and the pose, and draw_part()
 * renders the result. Locaters read the model's bones directly and depend on the owning puppet to
 * keep them alive.
 */
#include "presentation/puppet/model_part.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/string_cast.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/model/d3d_object.h"
#include "platform/gfx/d3dx_anim.h"
#include "presentation/puppet/puppet.h"
#include "presentation/puppet/puppet_file_kinds.h"

namespace rothmel::puppet {
namespace {

constexpr double kLongestFade = 0.25;
// In seconds, like the fades: an animation replaced sooner than this is passed over as a source
// for the fade length, and one has to reach kPlayedEnough to serve instead.
constexpr double kBarelyPlayed = 0.1;
constexpr double kPlayedEnough = 0.25;
constexpr std::size_t kHistory = 10;
constexpr float kSnapAngle = 0.0017453292f;
constexpr std::uint32_t kDeviceLights = 64;
// The render layer that draws opaque bodies.
constexpr std::int32_t kOpaqueLayer = 1;

// Brings the difference into the half turn on either side of zero. From 3.0 to -3.0 the plain
// difference is -6.0, which becomes about 0.28, a short turn across the seam.
float shortest_turn(float from, float to)
{
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    float d = std::fmod(to - from, two_pi);
    if (d > std::numbers::pi_v<float>)
        d -= two_pi;
    else if (d < -std::numbers::pi_v<float>)
        d += two_pi;
    return d;
}

// Searches depth first, the children of a frame before its next sibling, and the first match wins
// when names repeat. Frames without a name are stepped over, but their children are still
// searched.
const D3DFrame* find_frame(const D3DFrame* frame, const std::string& name)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        if (frame->Name != nullptr && name == frame->Name)
            return frame;
        if (const D3DFrame* found = find_frame(frame->FirstChild(), name))
            return found;
    }
    return nullptr;
}

// Puppet models are lit by the scene's ambient light alone: the device lights that are on are
// switched off while one draws, and on again afterwards.
class lights_off_t {
public:
    explicit lights_off_t(IDirect3DDevice9* device) : device_(device)
    {
        for (std::uint32_t i = 0; i < kDeviceLights; ++i) {
            std::int32_t on = 0;
            const HRESULT hr = device_->GetLightEnable(i, &on);
            // The first index the device rejects ends the scan, so lights numbered beyond it are
            // left as they are.
            if (hr == D3DERR_INVALIDCALL)
                break;
            if (SUCCEEDED(hr) && on != 0) {
                device_->LightEnable(i, false);
                off_.push_back(i);
            }
        }
    }
    ~lights_off_t()
    {
        for (const std::uint32_t i : off_)
            device_->LightEnable(i, true);
    }
    lights_off_t(const lights_off_t&) = delete;
    lights_off_t& operator=(const lights_off_t&) = delete;

private:
    IDirect3DDevice9* device_;
    std::vector<std::uint32_t> off_;
};

}  // namespace

// Takes over the caller's reference to the model, which the destructor releases. A null model is
// allowed and makes a part that plays and draws nothing.
model_t::model_t(D3DObject* model, float turn_speed) : model_(model), turn_speed_(turn_speed) {}

model_t::~model_t()
{
    if (model_ != nullptr)
        model_->Release();
}

std::unique_ptr<model_t> model_t::load(const name_t& name, bool fast_turn)
{
    const std::u16string wide =
        string_cast_t<char16_t, char>::make<std::u16string>(name.c_str(), static_cast<std::int32_t>(name.size()));
    D3DObject* model = nullptr;
    if (FAILED(D3D_LoadObject(&model, CreateFileName(kMeshKind, wide.c_str()).c_str(), 0)))
        DebugPrintf("puppet: the model \"%s\" could not be loaded; the puppet shows no body", name.c_str());
    return std::make_unique<model_t>(model, fast_turn ? 10.0f : 5.0f);
}

double model_t::length(const name_t& name) const
{
    if (model_ == nullptr)
        return 0.0;
    const std::int32_t index = model_->FindAnimation(name.c_str());
    return index < 0 ? 0.0 : std::max(0.0, model_->GetAnimationPeriod(index));
}

// A new animation of 1 second after one that played 0.2 seconds fades over 0.18. rate is an upper
// limit in seconds, and NaN means no limit.
double model_t::cross_fade(double new_length, double played, double rate)
{
    const double fade = std::min(kLongestFade, 0.9 * std::min(new_length, played));
    return std::isnan(rate) ? fade : std::min(fade, rate);
}

double model_t::fade_for(double new_length, double rate)
{
    if (history_.empty())
        return 0.0;
    // The front record is the animation about to be replaced; its playing time is only known now.
    history_.front().played = clock_;
    if (clock_ < kBarelyPlayed) {
        // Fades from the last animation that played long enough, not from the one just started.
        for (const history_t& record : history_) {
            if (record.played < kPlayedEnough)
                continue;
            // Here the fade is bounded by what the older animation had left: with a length of 1.0
            // and 0.8 played, 0.2 remain and the fade is 0.18. A looped animation may have played
            // longer than its length, and the clamp turns that negative rest into 0.
            const double rest = std::min(new_length, record.length - record.played);
            const double fade = std::clamp(0.9 * rest, 0.0, kLongestFade);
            return std::isnan(rate) ? fade : std::min(fade, rate);
        }
    }
    // Also reached when no record played long enough; the short clock then keeps the fade short,
    // 0.045 seconds after 0.05 played.
    return cross_fade(new_length, clock_, rate);
}

// Common end of the play methods, called with a model present and a valid index. A negative count
// loops, and 0 goes straight to the last pose.
bool model_t::start(std::int32_t animation, double rate, double position, std::int32_t count)
{
    const double length = std::max(0.0, model_->GetAnimationPeriod(animation));
    // Has to come before the new record is pushed and the clock is reset, since it reads both for
    // the outgoing animation.
    const double fade = fade_for(length, rate);
    if (FAILED(model_->SetAnimation(animation, fade))) {
        stop();
        return false;
    }
    playing = true;
    history_.push_front({animation, length, 0.0});
    if (history_.size() > kHistory)
        history_.pop_back();
    clock_ = 0.0;
    hold_at_ = std::numeric_limits<double>::infinity();
    // The clock starts at 0 whatever the position, so the first round only counts for what is left
    // of it: 3 rounds of 2 seconds from 0.5 hold at 2 * 2 + 1.5 = 5.5.
    if (count >= 0)
        hold_at_ = count == 0 ? 0.0 : (count - 1) * length + (length - position);
    if (position > 0.0 && model_->animController != nullptr)
        model_->animController->SetTrackPosition(static_cast<std::uint32_t>(model_->currentTrack), position);
    model_->Update(0.0);
    // Holds the last pose now instead of showing the first one until the next step. playing is
    // false again afterwards, although start returns true.
    if (hold_at_ <= 0.0)
        advance(0.0);
    return true;
}

bool model_t::play(const name_t& name, double rate, bool)
{
    const std::int32_t index = model_ != nullptr ? model_->FindAnimation(name.c_str()) : -1;
    return index >= 0 && start(index, rate, 0.0, -1);
}

bool model_t::play_from(const name_t& name, double rate, double start_at)
{
    const std::int32_t index = model_ != nullptr ? model_->FindAnimation(name.c_str()) : -1;
    if (index < 0)
        return false;
    const double length = std::max(0.0, model_->GetAnimationPeriod(index));
    double position = 0.0;
    // Wraps the start into one round: 5.5 seconds into a 2 second animation is 1.5. Negative
    // starts count as 0, and a start of DBL_MAX or more asks for the end.
    if (length > 0.0 && std::isfinite(length) && start_at < DBL_MAX)
        position = std::fmod(std::max(0.0, start_at), length);
    else if (start_at >= DBL_MAX)
        position = length;
    return start(index, rate, position, -1);
}

bool model_t::play_counted(const name_t& name, double rate, double start_at, std::int32_t count)
{
    const std::int32_t index = model_ != nullptr ? model_->FindAnimation(name.c_str()) : -1;
    if (index < 0)
        return false;
    const double length = std::max(0.0, model_->GetAnimationPeriod(index));
    double position = start_at;
    double repeats = count;
    reduce_start(length, position, repeats);
    if (repeats > 0.0 && position < length)
        return start(index, rate, position, static_cast<std::int32_t>(repeats));
    // The start already lies past the last round. The position passed does not matter, because a
    // count of 0 moves the track to its end.
    return start(index, rate, 0.0, 0);
}

// Freezes the track where it stands, so the pose stays visible. Clearing hold_at_ keeps advance
// from ending the same play again.
void model_t::stop()
{
    playing = false;
    hold_at_ = std::numeric_limits<double>::infinity();
    if (model_ != nullptr && model_->animController != nullptr)
        model_->animController->SetTrackSpeed(static_cast<std::uint32_t>(model_->currentTrack), 0.0f);
}

void model_t::advance(double dt)
{
    if (model_ == nullptr)
        return;
    clock_ += dt;
    if (clock_ >= hold_at_ && model_->animController != nullptr) {
        // The last pose holds: the track stands just before its end.
        const auto track = static_cast<std::uint32_t>(model_->currentTrack);
        // A looping track would take the full period for its beginning, hence the nearest value
        // below it.
        model_->animController->SetTrackPosition(track, std::nextafter(model_->currentPeriod, 0.0));
        stop();
        model_->flags |= kObjectAnimationRestarted;
    }
    // Runs after the hold so that a track just moved to its end shows in this same step.
    model_->Update(dt);
    if (std::isnan(yaw_)) {
        // The first step takes the facing as it is; a new puppet does not swing round from some
        // other angle.
        yaw_ = facing;
    } else if (yaw_ != facing) {
        // Covers a share of the remaining angle, so the turn slows as it nears its goal: at 60
        // steps a second and speed 5, each step takes a twelfth. Such a turn never quite arrives,
        // so a small rest is snapped to the facing.
        yaw_ += static_cast<float>(dt) * shortest_turn(yaw_, facing) * turn_speed_;
        if (std::fabs(shortest_turn(yaw_, facing)) < kSnapAngle)
            yaw_ = facing;
    }
}

void model_t::place(const part_pose_t& pose)
{
    alpha_ = pose.colour >> 24;
    if (model_ == nullptr)
        return;
    if (std::isnan(yaw_))
        yaw_ = facing;
    // An unchanged pose keeps its matrix. placed_ forces the first call through, since the first
    // pose may equal the defaults, and two NaN pivots need their own test because NaN never equals
    // itself.
    const bool same = placed_ && pose.position == applied_.position && pose.scale_x == applied_.scale_x &&
                      pose.scale_y == applied_.scale_y && pose.tilt == applied_.tilt &&
                      (pose.pivot == applied_.pivot || (std::isnan(pose.pivot) && std::isnan(applied_.pivot))) &&
                      yaw_ == applied_facing_;
    if (same)
        return;
    placed_ = true;
    applied_ = pose;
    applied_facing_ = yaw_;
    D3DXMATRIX scaling, turn, move;
    D3DXMatrixScaling(&scaling, pose.scale_x, pose.scale_y, pose.scale_x);
    D3DXMatrixRotationYawPitchRoll(&turn, yaw_ + std::numbers::pi_v<float>, pose.tilt, 0.0f);
    if (pose.tilt != 0.0f) {
        const float h = std::isnan(pose.pivot) ? 0.0f : pose.pivot * pose.scale_y;
        D3DXMATRIX up, down;
        D3DXMatrixTranslation(&up, 0.0f, h, 0.0f);
        D3DXMatrixTranslation(&down, 0.0f, -h, 0.0f);
        turn = up * turn * down;
    }
    D3DXMatrixTranslation(&move, pose.position.x, pose.position.y, pose.position.z);
    // Vectors are rows in D3DX, so the leftmost matrix acts first: scale, turn, then move. The
    // model's own position, scale and rotation are set neutral below, leaving the placement to
    // baseMatrix.
    model_->baseMatrix = scaling * turn * move;
    model_->position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    model_->scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    model_->rotation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    model_->flags |= kObjectTransformChanged;
    // Zero seconds pass the new transform on without moving the animation.
    model_->Update(0.0);
}

// An alpha of 0 skips the model; other values do not change how it is drawn here. The guards are
// local objects, so their states are put back on each way out, including the early return.
void model_t::draw_part(const render::param_t& param, std::uint32_t alpha, render_owner_t&)
{
    IDirect3DDevice9* device = D3D_Device();
    if (model_ == nullptr || alpha == 0 || param.layer != kOpaqueLayer || device == nullptr)
        return;
    using namespace device_state;
    WorldTransformSaver world;
    lights_off_t lights(device);
    render_state_guard_t lighting(D3DRS_LIGHTING, 1);
    render_state_guard_t cull(D3DRS_CULLMODE, D3DCULL_CCW);
    render_state_guard_t depth(D3DRS_ZENABLE, 1);
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 1);
    fvf_guard_t fvf({}, D3DFVF_XYZ);
    // When the hook takes over the drawing, its closing call is not made.
    if (render_hook && render_hook(true, param.layer))
        return;
    model_->Render();
    device->SetTexture(0, nullptr);
    if (render_hook)
        render_hook(false, param.layer);
}

std::unique_ptr<locater_t> model_t::make_locater(const std::string& point, const std::weak_ptr<implement_t>& owner) const
{
    // The locater keeps a bare pointer into this model's frames, so owner has to be the puppet
    // that holds this part.
    const D3DFrame* frame = model_ != nullptr ? find_frame(model_->frameRoot, point) : nullptr;
    if (frame == nullptr)
        return nullptr;
    return std::make_unique<model_locater_t>(owner, frame);
}

D3DXMATRIX model_locater_t::matrix() const
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // Ownership is tested before the frame is touched, because the frame belongs to the model and
    // may be gone along with the puppet.
    if (!owner_.expired())
        m = frame_->combined;
    return m;
}

}  // namespace rothmel::puppet
