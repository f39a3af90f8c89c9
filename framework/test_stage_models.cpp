/*
 * Loads three models and a collision mesh, then moves, skins and draws them from one shared state.
 * In a frame, advance steps the walker over the mesh in walkway units, copies the result to the
 * model in stage units and queues the skinning, so it belongs before draw_models. The two nodes at
 * the end share ownership of the show, so the models last until the final holder lets go. A model
 * or mesh that is null is skipped.
 */
#include "framework/test_stage_models.h"

#include <array>
#include <cmath>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/fonts_by_language.h"
#include "framework/frame.h"
#include "framework/render_states.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/model/collision_mesh.h"
#include "graphics/model/d3d_object.h"
#include "graphics/model/model_animation.h"
#include "graphics/model/skinning_pool.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/user_icon.h"

namespace rothmel::test_stage {
namespace {

// Walkway units to stage units, and where the walkway's origin lies on the stage.
constexpr float kScale = 40.0f;
// Above the ground and its round shadows.
const D3DXVECTOR3 kWalkwayOrigin(-160.0f, 2.0f, -200.0f);
const D3DXVECTOR3 kHeroSpot(200.0f, 2.0f, 0.0f);
constexpr float kHeroTurnPerSecond = 0.8f;
constexpr float kWalkerSpeed = 1.2f; // walkway units per second
constexpr float kWalkerRadius = 0.4f;
// Wider than the step of a usual frame, so a corner counts as reached even when the collision
// keeps the walker slightly off it.
constexpr float kWaypointReach = 0.3f;
// A loop around the room, up the ramp to the landing and back.
constexpr std::array<std::array<float, 2>, 6> kLoop = {{{1.5f, 1.0f}, {6.8f, 1.0f}, {6.8f, 3.2f},
                                                         {1.5f, 3.2f}, {1.5f, 9.0f}, {1.5f, 3.2f}}};
// Plain ASCII: the language's font may be an ANSI one, which draws nothing beyond ASCII.
constexpr const char16_t* kCaption = u"Walker {1} and hero {9} on the cave walkway";

constexpr std::uint32_t kEventKindOther = 1;

// Callers test the returned pointer, which starts as null, and not a result code. The caller owns
// the object and has to release it.
D3DObject* LoadModel(std::int32_t kind, const char16_t* name)
{
    D3DObject* object = nullptr;
    const std::u16string path = CreateFileName(kind, name);
    D3D_LoadObject(&object, path.c_str(), 0);
    return object;
}

// The walker's events other than sounds: the first is logged, for the end-to-end check.
void OnWalkerEvent(D3DObject*, const char* setName, const void* data, std::uint32_t)
{
    // One flag for the whole process. Only an event of kind 1 sets it, so other kinds do not use
    // up the single log line.
    static bool logged = false;
    if (data == nullptr || logged) {
        return;
    }
    const std::uint32_t* words = EventWords(data);
    if (words[0] == kEventKindOther) {
        DebugPrintf("TestStage: walker event in \"%s\": kind %u value %u", setName, words[0], words[1]);
        logged = true;
    }
}

}  // namespace

// The three objects and the floor are raw pointers, released in the show's destructor. waypoint
// starts at 1 because the mover is placed on point 0.
struct model_show_t::state_t {
    D3DObject* hero = nullptr;
    D3DObject* walker = nullptr;
    D3DObject* walkway = nullptr;
    CollisionMesh* floor = nullptr;
    CollisionMover mover;
    std::size_t waypoint = 1;
    font_holder_t font;
};

model_show_t::model_show_t() : state_(std::make_unique<state_t>())
{
    state_t& s = *state_;
    s.hero = LoadModel(24, u"hero");
    s.walker = LoadModel(25, u"walker");
    s.walkway = LoadModel(21, u"cave\\cave_roomway");
    const std::u16string floorPath = CreateFileName(21, u"cave\\cave_roomway");
    Collision_Load(&s.floor, floorPath.c_str(), u"cave_roomway");
    LoadUserIcon(CreateFileName(17, u"icon").c_str(), 8, 4, 32);
    for (D3DObject* object : {s.hero, s.walker, s.walkway}) {
        if (object != nullptr) {
            object->scale = D3DXVECTOR3(kScale, kScale, kScale);
            object->flags |= kObjectTransformChanged;
        }
    }
    if (s.hero != nullptr) {
        s.hero->position = kHeroSpot;
    }
    if (s.walkway != nullptr) {
        s.walkway->position = kWalkwayOrigin;
    }
    if (s.walker != nullptr) {
        s.walker->eventCallback = OnWalkerEvent;
        s.walker->SetAnimation(s.walker->FindAnimation("walk"), 0);
    }
    s.mover.radius = kWalkerRadius;
    s.mover.height = 2.0f;
    if (s.floor != nullptr) {
        CollisionMesh::PlaceMover(s.floor, s.mover, D3DXVECTOR3(kLoop[0][0], 0, kLoop[0][1]));
    }
}

model_show_t::~model_show_t()
{
    state_t& s = *state_;
    for (D3DObject* object : {s.hero, s.walker, s.walkway}) {
        if (object != nullptr) {
            object->Release();
        }
    }
    if (s.floor != nullptr) {
        // Comes before the release, while this reference still keeps the mesh valid.
        Collision_Forget(s.floor);
        s.floor->Release();
    }
}

// A frame of 0.1 seconds moves the walker at most 0.12 walkway units, or 4.8 stage units, and
// turns the hero by 0.08 radians. On a frame that finds a waypoint reached, only the goal changes;
// the walker goes on in the next one.
void model_show_t::advance(double seconds)
{
    state_t& s = *state_;
    const auto dt = static_cast<float>(seconds);
    if (s.walker != nullptr && s.floor != nullptr) {
        const auto& goal = kLoop[s.waypoint];
        // Height is left out of the distance and the heading; the mover's own y carries the ramp's
        // height to the model below.
        D3DXVECTOR3 towards(goal[0] - s.mover.position.x, 0, goal[1] - s.mover.position.z);
        const float distance = D3DXVec3Length(&towards);
        if (distance < kWaypointReach) {
            s.waypoint = (s.waypoint + 1) % kLoop.size();
        } else {
            D3DXVec3Normalize(&towards, &towards);
            // The smaller value keeps a long frame from overshooting: with 0.5 units left and dt
            // at 1, the step is 0.5 and not 1.2. The reach test above also keeps a zero vector
            // away from the normalizing.
            CollisionMesh::Move(s.floor, s.mover, towards * std::min(distance, kWalkerSpeed * dt));
            // The model faces +z: turn it to the way it walks.
            s.walker->rotation.y = std::atan2(towards.x, towards.z);
        }
        // Point (6.8, 1.0) at height 0 lands at x = 6.8 * 40 - 160 = 112, y = 2 and z = 1 * 40 -
        // 200 = -160.
        s.walker->position = kWalkwayOrigin + s.mover.position * kScale;
        s.walker->flags |= kObjectTransformChanged;
    }
    if (s.hero != nullptr) {
        // The remainder keeps the angle within one turn, about 7.9 seconds long, so a long run
        // does not wear down the float's precision.
        s.hero->rotation.y = std::fmod(s.hero->rotation.y + kHeroTurnPerSecond * dt, 6.2831855f);
        s.hero->flags |= kObjectTransformChanged;
    }
    // Containers are queued between begin and end, each after its object's Update, so that
    // skinning sees this frame's pose.
    D3D_BeginSkinningBatch();
    for (D3DObject* object : {s.hero, s.walker, s.walkway}) {
        if (object == nullptr) {
            continue;
        }
        object->Update(seconds);
        object->ForEachMeshContainer(
            object->frameRoot,
            [](D3DObject* owner, D3DFrame*, D3DMesh* container, void*) {
                if (container->IsSkinned()) {
                    owner->QueueSkinning(container);
                }
                return true;
            },
            nullptr);
    }
    D3D_EndSkinningBatch();
}

void model_show_t::draw_models()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) {
        return;
    }
    using namespace device_state;
    // The saver and the guards put their states back on return, so the surrounding field drawing
    // finds them unchanged.
    WorldTransformSaver world;
    render_state_guard_t lighting(D3DRS_LIGHTING, 1);
    render_state_guard_t ambient(D3DRS_AMBIENT, 0xFF606060u);
    render_state_guard_t cull(D3DRS_CULLMODE, D3DCULL_CCW);
    render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, 0);
    render_state_guard_t depth(D3DRS_ZENABLE, 1);
    render_state_guard_t depthWrite(D3DRS_ZWRITEENABLE, 1);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.9f, 0.9f, 0.85f, 1.0f};
    sun.Direction = {0.4f, -1.0f, 0.3f};
    device->SetLight(0, &sun);
    device->LightEnable(0, true);
    fvf_guard_t fvf({}, D3DFVF_XYZ);
    const state_t& s = *state_;
    for (D3DObject* object : {s.walkway, s.hero, s.walker}) {
        if (object != nullptr) {
            object->Render();
        }
    }
    // The device keeps a reference to a bound texture; clearing stage 0 drops the one the last
    // model left there.
    device->SetTexture(0, nullptr);
}

void model_show_t::draw_caption()
{
    state_t& s = *state_;
    if (!s.font) {
        FontDescription description = GetMonospaceFontSpec().records[2];
        description.logfont.lfHeight = 32; // icons take cells as tall as the font: drawn 1:1
        D3DFont* made = nullptr;
        const HRESULT hr = D3D_CreateFont(&made, description, 0);
        // The holder takes the font before the result is checked, so the failure path frees
        // whatever was made. An empty holder makes the next draw try again.
        s.font.reset(made);
        if (FAILED(hr)) {
            s.font.reset();
            return;
        }
        s.font->defaultColor = 0xFFFFFFFFu;
    }
    const std::u16string_view caption(kCaption);
    DrawTextWithStyle(s.font.get(), letterboxRect.left + 16, letterboxRect.top + 16, caption.data(),
                      caption.data() + caption.size(), 0);
}

namespace {

class show_advancer_t final : public advancer::node_t {
public:
    explicit show_advancer_t(std::shared_ptr<model_show_t> show) : show_(std::move(show)) {}
    void advance(core::frame_t& frame) override { show_->advance(frame.delta); }

private:
    std::shared_ptr<model_show_t> show_;
};

class show_caption_t final : public draw::node_t {
public:
    explicit show_caption_t(std::shared_ptr<model_show_t> show) : show_(std::move(show)) {}
    void draw(draw::context_t&) override { show_->draw_caption(); }

private:
    std::shared_ptr<model_show_t> show_;
};

}  // namespace

std::shared_ptr<advancer::node_t> MakeShowAdvancer(std::shared_ptr<model_show_t> show)
{
    return std::make_shared<show_advancer_t>(std::move(show));
}

// Given the same show as the advancer, this node alone is enough to keep the models alive.
std::shared_ptr<draw::node_t> MakeShowCaption(std::shared_ptr<model_show_t> show)
{
    return std::make_shared<show_caption_t>(std::move(show));
}

}  // namespace rothmel::test_stage
