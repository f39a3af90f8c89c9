/*
 * Draws one material of a field model for whichever pass is running, and fades materials that
 * stand between a target and the eye. FieldMaterialDraw reads the pass from the shared
 * FieldRenderState, sets up device states and the texture, lets the field shader take over where
 * it can, and ends in DrawSubsetWithStates, which applies the material's own depth, blend and
 * culling settings. SeeThroughAdvance moves the fade value and writes it into vertex alpha;
 * SeeThroughDraw then builds its passes around FieldMaterialDraw from that value. The main-image
 * draw records whether it already included the shadow, so the shadow-receiving pass has to come
 * after it.
 */
#include "graphics/field/field_material.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "app/settings_values.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_shader.h"
#include "graphics/field/geometry.h"
#include "graphics/field/model.h"
#include "graphics/field/render_state_value.h"
#include "graphics/field/shadow_map.h"
#include "graphics/model/d3d_mesh.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
// The alpha comparison SeeThroughDraw puts back after its inverted pass; it must match the one in
// force for ordinary drawing.
constexpr std::uint32_t kAlphaTestFunction = D3DCMP_GREATEREQUAL;
// Parameters of the default techniques, which use none of them.
constexpr float kDefaultWaterWave = 0.06f;
constexpr float kDefaultUnderWave = 0.02f;
constexpr float kDefaultHeightScale = 0.03f;
// Counts a terminator, so MakeSiblingPath keeps at most 4095 characters.
constexpr std::size_t kMaxSiblingPath = 4096;

IDirect3DDevice9* Device() { return D3D_Device(); }

// A null texture unbinds the stage. A failure is logged and drawing goes on.
void SetTextureLogged(IDirect3DDevice9* device, std::uint32_t stage, D3DTexture* texture)
{
    const HRESULT hr = device->SetTexture(stage, texture != nullptr ? texture->texture : nullptr);
    if (FAILED(hr)) rothmel::graphics::LogResult("D3D_SetTexture", hr);
}

// The mesh whose vertices get rewritten for light-facing normals and fade alpha: the source mesh
// where the container has one, else the mesh in MeshData.
ID3DXMesh* DrawnMesh(D3DMesh* container)
{
    return container->sourceMesh != nullptr ? container->sourceMesh : container->MeshData.pMesh;
}

bool ModelFlipsCull(const CModel* model) { return model != nullptr && (model->flags & kModelFlipCull) != 0; }

bool ReflectionPhase(std::uint32_t phase) { return (phase & kPhaseReflection) != 0; }

// The material's texture, or its animation frame at the model's time.
D3DTexture* MaterialTexture(const CModel* model, D3DMesh* container, const SModelMaterial* record)
{
    // Animation frames take precedence over the container's texture. The result can be null when
    // the material index lies past the texture list, so callers have to cope with that.
    const SFieldMaterialExtend& ext = *record->extension;
    if (!ext.animeFrames.empty()) {
        const double time = model != nullptr ? model->time : 0.0;
        return ext.animeFrames[AnimeFrameIndex(ext.animeFrames.size(), time, ext.animePeriod)].get();
    }
    return record->materialIndex < container->textures.size() ? container->textures[record->materialIndex] : nullptr;
}

// Returns a reference into the container's vector, so callers can fill or release the slot in
// place. The list grows to NumMaterials on first use, which means the material index must be below
// NumMaterials, and a reference taken before such growth would dangle.
D3DTexture*& SecondTexture(D3DMesh* container, const SModelMaterial* record)
{
    if (container->secondTextures.size() <= record->materialIndex) {
        container->secondTextures.resize(container->NumMaterials, nullptr);
    }
    return container->secondTextures[record->materialIndex];
}

bool SkipsPhase(std::uint32_t flags, std::uint32_t phase)
{
    // Reflecting and underwater-distorting surfaces are left out while the reflection and
    // underwater images are made, since they are the ones that show those images.
    const bool surface = (flags & (kMaterialReflect | kMaterialUnderWave)) != 0;
    if (surface && (phase & (kPhaseReflection | kPhaseUnderwater)) != 0) return true;
    if ((phase & kPhaseReflection) != 0 && (flags & kMaterialNoReflect) != 0) return true;
    // A reflect-only material is skipped in every phase without the reflection bit, the shadow
    // phases included.
    return (phase & kPhaseReflection) == 0 && (flags & kMaterialReflectOnly) != 0;
}

void ApplyScrolling(IDirect3DDevice9* device, const SFieldMaterialExtend& ext, double modelTime)
{
    for (std::int32_t stage = 0; stage < ext.scrollStages; ++stage) {
        float t = static_cast<float>(modelTime);
        D3DXVECTOR2 speeds(ext.scrollU, ext.scrollV);
        // With a period the texture swings instead of running on: the offset becomes speed times
        // the cosine, split here into a positive t and a signed speed. With period 4, time 0 gives
        // +speed, time 1 gives about 0 and time 2 gives -speed. Without a period the offset grows
        // with time.
        if (ext.scrollPeriod != 0.0f) {
            const float c = std::cos(kTwoPi * std::fmod(t, ext.scrollPeriod) / ext.scrollPeriod);
            t = std::fabs(c);
            if (c < 0.0f) speeds = D3DXVECTOR2(-speeds.x, -speeds.y);
        }
        D3DXMATRIX m;
        MakeScrollMatrix(&m, stage, speeds, !ext.animeFrames.empty(), t);
        D3D_SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &m);
        device->SetTextureStageState(static_cast<std::uint32_t>(stage), D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    }
}

void LoadNormalMap(D3DMesh* container, SModelMaterial* record, D3DTexture* texture)
{
    D3DTexture*& second = SecondTexture(container, record);
    // The slot doubles as the cache: once filled, later draws return here without touching the
    // disk.
    if (second != nullptr) return;
    const char16_t* base = texture != nullptr && texture->path ? texture->path->c_str() : u"";
    const std::u16string path = MakeSiblingPath(base, record->extension->normalMapFile.c_str());
    // The divisor is a global read by the texture loader, so it is set for this one load and put
    // back to 1, or later textures would be shrunk as well.
    D3D_TextureSizeDivisor = FieldTextureDivisor();
    const HRESULT hr = D3D_LoadTexture(&second, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
    D3D_TextureSizeDivisor = 1;
    if (FAILED(hr)) {
        ReleaseTextureRef(second);
        // Dropping the flag makes NormalMapWanted false from now on, so a file that fails to load
        // is not tried again on each draw.
        record->flags &= ~static_cast<std::uint32_t>(kMaterialNormalMap);
    }
}

bool NormalMapWanted(const SModelMaterial* record)
{
    return mainSettings.BumpEnable != 0 && (record->flags & kMaterialNormalMap) != 0 &&
           FieldRenderState().normalMapShader != nullptr;
}

// The technique for a normal-mapped material, by what it reflects and whether it has a view of
// the underwater image.
std::int32_t NormalMapTechnique(const SModelMaterial* record, bool reflect, bool cube, bool under)
{
    // The height scale matters only for a material that is neither water nor reflecting; elsewhere
    // the parallax choice is overridden. Water showing the underwater image picks its technique by
    // whether it also reflects, while water without that image gets the plain water technique even
    // if it reflects.
    const std::int32_t base = record->extension->heightScale != 0.0f ? kTechniqueParallax : kTechniqueNormal;
    if ((record->flags & kMaterialWater) != 0) {
        if (under) return (reflect || cube) ? kTechniqueWaterUnder : kTechniqueUnder;
        return kTechniqueWater;
    }
    return (reflect || cube) ? kTechniqueReflect : base;
}

// True when the field shader draws the material (else the fixed-function states do).
bool SelectShader(D3DMesh* container, SModelMaterial* record, D3DTexture* texture)
{
    SFieldRenderState& state = FieldRenderState();
    SFieldShader* shader = state.normalMapShader.get();
    if (shader == nullptr) return false;
    const SFieldMaterialExtend& ext = *record->extension;
    D3DTexture* second = SecondTexture(container, record);
    if (NormalMapWanted(record) && second != nullptr) {
        D3DTexture* reflectImage = state.targets[kTargetReflect];
        D3DTexture* underImage = state.targets[kTargetUnder];
        // A flag counts only when its image exists. A reflecting material without a reflection
        // target therefore falls back to a technique that does not sample one, rather than being
        // given a null texture.
        const bool reflect = (record->flags & kMaterialReflect) != 0 && reflectImage != nullptr;
        const bool cube = (record->flags & kMaterialCubeMap) != 0 && ext.cubeMapTexture != nullptr;
        const bool under = ext.underWave != 0.0f && underImage != nullptr;
        if (FAILED(shader->SelectTechnique(NormalMapTechnique(record, reflect, cube, under)))) return false;
        shader->SetMaterialParameters(texture, second, reflect ? reflectImage : nullptr,
                                      cube ? ext.cubeMapTexture.get() : nullptr, under ? underImage : nullptr,
                                      ext.waterWave, ext.underWave, ext.heightScale);
        return true;
    }
    // Without a usable normal map the default technique stands in for the fixed-function stages,
    // with a second variant for two scrolling layers. A material without a texture is left to the
    // fixed-function path.
    if (texture == nullptr ||
        FAILED(shader->SelectTechnique(ext.scrollStages >= 2 ? kTechniqueDefault2 : kTechniqueDefault))) {
        return false;
    }
    shader->SetMaterialParameters(texture, second, nullptr, nullptr, nullptr, kDefaultWaterWave, kDefaultUnderWave,
                                  kDefaultHeightScale);
    return true;
}

// An opaque receiver of the main image, drawn while the shadow map holds this scene's casters:
// its own drawing can darken it (blending off, so the colour it writes is the colour the
// receiving pass would multiply).
bool FoldsShadow(IDirect3DDevice9* device, const SModelMaterial* record)
{
    const SFieldRenderState& state = FieldRenderState();
    // Both the blend code and the live device state are checked, as either can make the material
    // translucent. A fading see-through material has its code switched to kBlendAlpha by
    // SeeThroughAdvance, so it is not folded and is left to the receiving pass.
    const std::int32_t code = record->blendCode;
    const bool opaqueCode = code == kBlendCopy || code == kBlendMask || code == kBlendAnti;
    return state.shadowFold && state.shadowMap != nullptr && state.shadowMap->texture != nullptr &&
           (record->flags & kMaterialReceiver) != 0 && opaqueCode &&
           RenderStateValue(device, D3DRS_ALPHABLENDENABLE) == 0;
}

// Chooses between three stage set-ups: two different textures multiplied, one texture, or one
// texture laid over itself with two scroll matrices. Stage 1 is switched off and unbound after the
// two-stage cases, otherwise the next material would be multiplied by this one's texture.
void DrawTextured(IDirect3DDevice9* device, CModel* model, D3DMesh* container, SModelMaterial* record,
                  D3DTexture* texture, bool reflection)
{
    const SFieldMaterialExtend& ext = *record->extension;
    D3DTexture* second = SecondTexture(container, record);
    const bool flip = ModelFlipsCull(model);
    if (second != nullptr && (record->flags & kMaterialMulti) != 0) {
        device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        SetTextureLogged(device, 0, texture);
        SetTextureLogged(device, 1, second);
        DrawSubsetWithStates(container, record, reflection, flip);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        SetTextureLogged(device, 1, nullptr);
    } else if (ext.scrollStages < 2) {
        SetTextureLogged(device, 0, texture);
        DrawSubsetWithStates(container, record, reflection, flip);
    } else {
        // Stage 1 normally reads the second coordinate set. Here it reads the first, so both
        // layers start from the same coordinates and differ only by their texture matrices; index
        // 1 is put back after the draw.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        // Alpha is doubled at both stages, which offsets the loss from multiplying two alpha
        // values: with 0.5 from the texture and an incoming 1, stage 0 gives 1 and stage 1 gives 1
        // again.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        SetTextureLogged(device, 0, texture);
        SetTextureLogged(device, 1, texture);
        DrawSubsetWithStates(container, record, reflection, flip);
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        SetTextureLogged(device, 1, nullptr);
    }
}

// The light a receiver keeps in shadow: less as it fades out.
float ShadowAmbient(const SShadowMap& shadow, const SModelMaterial& record)
{
    // With strength 0.4, a material at full opacity (transCurrent 1) keeps 0.6 of its light in
    // shadow; faded to 0.5 it keeps 0.8, so the shadow thins out together with the material.
    return 1.0f - record.extension->transCurrent * shadow.strength;
}

// Draws a caster or a receiver with the shadow map's effect; receive selects which. Without a
// loaded effect nothing is drawn.
void DrawShadowPass(CModel* model, D3DMesh* container, SModelMaterial* record, D3DTexture* texture, bool receive)
{
    SShadowMap* shadow = FieldRenderState().shadowMap.get();
    if (shadow == nullptr || shadow->effect == nullptr || shadow->effect->effect == nullptr) return;
    ID3DXEffect* fx = shadow->effect->effect;
    fx->SetTexture("SceneTex", texture != nullptr ? texture->texture : nullptr);
    shadow->SetObjectMatrices(!receive, receive);
    if (receive) fx->SetFloat("LightAmbient", ShadowAmbient(*shadow, *record));
    // Parameters changed while an effect pass is open reach the device only through CommitChanges,
    // so it stands after the last parameter and before the draw.
    fx->CommitChanges();
    DrawSubsetWithStates(container, record, false, ModelFlipsCull(model));
}

// Reads a vertex element's bytes of every listed vertex through the callback, under a lock.
template <typename Visit>
HRESULT VisitElement(ID3DXMesh* mesh, std::uint8_t usage, const std::vector<std::uint16_t>& vertices, Visit visit)
{
    if (mesh == nullptr) return E_FAIL;
    const std::int32_t offset = D3D_FindDeclElement(mesh, usage, 0);
    // A negative offset means the vertex format lacks the element; the buffer has not been locked
    // yet, so leaving here needs no unlock.
    if (offset < 0) return E_FAIL;
    void* data = nullptr;
    const HRESULT hr = mesh->LockVertexBuffer(0, &data);
    if (FAILED(hr)) return hr;
    const std::uint32_t stride = mesh->GetNumBytesPerVertex();
    for (std::uint16_t index : vertices) {
        // Indices past the end of the mesh are skipped, which keeps the callback inside the locked
        // buffer.
        if (index >= mesh->GetNumVertices()) continue;
        // With a stride of 32 and an element offset of 12, vertex 3 is found at byte 3 * 32 + 12 =
        // 108.
        visit(static_cast<std::uint8_t*>(data) + static_cast<std::size_t>(index) * stride + offset);
    }
    mesh->UnlockVertexBuffer();
    return D3D_OK;
}

} // namespace


std::size_t AnimeFrameIndex(std::size_t frames, double modelTime, float period)
{
    // Written as a negated comparison so that a NaN period also ends up at frame 0.
    if (frames == 0 || !(period > 0.0f)) return 0;
    // The period covers the whole cycle, not one frame. With 4 frames, period 2 and time 2.5 the
    // position is floor(4 * 2.5 / 2) = 5, and 5 % 4 selects frame 1.
    const double position = std::floor(static_cast<double>(frames) * modelTime / period);
    if (!std::isfinite(position) || position < 0.0) return 0;
    return static_cast<std::size_t>(static_cast<std::uint64_t>(position) % frames);
}

std::uint32_t DepthBiasWord(float zBias)
{
    constexpr float kDepthStep = 1.0f / 65536.0f;
    // Render states are passed as 32-bit words, so the float's bits are handed over unchanged
    // instead of being converted to an integer. The sign is turned: a positive zBias lowers the
    // depth, and zBias 2 gives -2/65536.
    return std::bit_cast<std::uint32_t>(-zBias * kDepthStep);
}

// Builds the rotation that turns a material towards the view. kMaterialTrace2 turns it about the
// vertical axis, kMaterialTrace1 tilts it, and with neither of them the result is the identity.
D3DXQUATERNION TraceRotation(std::uint32_t flags, const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt,
                             const D3DXVECTOR3& up)
{
    D3DXQUATERNION rotation;
    D3DXQuaternionIdentity(&rotation);
    const D3DXVECTOR3 d = lookAt - eye;
    const bool yaw = (flags & kMaterialTrace2) != 0;
    const bool pitch = (flags & kMaterialTrace1) != 0;
    D3DXQUATERNION qy;
    D3DXQUATERNION qp;
    if (yaw) {
        const D3DXVECTOR3 axis(0.0f, 1.0f, 0.0f);
        // The angle is 0 when the view runs along +Z and grows to a quarter turn when it runs
        // along +X.
        D3DXQuaternionRotationAxis(&qy, &axis, std::atan2(d.x, d.z));
    }
    if (pitch) {
        // The tilt axis is up cross view direction, the sideways axis of the camera. The D3DX axis
        // rotation normalises it, so its length does not matter.
        const D3DXVECTOR3 axis(up.y * d.z - up.z * d.y, up.z * d.x - up.x * d.z, up.x * d.y - up.y * d.x);
        const float length = D3DXVec3Length(&d);
        // Rounding can push the quotient just past 1, where asin would give NaN, hence the clamp.
        // A level view gives sine 0 and a tilt of -90 degrees; looking straight down gives sine 1
        // and no tilt. A zero-length view counts as level.
        const float sine = length > 0.0f ? std::clamp(-d.y / length, -1.0f, 1.0f) : 0.0f;
        D3DXQuaternionRotationAxis(&qp, &axis, std::asin(sine) - kHalfPi);
    }
    if (yaw && pitch) {
        // D3DX applies the first quaternion first, so the yaw comes before the tilt. The order
        // matters because the tilt axis already belongs to the turned view.
        D3DXQuaternionMultiply(&rotation, &qy, &qp);
    } else if (yaw) {
        rotation = qy;
    } else if (pitch) {
        rotation = qp;
    }
    return rotation;
}

std::int32_t FieldTextureDivisor()
{
    // The clamp keeps the shift in range: level 0 loads at full size, level 3 divides by 8, and
    // anything above 16 behaves like 16.
    const std::int32_t level = std::clamp(TextureQualityLevel, 0, 16);
    return std::max(1, 1 << level);
}

D3DXMATRIX* MakeScrollMatrix(D3DXMATRIX* out, std::int32_t stage, const D3DXVECTOR2& speeds, bool secondLayer, float t)
{
    float whole = 0.0f;
    // Only the fractional part is kept, because a whole repeat looks the same on a wrapping
    // texture and small offsets hold their precision as time grows. Speed 0.3 at t = 5 gives 1.5
    // and so 0.5; the sign survives, so -1.25 becomes -0.25.
    const float ou = std::modf(speeds.x * t, &whole);
    const float ov = std::modf(speeds.y * t, &whole);
    if (stage == 0) {
        D3DXMatrixIdentity(out);
    } else {
        D3DXMATRIX scale;
        D3DXMATRIX rotation;
        // The upper layer is scaled and turned by 0.0698 radians, or 4 degrees, so the two copies
        // of the texture do not line up. Animated materials get a much milder scale.
        D3DXMatrixScaling(&scale, secondLayer ? 0.98f : 0.6f, secondLayer ? 0.98f : 0.5f, 0.0f);
        D3DXMatrixRotationZ(&rotation, 0.06981317f);
        D3DXMatrixMultiply(out, &scale, &rotation);
    }
    // Two-component texture coordinates enter the matrix as (u, v, 1), so the translation belongs
    // in the third row, not the fourth as for positions. It is written last because building the
    // matrix would overwrite it.
    out->_31 = ou;
    out->_32 = ov;
    return out;
}

// Keeps the folder of the base path and the bare name of the file: "field/a/x.dds" with
// "c:\tmp\n.dds" gives "field/a/n.dds". A base without a separator yields the name alone, and null
// arguments count as empty.
std::u16string MakeSiblingPath(const char16_t* basePath, const char16_t* fileName)
{
    const std::u16string base = basePath != nullptr ? basePath : u"";
    const std::u16string file = fileName != nullptr ? fileName : u"";
    const std::size_t folderEnd = base.find_last_of(u"\\/");
    const std::size_t nameStart = file.find_last_of(u"\\/:");
    std::u16string joined = folderEnd == std::u16string::npos ? std::u16string() : base.substr(0, folderEnd + 1);
    joined += nameStart == std::u16string::npos ? file : file.substr(nameStart + 1);
    if (joined.size() >= kMaxSiblingPath) joined.resize(kMaxSiblingPath - 1);
    return joined;
}

HRESULT SetSubsetNormals(D3DMesh* container, const std::vector<std::uint16_t>& vertices, const D3DXVECTOR3& vector)
{
    if (container == nullptr) return E_FAIL;
    // The callback copies the vector's twelve bytes, so the mesh must store its normals as three
    // floats.
    return VisitElement(DrawnMesh(container), D3DDECLUSAGE_NORMAL, vertices,
                        [&](std::uint8_t* normal) { std::memcpy(normal, &vector, sizeof vector); });
}

// Draws one subset under the material's own depth, culling and blend settings, where kExtendNotSet
// leaves the current device state alone. When a subset is drawn twice, the result returned is that
// of the second draw.
HRESULT DrawSubsetWithStates(D3DMesh* container, SModelMaterial* record, bool reflectionPass, bool flipCull)
{
    IDirect3DDevice9* device = Device();
    ID3DXMesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
    if (device == nullptr || mesh == nullptr || record == nullptr || record->extension == nullptr) return E_FAIL;
    const SFieldMaterialExtend& ext = *record->extension;
    // Mirroring reverses the winding of triangles, and so does a model flagged for flipped
    // culling; when both apply they cancel out. Unflipped, first culls clockwise faces and second
    // counter-clockwise ones; with b = 1 the two are exchanged.
    const std::uint32_t b = (reflectionPass != flipCull) ? 1u : 0u;
    const std::uint32_t first = b + D3DCULL_CW;
    const std::uint32_t second = D3DCULL_CCW - b;
    const std::uint32_t subset = record->materialIndex;
    const std::uint32_t savedZ = RenderStateValue(device, D3DRS_ZENABLE);
    const std::uint32_t savedZWrite = RenderStateValue(device, D3DRS_ZWRITEENABLE);
    const std::uint32_t savedSrc = RenderStateValue(device, D3DRS_SRCBLEND);
    const std::uint32_t savedDst = RenderStateValue(device, D3DRS_DESTBLEND);
    // A zWrite of 2 writes depth but no colour: with blending on, factors zero and one keep the
    // destination as it is.
    const bool depthOnly = ext.zWrite == 2;
    if (ext.zEnable != kExtendNotSet) device->SetRenderState(D3DRS_ZENABLE, static_cast<std::uint32_t>(ext.zEnable));
    if (ext.zWrite != kExtendNotSet) {
        device->SetRenderState(D3DRS_ZWRITEENABLE, ext.zWrite != 0 ? 1u : 0u);
        if (depthOnly) {
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        }
    }
    HRESULT hr = D3D_OK;
    if (ext.cullMode == kExtendNotSet) {
        const std::int32_t code = record->blendCode;
        // Translucent materials are drawn in two halves: far sides of the surface first, then the
        // sides facing the viewer, so that the near ones blend over the far ones.
        if (code >= kBlendAlpha0 && code <= kBlendAlpha3) {
            device->SetRenderState(D3DRS_CULLMODE, first);
            mesh->DrawSubset(subset);
            device->SetRenderState(D3DRS_CULLMODE, second);
            hr = mesh->DrawSubset(subset);
        } else if (code == kBlendCopyA && !depthOnly) {
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            mesh->DrawSubset(subset);
            device->SetRenderState(D3DRS_SRCBLEND, savedSrc);
            device->SetRenderState(D3DRS_DESTBLEND, savedDst);
            hr = mesh->DrawSubset(subset);
        } else {
            hr = mesh->DrawSubset(subset);
        }
    } else {
        const std::uint32_t savedCull = RenderStateValue(device, D3DRS_CULLMODE);
        std::uint32_t mode = static_cast<std::uint32_t>(ext.cullMode);
        // Modes 12 and 13 draw both sides in two passes and differ in which side comes first.
        if (mode == 12 || mode == 13) {
            device->SetRenderState(D3DRS_CULLMODE, mode == 12 ? first : second);
            mesh->DrawSubset(subset);
            device->SetRenderState(D3DRS_CULLMODE, mode == 12 ? second : first);
            hr = mesh->DrawSubset(subset);
        } else {
            // Subtracting from the sum exchanges the two culling directions, while a mode without
            // culling passes unchanged.
            if (flipCull && (mode == D3DCULL_CW || mode == D3DCULL_CCW)) mode = D3DCULL_CW + D3DCULL_CCW - mode;
            device->SetRenderState(D3DRS_CULLMODE, mode);
            hr = mesh->DrawSubset(subset);
        }
        device->SetRenderState(D3DRS_CULLMODE, savedCull);
    }
    device->SetRenderState(D3DRS_ZENABLE, savedZ);
    device->SetRenderState(D3DRS_ZWRITEENABLE, savedZWrite);
    // The blend factors were replaced up front only for depth-only materials; the kBlendCopyA
    // branch restores its own.
    if (depthOnly) {
        device->SetRenderState(D3DRS_SRCBLEND, savedSrc);
        device->SetRenderState(D3DRS_DESTBLEND, savedDst);
    }
    return hr;
}

std::int32_t FieldMaterialDraw(CModel* model, D3DFrame*, D3DMesh* container, SModelMaterial* record, void*)
{
    IDirect3DDevice9* device = Device();
    if (device == nullptr || container == nullptr || record == nullptr || record->extension == nullptr) return 1;
    SFieldRenderState& state = FieldRenderState();
    const std::uint32_t phase = state.passPhase;
    const std::uint32_t flags = record->flags;
    if (SkipsPhase(flags, phase)) return 1;
    SFieldMaterialExtend& ext = *record->extension;

    const std::uint32_t fog = RenderStateValue(device, D3DRS_FOGENABLE);
    const std::uint32_t lighting = RenderStateValue(device, D3DRS_LIGHTING);
    // True only if the state was on and this material turns it off, so the end of the function
    // restores just what was changed here.
    const bool fogOff = (flags & kMaterialFogDisable) != 0 && fog != 0;
    const bool lightOff = (flags & kMaterialLightDisable) != 0 && lighting != 0;
    if (fogOff) device->SetRenderState(D3DRS_FOGENABLE, 0);
    if (lightOff) device->SetRenderState(D3DRS_LIGHTING, 0);

    D3DTexture* texture = MaterialTexture(model, container, record);
    if ((flags & kMaterialNormalLight) != 0) {
        std::int32_t enabled = 0;
        D3DLIGHT9 light{};
        if (SUCCEEDED(device->GetLightEnable(0, &enabled)) && enabled != 0 && SUCCEEDED(device->GetLight(0, &light))) {
            // Normals are pointed straight back at light 0, so the surface takes its full diffuse
            // light whatever its shape. The vertex buffer is rewritten only when the direction
            // differs from the one remembered in the record, which spares a lock on each draw.
            const D3DXVECTOR3 v(-light.Direction.x, -light.Direction.y, -light.Direction.z);
            if (v != record->lightVector) {
                SetSubsetNormals(container, record->vertices, v);
                record->lightVector = v;
            }
        }
    }
    if (record->materialIndex < container->NumMaterials) {
        device->SetMaterial(&container->pMaterials[record->materialIndex].MatD3D);
    }
    if (ext.zBias != 0.0f) device->SetRenderState(D3DRS_DEPTHBIAS, DepthBiasWord(ext.zBias));
    const double modelTime = model != nullptr ? model->time : 0.0;
    ApplyScrolling(device, ext, modelTime);

    const bool trace = (flags & (kMaterialTrace1 | kMaterialTrace2 | kMaterialTrace3)) != 0;
    D3DXMATRIX savedWorld;
    device->GetTransform(D3DTS_WORLD, &savedWorld);
    if (trace) {
        const D3DXQUATERNION q = TraceRotation(flags, d3dApplication->eye, d3dApplication->lookAt, d3dApplication->up);
        D3DXMATRIX rotation;
        D3DXMatrixRotationQuaternion(&rotation, &q);
        D3DXMATRIX world;
        // The rotation is multiplied in front of the saved world matrix, so the material turns
        // about the model's own origin before being placed in the world.
        D3DXMatrixMultiply(&world, &rotation, &savedWorld);
        D3D_SetTransform(D3DTS_WORLD, &world);
    }

    if ((phase & kPhaseShadowDepth) != 0) {
        if ((flags & kMaterialCaster) != 0) DrawShadowPass(model, container, record, texture, false);
    } else if ((phase & kPhaseShadowReceive) != 0) {
        // A receiver whose main-image draw already included the shadow is left out here, or it
        // would be darkened twice.
        if ((flags & kMaterialReceiver) != 0 && !record->shadowFolded) {
            DrawShadowPass(model, container, record, texture, true);
        }
    } else {
        // The second slot is shared by normal maps and multi-textures. When normal mapping is not
        // wanted the slot is released, unless it holds the second texture of a multi material.
        if (NormalMapWanted(record)) {
            LoadNormalMap(container, record, texture);
        } else if ((flags & kMaterialMulti) == 0) {
            ReleaseTextureRef(SecondTexture(container, record));
        }
        // Reset before each draw outside the shadow phases, so a result from an earlier frame
        // cannot suppress the receiving pass.
        record->shadowFolded = false;
        if ((phase & (kPhaseReflection | kPhaseUnderwater)) == 0) {
            SFieldShader* shader = state.normalMapShader.get();
            const bool fold = FoldsShadow(device, record);
            if (shader != nullptr && fold) {
                // The fold is handed over before SelectShader, so it is in place when the
                // technique is chosen, and withdrawn right after, so the next material does not
                // inherit it.
                shader->FoldShadow(state.shadowMap.get(), ShadowAmbient(*state.shadowMap, *record));
            }
            // Both conditions are needed: if no technique could be selected the fixed-function
            // path draws without a shadow, and the receiving pass still has to add it.
            record->shadowFolded = SelectShader(container, record, texture) && fold;
            if (shader != nullptr) shader->FoldShadow(nullptr, 1.0f);
        }
        DrawTextured(device, model, container, record, texture, ReflectionPhase(phase));
    }

    for (std::int32_t stage = 0; stage < ext.scrollStages; ++stage) {
        device->SetTextureStageState(static_cast<std::uint32_t>(stage), D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    }
    if (ext.zBias != 0.0f) device->SetRenderState(D3DRS_DEPTHBIAS, 0);
    if (trace) D3D_SetTransform(D3DTS_WORLD, &savedWorld);
    if (fogOff) device->SetRenderState(D3DRS_FOGENABLE, fog);
    if (lightOff) device->SetRenderState(D3DRS_LIGHTING, lighting);
    SFieldShader* shader = state.normalMapShader.get();
    // The technique chosen by SelectShader stays active across the draw and is closed here, where
    // the active shader is checked first because fixed-function draws never began one.
    if (shader != nullptr && shader->effect != nullptr && D3D_ActiveShader() == shader->effect) shader->EndTechnique();
    return 1;
}

// Draws the subset with the device exactly as it stands, with no phase test, material or texture
// of its own. SeeThroughDraw uses it to lay down depth.
std::int32_t FieldClipDraw(CModel*, D3DFrame*, D3DMesh* container, SModelMaterial* record, void*)
{
    if (container != nullptr && record != nullptr && container->MeshData.pMesh != nullptr) {
        container->MeshData.pMesh->DrawSubset(record->materialIndex);
    }
    return 1;
}

std::int32_t SeeThroughAdvance(CModel*, D3DFrame*, D3DMesh* container, SModelMaterial* record, CFieldMap*,
                               double elapsed)
{
    IDirect3DDevice9* device = Device();
    if (device == nullptr || container == nullptr || record == nullptr || record->extension == nullptr) return 1;
    SFieldMaterialExtend& ext = *record->extension;
    const D3DXVECTOR3& fade = FieldRenderState().fadeTarget;
    // The largest float in x marks that no fade target is set; the camera's look-at point then
    // takes its place.
    D3DXVECTOR3 target = fade.x != 3.4028235e38f ? fade : d3dApplication->lookAt;
    D3DXVECTOR3 eye = d3dApplication->eye;
    D3DXMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    D3DXMATRIX inverse;
    // The box and the mesh are in model space, so both end points of the ray are brought there
    // instead of transforming the geometry.
    if (D3DXMatrixInverse(&inverse, nullptr, &world) != nullptr) {
        D3DXVec3TransformCoord(&target, &target, &inverse);
        D3DXVec3TransformCoord(&eye, &eye, &inverse);
    }
    const D3DXVECTOR3 direction = eye - target;
    const D3DXVECTOR3 boxMin(ext.boxMin[0], ext.boxMin[1], ext.boxMin[2]);
    const D3DXVECTOR3 boxMax(ext.boxMax[0], ext.boxMax[1], ext.boxMax[2]);
    // The box test is a cheap filter before the triangle test. The flag is cleared in between, so
    // a failed triangle test counts as no hit.
    bool hit = D3DXBoxBoundProbe(&boxMin, &boxMax, &target, &direction);
    if (hit) {
        hit = false;
        D3DXIntersectSubset(container->MeshData.pMesh, record->materialIndex, &target, &direction, &hit, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    const float before = ext.transCurrent;
    const float step = static_cast<float>(2.0 * elapsed);
    // The value moves by twice the elapsed time. With 0.1 elapsed and a minimum of 0.3, a blocked
    // view takes it from 1 through 0.8, 0.6 and 0.4 to 0.3; once clear it climbs back and stops at
    // exactly 1, which the comparison below depends on.
    ext.transCurrent = hit ? std::max(ext.transMinAlpha, ext.transCurrent - step) : std::min(1.0f, ext.transCurrent + step);
    record->blendCode = ext.transCurrent != 1.0f ? kBlendAlpha : ext.blendCode;
    if (ext.transCurrent != before) {
        // With transCurrent 0.5 and transAlpha 1 this is 127.5, cut to 127. Vertices are touched
        // only when the fade value has moved.
        const auto alpha = static_cast<std::uint32_t>(ext.transCurrent * ext.transAlpha * 255.0f);
        VisitElement(DrawnMesh(container), D3DDECLUSAGE_COLOR, record->vertices, [&](std::uint8_t* colour) {
            std::uint32_t argb = 0;
            std::memcpy(&argb, colour, sizeof argb);
            // The top byte of the colour is its alpha; the other 24 bits are kept. The cap at 255
            // stops a large value from losing its high bits in the shift.
            argb = (argb & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
            std::memcpy(colour, &argb, sizeof argb);
        });
    }
    return 1;
}

std::int32_t SeeThroughDraw(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record, void* context)
{
    IDirect3DDevice9* device = Device();
    if (device == nullptr || record == nullptr || record->extension == nullptr) return 1;
    SFieldRenderState& state = FieldRenderState();
    const std::uint32_t phase = state.passPhase;
    const SFieldMaterialExtend& ext = *record->extension;
    // A material at full opacity needs no extra passes, and the shadow phases take the plain route
    // as well.
    if ((phase & (kPhaseShadowDepth | kPhaseShadowReceive)) != 0 || ext.transCurrent == 1.0f) {
        return FieldMaterialDraw(model, frame, container, record, context);
    }
    const std::uint32_t savedCull = RenderStateValue(device, D3DRS_CULLMODE);
    const bool copy = ext.blendCode == kBlendCopy;
    if (copy) {
        // For an opaque material a first draw fills the depth buffer without changing colour. The
        // blended draw that follows then shows just the nearest surface, not the material's own
        // inner and rear faces through it.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        if (container != nullptr && record->materialIndex < container->NumMaterials) {
            device->SetMaterial(&container->pMaterials[record->materialIndex].MatD3D);
        }
        D3DTexture* texture = container != nullptr ? MaterialTexture(model, container, record) : nullptr;
        SetTextureLogged(device, 0, texture);
        SFieldShader* shader = state.normalMapShader.get();
        const bool shaded = shader != nullptr && (phase & (kPhaseUnderwater | kPhaseReflection)) == 0;
        if (shaded) {
            shader->SelectTechnique(kTechniqueDefault);
            shader->SetMaterialParameters(texture, nullptr, nullptr, nullptr, nullptr, kDefaultWaterWave,
                                          kDefaultUnderWave, kDefaultHeightScale);
        }
        FieldClipDraw(model, frame, container, record, context);
        if (shaded) shader->EndTechnique();
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    } else {
        // Materials with a blend mode of their own are split by alpha instead: this pass takes
        // pixels that meet the reference value and writes their depth.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    }
    const std::int32_t result = FieldMaterialDraw(model, frame, container, record, context);
    if (!copy) {
        // The second pass inverts the test to pick up the softer pixels the first one rejected,
        // and writes no depth, so faint edges do not hide what is drawn behind them later.
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        FieldMaterialDraw(model, frame, container, record, context);
        device->SetRenderState(D3DRS_ALPHAFUNC, kAlphaTestFunction);
    }
    device->SetRenderState(D3DRS_CULLMODE, savedCull);
    return result;
}

