// The fixed-function pipeline as generated shader programs: the state that changes the code
// is condensed into a key (one program per key, cached), the rest travels in one uniform
// block shared by every such program.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device_state.h"

namespace rothmel::gfx::gl {

struct ffp_stage_key_t {
    std::uint8_t colorOp;
    std::uint8_t colorArg[3]; // arguments 0, 1, 2 (with modifiers)
    std::uint8_t alphaOp;
    std::uint8_t alphaArg[3];
    std::uint8_t resultTemp;
    std::uint8_t texture;        // 0 none bound, 1 2D, 2 cube
    std::uint8_t coordSet;       // texture coordinate set
    std::uint8_t coordSource;    // 0 the set, 1 normal, 2 position, 3 reflection, 4 sphere map
    std::uint8_t transformCount; // 0: no texture transform
    std::uint8_t projected;
};

enum : std::uint8_t { kFogNone = 0, kFogVertex = 1, kFogTable = 2, kFogSpecular = 3 };

struct ffp_key_t {
    std::uint8_t pretransformed;
    std::uint8_t hasNormal;
    std::uint8_t hasColor0;
    std::uint8_t hasColor1;
    std::uint8_t texcoordSize[8]; // 0 when the set is absent
    std::uint8_t lighting;
    std::uint8_t specular;
    std::uint8_t localViewer;
    std::uint8_t normalize;
    std::uint8_t materialSource[4]; // diffuse, ambient, specular, emissive: 0 material, 1 colour 0, 2 colour 1
    std::uint8_t lightCount;
    std::uint8_t lightType[8];
    std::uint8_t fog;
    std::uint8_t fogMode;
    std::uint8_t rangeFog;
    std::uint8_t flat;
    std::uint8_t clipPlanes;
    std::uint8_t alphaFunc; // 0: no alpha test
    std::uint8_t stageCount;
    ffp_stage_key_t stages[kStageCount];

    bool operator==(const ffp_key_t& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

struct ffp_key_hash_t {
    std::size_t operator()(const ffp_key_t& key) const;
};

// The key of a draw with the given vertex layout.
ffp_key_t MakeFfpKey(const device_state_t& state, const std::vector<D3DVERTEXELEMENT9>& elements,
                     bool pretransformed);

// The enabled lights the key counts, in index order, at most eight: asked for twice a draw, so
// kept off the heap.
struct active_lights_t {
    std::array<const light_slot_t*, 8> slots{};
    std::size_t count = 0;

    std::size_t size() const { return count; }
    const light_slot_t* operator[](std::size_t i) const { return slots[i]; }
};
active_lights_t ActiveLights(const device_state_t& state);

// A key as text (its bytes in hex) and back; text of another length or with other characters
// than hex digits is refused.
std::string FfpKeyText(const ffp_key_t& key);
bool ParseFfpKey(std::string_view text, ffp_key_t& key);

// The keys the demo game draws with, recorded from its draw-time builds: their programs are
// built when the device is made, before the first frame.
const std::vector<std::string_view>& KnownFfpKeys();

std::string FfpVertexSource(const ffp_key_t& key);
std::string FfpFragmentSource(const ffp_key_t& key);

// The uniform block, laid out by the std140 rules (only vec4 and mat4 members).
struct ffp_light_t {
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float position[4];  // view space
    float direction[4]; // view space, normalised
    float spot[4];      // range, falloff, cos(theta / 2), cos(phi / 2)
    float attenuation[4];
};

struct ffp_uniforms_t {
    float worldView[16];
    float projection[16];
    float normalMatrix[16];
    float world[16];
    float textureMatrix[kStageCount][16];
    float viewport[4];   // x, y, width, height
    float depthRange[4]; // min z, max z
    float pixelFix[4];   // 1 / width, 1 / height of the viewport; the sign of GL's y to the device's;
                         // the vertical shift to GL's pixel centres, in pixels
    float ambient[4];
    float materialDiffuse[4];
    float materialAmbient[4];
    float materialSpecular[4];
    float materialEmissive[4];
    float materialPower[4];
    ffp_light_t lights[8];
    float fogColor[4];
    float fogParams[4]; // start, end, density
    float textureFactor[4];
    float stageConstant[kStageCount][4];
    float alphaRef[4];
    float clipPlanes[6][4];
};

void FillFfpUniforms(const device_state_t& state, ffp_uniforms_t& uniforms);

// The block's declaration as GLSL, shared by both stages of every generated program.
const char* FfpBlockSource();

} // namespace rothmel::gfx::gl
