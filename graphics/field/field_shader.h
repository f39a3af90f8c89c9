// The field shader: the "NormalMap" effect whose techniques draw normal-mapped, parallax,
// reflecting, cube-mapped and water materials, and the binding of its parameters from the
// device's transforms, lights, material and fog.
#pragma once
#include <array>
#include <cstdint>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device.h"

class D3DShader;
class D3DTexture;
struct SShadowMap;

enum : std::int32_t {
    kTechniqueDefault = 0,
    kTechniqueDefault2 = 1,
    kTechniqueNormal = 2,
    kTechniqueParallax = 3,
    kTechniqueReflect = 4,
    kTechniqueWater = 5,
    kTechniqueUnder = 6,
    kTechniqueWaterUnder = 7,
    kFieldTechniqueCount = 8,
};

inline constexpr std::array<const char*, kFieldTechniqueCount> kFieldTechniqueNames = {
    "DefaultMap", "DefaultMap2", "NormalMap", "ParallaxMap", "ReflectMap", "WaterMap", "UnderMap", "WaterUnderMap"};

// The effect's "LightObj" block holds eight of these in object space, the lights that are on
// first (in their order); a light that is off has the type kLightOff and nothing else.
using field_light_record_t = D3DLIGHT9;
inline constexpr std::uint32_t kLightOff = 0x7FFFFFFF;
inline constexpr std::uint32_t kLightBlockBytes = 8 * sizeof(field_light_record_t);
static_assert(kLightBlockBytes == 832);
static_assert(sizeof(D3DMATERIAL9) == 68);

struct SFieldShader {
    SFieldShader() = default;
    ~SFieldShader();
    SFieldShader(const SFieldShader&) = delete;
    SFieldShader& operator=(const SFieldShader&) = delete;

    // Sets the technique of the type (0..7), begins the effect and its pass 0.
    HRESULT SelectTechnique(std::int32_t type);
    // Binds the device state and the maps; null maps leave their parameters alone. Returns the
    // commit's result.
    HRESULT SetMaterialParameters(D3DTexture* decal, D3DTexture* normalMap, D3DTexture* reflectMap,
                                  D3DTexture* cubeMap, D3DTexture* underMap, float waterWave, float underWave,
                                  float heightScale);
    HRESULT EndTechnique();
    // The shadow map the next materials' colour is darkened by (null: none) and the light left in
    // its shadow; bound by SetMaterialParameters.
    void FoldShadow(const SShadowMap* map, float lightAmbient);

    D3DShader* effect = nullptr; // one reference
    std::int32_t techniqueType = 0;
    std::int32_t width = 0;  // of the reflection image
    std::int32_t height = 0;

private:
    void BindShadow(const D3DXMATRIX& world);

    const SShadowMap* shadow_ = nullptr;
    float shadowAmbient_ = 1.0f;
};

// The eight device lights as the effect reads them: directions and positions in the object space
// of the world matrix, the lights that are on first; with lighting off, a lit light shines plain
// white.
std::array<field_light_record_t, 8> ObjectSpaceLights(IDirect3DDevice9* device, const D3DXMATRIX& world,
                                                      bool lighting);
// What the effect's programs are made for: how many of the records are lights that are on, and
// whether any of them is a point or spot light.
struct field_light_set_t {
    std::int32_t count = 0;
    bool points = false;
};
field_light_set_t LightSet(const std::array<field_light_record_t, 8>& records);
// The material power the effect's programs are made for when it is a whole number up to
// kMostWholeShinePower (its highlight then multiplies instead of calling pow); 0 for any other.
inline constexpr std::int32_t kMostWholeShinePower = 64;
std::int32_t WholeShinePower(float power);
