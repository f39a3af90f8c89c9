/*
 * Shows a cave room with two moving figures as test-stage content, drawn as a 2D node behind the
 * stage's other 2D drawing. Installing registers a recogniser and a decorator; when the stage core
 * is built for the matching value, the decorator adds one object to it as both advancer and draw
 * node. Advancing moves the clock that the figures' places, the camera's yaw and the log interval
 * derive from. Drawing switches the device to the field's camera, lights and fog, renders, and
 * then puts the previous view back.
 */
#include "framework/test_stage_field.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/model.h"
#include "graphics/field/xfile_extend.h"
#include "platform/gfx/device_state.h"

namespace rothmel::test_stage {
namespace {

// The glowing pane of the lantern niche in the cave's west wall.
const D3DXVECTOR3 kLantern(-119.0f, 41.0f, 0.0f);
// Counted in summed frame deltas, not wall-clock time.
constexpr double kLogInterval = 1.0;
// Before every other 2D drawing of the stage: the field is the picture's background.
constexpr std::int32_t kDrawOrder = -1000000;
// Model units to cave units: the hero and the walker stand about a third of the wall's height.
constexpr float kFigureScale = 18.0f;
// The hero turns in place on the rune; the walker circles the room's west half.
const D3DXVECTOR3 kFieldHeroSpot(-55.0f, 0.0f, -45.0f);
constexpr float kFieldHeroTurnPerSecond = 0.8f;
const D3DXVECTOR3 kWalkCentre(-45.0f, 0.0f, 30.0f);
constexpr float kWalkRadius = 35.0f;
constexpr float kWalkRadiansPerSecond = 0.4f;

// A figure of the models stage as a field model node, or null (logged) when it cannot be loaded.
CModel* LoadFigure(std::int32_t kind, const char16_t* name)
{
    auto* model = new CModel();
    SFieldLoadContext load;
    if (FAILED(model->Load(CreateFileName(kind, name).c_str(), &load, nullptr, false, 0))) {
        DebugPrintfW(u"TestStage: the model \"%s\" could not be loaded", name);
        // Gives back the reference from new, so a null result leaves the caller nothing to free;
        // on success the caller owns that reference.
        model->Release();
        return nullptr;
    }
    return model;
}

// Scale, then a turn about the vertical axis, then the spot.
D3DXMATRIX FigurePlacement(const D3DXVECTOR3& spot, float yaw)
{
    D3DXMATRIX scale, turn, move;
    D3DXMatrixScaling(&scale, kFigureScale, kFigureScale, kFigureScale);
    D3DXMatrixRotationY(&turn, yaw);
    D3DXMatrixTranslation(&move, spot.x, spot.y, spot.z);
    // Row vectors apply the leftmost matrix first. With the move ahead of the scale, the spot
    // would be scaled too: x -55 would land at -990.
    return scale * turn * move;
}

class field_show_t final : public advancer::node_t, public draw::node_t {
public:
    field_show_t() : draw::node_t(kDrawOrder), map_(new CFieldMap())
    {
        CXFileExtend definitions;
        const std::u16string definitionPath = CreateFileName(21, u"cave\\cave_room.txt");
        // The definitions are optional: if they fail to load, the room is loaded with a null
        // pointer in their place.
        const bool defined = definitions.Load(definitionPath);
        model_ = map_->LoadModel(CreateFileName(21, u"cave\\cave_room").c_str(), defined ? &definitions : nullptr,
                                 nullptr, nullptr, false, 0);
        loaded_ = setting_.Load(CreateFileName(21, u"cave\\cave_room_env.txt").c_str());
        // Kept apart because ApplySetting overwrites setting_.cameraYaw at every draw.
        baseYaw_ = setting_.cameraYaw;
        if (model_ == nullptr || !loaded_) DebugPrintf("TestStage: the cave room could not be loaded");
        hero_ = LoadFigure(24, u"hero");
        walker_ = LoadFigure(25, u"walker");
        if (walker_ != nullptr) walker_->object->SetAnimation(walker_->object->FindAnimation("walk"), 0);
        if (hero_ != nullptr && walker_ != nullptr) DebugPrintf("TestStage: the hero and the walker stand in the field");
        // Gives the figures a matrix before the first advance; at time 0 the walker stands at
        // (-10, 0, 30).
        PlaceFigures();
    }
    ~field_show_t() override
    {
        // Returns the references LoadFigure handed over; either may be null after a failed load.
        for (CModel* figure : {hero_, walker_})
            if (figure != nullptr) figure->Release();
        map_->Release();
    }

    void advance(core::frame_t& frame) override
    {
        elapsed_ += frame.delta;
        PlaceFigures();
        CModel::AdvanceAll(map_, frame.delta);
    }

    void draw(draw::context_t&) override
    {
        IDirect3DDevice9Ex* device = D3D_Device();
        if (device == nullptr || model_ == nullptr) return;
        using namespace device_state;
        const D3DApplication& app = *d3dApplication;
        // Taken by value, because the calls below change the application's viewport, matrices and
        // eye.
        const D3DVIEWPORT9 viewport = app.viewport;
        const D3DXMATRIX view = app.view;
        const D3DXMATRIX projection = app.projection;
        const D3DXVECTOR3 eye = app.eye, lookAt = app.lookAt, up = app.up;
        // The list includes all six states that ApplySetting writes straight to the device. A
        // state added there needs an entry here, or its value would outlast this draw.
        render_state_guard_t states[] = {
            {D3DRS_LIGHTING, 1}, {D3DRS_FOGENABLE, 0}, {D3DRS_ZENABLE, 1}, {D3DRS_ZWRITEENABLE, 1},
            {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_ALPHABLENDENABLE, 0}, {D3DRS_ALPHATESTENABLE, 0},
            {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_AMBIENT, 0},
            {D3DRS_FOGCOLOR, 0}, {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR}, {D3DRS_FOGSTART, 0}, {D3DRS_FOGEND, 0},
            {D3DRS_SPECULARENABLE, 0}};
        ApplySetting(device);
        FieldRenderState().passHook = nullptr;
        // A RECT holds edges, not sizes: X 10 with width 640 gives a right edge of 650.
        const RECT rect{static_cast<std::int32_t>(viewport.X), static_cast<std::int32_t>(viewport.Y),
                        static_cast<std::int32_t>(viewport.X + viewport.Width),
                        static_cast<std::int32_t>(viewport.Y + viewport.Height)};
        DrawField(nullptr, &setting_, &rect, map_);
        // Must come before the restoring calls, as it projects with the field's view and
        // projection still set in the application.
        LogLantern(viewport);
        D3D_SetViewport(viewport);
        D3D_SetTransform(D3DTS_PROJECTION, &projection);
        D3D_SetLookAt(eye, lookAt, up);
        // Set last, so the saved matrix stands whatever D3D_SetLookAt derives from the eye.
        D3D_SetTransform(D3DTS_VIEW, &view);
    }

private:
    void ApplySetting(IDirect3DDevice9* device)
    {
        // Computed from the loaded yaw and the total time, so nothing accumulates from draw to
        // draw.
        setting_.cameraYaw = baseYaw_ + static_cast<float>(elapsed_ * kFieldOrbitRadiansPerSecond);
        D3D_SetPerspective(setting_.fov, setting_.aspect, setting_.nearZ, setting_.farZ);
        setting_.ApplyCamera();
        setting_.ApplyLights();
        device->SetRenderState(D3DRS_AMBIENT, setting_.ambientColor);
        device->SetRenderState(D3DRS_SPECULARENABLE, static_cast<std::uint32_t>(setting_.specularEnable));
        device->SetRenderState(D3DRS_FOGENABLE, static_cast<std::uint32_t>(setting_.fogEnable));
        device->SetRenderState(D3DRS_FOGCOLOR, setting_.fogColor);
        // Direct3D 9 takes fog distances as the bits of a float in an integer state; a plain cast
        // would pass a wrong distance.
        device->SetRenderState(D3DRS_FOGSTART, gfx::FloatState(setting_.fogStart));
        device->SetRenderState(D3DRS_FOGEND, gfx::FloatState(setting_.fogEnd));
    }

    void PlaceFigures()
    {
        const auto t = static_cast<float>(elapsed_);
        if (hero_ != nullptr) hero_->SetMatrix(FigurePlacement(kFieldHeroSpot, t * kFieldHeroTurnPerSecond));
        if (walker_ == nullptr) return;
        const float angle = t * kWalkRadiansPerSecond;
        const D3DXVECTOR3 spot =
            kWalkCentre + D3DXVECTOR3(kWalkRadius * std::cos(angle), 0.0f, kWalkRadius * std::sin(angle));
        // The walker faces +z; it turns to its way round the circle.
        walker_->SetMatrix(FigurePlacement(spot, std::atan2(-std::sin(angle), std::cos(angle))));
    }

    void LogLantern(const D3DVIEWPORT9& viewport)
    {
        // The first draw logs at once; later ones wait until the interval has passed since the
        // last line.
        if (logged_ && elapsed_ - lastLog_ < kLogInterval) return;
        if (!logged_) DebugPrintf("TestStage: the field \"cave_room\" is drawn");
        logged_ = true;
        lastLog_ = elapsed_;
        D3DXVECTOR3 screen;
        D3DXMATRIX world;
        // The lantern is already given in the room's coordinates, so it needs no world transform.
        D3DXMatrixIdentity(&world);
        D3DXVec3Project(&screen, &kLantern, &viewport, &d3dApplication->projection, &d3dApplication->view, &world);
        DebugPrintf("TestStage: lantern at %d %d", static_cast<int>(std::lround(screen.x)),
                    static_cast<int>(std::lround(screen.y)));
    }

    CFieldMap* map_;
    CModel* model_ = nullptr;
    CModel* hero_ = nullptr;
    CModel* walker_ = nullptr;
    SFieldSetting setting_;
    bool loaded_ = false;
    float baseYaw_ = 0.0f;
    double elapsed_ = 0.0;
    double lastLog_ = 0.0;
    bool logged_ = false;
};

void Decorate(std::string_view, core::core_t& core)
{
    auto show = std::make_shared<field_show_t>();
    // Both pointers share ownership with show. The containers hold nodes weakly, so the entry in
    // lifetime_holds is what keeps the object alive after this function returns.
    core.advancers.add(std::shared_ptr<advancer::node_t>(show, show.get()));
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(show, show.get()));
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallFieldStage()
{
    // The omitted fields keep their defaults: ground drawn, no registered field models, and the
    // stage's own camera circling.
    AddStageContent({[](std::string_view value) { return value == kFieldStageValue; }, Decorate});
}

}  // namespace rothmel::test_stage
