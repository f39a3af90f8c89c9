// Field maps and the field render state they share: every live map is listed in creation
// order, the first being the current one; the render state (feature bits, pass phase and hook,
// targets, shadow map, water plane, fade target) exists from the first map to the last.
#pragma once
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_math.h"

class CModel;
class CFieldMap;
class CXFileExtend;
class D3DTexture;
struct SShadowMap;

// Field feature bits.
enum : std::uint32_t {
    kFieldPoket = 0x2,
    kFieldClip = 0x4,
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
    // What loading a field model always asks for, beside its materials' bits.
    kFieldLoadRequests = 0x3B000000,
};

// What the scene passes are drawing (passPhase); 0 is the main image.
enum : std::uint32_t {
    kPhaseReflection = 0x20,
    kPhaseUnderwater = 0x4000000,
    kPhaseShadowDepth = 0x10000000,
    kPhaseShadowReceive = 0x20000000,
};

// Called between the scene passes with (code, passPhase, map); 0 ends the scene drawing.
using field_pass_hook_t = std::int32_t (*)(std::int32_t code, std::uint32_t passPhase, CFieldMap* map);

struct SFieldRenderState {
    std::uint32_t featureFlags = 0;
    std::uint32_t passPhase = 0;
    field_pass_hook_t passHook = nullptr;
    void* passHookData = nullptr;
    D3DTexture* targets[6] = {};
    SShadowMap* shadowMap = nullptr;
    D3DXVECTOR3 waterTop{0, 0, 0};
    D3DXVECTOR3 waterPoint{0, 0, 0};
    D3DXVECTOR3 waterNormal{0, 0, 0};
    D3DXPLANE waterPlane{0, 0, 0, 0};
    D3DXVECTOR3 fadeTarget{FLT_MAX, FLT_MAX, FLT_MAX};
};

SFieldRenderState& FieldRenderState();

class CFieldMap {
public:
    CFieldMap();
    virtual ~CFieldMap();
    CFieldMap(const CFieldMap&) = delete;
    CFieldMap& operator=(const CFieldMap&) = delete;

    void AddRef() { ++refCount; }
    std::int32_t Release();

    // Loads the field's model with its material set-up; null on failure (the map is then
    // without a model).
    CModel* LoadModel(const char16_t* path, CXFileExtend* definitions, void* userData, const D3DXMATRIX* offset,
                      bool forceCopy, std::uint32_t loadFlags);

    std::int32_t refCount = 1;
    CModel* model = nullptr;
    std::u16string name;
};

// Every live field map, in creation order.
const std::vector<CFieldMap*>& FieldMapList();
// The first listed map, or null.
CFieldMap* CurrentFieldMap();
// The first map whose model was loaded from the path (compared without regard to case).
CFieldMap* FindFieldMap(const char16_t* path);
