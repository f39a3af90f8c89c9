// Shader effects in the program's own text form: GLSL code with techniques, passes, pass
// render states and sampler states, so that an effect keeps the names (effect, technique,
// parameter) the game uses. Lines that start with '@' are directives:
//
//   @common                         GLSL both stages see; its uniforms are the parameters
//   @vertex NAME / @fragment NAME   one stage's GLSL (a main function)
//   @sampler NAME State=value ...   sampler states of a sampler parameter (MinFilter=2 ...)
//   @specialise NAME MAX            an int parameter (0..MAX, MAX at first) that the programs see
//                                   as the constant NAME: a pass has a program for each value it
//                                   is drawn with, so loops over it unroll and end where it says
//   @technique NAME
//   @pass NAME vertex=V fragment=F [RenderState=value ...]
//
// Outside the sections only // comments may stand. Vertex inputs are inPosition, inNormal,
// inColor0, inColor1, inTexCoord0..7, inTangent, inBinormal, inBlendWeight, inBlendIndices;
// a vertex stage writes gl_Position in the device's clip space (y up, z from 0 to w).
// Matrices arrive as the game sets them, so `m * v` in GLSL is the game's row-vector v x m.
// A fragment stage writes outColor (and outColor1..3).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/d3d_states.h"
#include "platform/gfx/pixel_store.h"

class IDirect3DBaseTexture9;

namespace rothmel::gfx {

enum class param_type : std::uint8_t { floats, matrix, ints, bools, sampler2d, samplercube, block };

struct effect_param_t {
    std::string name;
    param_type type = param_type::floats;
    std::uint32_t components = 1; // per element: 1..4, 16 for matrices; 0 for blocks
    std::uint32_t count = 1;      // array length
    std::vector<std::uint8_t> value; // floats or ints; block bytes as given
    IDirect3DBaseTexture9* texture = nullptr;
    std::uint32_t unit = 0;       // texture stage of a sampler
    std::vector<std::pair<D3DSAMPLERSTATETYPE, std::uint32_t>> samplerStates;

    std::uint32_t ByteSize() const { return components * count * 4; }
    bool IsSampler() const { return type == param_type::sampler2d || type == param_type::samplercube; }
};

struct effect_pass_t {
    std::string name;
    std::string vertexName;
    std::string fragmentName;
    std::vector<std::pair<D3DRENDERSTATETYPE, std::uint32_t>> renderStates;
    // Filled when the effect is made: full stage sources, parameters, and the backend's program.
    std::string effectName;
    const std::string* common = nullptr;
    const std::string* vertexBody = nullptr;
    const std::string* fragmentBody = nullptr;
    std::vector<effect_param_t>* params = nullptr;
    // The program draws use, made for the specialised values `defines` states; those made for
    // other values are kept by their defines.
    std::string defines;
    std::unique_ptr<native_object_t> program;
    std::map<std::string, std::unique_ptr<native_object_t>> otherPrograms;
};

struct effect_technique_t {
    std::string name;
    std::vector<std::unique_ptr<effect_pass_t>> passes;
};

struct effect_specialisation_t {
    std::string name;
    std::int32_t maximum = 0;
};

struct effect_source_t {
    std::string common;
    std::map<std::string, std::string> vertexStages;
    std::map<std::string, std::string> fragmentStages;
    std::vector<effect_param_t> params;
    std::vector<effect_technique_t> techniques;
    std::vector<effect_specialisation_t> specialisations;
};

// "#define NAME value" lines of the specialised parameters' current values, each clamped to
// 0..its maximum: what a program for those values is compiled with.
std::string SpecialisationDefines(const effect_source_t& effect);

// Parses the text; on failure `errors` holds "line N: message" lines and the result is false.
bool ParseEffectSource(std::string_view text, effect_source_t& effect, std::string& errors);

// The render-state number of a state name without its prefix ("ZEnable"), case-insensitive.
bool RenderStateByName(std::string_view name, D3DRENDERSTATETYPE& state);
bool SamplerStateByName(std::string_view name, D3DSAMPLERSTATETYPE& state);

} // namespace rothmel::gfx
