/*
 * Spawns, ages and draws ambient billboards under a camera of their own. The Set functions write
 * process-wide settings and camera state; SceneExec then creates or reuses the manager and starts
 * it. Update passes its step to Advance, which turns the camera, works out how many particles fall
 * due and moves the live ones, while Draw batches them into quads. Both put the scene view in
 * place for their own scope and restore the application's view afterwards. SetSceneInfo must come
 * before SetSceneArea, because it resets the area.
 */
#include "effects/framework/scene_particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/main_window.h"
#include "base/file_names.h"
#include "base/random.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/field/geometry.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::int32_t kSceneRenderType = 5;
constexpr double kPrewarmStep = 0.1;
// Script values beyond this are taken as this: the view has no use for larger ones, and they
// would overflow into infinities in the particles' motion.
constexpr double kValueLimit = 1.0e6;
CSceneMgr* sceneMgr = nullptr;

// Values that are not finite give 0 rather than the limit, since clamping would let a NaN through:
// infinity becomes 0, 1e7 becomes 1e6.
float Sane(double value)
{
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, -kValueLimit, kValueLimit)) : 0.0f;
}

// Prewarm steps, which also cap the spawns of one update.
std::uint32_t PrewarmSteps(std::int32_t kind)
{
    // At 0.1 seconds a step, flakes run 15 seconds ahead, fireflies 5 and streaks 1. As a cap it
    // bites for streaks: at density 1 a prewarm step spans about 20 intervals of 0.005 seconds but
    // yields 10 spawns. The default of 0 also keeps an unknown kind from spawning.
    switch (kind) {
    case kSceneWhiteFlakes:
    case kSceneOrangeFlakes: return 150;
    case kSceneFireflies: return 50;
    case kSceneBlueStreaks:
    case kSceneGreenStreaks: return 10;
    default: return 0;
    }
}

// Seconds between two spawns, so a higher density shortens them: fireflies at density 2 come every
// 0.05 seconds. For the known kinds a density of 0 divides to infinity, which Advance rejects.
double SpawnInterval(const SceneInfo& info)
{
    switch (info.kind) {
    case kSceneFireflies: return 0.1 / info.density;
    case kSceneBlueStreaks:
    case kSceneGreenStreaks: return 0.005 / info.density;
    case kSceneWhiteFlakes:
    case kSceneOrangeFlakes: return 0.05 / info.density;
    default: return info.density;
    }
}

float Draw01() { return random_float_in_range({0.0f, 1.0f}); }

// A random alpha from base to base + spread - 1, in the top byte of the colour. Base plus spread
// must not exceed 256, or the shift loses the high bit: Alpha(128, 127) gives 128 to 254. The
// spread must not be 0.
std::uint32_t Alpha(std::uint32_t base, std::uint32_t spread) { return (base + NextRandom() % spread) << 24; }

// The device's transforms and the application's camera record, put back at scope end with
// the effect view and the lights made to follow.
class view_keeper_t {
public:
    view_keeper_t()
    {
        if (d3dApplication == nullptr) return;
        const D3DApplication& app = *d3dApplication;
        // The values go in by position, so this list must keep the member order of camera_t.
        saved_ = {app.fov, app.aspect, app.nearZ, app.farZ, app.eye, app.lookAt, app.up, app.world, app.view, app.projection};
    }
    ~view_keeper_t()
    {
        if (d3dApplication == nullptr) return;
        D3DApplication& app = *d3dApplication;
        app.fov = saved_.fov;
        app.aspect = saved_.aspect;
        app.nearZ = saved_.nearZ;
        app.farZ = saved_.farZ;
        app.eye = saved_.eye;
        app.lookAt = saved_.lookAt;
        app.up = saved_.up;
        D3D_SetTransform(D3DTS_WORLD, &saved_.world);
        D3D_SetTransform(D3DTS_VIEW, &saved_.view);
        D3D_SetTransform(D3DTS_PROJECTION, &saved_.projection);
        // Comes once the transforms are back, so that the effect view is captured from the
        // application's camera and not from the scene's.
        EffectView::Capture();
        efEffect::CLight::BindAll();
    }
    view_keeper_t(const view_keeper_t&) = delete;
    view_keeper_t& operator=(const view_keeper_t&) = delete;

private:
    struct camera_t {
        float fov, aspect, nearZ, farZ;
        D3DXVECTOR3 eye, lookAt, up;
        D3DXMATRIX world, view, projection;
    };
    camera_t saved_{};
};

void ApplySceneView()
{
    const SceneCamera& camera = GetSceneCamera();
    D3DXQUATERNION from, to, now;
    D3DXQuaternionRotationYawPitchRoll(&from, camera.start[0], camera.start[1], camera.start[2]);
    D3DXQuaternionRotationYawPitchRoll(&to, camera.target[0], camera.target[1], camera.target[2]);
    // A turn without duration stands at its target, which also avoids 0 / 0. Advance holds elapsed
    // at or below the duration, so s stays at most 1: 0.5 seconds into a 2 second turn gives 0.25.
    const float s = camera.duration == 0.0 ? 1.0f : static_cast<float>(camera.elapsed / camera.duration);
    D3DXQuaternionSlerp(&now, &from, &to, s);
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &now);
    // The rotation serves as a view matrix, whose third column is the viewing direction and whose
    // second is the up vector. The eye is the origin, so the look-at point lies one unit ahead of
    // it.
    D3D_SetLookAt(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(m._13, m._23, m._33), D3DXVECTOR3(m._12, m._22, m._32));
    const float aspect = screenHeight != 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 16.0f / 9.0f;
    D3D_SetPerspective(camera.fov == 0.0f ? 1.0471976f : camera.fov, aspect, 1.0f, 2000.0f);
    EffectView::Capture();
    efEffect::CLight::BindAll();
}

// The spawn areas are laid around this point. Advance spawns while the scene view is applied; a
// direct call of SpawnParticle takes whatever look-at point the application holds then.
D3DXVECTOR3 ViewTarget() { return d3dApplication != nullptr ? d3dApplication->lookAt : D3DXVECTOR3(0.0f, 0.0f, 1.0f); }

CBillboard* NewSceneParticle(const D3DXVECTOR3& at, float width, float height, std::uint32_t colour, double lifetime)
{
    return new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(width, height), colour), lifetime, kSceneRenderType);
}

// Flakes sink to the end height while they sway; kinds 0 and 2 differ in size, colour and sway.
CBillboard* Flake(const SceneInfo& info, const D3DXVECTOR3& target, bool orange)
{
    const float* area = info.area;
    // 2r - 1 turns a draw of 0 to 1 into -1 to 1, so the default area puts x within 50 units
    // either side of the target.
    const float x = target.x + (2.0f * Draw01() - 1.0f) * area[0];
    const float z = target.z + (2.0f * Draw01() - 1.0f) * area[2];
    const float rate = 0.2f * Draw01() + 0.8f;  // the speed factor over the settings' speed
    const float f = rate * info.speed;
    const float share = orange ? 0.2f * Draw01() + 0.2f : 0.1f * Draw01() + 0.1f;
    const float width = share * info.size;
    const std::uint32_t colour = orange ? Alpha(128, 127) | 0xC86428u : Alpha(102, 102) | 0xFFFFFFu;
    const float angular = (Draw01() * kPi / 3.0f + kPi / 6.0f) * rate;
    const float phase = kTwoPi * Draw01();
    const float height = orange ? (0.40000009f * Draw01() + 1.3f) * width : width;
    const float startY = target.y + area[1];
    // The falling time is scaled down per kind: over the default 100 units at f = 10 the quotient
    // is 10 seconds, so a white flake lives 2.5 and an orange one 1.
    const double lifetime = std::fabs((startY - (target.y + area[3])) / f) * (orange ? 0.1 : 0.25);
    // Small flakes swing wider: at size 6 an orange flake gets 5 for a share of 0.2 and 2.5 for a
    // share of 0.4.
    const float radius = info.size / ((orange ? 6.0f : 8.0f) * share);
    CBillboard* p = NewSceneParticle({x, startY, z}, width, height, colour, lifetime);
    // The path ends the flake's height plus one unit below the end height, so the flake has sunk
    // past that level when its life is over.
    p->SetChannel(kChannelPosition, LerpWobbleMotion, EaseLinear, {x, target.y + area[3] - (height + 1.0f), z},
                  {angular, std::isfinite(radius) ? radius : 0.0f, phase});
    return p;
}

CBillboard* Streak(const SceneInfo& info, const D3DXVECTOR3& target)
{
    // Both colours are drawn whichever is used, so blue and green streaks take the same number of
    // random values.
    const std::uint32_t blue = Alpha(102, 102) | 0x6464C8u;
    const std::uint32_t green = Alpha(102, 102) | 0x64C832u;
    const float* area = info.area;
    const float x = target.x + (2.0f * Draw01() - 1.0f) * area[0];
    const float z = target.z + (2.0f * Draw01() - 1.0f) * area[2];
    const float f = (0.2f * Draw01() + 0.8f) * info.speed;
    const float width = (0.025f * Draw01() + 0.025f) * info.size;
    const float height = (40.0f * Draw01() + 40.0f) * width;
    const float startY = target.y + area[1];
    // The factor makes streaks far quicker than flakes: 100 units at f = 10 last 0.1 seconds.
    const double lifetime = std::fabs((startY - (target.y + area[3])) / f) * 0.01;
    CBillboard* p = NewSceneParticle({x, startY, z}, width, height, info.kind == kSceneBlueStreaks ? blue : green, lifetime);
    p->SetChannel(kChannelPosition, AnimLerp3, EaseLinear, {x, target.y + area[3] - (height + 1.0f), z});
    return p;
}

CBillboard* Firefly(const SceneInfo& info, const D3DXVECTOR3& target)
{
    const float* area = info.area;
    const float x = target.x + (2.0f * Draw01() - 1.0f) * area[0];
    const float z = target.z + (2.0f * Draw01() - 1.0f) * area[2];
    // Starts anywhere between the end and start heights, since a firefly drifts within the volume
    // instead of crossing it from the top.
    const float y = target.y + area[3] + Draw01() * (area[1] - area[3]);
    const float f = (0.2f * Draw01() + 0.8f) * info.speed;
    const double lifetime = (2.0 * Random01() + 2.0) / f;
    const float size = (0.3f * Draw01() + 0.3f) * info.size;
    const std::uint32_t colour = Alpha(160, 95) | 0xFFFFFFu;
    const D3DXVECTOR3 heading = RandomDirection();
    const D3DXVECTOR3 velocity = heading * (info.speed * (0.59999996f * Draw01() + 0.7f));
    const D3DXVECTOR3 pull = RandomDirection();
    const D3DXVECTOR3 acceleration = pull * (info.speed * (0.6f * Draw01() + 1.0f));
    CBillboard* p = NewSceneParticle({x, y, z}, size, size, colour, lifetime);
    p->SetChannel(kChannelPosition, AnimBallistic3, EaseLinear, {velocity.x, velocity.y, velocity.z},
                  {acceleration.x, acceleration.y, acceleration.z});
    // Fades in over the first 30 percent of the life and out from 70 percent: a life of 3 seconds
    // is at full alpha from 0.9 to 2.1.
    p->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.3f}, {0.7f});
    return p;
}

// The registered flag serves as the life mark: SpawnParticle sets it, and Advance clears it when
// the particle's update reports the end. Code that clears it elsewhere must also push the slot to
// deadSlots_, or the slot is not reused.
bool Alive(const CBillboard& p) { return (p.Flags & kTaskRegistered) != 0; }

}  // namespace

SceneInfo& GetSceneInfo()
{
    static SceneInfo info;
    return info;
}

SceneCamera& GetSceneCamera()
{
    static SceneCamera camera;
    return camera;
}

// A running view applies the new values to particles spawned from now on; the picture changes at
// the next Start.
void SetSceneInfo(std::int32_t kind, float speed, float size, double density, const char* texture)
{
    SceneInfo& info = GetSceneInfo();
    info.kind = kind;
    info.speed = Sane(speed);
    info.size = Sane(size);
    info.density = std::max(0.0f, Sane(density));
    // The range test relies on the kinds being numbered without gaps. A kind outside it leaves the
    // area as it was.
    if (kind >= kSceneWhiteFlakes && kind <= kSceneGreenStreaks) {
        const float height = kind == kSceneFireflies ? 20.0f : 50.0f;
        const float area[4] = {50.0f, height, 50.0f, -height};
        std::copy(std::begin(area), std::end(area), info.area);
    }
    if (texture == nullptr || texture[0] == '\0' || texture[0] == '*')
        info.texture = kind == kSceneFireflies ? "firefly" : "ball_02";
    else
        info.texture = texture;
}

void SetSceneArea(float width, float startHeight, float endHeight)
{
    SceneInfo& info = GetSceneInfo();
    const float area[4] = {Sane(width), Sane(startHeight), Sane(width), Sane(endHeight)};
    std::copy(std::begin(area), std::end(area), info.area);
}

void SetSceneCamera(double seconds, float yaw, float pitch, float roll)
{
    SceneCamera& camera = GetSceneCamera();
    const float angles[3] = {Sane(yaw), Sane(pitch), Sane(roll)};
    const double duration = std::max(0.0f, Sane(seconds));
    // The old target has to reach start before the new angles overwrite it. A call in the middle
    // of a turn therefore begins at that turn's target, not at the angle reached so far.
    if (duration == 0.0)
        std::copy(std::begin(angles), std::end(angles), camera.start);
    else
        std::copy(std::begin(camera.target), std::end(camera.target), camera.start);
    std::copy(std::begin(angles), std::end(angles), camera.target);
    camera.duration = duration;
    camera.elapsed = 0.0;
}

void SetSceneFov(float radians) { GetSceneCamera().fov = Sane(radians); }

// --- CSceneMgr -----------------------------------------------------------------------------------

CSceneMgr::CSceneMgr()
    : CEffect(kSceneRenderType, kUpdateScene, kUpdateScene, 0.0, kRegisterSlot)
{
    sceneMgr = this;
}

CSceneMgr::~CSceneMgr()
{
    DropTexture();
    // A manager made later may have taken the place, so the pointer is cleared only if it is still
    // this one.
    if (sceneMgr == this) sceneMgr = nullptr;
}

CSceneMgr* CSceneMgr::Instance() { return sceneMgr; }

void CSceneMgr::DropTexture()
{
    if (Texture != nullptr) Texture->Release();
    Texture = nullptr;
}

std::size_t CSceneMgr::LiveCount() const
{
    return static_cast<std::size_t>(
        std::count_if(Particles.begin(), Particles.end(), [](const auto& p) { return p != nullptr && Alive(*p); }));
}

void CSceneMgr::Start(bool prewarm)
{
    // The held reference is released before the load below can overwrite the pointer. The name is
    // empty until SetSceneInfo has run, and then no picture is loaded.
    DropTexture();
    const std::string& name = GetSceneInfo().texture;
    if (!name.empty()) {
        char16_t wide[514];
        CopyAnsiToWideName(wide, name.c_str());
        LoadConfinedEffectTexture(Texture, wide);
    }
    Active = Visible = true;
    if (!prewarm) return;
    for (std::uint32_t i = PrewarmSteps(GetSceneInfo().kind); i > 0; --i) {
        // Elapsed moves first, because Advance counts the spawns between Elapsed - dt and Elapsed.
        // The camera runs ahead too: with white flakes a 2 second turn is already over when Start
        // returns.
        Elapsed += kPrewarmStep;
        Advance(kPrewarmStep);
    }
}

CBillboard* CSceneMgr::SpawnParticle()
{
    const SceneInfo& info = GetSceneInfo();
    const D3DXVECTOR3 target = ViewTarget();
    // At the limit dead slots are still refilled; what stops is the growth of the vector.
    if (deadSlots_.empty() && Particles.size() >= kMaxSceneParticles) return nullptr;
    CBillboard* made = nullptr;
    switch (info.kind) {
    case kSceneWhiteFlakes: made = Flake(info, target, false); break;
    case kSceneOrangeFlakes: made = Flake(info, target, true); break;
    case kSceneFireflies: made = Firefly(info, target); break;
    case kSceneBlueStreaks:
    case kSceneGreenStreaks: made = Streak(info, target); break;
    default: return nullptr;
    }
    made->Flags |= kTaskRegistered;
    if (!deadSlots_.empty()) {
        // The reset deletes the dead particle, which was held until now. deadSlots_ stores
        // indices, so entries of Particles must not be erased or reordered.
        Particles[deadSlots_.top()].reset(made);
        deadSlots_.pop();
    } else {
        Particles.emplace_back(made);
    }
    return made;
}

bool CSceneMgr::Update(double dt)
{
    // The result is true in either case, so the view does not end by itself but through
    // SceneRelease.
    if (!Active || dt == 0.0) return true;
    Advance(dt);
    return true;
}

void CSceneMgr::Advance(double dt)
{
    SceneCamera& camera = GetSceneCamera();
    camera.elapsed = std::min(camera.elapsed + dt, camera.duration);
    view_keeper_t keeper;
    ApplySceneView();
    const SceneInfo& info = GetSceneInfo();
    const double interval = SpawnInterval(info);
    if (interval > 0.0 && std::isfinite(interval)) {
        // Counts the interval boundaries passed during the step, so no remainder has to be carried
        // over: with an interval of 0.05, Elapsed 0.12 and dt 0.1 it is floor(2.4) - floor(0.4) =
        // 2 spawns.
        const double now = std::floor(Elapsed / interval);
        const double before = std::floor(std::max(0.0, Elapsed - dt) / interval);
        // The clamp precedes the integer cast, as converting a double beyond the integer's range
        // is undefined.
        const double wanted = std::clamp(now - before, 0.0, static_cast<double>(PrewarmSteps(info.kind)));
        for (auto n = static_cast<std::uint32_t>(wanted); n > 0; --n) SpawnParticle();
    }
    // Particles spawned just above are moved by this step too. A dead slot is pushed once, because
    // the cleared flag makes later passes skip it.
    for (std::size_t slot = 0; slot < Particles.size(); ++slot) {
        CBillboard* p = Particles[slot].get();
        if (p == nullptr || !Alive(*p)) continue;
        p->Elapsed += dt;
        if (p->Update(dt)) continue;
        p->Flags &= ~kTaskRegistered;
        deadSlots_.push(slot);
    }
}

bool CSceneMgr::Draw()
{
    // Separate from Active: with Active cleared and Visible set, the particles stand still but are
    // still drawn.
    if (!Visible) return true;
    view_keeper_t keeper;
    ApplySceneView();
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return true;
    device->SetFVF(kEffectScreenFvf);
    BindEffectTexture(Texture);
    // The four spare entries leave room for a quad written before the count is tested. From 1020
    // vertices one more quad makes 1024, and flush draws 256 quads as 512 triangles. This relies
    // on BuildVertices writing at most four vertices a call.
    static std::vector<EffectScreenVertex> vertices(1024 + 4);
    std::uint32_t count = 0;
    const auto flush = [&] {
        if (count != 0)
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, count / 2, QuadIndexList(), D3DFMT_INDEX16,
                                           vertices.data(), sizeof(EffectScreenVertex));
        count = 0;
    };
    for (const auto& p : Particles) {
        if (p == nullptr || !Alive(*p)) continue;
        count += static_cast<std::uint32_t>(p->BuildVertices(&vertices[count]));
        if (count > 1023) flush();
    }
    flush();
    return true;
}

bool SceneExec(bool prewarm)
{
    CSceneMgr* view = CSceneMgr::Instance();
    // The constructor records the pointer for Instance, so it need not be kept here. A view that
    // already runs is started again with its particles in place.
    if (view == nullptr) view = new CSceneMgr();
    view->Start(prewarm);
    return true;
}

// Deleting null does nothing, so this may be called without a view.
void SceneRelease() { delete CSceneMgr::Instance(); }
