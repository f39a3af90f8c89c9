/*
 * Draws one frame of a field and keeps the textures, effects and depth buffer that this takes in
 * the shared FieldRenderState. DrawField is the entry: given a setting, it first lets
 * PrepareFieldTargets make or drop resources and clear the feature flags of those that failed.
 * Then come the reflection, the underwater image, the main image and the glare, in that order,
 * since later images can use the earlier ones. The drawing functions decide by null tests on the
 * targets, so preparation has to come first. Each pass sets passPhase before it calls
 * DrawFieldScene, and DrawField puts the caller's target, depth buffer and viewport back.
 */
#include "graphics/field/field_frame.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <set>
#include <string>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/fog_state.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_glare.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_material.h"
#include "graphics/field/field_scene.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/field_shader.h"
#include "graphics/field/geometry.h"
#include "graphics/field/model.h"
#include "graphics/field/render_state_value.h"
#include "graphics/field/shadow_map.h"
#include "graphics/model/d3d_mesh.h"

using rothmel::gfx::SafeRelease;

namespace {

constexpr std::uint32_t kMinBaseSize = 256;
constexpr std::int32_t kMaxReflectLevel = 8;
// With the GREATEREQUAL comparison of SetFrameStates, a pixel passes the alpha test from an alpha
// of 96 out of 255, whenever a draw turns that test on.
constexpr std::uint32_t kAlphaReference = 0x60;
// Each vertex format describes one of the structures below; Direct3D fixes the order of the parts,
// so a format and its structure must change together.
constexpr std::uint32_t kWorldQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kScreenQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kLandscapeFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
constexpr float kPi = 3.1415927f;

struct world_vertex_t {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
// The rhw member marks positions already in screen pixels, which skip the world, view and
// projection transforms.
struct screen_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
// The alpha of specular carries the fog factor, as DrawLandscape supplies transformed vertices and
// must compute the fog itself.
struct landscape_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
    float u, v;
};

// Base size of the last preparation. It starts at 0, which no computed base equals, so the first
// preparation counts as a size change.
std::uint32_t storedBaseSize = 0;

// Clamps before scaling and rounds to nearest: 0.5 gives 128, and 1.7 gives 255.
std::uint8_t UnitByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The colour with each channel times the factor, clamped and rounded.
D3DCOLOR Brightened(D3DCOLOR colour, float factor)
{
    // A factor of 1 returns the colour untouched. Otherwise alpha is kept and the channels
    // saturate: 0xFF804020 times 2 gives 0xFFFF8040.
    if (factor == 1.0f) return colour;
    D3DCOLOR out = colour & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float channel = static_cast<float>((colour >> shift) & 0xFF) / 255.0f * factor;
        out |= static_cast<D3DCOLOR>(UnitByte(channel)) << shift;
    }
    return out;
}

// The background colour: the setting's, or the fog colour with fog on, else opaque black.
D3DCOLOR ClearColour(const SFieldSetting& setting, bool fog, D3DCOLOR fogColour)
{
    // Zero means that no colour was set; a black from the field file has its alpha set and so is
    // not taken for it.
    if (setting.bgColor != 0) return setting.bgColor;
    return fog ? fogColour : 0xFF000000u;
}

std::uint32_t ClearFlags(bool colour)
{
    std::uint32_t flags = D3DCLEAR_ZBUFFER;
    if (colour) flags |= D3DCLEAR_TARGET;
    if (d3dApplication != nullptr) {
        const D3DFORMAT depth = d3dApplication->presentParams.AutoDepthStencilFormat;
        // Direct3D refuses a clear that names the stencil when the depth format has none, so the
        // flag is added only for the formats with stencil bits.
        if (depth == D3DFMT_D15S1 || depth == D3DFMT_D24S8 || depth == D3DFMT_D24X4S4) flags |= D3DCLEAR_STENCIL;
    }
    return flags;
}

std::uint32_t TargetWidth(const D3DTexture* texture) { return texture != nullptr ? texture->surfaceWidth : 0; }

void LogMissingEffectOnce(const std::u16string& path, const char* feature)
{
    // Preparation runs again with each DrawField that gets a setting, so a missing effect would
    // otherwise fill the log; the set lets each path through once.
    static std::set<std::u16string> logged;
    if (logged.insert(path).second) {
        DebugPrintf("PrepareFieldTargets: error: the effect %s could not be loaded; %s stay off.",
                    std::string(path.begin(), path.end()).c_str(), feature);
    }
}

// Keeps the target when it is width × height already, else makes it again; false on failure.
bool EnsureTarget(D3DTexture*& slot, std::uint32_t width, std::uint32_t height, const char16_t* name)
{
    if (slot != nullptr && slot->surfaceWidth == width && slot->surfaceHeight == height) return true;
    ReleaseTextureRef(slot);
    // DrawField may copy the back buffer into the scene target, so the targets take the back
    // buffer's format.
    const D3DFORMAT format = d3dApplication != nullptr ? d3dApplication->presentParams.BackBufferFormat : D3DFMT_UNKNOWN;
    if (FAILED(D3D_CreateTexture(&slot, width, height, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT))) {
        // Whatever a failed creation left is dropped, and the caller clears the feature's flag so
        // that later code does not count on the target.
        ReleaseTextureRef(slot);
        return false;
    }
    D3D_SetName(slot, name);
    return true;
}

bool LoadFieldPicture(D3DTexture*& slot, const std::u16string& name)
{
    const std::u16string path = CreateFileName(21, name.c_str());
    if (path.empty() || FAILED(D3D_LoadTexture(&slot, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) {
        ReleaseTextureRef(slot);
        return false;
    }
    return true;
}

bool ShadersForBump() { return mainSettings.BumpEnable != 0 && mainSettings.ReflectLevel > 0; }

// Makes or drops the sky picture, the reflection target and the underwater target. The sky picture
// is loaded only along with the reflection, because DrawSkyPlane, called from DrawReflection, is
// what draws it.
void PrepareReflection(SFieldRenderState& state, const SFieldSetting& setting, std::uint32_t base,
                       std::uint32_t divisor)
{
    const std::int32_t level = std::clamp(mainSettings.ReflectLevel, 1, kMaxReflectLevel);
    // Each reflection level doubles the side: level 1 gives a factor of 1, level 3 gives 4 and
    // level 8 gives 128.
    const std::uint32_t scale = 1u << (level - 1);
    if (ShadersForBump() && (state.featureFlags & kFieldReflect) != 0) {
        // The picture is loaded while its slot is empty. A failed load clears the flag, so the
        // file is not tried again while the flag stays off.
        if ((state.featureFlags & kFieldSky) != 0 && !setting.skyImageName.empty() &&
            state.targets[kTargetSky] == nullptr && !LoadFieldPicture(state.targets[kTargetSky], setting.skyImageName)) {
            state.featureFlags &= ~static_cast<std::uint32_t>(kFieldSky);
        }
        // Multiplies before dividing, to keep the integer precision. A base of 1024 at level 3
        // with a divisor of 1 gives 4 * 1024 / 4 = 1024; the underwater target below gets twice
        // the side.
        const std::uint32_t size = scale * base / 4 / divisor;
        if (!EnsureTarget(state.targets[kTargetReflect], size, size, u"REFLECT")) {
            state.featureFlags &= ~static_cast<std::uint32_t>(kFieldReflect);
        }
    } else {
        // Turning the option or the feature off frees the memory here; turning it on again makes
        // the textures anew.
        ReleaseTextureRef(state.targets[kTargetSky]);
        ReleaseTextureRef(state.targets[kTargetReflect]);
    }
    if (ShadersForBump() && (state.featureFlags & kFieldUnderwater) != 0) {
        const std::uint32_t size = scale * base / 2 / divisor;
        if (!EnsureTarget(state.targets[kTargetUnder], size, size, u"UNDER")) {
            state.featureFlags &= ~static_cast<std::uint32_t>(kFieldUnderwater);
        }
    } else {
        ReleaseTextureRef(state.targets[kTargetUnder]);
    }
}

// Glare needs its effect and three targets together: the scene, a small glare image and the
// streaks. If one cannot be had, the whole feature goes off.
void PrepareGlare(SFieldRenderState& state, const SFieldSetting& setting, std::uint32_t base, std::uint32_t divisor)
{
    const bool wanted = setting.glareDirections != 0 && setting.glareSteps != 0;
    if (!wanted) state.featureFlags &= ~static_cast<std::uint32_t>(kFieldGlare);
    if (wanted && mainSettings.GlareEnable != 0 && (state.featureFlags & kFieldGlare) != 0) {
        const auto [width, height] = D3D_BackBufferSize();
        // A base of 1024 with a divisor of 1 gives a glare image of 128 and a streak image of 256
        // pixels a side, while the scene target has the full back buffer size.
        const std::uint32_t glare = base / 8 / divisor;
        if (state.glare == nullptr) state.glare = MakeFieldGlare();
        if (state.glare == nullptr) LogMissingEffectOnce(FieldGlarePath(), "glare");
        // The streaks are summed at twice the glare image's size: a fraction of the screen's
        // pixels, fine enough for copies of the glare image stretched over the whole screen.
        if (state.glare == nullptr || !EnsureTarget(state.targets[kTargetScene], width, height, u"SCENE") ||
            !EnsureTarget(state.targets[kTargetGlare], glare, glare, u"GLARE") ||
            !EnsureTarget(state.targets[kTargetStreaks], glare * 2, glare * 2, u"STREAKS")) {
            state.featureFlags &= ~static_cast<std::uint32_t>(kFieldGlare);
        }
    }
    // Tested afresh and not as an else, because the block above may just have cleared the flag;
    // targets made before the failure are then released in the same call.
    if (mainSettings.GlareEnable == 0 || (state.featureFlags & kFieldGlare) == 0) {
        ReleaseTextureRef(state.targets[kTargetScene]);
        ReleaseTextureRef(state.targets[kTargetGlare]);
        ReleaseTextureRef(state.targets[kTargetStreaks]);
        state.glare.reset();
    }
}

// Builds a complete shadow map into the state: effect, surfaces, and the box around the meshes
// that receive shadows. On failure a partly built object stays in the state, and PrepareShadowMap
// drops it.
HRESULT MakeShadowMap(SFieldRenderState& state, CFieldMap* map, std::uint32_t size)
{
    state.shadowMap = std::make_unique<SShadowMap>();
    const std::u16string path = CreateFileName(12, u"ShadowMap");
    HRESULT hr = D3D_CreateShader(&state.shadowMap->effect, path.c_str());
    if (FAILED(hr)) {
        LogMissingEffectOnce(path, "shadows");
        return hr;
    }
    hr = state.shadowMap->Create(size, size);
    if (FAILED(hr)) return hr;
    // The box starts inside out, so the first receiver found sets both corners. With no map, model
    // or receiver it stays inside out.
    D3DXVECTOR3 box[2] = {D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX), D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX)};
    if (map != nullptr && map->model != nullptr) map->model->EnumerateMeshes(ReceiverBoundsCallback, box);
    state.shadowMap->receiverMin = box[0];
    state.shadowMap->receiverMax = box[1];
    return hr;
}

// Brings the shadow map in line with the field and the user's option. The box of receivers is
// gathered only when the map is built, not on each preparation.
void PrepareShadowMap(SFieldRenderState& state, const SFieldSetting& setting, CFieldMap* map, bool sizeChanged,
                      std::uint32_t size)
{
    if (setting.shadowMapStrength == 0.0f) {
        state.featureFlags &= ~static_cast<std::uint32_t>(kFieldShadowMap);
        state.shadowMap.reset();
        return;
    }
    // The user's option drops the map but leaves the feature flag alone, so turning shadows on
    // again brings the map back; a strength of 0 in the field clears the flag as well.
    if (mainSettings.ShadowEnable == 0) {
        state.shadowMap.reset();
        return;
    }
    // Compares with the whole constant, so that every bit it holds must be set.
    if ((state.featureFlags & kFieldShadowMap) != kFieldShadowMap) return;
    // The map's side follows from the base size, so a new base means a new map.
    if (state.shadowMap == nullptr || sizeChanged) {
        state.shadowMap.reset();
        if (FAILED(MakeShadowMap(state, map, size))) {
            state.shadowMap.reset();
            state.featureFlags &= ~static_cast<std::uint32_t>(kFieldShadowMap);
            return;
        }
    }
    // Copied on each preparation, so a changed strength or bias takes effect without a rebuild.
    state.shadowMap->strength = setting.shadowMapStrength;
    state.shadowMap->bias = setting.shadowMapBias;
}

// The one effect serves normal maps and shadows, so a present shadow map keeps it loaded even with
// bump mapping off. It therefore has to run after PrepareShadowMap.
void PrepareFieldShader(SFieldRenderState& state)
{
    const bool wanted =
        (mainSettings.BumpEnable != 0 && (state.featureFlags & kFieldNormalMap) != 0) || state.shadowMap != nullptr;
    if (!wanted) {
        state.normalMapShader.reset();
        return;
    }
    if (state.normalMapShader == nullptr) {
        auto holder = std::make_unique<SFieldShader>();
        const std::u16string path = CreateFileName(12, u"NormalMap");
        holder->effect = D3D_FindShader(path.c_str());
        if (holder->effect != nullptr) {
            // The holder needs a reference of its own; a shader found already loaded gets one
            // here, while a newly created one arrives with it.
            holder->effect->AddRef();
        } else if (FAILED(D3D_CreateShader(&holder->effect, path.c_str()))) {
            LogMissingEffectOnce(path, "normal maps");
            state.featureFlags &= ~static_cast<std::uint32_t>(kFieldNormalMap);
            return;
        }
        state.normalMapShader = std::move(holder);
    }
    SFieldShader& shader = *state.normalMapShader;
    // The effect is told the size of the reflection target, or 0 by 0 when there is none, so
    // PrepareReflection must have run before.
    shader.width = static_cast<std::int32_t>(TargetWidth(state.targets[kTargetReflect]));
    shader.height = static_cast<std::int32_t>(
        state.targets[kTargetReflect] != nullptr ? state.targets[kTargetReflect]->surfaceHeight : 0);
    // Sent on each preparation, because the kept projection can change while the effect stays
    // loaded.
    if (shader.effect->effect != nullptr) shader.effect->effect->SetMatrix("mP", &d3dApplication->projection);
}

// --- Drawing ------------------------------------------------------------------------------------

// The field's own depth buffer, at least width × height and of the automatic one's format; false
// when it cannot be made.
bool EnsureTargetDepth(SFieldRenderState& state, std::uint32_t width, std::uint32_t height)
{
    D3DSurface*& depth = state.targetDepth;
    // A larger depth buffer will do, because Direct3D lets it exceed the render target but not be
    // smaller.
    if (depth != nullptr && depth->desc.Width >= width && depth->desc.Height >= height) return true;
    if (d3dApplication == nullptr || D3D_Device() == nullptr) return false;
    // Grown, never shrunk: the targets of one frame differ in size and share it.
    if (depth != nullptr) {
        // Takes the larger of old and new on each side: after 512 by 512, a request for 1024 by
        // 256 makes 1024 by 512, which serves both.
        width = std::max(width, depth->desc.Width);
        height = std::max(height, depth->desc.Height);
        depth->Release();
    }
    depth = new D3DSurface();
    if (FAILED(depth->CreateDepthStencilSurface(width, height, d3dApplication->presentParams.AutoDepthStencilFormat,
                                                D3DMULTISAMPLE_NONE, 0, true))) {
        depth->Release();
        // Null marks the buffer as absent, so the next call tries to make it again.
        depth = nullptr;
        return false;
    }
    depth->name = u"FIELDDEPTH";
    return true;
}

// The depth buffer to draw the reflection or the underwater image with. The automatic depth
// buffer lives in the window and cannot share a framebuffer with a texture: drawn into a texture
// with it, it and the back buffer would leave the window for good, and every later present would
// copy the frame. These images get a depth buffer of their own (the caller's if that cannot be
// made): what they leave in it is never read, as the main image clears the depth first.
IDirect3DSurface9* SideImageDepth(D3DTexture* target, IDirect3DSurface9* callerDepth)
{
    SFieldRenderState& state = FieldRenderState();
    // A null caller depth means that drawing goes on without one, so none is made here either.
    if (target == nullptr || callerDepth == nullptr ||
        !EnsureTargetDepth(state, target->surfaceWidth, target->surfaceHeight)) {
        return callerDepth;
    }
    return state.targetDepth->surface;
}

// Render target 0 = the texture (null: the back buffer), with the viewport of the rectangle
// (null: the whole target), and the depth buffer.
void RenderInto(D3DTexture* target, const RECT* rect, IDirect3DSurface9* depth)
{
    // Setting a render target resets the device's viewport to the whole target, which is why the
    // viewport comes last.
    D3D_SetRenderTarget(target);
    D3D_Device()->SetDepthStencilSurface(depth);
    D3DVIEWPORT9 viewport{0, 0, 0, 0, 0.0f, 1.0f};
    if (rect != nullptr) {
        viewport.X = static_cast<std::uint32_t>(std::max<std::int32_t>(rect->left, 0));
        viewport.Y = static_cast<std::uint32_t>(std::max<std::int32_t>(rect->top, 0));
        // The fields are unsigned: a rectangle with right before left gives a width of 0 and not a
        // huge number.
        viewport.Width = static_cast<std::uint32_t>(std::max<std::int32_t>(rect->right - rect->left, 0));
        viewport.Height = static_cast<std::uint32_t>(std::max<std::int32_t>(rect->bottom - rect->top, 0));
    } else if (target != nullptr) {
        viewport.Width = target->surfaceWidth;
        viewport.Height = target->surfaceHeight;
    } else {
        const auto [width, height] = D3D_BackBufferSize();
        viewport.Width = width;
        viewport.Height = height;
    }
    // Goes through the wrapper so that the kept viewport follows; DrawLandscape reads the kept
    // one.
    D3D_SetViewport(viewport);
}

// Without a hook the answer is 1.
std::int32_t CallHook(std::int32_t code, std::uint32_t phase, CFieldMap* map)
{
    const SFieldRenderState& state = FieldRenderState();
    return state.passHook != nullptr ? state.passHook(code, phase, map) : 1;
}

// The render states found when the frame began. The passes switch lighting and fog off for flat
// drawing and take the values to restore from here.
struct frame_states_t {
    std::uint32_t lighting = 0;
    std::uint32_t ambient = 0;
    std::uint32_t fog = 0;
    std::uint32_t fogColour = 0;
    // Stays white when lighting is off or light 0 is unusable; DrawSkyPlane mixes it into the
    // sky's tint.
    D3DCOLOR lightColour = 0xFFFFFFFFu;
    // The depth buffer set when the frame began (held by DrawField): the main image's, which
    // later draws test against.
    IDirect3DSurface9* callerDepth = nullptr;
};

frame_states_t ReadFrameStates(IDirect3DDevice9* device)
{
    frame_states_t s;
    s.lighting = RenderStateValue(device, D3DRS_LIGHTING);
    s.ambient = RenderStateValue(device, D3DRS_AMBIENT);
    s.fog = RenderStateValue(device, D3DRS_FOGENABLE);
    s.fogColour = RenderStateValue(device, D3DRS_FOGCOLOR);
    std::int32_t enabled = 0;
    D3DLIGHT9 light{};
    // Light 0 counts only if lighting is on, the light is enabled and it can be read. Its diffuse
    // components may exceed 1, and UnitByte caps them at 255.
    if (s.lighting != 0 && SUCCEEDED(device->GetLightEnable(0, &enabled)) && enabled != 0 &&
        SUCCEEDED(device->GetLight(0, &light))) {
        s.lightColour = 0xFF000000u | static_cast<D3DCOLOR>(UnitByte(light.Diffuse.r)) << 16 |
                        static_cast<D3DCOLOR>(UnitByte(light.Diffuse.g)) << 8 | UnitByte(light.Diffuse.b);
    }
    return s;
}

// Sets the common ground the passes start from. It touches none of the states that ReadFrameStates
// saves, so DrawField may call the two in this order.
void SetFrameStates(IDirect3DDevice9* device)
{
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    for (std::uint32_t stage : {0u, 1u}) {
        // Stage 0 multiplies the texture by the vertex or lit colour, which is what CURRENT means
        // at the first stage; stage 1 is disabled, ending the chain.
        const std::uint32_t op = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        device->SetTextureStageState(stage, D3DTSS_COLOROP, op);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
        device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
}

D3DXVECTOR3 MirroredPoint(const D3DXPLANE& plane, const D3DXVECTOR3& p)
{
    // The distance is signed and true to scale only for a plane with a unit normal. For the plane
    // y = 2, the point (0, 5, 0) lies 3 above it and lands at (0, -1, 0).
    const float distance = D3DXPlaneDotCoord(&plane, &p);
    const D3DXVECTOR3 normal(plane.a, plane.b, plane.c);
    return p - normal * (2.0f * distance);
}

// The rotation that takes the up axis to the water normal.
void WaterRotation(const D3DXVECTOR3& normal, D3DXVECTOR3& axis, float& angle)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXVec3Cross(&axis, &up, &normal);
    // For a unit normal the length of the cross product is the sine of the angle: (0.6, 0.8, 0)
    // gives a length of 0.6 and about 36.9 degrees.
    const float length = D3DXVec3Length(&axis);
    // A normal along the y axis leaves no cross product to turn about, so a fixed horizontal axis
    // stands in; normalising the zero vector would give no axis.
    if (length < 0.000001f) {
        axis = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
        angle = 0.0f;
    } else {
        // Rounding can push the length slightly above 1, where asin has no result.
        angle = std::asin(std::min(length, 1.0f));
    }
    // asin covers only 0 to 90 degrees. A normal pointing down needs the other solution, so
    // straight down ends as half a turn.
    if (normal.y < 0.0f) angle = kPi - angle;
}

// Draws the sky picture as one large quad, tilted with the water and placed over the water point,
// as backdrop of the reflection. It changes lighting, ambient and fog, which DrawReflection sets
// back.
void DrawSkyPlane(IDirect3DDevice9* device, const SFieldRenderState& state, const SFieldSetting& setting,
                  const frame_states_t& saved, const D3DXVECTOR3& axis, float angle, CFieldMap* map)
{
    D3DCOLOR colour = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        // The tint is the mean of ambient and light colour, channel by channel: 0x40 and 0xFF give
        // 0x9F. A mean cannot exceed 0xFF, so no channel spills into the next.
        const std::uint32_t mean = (((saved.ambient >> shift) & 0xFF) + ((saved.lightColour >> shift) & 0xFF)) / 2;
        colour |= mean << shift;
    }
    const double time = map != nullptr && map->model != nullptr ? map->model->time : 0.0;
    // The scroll follows the model's time, so the sky moves with the animation; without a map or
    // model it stands still.
    const float u0 = static_cast<float>(setting.skyScrollU * time);
    const float v0 = static_cast<float>(setting.skyScrollV * time);
    const float x = setting.skyHalfX;
    const float y = setting.skyHeight;
    const float z = setting.skyHalfZ;
    const float r = setting.skyRepeat;
    world_vertex_t quad[4] = {{-x, y, z, colour, u0, v0},
                              {x, y, z, colour, u0 + r, v0},
                              {-x, y, -z, colour, u0, v0 + r},
                              {x, y, -z, colour, u0 + r, v0 + r}};
    // The quad has to show from either side, whatever the tilt of the water and the flipped
    // projection do to its winding.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    // Without depth writes the sky cannot hide the scene, which is drawn after it.
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    D3DXMATRIX rotation;
    D3DXMATRIX translation;
    D3DXMatrixRotationAxis(&rotation, &axis, angle);
    D3DXMatrixTranslation(&translation, state.waterPoint.x, state.waterPoint.y, state.waterPoint.z);
    D3DXMATRIX world;
    // Rotation comes first, so the quad tilts about its own origin and only then moves to the
    // water point.
    D3DXMatrixMultiply(&world, &rotation, &translation);
    D3D_SetTransform(D3DTS_WORLD, &world);
    D3D_DrawTextureVertices(state.targets[kTargetSky], kWorldQuadFvf, quad, sizeof(world_vertex_t));
    if (saved.fog != 0) {
        // Device fog is off for this quad, so the fog is laid on by hand: the same quad again,
        // untextured, in the fog colour with an alpha of 0x80, about half.
        for (world_vertex_t& v : quad) v.diffuse = (saved.fogColour & 0x00FFFFFFu) | 0x80000000u;
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        D3D_DrawTextureVertices(nullptr, kWorldQuadFvf, quad, sizeof(world_vertex_t));
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    device->SetRenderState(D3DRS_ZENABLE, 1);
}

// Renders the scene as seen from the camera mirrored in the water plane. The camera and projection
// are changed through the wrappers, which overwrite the kept values, so they are put back before
// returning.
void DrawReflection(IDirect3DDevice9* device, SFieldRenderState& state, const SFieldSetting& setting,
                    const frame_states_t& saved, CFieldMap* map)
{
    D3DTexture* reflect = state.targets[kTargetReflect];
    RenderInto(reflect, nullptr, SideImageDepth(reflect, saved.callerDepth));
    device->Clear(0, nullptr, ClearFlags(true), ClearColour(setting, saved.fog != 0, saved.fogColour), 1.0f, 0);
    // These are copies by value, because the calls below overwrite the same members of the
    // application object.
    const D3DXVECTOR3 eye = d3dApplication->eye;
    const D3DXVECTOR3 lookAt = d3dApplication->lookAt;
    const D3DXVECTOR3 up = d3dApplication->up;
    const D3DXMATRIX projection = d3dApplication->projection;
    const D3DXPLANE& plane = state.waterPlane;
    D3DXVECTOR3 axis;
    float angle = 0.0f;
    WaterRotation(state.waterNormal, axis, angle);
    D3DXMATRIX turn;
    // Angle turns the y axis onto the normal, so twice the angle carries it just as far beyond.
    // For level water the angle is 0 and the up vector remains (0, 1, 0).
    D3DXMatrixRotationAxis(&turn, &axis, 2.0f * angle);
    D3DXVECTOR3 mirroredUp;
    const D3DXVECTOR3 yAxis(0.0f, 1.0f, 0.0f);
    D3DXVec3TransformNormal(&mirroredUp, &yAxis, &turn);
    D3D_SetLookAt(MirroredPoint(plane, eye), MirroredPoint(plane, lookAt), mirroredUp);
    D3DXMATRIX mirroredProjection = projection;
    // Negating the vertical scale turns the image upside down and with it reverses the winding of
    // the triangles on the target.
    mirroredProjection._22 = -mirroredProjection._22;
    D3D_SetTransform(D3DTS_PROJECTION, &mirroredProjection);
    // The sky goes first, before the clip plane is enabled, so the water plane does not cut it.
    if (state.targets[kTargetSky] != nullptr) DrawSkyPlane(device, state, setting, saved, axis, angle, map);
    // DrawSkyPlane has overwritten these three; the scene has to be lit and fogged as in the main
    // image.
    device->SetRenderState(D3DRS_LIGHTING, saved.lighting);
    device->SetRenderState(D3DRS_AMBIENT, saved.ambient);
    device->SetRenderState(D3DRS_FOGENABLE, saved.fog);
    // Removes what lies on the negative side of the water plane; seen from the mirrored eye, it
    // would stand in front of what the water should reflect.
    device->SetClipPlane(0, &plane.a);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    state.passPhase = kPhaseReflection;
    DrawFieldScene(map);
    // The main image needs the real camera again, on the device and in the kept values alike.
    D3D_SetLookAt(eye, lookAt, up);
    D3D_SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

// A screen quad over the viewport with u0..u1 across and v0..v1 down.
void DrawScreenQuad(D3DTexture* texture, const RECT& r, D3DCOLOR colour, float u0, float u1, float v0, float v1)
{
    // Direct3D 9 puts pixel centres at whole coordinates, so the half pixel lines texels up with
    // pixels: 0..640 becomes -0.5..639.5.
    const float l = static_cast<float>(r.left) - 0.5f;
    const float t = static_cast<float>(r.top) - 0.5f;
    const float rr = static_cast<float>(r.right) - 0.5f;
    const float b = static_cast<float>(r.bottom) - 0.5f;
    const screen_vertex_t quad[4] = {{l, t, D3D_ScreenDepth, 1.0f, colour, u0, v0},
                                     {rr, t, D3D_ScreenDepth, 1.0f, colour, u1, v0},
                                     {l, b, D3D_ScreenDepth, 1.0f, colour, u0, v1},
                                     {rr, b, D3D_ScreenDepth, 1.0f, colour, u1, v1}};
    D3D_DrawTextureVertices(texture, kScreenQuadFvf, quad, sizeof(screen_vertex_t));
}

// Draws the background picture in one of four forms. Except for the landscape, the picture is
// placed by texture coordinates on a screen rectangle, so it costs one quad; the view direction d
// moves it as the camera turns, but for the flat form.
void DrawBackgroundImage(IDirect3DDevice9* device, D3DTexture* image, const SFieldSetting& setting, D3DCOLOR colour,
                         const RECT& viewport, const frame_states_t& saved)
{
    const D3DXVECTOR3 d = d3dApplication->lookAt - d3dApplication->eye;
    const float fov = d3dApplication->fov;
    // A texture's surface can be larger than its picture. A picture 300 wide on a surface of 512
    // ends at u = 0.586, which is then multiplied by the field's scale; a surface width of 0 would
    // divide by zero.
    const float uScale = image->surfaceWidth != 0
                             ? static_cast<float>(image->imageWidth) / static_cast<float>(image->surfaceWidth) * setting.bgScaleU
                             : setting.bgScaleU;
    const float vScale = image->surfaceHeight != 0
                             ? static_cast<float>(image->imageHeight) / static_cast<float>(image->surfaceHeight) * setting.bgScaleV
                             : setting.bgScaleV;
    switch (setting.bgForm) {
    // Flat: a part of the picture is stretched over the viewport whatever the camera does. A scale
    // of 0.5 shows its left or upper half.
    case 0: {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        const RECT source{0, 0, static_cast<std::int32_t>(static_cast<float>(image->imageWidth) * setting.bgScaleU),
                          static_cast<std::int32_t>(static_cast<float>(image->imageHeight) * setting.bgScaleV)};
        D3D_DrawTextureRect(image, viewport, &source, colour, 0.0f);
        break;
    }
    case 1: {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        // The heading picks the column: looking along +z gives 0, along +x a quarter of uScale.
        // The width shown is the field of view's share of a full turn, so 60 degrees show a sixth.
        const float u0 = std::atan2(d.x, d.z) / kTwoPi * uScale;
        DrawScreenQuad(image, viewport, colour, u0, u0 + fov / kTwoPi * uScale, 0.0f, 1.0f);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        // Leaves early because only the U addressing was changed, and that is already reset.
        return;
    }
    case 2: {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
        const float length = D3DXVec3Length(&d);
        const float uc = std::atan2(d.x, d.z) / kTwoPi * uScale;
        const float du = uScale * fov / kTwoPi;
        // A zero view vector counts as a level view; the clamp keeps rounding from taking asin out
        // of its range.
        const float sine = length > 0.0f ? std::clamp(-d.y / length, -1.0f, 1.0f) : 0.0f;
        // Looking straight up gives 0, level gives half of vScale and straight down the whole of
        // it, so the picture's top row lies overhead.
        const float vc = (std::asin(sine) / (kPi / 2.0f) + 1.0f) * 0.5f * vScale;
        const float dv = fov / kTwoPi * d3dApplication->aspect * vScale;
        DrawScreenQuad(image, viewport, colour, uc - du, uc + du, vc - dv, vc + dv);
        break;
    }
    case 3:
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
        // DrawMainImage has turned fog off for backgrounds; the ground plane reaches into the
        // distance and needs it again.
        device->SetRenderState(D3DRS_FOGENABLE, saved.fog);
        DrawLandscape(colour, setting);
        break;
    default:
        break;
    }
    // Back to the wrapping that SetFrameStates chose for the scene.
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

void DrawMainImage(IDirect3DDevice9* device, SFieldRenderState& state, const SFieldSetting* setting,
                   const RECT& viewport, D3DTexture* ownTarget, const frame_states_t& saved, CFieldMap* map)
{
    RenderInto(ownTarget, &viewport, saved.callerDepth);
    D3DTexture* image = state.targets[kTargetBackground];
    // Without a picture the clear itself paints the background. Without a setting neither clear
    // nor background takes place, and the scene goes on top of what the target and depth buffer
    // hold.
    if (setting != nullptr && image == nullptr) {
        const D3DCOLOR colour = Brightened(ClearColour(*setting, saved.fog != 0, saved.fogColour), setting->brightness);
        device->Clear(0, nullptr, ClearFlags(true), colour, 1.0f, 0);
    } else if (setting != nullptr) {
        const bool landscape = setting->bgForm == 3;
        // The landscape uses the clear colour both behind and on the ground; the other forms
        // multiply the picture by the field's own colour.
        const D3DCOLOR colour = Brightened(landscape ? ClearColour(*setting, saved.fog != 0, saved.fogColour)
                                                     : setting->bgColor,
                                           setting->brightness);
        // The landscape leaves the part above the horizon bare, so the colour is cleared for it.
        // The other forms cover the whole viewport and need only the depth cleared.
        device->Clear(0, nullptr, ClearFlags(landscape), colour, 1.0f, 0);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
        // The background must lie behind everything: it neither tests nor writes depth. Both are
        // enabled again before the scene is drawn.
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        DrawBackgroundImage(device, image, *setting, colour, viewport, saved);
        device->SetRenderState(D3DRS_LIGHTING, saved.lighting);
        device->SetRenderState(D3DRS_FOGENABLE, saved.fog);
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    }
    state.passPhase = 0;
    DrawFieldScene(map);
}

// Takes the finished main image from the scene target to the caller's target, with glare if its
// resources are there, else as a plain copy.
void ComposeScene(IDirect3DDevice9* device, const SFieldRenderState& state, const SFieldSetting* setting,
                  D3DTexture* callerTarget, const RECT& viewport, const frame_states_t& saved)
{
    D3DTexture* scene = state.targets[kTargetScene];
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    for (D3DRENDERSTATETYPE off : {D3DRS_ALPHATESTENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE, D3DRS_LIGHTING,
                                   D3DRS_SPECULARENABLE, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE}) {
        device->SetRenderState(off, 0);
    }
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    D3DTexture* glare = setting != nullptr ? state.targets[kTargetGlare] : nullptr;
    D3DTexture* streaks = state.targets[kTargetStreaks];
    const bool glared = glare != nullptr && streaks != nullptr && state.glare != nullptr;
    if (glared) {
        // The glare's images are drawn with depth off: no depth buffer keeps the window's in it.
        RenderInto(glare, nullptr, nullptr);
        const RECT whole{0, 0, static_cast<std::int32_t>(glare->surfaceWidth), static_cast<std::int32_t>(glare->surfaceHeight)};
        // Shrinks the viewport's part of the scene onto the whole glare image, so the streaks are
        // later built from far fewer pixels.
        D3D_DrawTextureRect(scene, whole, &viewport, 0xFFFFFFFFu, 0.0f);
        RenderInto(streaks, nullptr, nullptr);
        state.glare->SumStreaks(glare, streaks, *setting, viewport);
    }
    // The glare steps moved the render target, so the caller's target, viewport and depth buffer
    // are set before the final draw.
    RenderInto(callerTarget, &viewport, saved.callerDepth);
    const D3DRECTF to{static_cast<float>(viewport.left), static_cast<float>(viewport.top),
                      static_cast<float>(viewport.right), static_cast<float>(viewport.bottom)};
    // Source and destination are the same rectangle, because the scene target holds the image at
    // the place where it belongs on screen.
    const D3DRECTF from = to;
    if (!glared) {
        D3D_DrawTexture(scene, to, &from, 0xFFFFFFFFu, 0.0f);
    } else {
        state.glare->Compose(scene, streaks, *setting, viewport);
        // Leaves ordinary alpha blending switched on after the glare; the plain copy leaves
        // blending off.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

} // namespace

// Returns 0 until PrepareFieldTargets has run once.
std::uint32_t FieldBaseSize() { return storedBaseSize; }

// Brings all resources in line with the setting, the options and the screen size. It can run for
// each frame, as existing targets of the right size are kept.
void PrepareFieldTargets(const SFieldSetting& setting, CFieldMap* map)
{
    SFieldRenderState& state = FieldRenderState();
    const std::int32_t divisorValue = FieldTextureDivisor();
    const auto divisor = static_cast<std::uint32_t>(divisorValue);
    // The divisor is a global that holds only while this function runs and goes back to 1 at its
    // end, so an early return in between would leave it set for others.
    D3D_TextureSizeDivisor = divisorValue;
    const auto [width, height] = D3D_BackBufferSize();
    // Doubles from 256 until it reaches the smaller screen side: 1280 by 720 and 800 by 600 both
    // end at 1024.
    std::uint32_t base = kMinBaseSize;
    while (base < std::min(width, height)) base *= 2;
    const bool sizeChanged = base != storedBaseSize;
    storedBaseSize = base;
    // Only removes features, never adds one, so flags cleared earlier for a failed resource stay
    // cleared.
    state.featureFlags &= FieldCapabilityMask();
    PrepareReflection(state, setting, base, divisor);
    PrepareGlare(state, setting, base, divisor);
    // The picture is loaded once and kept while its slot is filled; a failed load clears the flag,
    // and DrawMainImage then falls back to a plain colour.
    if ((state.featureFlags & kFieldBackground) != 0 && !setting.bgImageName.empty() &&
        state.targets[kTargetBackground] == nullptr &&
        !LoadFieldPicture(state.targets[kTargetBackground], setting.bgImageName)) {
        state.featureFlags &= ~static_cast<std::uint32_t>(kFieldBackground);
    }
    PrepareShadowMap(state, setting, map, sizeChanged, base / divisor);
    PrepareFieldShader(state);
    D3D_TextureSizeDivisor = 1;
}

// Draws into the given texture, or the back buffer for a null target, inside rect or over the
// whole target. A null map means the current one. Both paths return 0, so the result does not tell
// whether anything was drawn.
std::int32_t DrawField(D3DTexture* target, const SFieldSetting* setting, const RECT* rect, CFieldMap* map)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return 0;
    if (map == nullptr) map = CurrentFieldMap();
    if (setting != nullptr) PrepareFieldTargets(*setting, map);
    SFieldRenderState& state = FieldRenderState();
    IDirect3DSurface9* savedTarget = nullptr;
    device->GetRenderTarget(0, &savedTarget);
    // Copied now, because each RenderInto replaces the kept viewport.
    const D3DVIEWPORT9 savedViewport = d3dApplication->viewport;
    // The glare reads the main image from a texture. Drawn into the back buffer, the image is
    // copied there: drawn into the texture with the window's depth buffer, it would move the
    // window's buffers out of the window for good (see SideImageDepth).
    D3DTexture* scene = state.targets[kTargetScene];
    // The scene target is drawn into directly only when the caller gave a texture; for the back
    // buffer the image is copied into it after the main pass.
    D3DTexture* ownTarget = scene != nullptr && target != nullptr ? scene : target;
    SetFrameStates(device);
    frame_states_t saved = ReadFrameStates(device);
    // This call and GetRenderTarget add a reference, which is why both surfaces are released at
    // the end.
    device->GetDepthStencilSurface(&saved.callerDepth);

    RECT viewport{};
    if (rect != nullptr) {
        viewport = *rect;
    } else if (ownTarget != nullptr) {
        viewport = RECT{0, 0, static_cast<std::int32_t>(ownTarget->surfaceWidth),
                        static_cast<std::int32_t>(ownTarget->surfaceHeight)};
    } else {
        const auto [width, height] = D3D_BackBufferSize();
        viewport = RECT{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    }
    // The reflection reads the setting's clear colour and sky: without one it is left out.
    if (state.targets[kTargetReflect] != nullptr && setting != nullptr) {
        DrawReflection(device, state, *setting, saved, map);
    }
    if (state.targets[kTargetUnder] != nullptr) {
        D3DTexture* under = state.targets[kTargetUnder];
        RenderInto(under, nullptr, SideImageDepth(under, saved.callerDepth));
        // Cleared to white; the pass uses the ordinary camera, as DrawReflection has already put
        // it back.
        device->Clear(0, nullptr, ClearFlags(true), 0xFFFFFFFFu, 1.0f, 0);
        state.passPhase = kPhaseUnderwater;
        DrawFieldScene(map);
    }
    DrawMainImage(device, state, setting, viewport, ownTarget, saved, map);
    // Must come between the main image and the composition: it fills the scene texture that
    // ComposeScene reads.
    if (scene != nullptr && ownTarget != scene) D3D_CopyBackBuffer(scene, &viewport, D3DTEXF_POINT, &viewport);
    if (scene != nullptr) ComposeScene(device, state, setting, target, viewport, saved);
    state.passPhase = 0;
    CallHook(kFieldHookFrameEnd, 0, nullptr);
    // The viewport is restored after the target, since setting a target would reset it.
    device->SetRenderTarget(0, savedTarget);
    device->SetDepthStencilSurface(saved.callerDepth);
    SafeRelease(savedTarget);
    SafeRelease(saved.callerDepth);
    D3D_SetViewport(savedViewport);
    return 0;
}

// Draws the ground plane at landscapeHeight as one screen quad from the horizon down to the bottom
// of the viewport. Each corner is cast onto the plane to find its texture position, depth and fog.
void DrawLandscape(D3DCOLOR colour, const SFieldSetting& setting)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return;
    const D3DApplication& app = *d3dApplication;
    // Drops the vertical part, so the horizon is looked for along the heading however far the
    // camera tilts.
    D3DXVECTOR3 dir(app.lookAt.x - app.eye.x, 0.0f, app.lookAt.z - app.eye.z);
    D3DXVec3Normalize(&dir, &dir);
    // With fog on, the ground is followed only as far as the fog's end.
    const float distance = setting.fogEnable != 0 ? setting.fogEnd : FLT_MAX;
    const D3DXVECTOR3 far(app.lookAt.x + dir.x * distance, setting.landscapeHeight, app.lookAt.z + dir.z * distance);
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &app.view, &app.projection);
    D3DXVECTOR4 projected;
    D3DXVec3Transform(&projected, &far, &viewProjection);
    const D3DVIEWPORT9& vp = app.viewport;
    // Turns the projected height into a pixel row: 0 in a viewport 480 high that starts at row 0
    // gives row 240.
    const float horizon = (1.0f - projected.y / projected.w) * (static_cast<float>(vp.Height) / 2.0f) + static_cast<float>(vp.Y);
    const float bottom = static_cast<float>(vp.Y + vp.Height);
    // Nothing is drawn when the horizon lies at or below the lower edge; written as a negation,
    // the test also leaves when horizon is not a number.
    if (!(horizon < bottom)) return;
    RECT covered{static_cast<std::int32_t>(vp.X), static_cast<std::int32_t>(vp.Y), static_cast<std::int32_t>(vp.X + vp.Width),
                 static_cast<std::int32_t>(vp.Y + vp.Height)};
    // A horizon above the viewport leaves the quad at full height.
    if (horizon > static_cast<float>(vp.Y)) covered.top = static_cast<std::int32_t>(horizon);
    D3DXPLANE ground;
    const D3DXVECTOR3 point(0.0f, setting.landscapeHeight, 0.0f);
    const D3DXVECTOR3 normal(0.0f, 1.0f, 0.0f);
    D3DXPlaneFromPointNormal(&ground, &point, &normal);
    fog_state_t fog;
    const bool fogKnown = SUCCEEDED(CaptureFogState(device, fog));
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    const float coveredWidth = static_cast<float>(covered.right - covered.left);
    const float coveredHeight = static_cast<float>(covered.bottom - covered.top);
    landscape_vertex_t quad[4];
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] * coveredWidth;
        const float y = corners[i][1] * coveredHeight;
        D3DXVECTOR3 origin;
        D3DXVECTOR3 direction;
        ScreenToRay(&origin, &direction, x, y, &covered);
        // The plane is met by the endless line through both points, so the length of direction
        // does not matter.
        D3DXVECTOR3 end = origin + direction;
        D3DXVECTOR3 hit(0.0f, setting.landscapeHeight, 0.0f);
        D3DXPlaneIntersectLine(&hit, &ground, &origin, &end);
        D3DXVECTOR4 clip;
        D3DXVec3Transform(&clip, &hit, &viewProjection);
        // Keeps the two divisions below defined for a point level with the eye.
        const float w = clip.w != 0.0f ? clip.w : 1.0f;
        landscape_vertex_t& v = quad[i];
        v.x = static_cast<float>(covered.left) + x - 0.5f;
        v.y = static_cast<float>(covered.top) + y - 0.5f;
        v.z = clip.z / w;
        // With the reciprocal of w the texture is interpolated in perspective across the quad,
        // although the vertices are already in screen space.
        v.rhw = 1.0f / w;
        v.diffuse = colour;
        // For transformed vertices the specular alpha is the fog factor, and 0xFF means no fog.
        v.specular = 0xFF000000u;
        if (fogKnown && fog.mode >= D3DFOG_EXP && fog.mode <= D3DFOG_LINEAR) {
            // The distance used is w, the depth along the view: a factor of 0.5 is stored as 0x80,
            // and 0 is fog colour only.
            v.specular = static_cast<D3DCOLOR>(UnitByte(FogFactor(fog, w))) << 24;
        }
        // The scale is the ground length of one repeat: x = 250 with a scale of 100 gives u = 2.5.
        // A scale of 0 uses the position itself and avoids the division.
        v.u = setting.bgScaleU != 0.0f ? hit.x / setting.bgScaleU : hit.x;
        v.v = setting.bgScaleV != 0.0f ? -hit.z / setting.bgScaleV : -hit.z;
    }
    D3D_DrawTextureVertices(FieldRenderState().targets[kTargetBackground], kLandscapeFvf, quad, sizeof(landscape_vertex_t));
}

// Widens the box passed as context, two vectors for minimum and maximum, by each material that
// receives shadows. Every path returns 1, for skipped materials as well.
std::int32_t ReceiverBoundsCallback(CModel*, D3DFrame*, D3DMesh* container, SModelMaterial* record, void* context)
{
    if (container == nullptr || record == nullptr || record->extension == nullptr || context == nullptr) return 1;
    const std::int32_t code = record->blendCode;
    // Besides the receiver flag the blend code has to lie in kBlendCopy..kBlendMask or be
    // kBlendAnti; other materials do not count towards the box.
    const bool receiverCode = (code >= kBlendCopy && code <= kBlendMask) || code == kBlendAnti;
    if ((record->flags & kMaterialReceiver) == 0 || !receiverCode) return 1;
    // The source mesh is preferred; the container's own mesh serves when there is none.
    ID3DXMesh* mesh = container->sourceMesh != nullptr ? container->sourceMesh : container->MeshData.pMesh;
    if (mesh == nullptr) return 1;
    auto* box = static_cast<D3DXVECTOR3*>(context);
    D3DXVECTOR3 min;
    D3DXVECTOR3 max;
    // An empty vertex list has no extent, and merging its result could stretch the box to a place
    // where nothing is.
    if (SUCCEEDED(ComputeSubsetBoundingBox(mesh, record->vertices, &min, &max)) && !record->vertices.empty()) {
        D3DXVec3Minimize(&box[0], &box[0], &min);
        D3DXVec3Maximize(&box[1], &box[1], &max);
    }
    return 1;
}
