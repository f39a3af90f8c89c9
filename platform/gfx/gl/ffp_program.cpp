/*
 * Replaces the Direct3D fixed-function pipeline with generated GLSL. MakeFfpKey reduces device
 * state and vertex layout to a key of small numbers, and FfpVertexSource and FfpFragmentSource
 * write the two shaders from that key alone, so equal keys can share a program. Numbers that do
 * not change the text, such as matrices, colours and light positions, go into the uniform block
 * through FillFfpUniforms. Both shaders of a program must come from the same key, or their
 * varyings will not match. A state that alters the generated text therefore belongs in the key,
 * and one that only alters a value belongs in the block. FfpKeyText and ParseFfpKey carry keys as
 * hex text.
 */
#include "platform/gfx/gl/ffp_program.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/gfx/resources.h"

namespace rothmel::gfx::gl {
namespace {

// Row-major product a x b; for Direct3D's row vectors that means a is applied first. out is
// written while the inputs are still being read, so it must not overlap them.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, float* out)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            out[i * 4 + j] = sum;
        }
    }
}

// The inverse transpose of the upper 3x3 part (what normals are transformed by).
void NormalMatrix(const float* m, float* out)
{
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    const float cofactor[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                               -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                               b * f - c * e, -(a * f - c * d), a * e - b * d};
    const float det = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
    // A matrix that flattens space has no inverse. The factor 0 then gives zero normals instead of
    // infinities, and the shader's length test copes with those.
    const float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    std::fill(out, out + 16, 0.0f);
    // inverse = adjugate / det = cofactor^T / det, so the inverse transpose is cofactor / det.
    for (int r = 0; r < 3; ++r) {
        // With a uniform scale of 2 each diagonal cofactor is 4 and det is 8, so the diagonal
        // becomes 0.5. The result is laid out by rows like the input matrix.
        for (int col = 0; col < 3; ++col) {
            out[r * 4 + col] = cofactor[r * 3 + col] * inv;
        }
    }
    out[15] = 1.0f;
}

// D3DCOLOR is packed as 0xAARRGGBB while the shader wants red first: 0x80FF0000 becomes 1, 0, 0
// and about 0.5.
void Colour(D3DCOLOR c, float* out)
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

void Value(const D3DCOLORVALUE& c, float* out)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Copied without transposing. GLSL reads the rows as columns, so matrix * vector in the shader
// equals Direct3D's row vector times matrix.
void Copy(const D3DMATRIX& m, float* out) { std::memcpy(out, &m, sizeof(float) * 16); }

// Returns 0 for the material's own colour, 1 for inColor0 and 2 for inColor1, the codes
// MaterialColour turns into GLSL. A vertex colour the layout lacks falls back to the material,
// because the shader does not declare that input.
std::uint8_t MaterialSource(const device_state_t& state, D3DRENDERSTATETYPE rs, bool has0, bool has1)
{
    if (state.render[D3DRS_COLORVERTEX] == 0) {
        return 0;
    }
    const std::uint32_t source = state.render[rs];
    if (source == D3DMCS_COLOR1 && has0) {
        return 1;
    }
    if (source == D3DMCS_COLOR2 && has1) {
        return 2;
    }
    return 0;
}

// Records one texture stage. The narrowing to bytes relies on operations and arguments being small
// numbers, including the modifier bits of the arguments.
void StageKey(const device_state_t& state, std::uint32_t s, ffp_stage_key_t& k)
{
    const auto& ts = state.stage[s];
    k.colorOp = static_cast<std::uint8_t>(ts[D3DTSS_COLOROP]);
    k.colorArg[0] = static_cast<std::uint8_t>(ts[D3DTSS_COLORARG0]);
    k.colorArg[1] = static_cast<std::uint8_t>(ts[D3DTSS_COLORARG1]);
    k.colorArg[2] = static_cast<std::uint8_t>(ts[D3DTSS_COLORARG2]);
    k.alphaOp = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAOP]);
    k.alphaArg[0] = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAARG0]);
    k.alphaArg[1] = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAARG1]);
    k.alphaArg[2] = static_cast<std::uint8_t>(ts[D3DTSS_ALPHAARG2]);
    k.resultTemp = (ts[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP ? 1 : 0;
    const IDirect3DBaseTexture9* texture = state.textures[s];
    // Without a texture the coordinate fields stay zero, so that draws differing only in unused
    // coordinate states get the same key.
    if (texture == nullptr) {
        return;
    }
    k.texture = texture->IsCube() ? 2 : 1;
    // The low half of the index state is the coordinate set and the high half the generated
    // source: 0x00020001 gives set 1 and source 2, the eye-space position. The limit of 7 keeps
    // the set within inTexCoord0 to inTexCoord7.
    k.coordSet = static_cast<std::uint8_t>(std::min<std::uint32_t>(ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7));
    k.coordSource = static_cast<std::uint8_t>(std::min<std::uint32_t>(ts[D3DTSS_TEXCOORDINDEX] >> 16, 4));
    // The low byte is the number of transformed coordinates and a higher bit asks for projection:
    // 0x103 gives a count of 3 with projected set.
    k.transformCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(ts[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF, 4));
    k.projected = (ts[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) != 0 ? 1 : 0;
}

// The block both stages declare. Its order and array sizes have to agree with ffp_uniforms_t. As
// its members are made of vec4 and mat4 alone, std140 puts no padding between them. It uses Light,
// so kLightStruct must precede it in a shader.
const char* kBlock = R"(layout(std140) uniform FixedFunction {
    mat4 uWorldView;
    mat4 uProjection;
    mat4 uNormalMatrix;
    mat4 uWorld;
    mat4 uTextureMatrix[8];
    vec4 uViewport;
    vec4 uDepthRange;
    vec4 uPixelFix;
    vec4 uAmbient;
    vec4 uMaterialDiffuse;
    vec4 uMaterialAmbient;
    vec4 uMaterialSpecular;
    vec4 uMaterialEmissive;
    vec4 uMaterialPower;
    Light uLights[8];
    vec4 uFogColor;
    vec4 uFogParams;
    vec4 uTextureFactor;
    vec4 uStageConstant[8];
    vec4 uAlphaRef;
    vec4 uClipPlanes[6];
};
)";

const char* kLightStruct = R"(struct Light {
    vec4 diffuse;
    vec4 specular;
    vec4 ambient;
    vec4 position;
    vec4 direction;
    vec4 spot;
    vec4 attenuation;
};
)";

// Returns an expression that is 1 without fog and 0 in full fog. uFogParams holds start, end and
// density in x, y and z. Linear fog from 10 to 50 at depth 20 gives (50 - 20) / 40 = 0.75; the
// lower limit on the divisor prevents a division by zero when start equals end.
std::string FogFactor(std::uint8_t mode, const char* depth)
{
    std::ostringstream s;
    switch (mode) {
    case D3DFOG_EXP:
        s << "exp(-uFogParams.z * " << depth << ")";
        break;
    case D3DFOG_EXP2:
        s << "exp(-pow(uFogParams.z * " << depth << ", 2.0))";
        break;
    default:
        s << "(uFogParams.y - " << depth << ") / max(uFogParams.y - uFogParams.x, 1e-6)";
        break;
    }
    return "clamp(" + s.str() + ", 0.0, 1.0)";
}

std::string MaterialColour(std::uint8_t source, const char* material)
{
    return source == 1 ? "inColor0" : source == 2 ? "inColor1" : material;
}

// Puts a 1 behind the last component the vertex supplies, so that a texture matrix for 2D
// coordinates can translate through its third row. A size of 0 means that the input is not
// declared, so a constant replaces it.
std::string PaddedCoord(std::uint8_t size, int set)
{
    const std::string v = "inTexCoord" + std::to_string(set);
    switch (size) {
    case 1:
        return "vec4(" + v + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + v + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + v + ".xyz, 1.0)";
    case 4:
        return v;
    default:
        return "vec4(0.0)";
    }
}

// Writes per-vertex lighting in eye space. It relies on main having defined eye and n, and it sets
// vDiffuse and vSpecular. The camera sits at the origin looking along +z, so a viewer that is not
// local lies in the fixed direction (0, 0, -1).
void WriteLighting(std::ostringstream& s, const ffp_key_t& key)
{
    s << "    vec4 mDiffuse = " << MaterialColour(key.materialSource[0], "uMaterialDiffuse") << ";\n"
      << "    vec4 mAmbient = " << MaterialColour(key.materialSource[1], "uMaterialAmbient") << ";\n"
      << "    vec4 mSpecular = " << MaterialColour(key.materialSource[2], "uMaterialSpecular") << ";\n"
      << "    vec4 mEmissive = " << MaterialColour(key.materialSource[3], "uMaterialEmissive") << ";\n"
      << "    vec3 ambientSum = uAmbient.rgb;\n    vec3 diffuseSum = vec3(0.0);\n    vec3 specularSum = vec3(0.0);\n"
      << "    vec3 toViewer = " << (key.localViewer ? "normalize(-eye.xyz)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
    // Each light gets its own braces in the shader, so names such as L and att can be repeated.
    for (int i = 0; i < key.lightCount; ++i) {
        const std::string l = "uLights[" + std::to_string(i) + "]";
        s << "    {\n";
        // L points from the surface to the light, hence the negated direction. A directional light
        // has no distance and so no attenuation.
        if (key.lightType[i] == D3DLIGHT_DIRECTIONAL) {
            s << "        vec3 L = -" << l << ".direction.xyz;\n        float att = 1.0;\n";
        } else {
            // spot.x carries the range, beyond which the light adds nothing. The tests on dist and
            // den avoid dividing by zero for a vertex at the light itself or for attenuation
            // factors that are all zero.
            s << "        vec3 d = " << l << ".position.xyz - eye.xyz;\n"
              << "        float dist = length(d);\n"
              << "        vec3 L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n"
              << "        float den = " << l << ".attenuation.x + " << l << ".attenuation.y * dist + " << l
              << ".attenuation.z * dist * dist;\n"
              << "        float att = dist <= " << l << ".spot.x ? (den > 0.0 ? 1.0 / den : 1.0) : 0.0;\n";
            // spot.z and spot.w are the cosines of the inner and outer half angles. With 0.9 and
            // 0.7, a rho of 0.8 lies halfway and gives 0.5 raised to the falloff; inside the inner
            // cone the factor is 1, outside the outer cone 0.
            if (key.lightType[i] == D3DLIGHT_SPOT) {
                s << "        float rho = dot(-L, " << l << ".direction.xyz);\n"
                  << "        float spot = rho > " << l << ".spot.z ? 1.0 : (rho <= " << l << ".spot.w ? 0.0 :\n"
                  << "            pow((rho - " << l << ".spot.w) / max(" << l << ".spot.z - " << l
                  << ".spot.w, 1e-6), " << l << ".spot.y));\n"
                  << "        att *= spot;\n";
            }
        }
        s << "        ambientSum += " << l << ".ambient.rgb * att;\n"
          << "        float ndl = max(dot(n, L), 0.0);\n"
          << "        diffuseSum += " << l << ".diffuse.rgb * ndl * att;\n";
        // Without specular the sum stays zero, so vSpecular carries no colour. With it, a surface
        // turned away from the light gets no highlight, because ndl is tested first.
        if (key.specular) {
            s << "        vec3 h = normalize(L + toViewer);\n"
              << "        float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uMaterialPower.x) : 0.0;\n"
              << "        specularSum += " << l << ".specular.rgb * spec * att;\n";
        }
        s << "    }\n";
    }
    // Lights change colour only; alpha comes straight from the diffuse and specular material
    // sources.
    s << "    vDiffuse = vec4(clamp(mEmissive.rgb + mAmbient.rgb * ambientSum + mDiffuse.rgb * diffuseSum, 0.0, "
         "1.0), clamp(mDiffuse.a, 0.0, 1.0));\n"
      << "    vSpecular = vec4(clamp(mSpecular.rgb * specularSum, 0.0, 1.0), clamp(mSpecular.a, 0.0, 1.0));\n";
}

void WriteTexCoords(std::ostringstream& s, const ffp_key_t& key)
{
    for (int st = 0; st < key.stageCount; ++st) {
        const ffp_stage_key_t& k = key.stages[st];
        // WriteVaryings declares no vTex for a stage without a texture, so nothing may be assigned
        // to one here.
        if (k.texture == 0) {
            continue;
        }
        const std::string out = "vTex" + std::to_string(st);
        std::string source;
        // Pre-transformed vertices have no eye-space normal or position to generate coordinates
        // from, so they use their own set whatever the source says.
        if (key.pretransformed || k.coordSource == 0) {
            source = PaddedCoord(key.texcoordSize[k.coordSet], k.coordSet);
        } else if (k.coordSource == 1) {
            source = "vec4(n, 1.0)";
        } else if (k.coordSource == 2) {
            source = "vec4(eye.xyz, 1.0)";
        } else if (k.coordSource == 3) {
            source = "vec4(reflect(normalize(eye.xyz), n), 1.0)";
        } else {
            source = "sphereMap(reflect(normalize(eye.xyz), n))";
        }
        s << "    " << out << " = " << source << ";\n";
        if (k.transformCount != 0) {
            s << "    " << out << " = uTextureMatrix[" << st << "] * " << out << ";\n";
        }
    }
}

// Called with "out" for the vertex shader and "in" for the fragment shader, so that names, types
// and flat qualifiers agree. Flat shading concerns the two colours; fog and texture coordinates
// are still interpolated.
void WriteVaryings(std::ostringstream& s, const ffp_key_t& key, const char* direction)
{
    const char* interpolation = key.flat ? "flat " : "";
    s << interpolation << direction << " vec4 vDiffuse;\n" << interpolation << direction << " vec4 vSpecular;\n";
    s << direction << " float vFog;\n";
    for (int st = 0; st < key.stageCount; ++st) {
        if (key.stages[st].texture != 0) {
            s << direction << " vec4 vTex" << st << ";\n";
        }
    }
}

// Gives an argument as a complete vec4 expression, since Operation appends .rgb or .a to it. The
// parentheses around a complement are needed for that: a texture argument with both modifiers
// becomes (vec4(1.0) - tex).aaaa.
std::string Argument(std::uint8_t arg, int stage)
{
    std::string base;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        base = "vDiffuse";
        break;
    // In the first stage current still equals vDiffuse, because FfpFragmentSource starts it with
    // that value.
    case D3DTA_CURRENT:
        base = "current";
        break;
    case D3DTA_TEXTURE:
        base = "tex";
        break;
    case D3DTA_TFACTOR:
        base = "uTextureFactor";
        break;
    case D3DTA_SPECULAR:
        base = "vSpecular";
        break;
    case D3DTA_TEMP:
        base = "temp";
        break;
    case D3DTA_CONSTANT:
        base = "uStageConstant[" + std::to_string(stage) + "]";
        break;
    default:
        base = "vec4(0.0)";
        break;
    }
    if ((arg & D3DTA_COMPLEMENT) != 0) {
        base = "(vec4(1.0) - " + base + ")";
    }
    if ((arg & D3DTA_ALPHAREPLICATE) != 0) {
        base = base + ".aaaa";
    }
    return base;
}

// The expression of one operation on arguments (full vec4 expressions), on the components
// `part` (".rgb" or ".a").
std::string Operation(std::uint8_t op, const std::string a[3], const std::string& part)
{
    const std::string a0 = a[0] + part;
    const std::string a1 = a[1] + part;
    const std::string a2 = a[2] + part;
    // Some operations mix the alpha of one argument into colour and have no such meaning for alpha
    // itself; for the alpha part they return the first argument.
    const bool colour = part == ".rgb";
    switch (op) {
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return a1 + " * " + a2;
    case D3DTOP_MODULATE2X:
        return a1 + " * " + a2 + " * 2.0";
    case D3DTOP_MODULATE4X:
        return a1 + " * " + a2 + " * 4.0";
    case D3DTOP_ADD:
        return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED:
        return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
        return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH:
        return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA:
        return "mix(" + a2 + ", " + a1 + ", vDiffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + a2 + ", " + a1 + ", tex.a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + a2 + ", " + a1 + ", uTextureFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return a1 + " + " + a2 + " * (1.0 - tex.a)";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + a2 + ", " + a1 + ", current.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        return colour ? a1 + " + " + a[1] + ".a * " + a2 : a1;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return colour ? a1 + " * " + a2 + " + " + a[1] + ".a" : a1;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return colour ? "(1.0 - " + a[1] + ".a) * " + a2 + " + " + a1 : a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return colour ? "(vec3(1.0) - " + a1 + ") * " + a2 + " + " + a[1] + ".a" : a1;
    // Arguments hold vectors packed into 0..1, so subtracting 0.5 and multiplying by 4 gives the
    // dot product of the unpacked ones: (0.5, 0.5, 1.0) with itself yields 4 * 0.25 = 1.
    case D3DTOP_DOTPRODUCT3:
        return colour ? "vec3(4.0 * dot(" + a[1] + ".rgb - 0.5, " + a[2] + ".rgb - 0.5))"
                      : "4.0 * dot(" + a[1] + ".rgb - 0.5, " + a[2] + ".rgb - 0.5)";
    case D3DTOP_MULTIPLYADD:
        return a0 + " + " + a1 + " * " + a2;
    // Argument 0 is the weight of argument 1: 1 selects a1 and 0 selects a2.
    case D3DTOP_LERP:
        return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    case D3DTOP_BUMPENVMAP:
    case D3DTOP_BUMPENVMAPLUMINANCE:
        return std::string("current") + part;
    default: // SELECTARG1, PREMODULATE
        return a1;
    }
}

// Writes one texture stage in its own braces, so tex and result can be declared anew in each. It
// reads current and temp as earlier stages left them.
void WriteStage(std::ostringstream& s, const ffp_key_t& key, int st)
{
    const ffp_stage_key_t& k = key.stages[st];
    s << "    {\n";
    if (k.texture != 0) {
        const std::string coord = "vTex" + std::to_string(st);
        std::string lookup;
        if (k.texture == 2) {
            lookup = coord + ".xyz";
        } else if (k.projected && k.transformCount > 1) {
            const char* w = k.transformCount == 2 ? ".y" : k.transformCount == 3 ? ".z" : ".w";
            lookup = coord + ".xy / " + coord + w;
        } else {
            lookup = coord + ".xy";
        }
        s << "        vec4 tex = texture(uTexture" << st << ", " << lookup << ");\n";
    } else {
        // White makes a missing texture neutral when it is modulated.
        s << "        vec4 tex = vec4(1.0);\n";
    }
    std::string colourArgs[3];
    std::string alphaArgs[3];
    for (int i = 0; i < 3; ++i) {
        colourArgs[i] = Argument(k.colorArg[i], st);
        alphaArgs[i] = Argument(k.alphaArg[i], st);
    }
    std::uint8_t alphaOp = k.alphaOp;
    // A stage without texture that selects the texture's alpha keeps the incoming alpha, so
    // untextured draws follow their vertex colour's alpha.
    if (k.texture == 0 && alphaOp == D3DTOP_SELECTARG1 && (k.alphaArg[1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE &&
        (k.alphaArg[1] & D3DTA_COMPLEMENT) == 0) {
        alphaOp = D3DTOP_SELECTARG2;
        alphaArgs[2] = st == 0 ? "vDiffuse" : "current";
    }
    const std::string colour = Operation(k.colorOp, colourArgs, ".rgb");
    std::string alpha;
    // The dot product fills alpha along with colour, so the stage's alpha operation is ignored in
    // this case.
    if (k.colorOp == D3DTOP_DOTPRODUCT3) {
        alpha = Operation(k.colorOp, colourArgs, ".a");
    } else if (alphaOp == D3DTOP_DISABLE) {
        // A disabled alpha operation passes on the alpha of the stage before.
        alpha = "current.a";
    } else {
        alpha = Operation(alphaOp, alphaArgs, ".a");
    }
    // Clamped after each stage, not just at the end, as later stages expect values in 0..1:
    // MODULATE4X of 0.5 and 0.8 gives 1.6 and goes on as 1.0.
    s << "        vec4 result = clamp(vec4(" << colour << ", " << alpha << "), 0.0, 1.0);\n";
    // A stage that writes temp leaves current as it was, so the next stage can use both.
    s << "        " << (k.resultTemp ? "temp" : "current") << " = result;\n";
    s << "    }\n";
}

// The expressions use the names a and ref, which FfpFragmentSource declares just before the test,
// both on the scale 0..255.
const char* Comparison(std::uint8_t func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return "false";
    case D3DCMP_LESS:
        return "a < ref";
    case D3DCMP_EQUAL:
        return "a == ref";
    case D3DCMP_LESSEQUAL:
        return "a <= ref";
    case D3DCMP_GREATER:
        return "a > ref";
    case D3DCMP_NOTEQUAL:
        return "a != ref";
    case D3DCMP_GREATEREQUAL:
        return "a >= ref";
    default:
        return "true";
    }
}

} // namespace

// Mixes in the raw bytes one after another, so any padding would count too. Keys should start from
// ffp_key_t{}, as MakeFfpKey and ParseFfpKey do, or equal states could hash differently.
std::size_t ffp_key_hash_t::operator()(const ffp_key_t& key) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&key);
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < sizeof key; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

// Writes the key's bytes in memory order, high digit first, so 0x1a becomes 1a. The text is tied
// to the layout of ffp_key_t: if fields move or change meaning, recorded keys have to be made
// again.
std::string FfpKeyText(const ffp_key_t& key)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&key);
    std::string text;
    text.reserve(2 * sizeof key);
    for (std::size_t i = 0; i < sizeof key; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

bool ParseFfpKey(std::string_view text, ffp_key_t& key)
{
    // This catches keys recorded with a structure of another size, but not fields that have been
    // swapped within the same size.
    if (text.size() != 2 * sizeof key) {
        return false;
    }
    // Accepts the lower-case digits FfpKeyText writes; upper-case letters give -1 and are refused.
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // Filled apart from key, so the caller's key stays untouched when a later digit is bad.
    ffp_key_t parsed{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&parsed);
    for (std::size_t i = 0; i < sizeof parsed; ++i) {
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    key = parsed;
    return true;
}

// Collects enabled lights in the container's order until the slots are full; further ones are
// dropped. The key and the uniforms both use this list, so light type i and uniform slot i
// describe the same light. The pointers lead into state and must not outlive a change to its
// lights.
active_lights_t ActiveLights(const device_state_t& state)
{
    active_lights_t lights;
    for (const auto& [index, slot] : state.lights) {
        if (slot.enabled && lights.count < lights.slots.size()) {
            lights.slots[lights.count++] = &slot;
        }
    }
    return lights;
}

ffp_key_t MakeFfpKey(const device_state_t& state, const std::vector<D3DVERTEXELEMENT9>& elements,
                     bool pretransformed)
{
    // Starts from zeros, and states that cannot affect the draw are left at zero below, so that
    // more draws share a program.
    ffp_key_t key{};
    key.pretransformed = pretransformed ? 1 : 0;
    for (const D3DVERTEXELEMENT9& e : elements) {
        if (e.Usage == D3DDECLUSAGE_NORMAL && e.UsageIndex == 0) {
            key.hasNormal = 1;
        } else if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0) {
            key.hasColor0 = 1;
        } else if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 1) {
            key.hasColor1 = 1;
        } else if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex < 8) {
            // The float types are numbered from 0 for one component, so FLOAT2, which is 1, gives
            // size 2. Other types are read as four components.
            const std::uint8_t size = e.Type <= D3DDECLTYPE_FLOAT4 ? static_cast<std::uint8_t>(e.Type + 1) : 4;
            key.texcoordSize[e.UsageIndex] = size;
        }
    }
    const auto& rs = state.render;
    // Pre-transformed vertices are already in screen space, so lighting and clip planes do not
    // apply to them.
    if (!pretransformed) {
        key.lighting = rs[D3DRS_LIGHTING] != 0 ? 1 : 0;
        key.clipPlanes = static_cast<std::uint8_t>(rs[D3DRS_CLIPPLANEENABLE] & 0x3F);
    }
    key.specular = rs[D3DRS_SPECULARENABLE] != 0 ? 1 : 0;
    // These settings are recorded only for lit draws, so changing a material source does not
    // create a new program for unlit ones.
    if (key.lighting) {
        key.localViewer = rs[D3DRS_LOCALVIEWER] != 0 ? 1 : 0;
        key.normalize = rs[D3DRS_NORMALIZENORMALS] != 0 ? 1 : 0;
        key.materialSource[0] = MaterialSource(state, D3DRS_DIFFUSEMATERIALSOURCE, key.hasColor0, key.hasColor1);
        key.materialSource[1] = MaterialSource(state, D3DRS_AMBIENTMATERIALSOURCE, key.hasColor0, key.hasColor1);
        key.materialSource[2] = MaterialSource(state, D3DRS_SPECULARMATERIALSOURCE, key.hasColor0, key.hasColor1);
        key.materialSource[3] = MaterialSource(state, D3DRS_EMISSIVEMATERIALSOURCE, key.hasColor0, key.hasColor1);
        const active_lights_t lights = ActiveLights(state);
        key.lightCount = static_cast<std::uint8_t>(lights.size());
        for (std::size_t i = 0; i < lights.size(); ++i) {
            key.lightType[i] = static_cast<std::uint8_t>(lights[i]->light.Type);
        }
    }
    // Table fog takes precedence over vertex fog. If neither mode is set, or vertex fog is asked
    // for with pre-transformed vertices, the factor comes from the alpha of the second vertex
    // colour.
    if (rs[D3DRS_FOGENABLE] != 0) {
        if (rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE) {
            key.fog = kFogTable;
            key.fogMode = static_cast<std::uint8_t>(rs[D3DRS_FOGTABLEMODE]);
        } else if (rs[D3DRS_FOGVERTEXMODE] != D3DFOG_NONE && !pretransformed) {
            key.fog = kFogVertex;
            key.fogMode = static_cast<std::uint8_t>(rs[D3DRS_FOGVERTEXMODE]);
            key.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0 ? 1 : 0;
        } else {
            key.fog = kFogSpecular;
        }
    }
    key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0;
    // A test that lets every pixel pass leaves alphaFunc at 0, and no test is generated.
    if (rs[D3DRS_ALPHATESTENABLE] != 0 && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) {
        key.alphaFunc = static_cast<std::uint8_t>(rs[D3DRS_ALPHAFUNC]);
    }
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        // The first disabled stage ends the chain, whatever later ones hold. With stages 0 and 1
        // in use and 2 disabled, stageCount is 2; with stage 0 disabled it is 0 and the diffuse
        // colour goes through.
        if (state.stage[s][D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            break;
        }
        StageKey(state, s, key.stages[s]);
        key.stageCount = static_cast<std::uint8_t>(s + 1);
    }
    return key;
}

const char* FfpBlockSource() { return kBlock; }

std::string FfpVertexSource(const ffp_key_t& key)
{
    std::ostringstream s;
    s << "#version 330 core\n" << kLightStruct << kBlock;
    // The locations are fixed: position 0, normal 1, colours 2 and 3, texture coordinates 4 to 11.
    // Vertex attributes have to be bound to these numbers, and inputs the layout lacks are not
    // declared.
    s << "layout(location = 0) in vec4 inPosition;\n";
    if (key.hasNormal) {
        s << "layout(location = 1) in vec3 inNormal;\n";
    }
    if (key.hasColor0) {
        s << "layout(location = 2) in vec4 inColor0;\n";
    }
    if (key.hasColor1) {
        s << "layout(location = 3) in vec4 inColor1;\n";
    }
    for (int set = 0; set < 8; ++set) {
        if (key.texcoordSize[set] != 0) {
            s << "layout(location = " << 4 + set << ") in vec4 inTexCoord" << set << ";\n";
        }
    }
    WriteVaryings(s, key, "out");
    // Only the planes in the mask are written in main, so the GL clip distances enabled for a draw
    // should match that mask.
    if (key.clipPlanes != 0) {
        s << "out float gl_ClipDistance[6];\n";
    }
    // Assumes a view along +z: a reflection straight back at the viewer, (0, 0, -1), gives m = 4
    // and lands on the centre, (0.5, 0.5).
    s << "vec4 sphereMap(vec3 r) {\n"
      << "    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z - 1.0) * (r.z - 1.0));\n"
      << "    return vec4(r.x / max(m, 1e-6) + 0.5, -r.y / max(m, 1e-6) + 0.5, 0.0, 1.0);\n"
      << "}\n";
    s << "void main() {\n";
    // Vertices without colours count as white diffuse and as black specular with zero alpha.
    s << "    vec4 c0 = " << (key.hasColor0 ? "inColor0" : "vec4(1.0)") << ";\n";
    s << "    vec4 c1 = " << (key.hasColor1 ? "inColor1" : "vec4(0.0)") << ";\n";
    // The fourth position component is 1/w. Multiplying the result by w cancels GL's own division
    // but keeps interpolation perspective-correct. In a viewport 640 wide starting at 0, x = 319.5
    // gives 320 / 640 * 2 - 1 = 0, the centre.
    if (key.pretransformed) {
        // Screen positions: D3D pixel centres sit on integers, GL's half a pixel further on.
        s << "    float w = inPosition.w > 0.0 && !isinf(inPosition.w) ? 1.0 / inPosition.w : 1.0;\n"
          << "    vec2 ndc = (inPosition.xy + vec2(0.5, uPixelFix.w) - uViewport.xy) / uViewport.zw * 2.0 - 1.0;\n"
          << "    ndc.y *= uPixelFix.z;\n"
          << "    float range = uDepthRange.y - uDepthRange.x;\n"
          << "    float z = range > 0.0 ? (inPosition.z - uDepthRange.x) / range : inPosition.z;\n"
          << "    gl_Position = vec4(ndc * w, (2.0 * z - 1.0) * w, w);\n"
          << "    vec4 eye = vec4(inPosition.xyz, w);\n"
          << "    vec3 n = vec3(0.0);\n";
    } else {
        // A pixel is 2 / width wide in normalised coordinates, so adding 1 / width times w shifts
        // by half a pixel; y gets the same shift. The negated y puts the top row of the picture at
        // GL's lowest row, as in the pre-transformed branch. 2z - w turns depth 0..w into GL's
        // -w..w.
        s << "    vec4 eye = uWorldView * inPosition;\n"
          << "    vec4 clip = uProjection * eye;\n"
          << "    gl_Position = vec4(clip.x + uPixelFix.x * clip.w,\n"
          << "                       uPixelFix.z * (-clip.y + 2.0 * uPixelFix.w * uPixelFix.y * clip.w),\n"
          << "                       2.0 * clip.z - clip.w, clip.w);\n";
        s << "    vec3 n = " << (key.hasNormal ? "(uNormalMatrix * vec4(inNormal, 0.0)).xyz" : "vec3(0.0)") << ";\n";
        if (key.normalize) {
            // The length test is needed because normalising a zero vector is undefined.
            s << "    n = length(n) > 0.0 ? normalize(n) : n;\n";
        }
        if (key.clipPlanes != 0) {
            // Clip planes are given in world space, so the distance is taken from the world
            // position and not from eye.
            s << "    vec4 worldPos = uWorld * inPosition;\n";
            for (int i = 0; i < 6; ++i) {
                if ((key.clipPlanes >> i) & 1) {
                    s << "    gl_ClipDistance[" << i << "] = dot(uClipPlanes[" << i << "], worldPos);\n";
                }
            }
        }
    }
    if (key.lighting) {
        WriteLighting(s, key);
    } else {
        s << "    vDiffuse = c0;\n    vSpecular = c1;\n";
    }
    WriteTexCoords(s, key);
    // vFog means different things by mode: for table fog it is the depth and the fragment shader
    // computes the factor per pixel; otherwise it is already the factor. It is written even
    // without fog, since it is declared in either case.
    switch (key.fog) {
    case kFogVertex:
        s << "    float fogDepth = " << (key.rangeFog ? "length(eye.xyz)" : "abs(eye.z)") << ";\n"
          << "    vFog = " << FogFactor(key.fogMode, "fogDepth") << ";\n";
        break;
    case kFogTable:
        s << "    vFog = " << (key.pretransformed ? "inPosition.z" : "abs(eye.z)") << ";\n";
        break;
    case kFogSpecular:
        s << "    vFog = " << (key.hasColor1 ? "inColor1.a" : "1.0") << ";\n";
        break;
    default:
        s << "    vFog = 1.0;\n";
        break;
    }
    s << "}\n";
    return s.str();
}

std::string FfpFragmentSource(const ffp_key_t& key)
{
    std::ostringstream s;
    s << "#version 330 core\n" << kLightStruct << kBlock;
    WriteVaryings(s, key, "in");
    // The sampler is named after its stage number, and stages without a texture declare none, so
    // the numbers can have gaps.
    for (int st = 0; st < key.stageCount; ++st) {
        if (key.stages[st].texture != 0) {
            s << "uniform " << (key.stages[st].texture == 2 ? "samplerCube" : "sampler2D") << " uTexture" << st
              << ";\n";
        }
    }
    s << "layout(location = 0) out vec4 outColor;\n";
    s << "void main() {\n    vec4 current = vDiffuse;\n    vec4 temp = vec4(0.0);\n";
    // Stages run in order and pass their result on through current and temp.
    for (int st = 0; st < key.stageCount; ++st) {
        WriteStage(s, key, st);
    }
    // Specular is added after the texture stages so that textures do not darken highlights, and
    // before fog so that fog covers them.
    if (key.specular) {
        s << "    current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    }
    // Fog changes colour only, so the alpha test below still sees the alpha of the stages.
    if (key.fog != kFogNone) {
        const std::string factor = key.fog == kFogTable ? FogFactor(key.fogMode, "vFog") : "clamp(vFog, 0.0, 1.0)";
        s << "    current.rgb = mix(uFogColor.rgb, current.rgb, " << factor << ");\n";
    }
    // Rounding to 0..255 makes the comparison work on whole steps, as with 8-bit alpha: 0.5
    // becomes floor(128.0) = 128 and passes GREATEREQUAL with a reference of 128. Without it,
    // EQUAL would hardly ever match.
    if (key.alphaFunc != 0) {
        s << "    float a = floor(current.a * 255.0 + 0.5);\n    float ref = uAlphaRef.x;\n"
          << "    if (!(" << Comparison(key.alphaFunc) << ")) discard;\n";
    }
    s << "    outColor = current;\n}\n";
    return s.str();
}

// Fills the values that go with a key made from the same state. The block is cleared first, so
// unused lights and spare components are zero.
void FillFfpUniforms(const device_state_t& state, ffp_uniforms_t& u)
{
    std::memset(&u, 0, sizeof u);
    Multiply(state.world[0], state.view, u.worldView);
    Copy(state.projection, u.projection);
    // Reads the product computed above, so worldView has to be filled first.
    NormalMatrix(u.worldView, u.normalMatrix);
    Copy(state.world[0], u.world);
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        Copy(state.textureTransform[s], u.textureMatrix[s]);
        Colour(state.stage[s][D3DTSS_CONSTANT], u.stageConstant[s]);
    }
    const D3DVIEWPORT9& vp = state.viewport;
    u.viewport[0] = static_cast<float>(vp.X);
    u.viewport[1] = static_cast<float>(vp.Y);
    // A viewport of size zero counts as one pixel, which keeps the divisions below and in the
    // shader finite.
    u.viewport[2] = static_cast<float>(std::max(vp.Width, 1u));
    u.viewport[3] = static_cast<float>(std::max(vp.Height, 1u));
    u.depthRange[0] = vp.MinZ;
    u.depthRange[1] = vp.MaxZ;
    // x and y are half a pixel in normalised coordinates, 1/640 for a width of 640. z is the sign
    // applied to y, and w the half-pixel offset for y.
    u.pixelFix[0] = 1.0f / u.viewport[2];
    u.pixelFix[1] = 1.0f / u.viewport[3];
    u.pixelFix[2] = 1.0f;
    u.pixelFix[3] = 0.5f;
    Colour(state.render[D3DRS_AMBIENT], u.ambient);
    Value(state.material.Diffuse, u.materialDiffuse);
    Value(state.material.Ambient, u.materialAmbient);
    Value(state.material.Specular, u.materialSpecular);
    Value(state.material.Emissive, u.materialEmissive);
    u.materialPower[0] = state.material.Power;
    const D3DMATRIX& v = state.view;
    const active_lights_t lights = ActiveLights(state);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const D3DLIGHT9& l = lights[i]->light;
        ffp_light_t& out = u.lights[i];
        Value(l.Diffuse, out.diffuse);
        Value(l.Specular, out.specular);
        Value(l.Ambient, out.ambient);
        const D3DVECTOR& p = l.Position;
        for (int c = 0; c < 3; ++c) {
            // Lights are given in world space and moved to eye space here, where the shader has
            // its vertices. A position takes the view's translation in row 3; a direction below
            // does not.
            out.position[c] = p.x * v.m[0][c] + p.y * v.m[1][c] + p.z * v.m[2][c] + v.m[3][c];
        }
        out.position[3] = 1.0f;
        const D3DVECTOR& d = l.Direction;
        float length = 0;
        for (int c = 0; c < 3; ++c) {
            out.direction[c] = d.x * v.m[0][c] + d.y * v.m[1][c] + d.z * v.m[2][c];
            length += out.direction[c] * out.direction[c];
        }
        length = std::sqrt(length);
        // A zero direction stays zero instead of being divided by its length.
        for (int c = 0; c < 3 && length > 0; ++c) {
            out.direction[c] /= length;
        }
        out.spot[0] = l.Range;
        out.spot[1] = l.Falloff;
        // Theta and Phi are full cone angles in radians, but the shader compares with the angle
        // from the axis: a cone of 60 degrees gives cos 30, about 0.866.
        out.spot[2] = std::cos(l.Theta / 2.0f);
        out.spot[3] = std::cos(l.Phi / 2.0f);
        out.attenuation[0] = l.Attenuation0;
        out.attenuation[1] = l.Attenuation1;
        out.attenuation[2] = l.Attenuation2;
    }
    Colour(state.render[D3DRS_FOGCOLOR], u.fogColor);
    // Fog states keep a float's bits in an integer, so they are reinterpreted and not converted:
    // 0x3F800000 is 1.0.
    u.fogParams[0] = StateFloat(state.render[D3DRS_FOGSTART]);
    u.fogParams[1] = StateFloat(state.render[D3DRS_FOGEND]);
    u.fogParams[2] = StateFloat(state.render[D3DRS_FOGDENSITY]);
    Colour(state.render[D3DRS_TEXTUREFACTOR], u.textureFactor);
    // Kept on the scale 0..255 to match the rounded alpha in the fragment shader.
    u.alphaRef[0] = static_cast<float>(state.render[D3DRS_ALPHAREF] & 0xFF);
    // All six planes are copied whether enabled or not; the key's mask decides which ones the
    // shader reads.
    for (std::size_t i = 0; i < 6; ++i) {
        std::memcpy(u.clipPlanes[i], state.clipPlanes[i].data(), 4 * sizeof(float));
    }
}

} // namespace rothmel::gfx::gl
