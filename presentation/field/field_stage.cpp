/*
 * Loads a field and its placed meshes, steps them with a timeline and the effects, and draws the
 * scene into a viewport. Render applies the shared field setting, hooks itself into the field
 * renderer and runs DrawField, which calls back through pass_thunk into HandlePass; there the pass
 * number picks the object sub-passes and effect layers to draw. The hook and the setting are
 * global, so one stage renders at a time. Update and Render do nothing while no model is held, and
 * both take models_.front() as the field itself.
 */
#include "presentation/field/field_stage.h"

#include "base/file_names.h"
#include "platform/fs.h"
#include "platform/gfx/device_state.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/model.h"
#include "graphics/field/xfile_extend.h"
#include "graphics/model/d3d_object.h"
#include "presentation/field/field_file_kinds.h"
#include "presentation/field/field_model.h"
#include "presentation/field/field_timeline.h"
#include "presentation/field/texture_quality.h"

namespace senvaro {
namespace {

constexpr std::uint32_t kFieldLoadFlags = 0x110;
constexpr std::uint32_t kSkippedPhases = 0x10000000u | 0x20000000u;
constexpr std::int32_t kAllLayers = -1;
// Alpha runs from 0 to 255, so under the greater-or-equal test a pixel of alpha 96 is drawn and
// one of 95 is dropped.
constexpr std::uint32_t kOpaqueAlphaRef = 0x60;
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000u;

// A full path as it stands; a relative name through the mesh folder (which refuses names that
// leave the data).
std::u16string mesh_path(const char16_t* name)
{
    if (name == nullptr || *name == u'\0')
        return u"";
    if (rothmel::platform::IsAbsolutePath(name))
        return name;
    return CreateFileName(kMeshKind, name);
}

// Takes over the reference that came with the new map; the map counts its own references, so the
// last shared_ptr calls Release instead of deleting it.
std::shared_ptr<CFieldMap> hold(CFieldMap* map)
{
    return std::shared_ptr<CFieldMap>(map, [](CFieldMap* held) { held->Release(); });
}

// A field map holder loaded from the path; none when the model does not load.
std::shared_ptr<CFieldMap> load_map(const std::u16string& path, CXFileExtend* definitions, const D3DXMATRIX* placement)
{
    auto* map = new CFieldMap();
    // The scope has to span LoadModel, since textures get their size while they are read; it ends
    // on both ways out.
    const scoped_texture_quality_t quality(texture_quality_t::effect);
    if (path.empty() || map->LoadModel(path.c_str(), definitions, &FieldStageSetting(), placement, false,
                                       kFieldLoadFlags) == nullptr) {
        map->Release();
        return nullptr;
    }
    return hold(map);
}

// The hook is a plain function pointer, so the stage comes from passHookData, which Render sets.
// Without a stage the renderer is told to go on.
std::int32_t pass_thunk(std::int32_t code, std::uint32_t phase, CFieldMap*)
{
    auto* field = static_cast<CFieldObj*>(FieldRenderState().passHookData);
    return field == nullptr || field->HandlePass(code, phase) ? 1 : 0;
}

void draw_objects(std::int32_t subpass)
{
    for (const auto& object : FieldObjectList())
        if (object)
            object->Draw(subpass, 1);
}

void set_state(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    if (IDirect3DDevice9Ex* device = D3D_Device())
        device->SetRenderState(state, value);
}

// Alpha-tested bodies first with depth writes, then the translucent ones over them.
void draw_sprite_pass()
{
    using rothmel::device_state::render_state_guard_t;
    render_state_guard_t fog(D3DRS_FOGENABLE, 0);
    {
        render_state_guard_t test(D3DRS_ZENABLE, 1);
        render_state_guard_t writes(D3DRS_ZWRITEENABLE, 1);
        render_state_guard_t alpha(D3DRS_ALPHATESTENABLE, 0);
        render_state_guard_t reference(D3DRS_ALPHAREF, kOpaqueAlphaRef);
        rothmel::DrawEffectLayer(0, kAllLayers);
        set_state(D3DRS_ALPHATESTENABLE, 1);
        set_state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        draw_objects(0);
        set_state(D3DRS_ZWRITEENABLE, 0);
        set_state(D3DRS_ALPHAFUNC, D3DCMP_LESS);
    }
    draw_objects(1);
    rothmel::DrawEffectLayer(2, kAllLayers);
}

// The states 2D drawing expects after the scene.
void leave_for_2d()
{
    set_state(D3DRS_ALPHATESTENABLE, 0);
    set_state(D3DRS_ALPHABLENDENABLE, 1);
    set_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    set_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    set_state(D3DRS_FOGENABLE, 0);
    set_state(D3DRS_LIGHTING, 0);
    set_state(D3DRS_SPECULARENABLE, 0);
    set_state(D3DRS_ZENABLE, 0);
    set_state(D3DRS_ZWRITEENABLE, 0);
}

void apply_setting(SFieldSetting& setting, const D3DVIEWPORT9& viewport)
{
    setting.ApplyCamera();
    // A viewport of no height would divide by zero, so the setting then keeps its aspect; 640 by
    // 480 gives 1.333.
    if (viewport.Height != 0)
        setting.aspect = static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
    D3D_SetPerspective(setting.fov, setting.aspect, setting.nearZ, setting.farZ);
    setting.ApplyLights();
    set_state(D3DRS_AMBIENT, setting.ambientColor);
    set_state(D3DRS_SPECULARENABLE, static_cast<std::uint32_t>(setting.specularEnable));
    set_state(D3DRS_FOGENABLE, static_cast<std::uint32_t>(setting.fogEnable));
    set_state(D3DRS_FOGCOLOR, setting.fogColor);
    // SetRenderState takes an integer, so the fog distances go in as the bits of the float, not as
    // a rounded number.
    set_state(D3DRS_FOGSTART, rothmel::gfx::FloatState(setting.fogStart));
    set_state(D3DRS_FOGEND, rothmel::gfx::FloatState(setting.fogEnd));
    // The sprites place themselves by the application's view and projection.
    D3D_UpdateViewMatrices();
}

void clear_rect(const RECT& rect)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr)
        return;
    const D3DRECT area{rect.left, rect.top, rect.right, rect.bottom};
    device->Clear(1, &area, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f, 0);
}

}  // namespace

SFieldSetting& FieldStageSetting()
{
    static SFieldSetting setting;
    return setting;
}

bool LoadFieldEnvironment(const char16_t* mesh)
{
    SFieldSetting& setting = FieldStageSetting();
    // Reset first, so that nothing of the previous field's setting lingers.
    setting = SFieldSetting();
    const std::u16string path = mesh_path(mesh);
    if (path.empty() || !setting.Load(ReplaceExtension(path, u"_env.txt").c_str())) {
        // A load that fails part way may have filled some fields, so the defaults are put back
        // whole.
        setting = SFieldSetting();
        return false;
    }
    return true;
}

bool CFieldObj::Load(const char16_t* name)
{
    // Clearing first makes the new field the front of models_, which Update and Render rely on; a
    // failed load therefore leaves the stage empty.
    Unload();
    const std::u16string path = mesh_path(name);
    CXFileExtend definitions;
    const bool defined = !path.empty() && definitions.Load(ModelDefinitionPath(path));
    std::shared_ptr<CFieldMap> map = load_map(path, defined ? &definitions : nullptr, nullptr);
    if (!map)
        return false;
    D3DObject* object = map->model->object;
    if (object != nullptr && object->animController != nullptr)
        object->SetAnimation(0, 0.0);
    models_.push_back(std::move(map));
    return true;
}

// The path is used as it stands, without Load's mesh folder lookup or material definitions.
// models_ keeps the strong reference, so the returned one can expire at Unload or at the next
// Load.
std::weak_ptr<CFieldMap> CFieldObj::AddModel(const char16_t* path, const D3DXMATRIX& placement)
{
    std::shared_ptr<CFieldMap> map = load_map(path != nullptr ? std::u16string(path) : u"", nullptr, &placement);
    if (map)
        models_.push_back(map);
    return map;
}

void CFieldObj::Update(double dt)
{
    if ((flags & kObjectUpdated) == 0 || models_.empty())
        return;
    // Taken before the timeline runs, so a time scale key counts from the next update. A
    // time_scale of 0.5 turns a dt of 0.04 into 0.02; at 0 the timeline rests while the models and
    // effects still get a step of 0.
    const double scaled = time_scale * dt;
    // shared_from_this needs the stage to be owned by a shared_ptr. A key that clears
    // kObjectUpdated also halts this timeline, as later calls return before reaching it.
    if (scaled > 0.0)
        RunObjectTimeline(shared_from_this(), scaled);
    CModel::AdvanceAll(models_.front().get(), scaled);
    rothmel::CaptureEffectView();
    rothmel::BindEffectLights();
    rothmel::UpdateEffectsThunk(scaled);
}

void CFieldObj::Render(const RECT* viewport, D3DTexture* target)
{
    if ((flags & kObjectDrawn) == 0 || models_.empty() || d3dApplication == nullptr)
        return;
    const auto [width, height] = D3D_BackBufferSize();
    const RECT rect = viewport != nullptr ? *viewport
                                          : RECT{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    const D3DVIEWPORT9 previous = d3dApplication->viewport;
    const D3DVIEWPORT9 port{static_cast<std::uint32_t>(rect.left), static_cast<std::uint32_t>(rect.top),
                            static_cast<std::uint32_t>(rect.right - rect.left),
                            static_cast<std::uint32_t>(rect.bottom - rect.top), 0.0f, 1.0f};
    D3D_SetViewport(port);
    SFieldSetting& setting = FieldStageSetting();
    apply_setting(setting, port);
    if (rect.left != 0 || rect.top != 0)
        clear_rect(RECT{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)});
    if (FieldMapList().empty()) {
        D3D_SetRenderTarget(nullptr);
        clear_rect(rect);
    } else {
        rothmel::CaptureEffectView();
        rothmel::BindEffectLights();
        SFieldRenderState& state = FieldRenderState();
        // The hook data is a raw pointer to this stage, so both are cleared right after DrawField;
        // left in place, they could lead a later field drawing into a destroyed stage.
        state.passHook = &pass_thunk;
        state.passHookData = this;
        DrawField(target, &setting, &rect, models_.front().get());
        state.passHook = nullptr;
        state.passHookData = nullptr;
    }
    leave_for_2d();
    D3D_SetViewport(previous);
}

bool CFieldObj::OnRenderPass(std::int32_t, std::uint32_t, std::int32_t) { return true; }

bool CFieldObj::HandlePass(std::int32_t pass, std::uint32_t phase)
{
    if ((phase & kSkippedPhases) != 0 || d3dApplication == nullptr)
        return true;
    // The hook draws from an identity world, and the renderer needs its own matrix back, so every
    // path from here on must reach the restore at the end.
    const D3DXMATRIX saved = d3dApplication->world;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorldTransform(identity);
    // A false answer skips only the drawing here; the world is still restored and the renderer
    // still goes on.
    if (OnRenderPass(pass, phase, 0)) {
        switch (pass) {
        case 8: rothmel::DrawEffectLayer(1, kAllLayers); break;
        // Object sub-passes 0 and 1 both belong to this pass, between effect layers 0 and 2;
        // sub-passes 2 and 3 come with passes 13 and 14.
        case 9: draw_sprite_pass(); break;
        case 12: rothmel::DrawEffectLayer(4, kAllLayers); break;
        case 13:
            draw_objects(2);
            rothmel::DrawEffectLayer(5, kAllLayers);
            break;
        case 14:
            draw_objects(3);
            rothmel::DrawEffectLayer(6, kAllLayers);
            break;
        case 15:
            leave_for_2d();
            rothmel::DrawEffectLayer(8, kAllLayers);
            break;
        default: break;
        }
    }
    SetWorldTransform(saved);
    return true;
}

}  // namespace senvaro
