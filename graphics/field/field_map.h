// Field maps and the field render state they share: every live map is listed in creation
// order, the first being the current one; the render state (feature bits, pass phase and hook,
// render targets, shadow map, field shader, water plane, fade target) is reset when the first
// map is made and released with the last.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_math.h"

class CModel;
class CXFileExtend;
class D3DSurface;
class D3DTexture;
struct SFieldGlare;
struct SFieldShader;
struct SShadowMap;

// featureFlags: which field features are wanted and possible.
enum : std::uint32_t {
    kFieldPoket = 0x2,
    kFieldClip = 0x4,
    kFieldStencil = kFieldPoket | kFieldClip,
    kFieldTrans = 0x8,
    kFieldWater = 0x10,
    kFieldReflect = 0x20,
    kFieldMulti = 0x40,
    kFieldBump = 0x80,
    kFieldNormalMap = 0x100,
    kFieldCubeMap = 0x800,
    kFieldBackground = 0x1000000,
    kFieldSky = 0x2000000,
    kFieldUnderwater = 0x4000000,
    kFieldGlare = 0x8000000,
    kFieldShadowDepth = 0x10000000,
    kFieldShadowReceive = 0x20000000,
    kFieldShadowMap = kFieldShadowDepth | kFieldShadowReceive,
    // What loading a field model always asks for, beside its materials' bits; the target
    // preparation keeps what can be had.
    kFieldLoadRequests = 0x3B000000,
    // Lost without pixel (vertex) shader 2.0.
    kFieldPixelShaderFeatures = 0x34000920,
    kFieldVertexShaderFeatures = 0x04000920,
};

// passPhase: what the scene passes draw now (0: the main image).
enum : std::uint32_t {
    kPhaseReflection = 0x20,
    kPhaseUnderwater = 0x4000000,
    kPhaseShadowDepth = 0x10000000,
    kPhaseShadowReceive = 0x20000000,
};

// The render targets of the field render state.
enum : std::size_t {
    kTargetBackground = 0,
    kTargetReflect = 1,
    kTargetUnder = 2,
    kTargetSky = 3,
    kTargetScene = 4,
    kTargetGlare = 5,
    kTargetStreaks = 6,
    kFieldTargetCount = 7,
};

class CFieldMap;

// Called between the scene passes with (code, passPhase, map); 0 ends the scene drawing.
using field_pass_hook_t = std::int32_t (*)(std::int32_t code, std::uint32_t passPhase, CFieldMap* map);

struct SFieldRenderState {
    std::uint32_t featureFlags = 0;
    std::uint32_t passPhase = 0;
    field_pass_hook_t passHook = nullptr;
    void* passHookData = nullptr;
    std::array<D3DTexture*, kFieldTargetCount> targets{};
    // The depth buffer drawn with the targets above (null until one is drawn into with depth).
    D3DSurface* targetDepth = nullptr;
    std::unique_ptr<SShadowMap> shadowMap;
    std::unique_ptr<SFieldShader> normalMapShader;
    std::unique_ptr<SFieldGlare> glare;
    D3DXVECTOR3 waterTop{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 waterPoint{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 waterNormal{0.0f, 0.0f, 0.0f}; // zero: no water plane yet
    D3DXPLANE waterPlane{0.0f, 0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 fadeTarget{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}; // x at FLT_MAX: unset
    // The shadow map holds this scene's casters: the main image's opaque receivers drawn by the
    // field shader darken themselves instead of being drawn again by the receiving pass.
    bool shadowFold = false;

    SFieldRenderState();
    ~SFieldRenderState();
    SFieldRenderState(SFieldRenderState&&) noexcept;
    SFieldRenderState& operator=(SFieldRenderState&&) noexcept;
    // Releases the targets and their depth buffer, the shadow map, the field shader and the glare.
    void ReleaseAll();
};

SFieldRenderState& FieldRenderState();

class CFieldMap {
public:
    CFieldMap();
    virtual ~CFieldMap();
    CFieldMap(const CFieldMap&) = delete;
    CFieldMap& operator=(const CFieldMap&) = delete;

    void AddRef() { ++refCount; }
    // Drops one reference; the last destroys the map. Returns the references left.
    std::int32_t Release();

    // Loads the field's model with its material set-up; null on failure (the map is then
    // without a model).
    CModel* LoadModel(const char16_t* path, CXFileExtend* definitions, void* userData, const D3DXMATRIX* offset,
                      bool forceCopy, std::uint32_t loadFlags);

    std::int32_t refCount = 1;
    CModel* model = nullptr; // one reference
    std::u16string name;
};

// Every live field map, in creation order.
const std::vector<CFieldMap*>& FieldMapList();
// The current field map, or null.
CFieldMap* CurrentFieldMap();
// The first map whose model was loaded from the path (compared without regard to case).
CFieldMap* FindFieldMap(const char16_t* path);

// The texture quality level q of the options: field textures and targets are made at their size
// divided by 2^q.
extern std::int32_t TextureQualityLevel;

// The feature bits a device without pixel or vertex shaders or without a stencil buffer cannot
// have.
std::uint32_t FieldCapabilityMask();
