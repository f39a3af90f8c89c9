// The fixed-function pipeline on the OpenGL backend against expected pixels, one table:
// stage combiners and argument modifiers, alpha testing, clip planes, texture transforms, table
// fog and point lights. Each case draws into a fresh 64x64 A8R8G8B8 render target, so alpha is
// checked as well; expected values come from the operations' definitions, not from the shaders.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "gl_fixture.h"
#include "gl_vertices.h"

namespace rothmel::test {
namespace {

// The probe positions and the pixel arithmetic in the cases are written out for this size: 32 is
// the centre, and a world unit at eye depth 5 spans 32 / 5 pixels. Changing it means reworking the
// probes and the expected light positions.
constexpr int kTargetSize = 64;
// Transparent black, so a pixel no draw reached differs from an opaque one in alpha as well as in
// colour.
constexpr D3DCOLOR kBackground = 0x00000000;

struct colour_t {
    float r, g, b, a;
};

// Channels become 0..1 floats in r, g, b, a order, while the packed form has alpha in the top
// byte. 0x40 in red gives 64 / 255, about 0.251.
colour_t Unpack(D3DCOLOR c)
{
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, (c >> 24) / 255.0f};
}

D3DCOLOR Pack(colour_t c)
{
    // Clamps before scaling, since a value above 1 would spill into the neighbouring channel once
    // shifted. Rounding is to nearest: 0.5 gives 127.5 and so 0x80.
    auto channel = [](float v) { return static_cast<D3DCOLOR>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// One pixel to read back after the draw and the colour it must have, within the tolerance the test
// body applies. Coordinates count from the top left.
struct probe_t {
    int x, y;
    D3DCOLOR colour;
};

struct pixel_case_t {
    // Also becomes the test's name in GoogleTest, so it has to be unique in the table and made of
    // letters, digits and underscores.
    std::string name;
    std::function<void(IDirect3DDevice9Ex&)> draw; // sets the states and draws
    std::vector<probe_t> probes;
};

// The operands every combiner case uses: a one-texel texture, the vertex colour and the
// texture factor.
constexpr D3DCOLOR kTexel = 0xC04080C0;
constexpr D3DCOLOR kDiffuse = 0x60C06020;
constexpr D3DCOLOR kFactor = 0xA03090F0;

// A screen quad over pixels [left, right) x [top, bottom), texture coordinates 0..1.
void DrawScreenQuad(IDirect3DDevice9Ex& d, float left, float top, float right, float bottom, D3DCOLOR colour,
                    float z = 0.0f)
{
    // Direct3D 9 puts pixel centres on integers, so the half-pixel shift places the edges between
    // pixels: 16 to 48 becomes 15.5 to 47.5 and covers pixels 16 to 47. At pixel 24, u is then (24
    // - 15.5) / 32 = 0.266, well inside the first texel of a two-texel row. The fourth component,
    // 1, is the reciprocal w, so nothing is divided by perspective.
    const screen_vertex_t v[4] = {{left - 0.5f, top - 0.5f, z, 1, colour, 0, 0},
                                  {right - 0.5f, top - 0.5f, z, 1, colour, 1, 0},
                                  {left - 0.5f, bottom - 0.5f, z, 1, colour, 0, 1},
                                  {right - 0.5f, bottom - 0.5f, z, 1, colour, 1, 1}};
    d.SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // ASSERT_EQ needs a function returning void and leaves just this helper when it fails; the
    // calling case carries on, and the test is marked as failed.
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]), D3D_OK);
}

// A quad in the z = depth plane facing -z, from (x0, y0) to (x1, y1).
void DrawWorldQuad(IDirect3DDevice9Ex& d, float x0, float y0, float x1, float y1, float depth, D3DCOLOR colour)
{
    // World y points up while v runs down the texture, so the strip starts with the y1 edge at v =
    // 0. The normal (0, 0, -1) is what the point light cases rely on for their N.L term.
    const world_vertex_t v[4] = {{x0, y1, depth, 0, 0, -1, colour, 0, 0},
                                 {x1, y1, depth, 0, 0, -1, colour, 1, 0},
                                 {x0, y0, depth, 0, 0, -1, colour, 0, 1},
                                 {x1, y0, depth, 0, 0, -1, colour, 1, 1}};
    // The flags describe the layout of world_vertex_t and have to change together with it, because
    // the device steps through the raw vertex memory by them.
    d.SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]), D3D_OK);
}

// The caller owns the returned reference and must release it. Failures are reported with EXPECT
// rather than ASSERT because the function returns a value. The texture has a single level, which
// texels fills row by row.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9Ex& d, std::uint32_t w, std::uint32_t h,
                               const std::vector<D3DCOLOR>& texels)
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(d.CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    WriteLevel(texture, texels);
    return texture;
}

// Binds a texture to a stage for the rest of the case (the device keeps the reference).
void BindTexture(IDirect3DDevice9Ex& d, std::uint32_t stage, std::uint32_t w, std::uint32_t h,
                 const std::vector<D3DCOLOR>& texels)
{
    IDirect3DTexture9* texture = MakeTexture(d, w, h, texels);
    d.SetTexture(stage, texture);
    texture->Release();
    // Point sampling makes a probe read one texel unblended. Linear filtering would mix neighbours
    // in the 2x2 texture of the transform cases, and their probes expect pure texel colours.
    d.SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d.SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
}

// With all three matrices at identity, world coordinates are clip coordinates: -1..1 in x and y
// fills the target, and z must lie in 0..1 to be visible.
void SetIdentityTransforms(IDirect3DDevice9Ex& d)
{
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    d.SetTransform(D3DTS_WORLD, &identity);
    d.SetTransform(D3DTS_VIEW, &identity);
    d.SetTransform(D3DTS_PROJECTION, &identity);
}

// Eye at z = -5 looking at +z, 90 degrees wide, depth 1..100 (a left-handed perspective).
void SetCamera(IDirect3DDevice9Ex& d)
{
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    d.SetTransform(D3DTS_WORLD, &identity);
    D3DMATRIX view = identity;
    // Direct3D multiplies row vectors from the left, so translation sits in the last row. Adding 5
    // to z puts the world plane z = 0 at eye depth 5.
    view.m[3][2] = 5.0f;
    d.SetTransform(D3DTS_VIEW, &view);
    const float zn = 1.0f;
    const float zf = 100.0f;
    D3DMATRIX projection{};
    projection.m[0][0] = 1.0f;
    projection.m[1][1] = 1.0f;
    // These two entries map depth 1 to 0 and depth 100 to 1 after the division by w.
    projection.m[2][2] = zf / (zf - zn);
    // Copies eye depth into w. The perspective division needs it, and the world fog cases expect
    // fog by that depth.
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -zn * zf / (zf - zn);
    d.SetTransform(D3DTS_PROJECTION, &projection);
}

// ---- Stage combiners ----

using operation_t = colour_t (*)(colour_t a0, colour_t a1, colour_t a2, float diffuseAlpha, float textureAlpha,
                                 float factorAlpha);

struct combiner_t {
    const char* name;
    std::uint32_t op;
    bool alphaToo; // the operation is also valid as the alpha operation
    // A plain function pointer, so the table's lambdas cannot capture anything. It returns the
    // result before saturation, and its alpha means something just where alphaToo is set.
    operation_t colour;
};

// Applies f to the four channels separately, alpha included, which lets one formula serve as both
// the colour and the alpha operation.
colour_t Each(colour_t a, colour_t b, float (*f)(float, float))
{
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}

// t = 0 gives from and t = 1 gives to. The blend operations weight argument 1 by the alpha, so
// they call this with a2 as from and a1 as to. For BlendDiffuseAlpha red goes from 192 towards 64
// by 96 / 255, giving about 144.
colour_t Lerp(colour_t from, colour_t to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// One row per operation, each with its formula on unsaturated floats. CombinerCase passes the
// factor as a0, the texel as a1 and the diffuse colour as a2, followed by the alphas of diffuse,
// texture and factor.
const combiner_t kCombiners[] = {
    {"SelectArg1", D3DTOP_SELECTARG1, true, [](colour_t, colour_t a1, colour_t, float, float, float) { return a1; }},
    {"SelectArg2", D3DTOP_SELECTARG2, true, [](colour_t, colour_t, colour_t a2, float, float, float) { return a2; }},
    {"Modulate", D3DTOP_MODULATE, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // With the shared operands red is 64 * 192 / 255, about 48, and alpha 192 * 96 / 255,
         // about 72.
         return Each(a1, a2, [](float x, float y) { return x * y; });
     }},
    {"Modulate2x", D3DTOP_MODULATE2X, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         return Each(a1, a2, [](float x, float y) { return 2 * x * y; });
     }},
    {"Modulate4x", D3DTOP_MODULATE4X, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // May leave 0..1: alpha comes to about 289 of 255 here and saturates, while red stays in
         // range at about 193.
         return Each(a1, a2, [](float x, float y) { return 4 * x * y; });
     }},
    {"Add", D3DTOP_ADD, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         return Each(a1, a2, [](float x, float y) { return x + y; });
     }},
    {"AddSigned", D3DTOP_ADDSIGNED, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         return Each(a1, a2, [](float x, float y) { return x + y - 0.5f; });
     }},
    {"AddSigned2x", D3DTOP_ADDSIGNED2X, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // The bias is taken off before doubling. Green is 2 * (128 + 96 - 127.5) = 193;
         // subtracting 0.5 after doubling would give a different colour.
         return Each(a1, a2, [](float x, float y) { return 2 * (x + y - 0.5f); });
     }},
    {"Subtract", D3DTOP_SUBTRACT, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // Argument 2 is taken from argument 1. Red, 64 - 192, is negative and saturates to 0,
         // while blue gives 192 - 32 = 160, so swapped arguments would show.
         return Each(a1, a2, [](float x, float y) { return x - y; });
     }},
    {"AddSmooth", D3DTOP_ADDSMOOTH, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // For inputs in 0..1 the sum cannot exceed 1. Red is 64 + 192 - 48, about 208, where a
         // plain Add saturates.
         return Each(a1, a2, [](float x, float y) { return x + y - x * y; });
     }},
    {"BlendDiffuseAlpha", D3DTOP_BLENDDIFFUSEALPHA, true,
     [](colour_t, colour_t a1, colour_t a2, float da, float, float) { return Lerp(a2, a1, da); }},
    {"BlendTextureAlpha", D3DTOP_BLENDTEXTUREALPHA, true,
     [](colour_t, colour_t a1, colour_t a2, float, float ta, float) { return Lerp(a2, a1, ta); }},
    {"BlendFactorAlpha", D3DTOP_BLENDFACTORALPHA, true,
     [](colour_t, colour_t a1, colour_t a2, float, float, float fa) { return Lerp(a2, a1, fa); }},
    {"BlendTextureAlphaPremultiplied", D3DTOP_BLENDTEXTUREALPHAPM, true,
     [](colour_t, colour_t a1, colour_t a2, float, float ta, float) {
         // Argument 1 counts as already multiplied by its alpha, so just argument 2 is scaled. Red
         // is 64 + 192 * (1 - 192 / 255), about 111.
         return colour_t{a1.r + a2.r * (1 - ta), a1.g + a2.g * (1 - ta), a1.b + a2.b * (1 - ta),
                         a1.a + a2.a * (1 - ta)};
     }},
    // At the first stage the current colour is the diffuse one.
    {"BlendCurrentAlpha", D3DTOP_BLENDCURRENTALPHA, true,
     [](colour_t, colour_t a1, colour_t a2, float da, float, float) { return Lerp(a2, a1, da); }},
    {"ModulateAlphaAddColor", D3DTOP_MODULATEALPHA_ADDCOLOR, false,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // The zero alpha here and in the next three rows is a filler: with alphaToo false,
         // CombinerCase replaces it with the texel's alpha. Red is 64 + 192 * 192 / 255, about
         // 209.
         return colour_t{a1.r + a1.a * a2.r, a1.g + a1.a * a2.g, a1.b + a1.a * a2.b, 0};
     }},
    {"ModulateColorAddAlpha", D3DTOP_MODULATECOLOR_ADDALPHA, false,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         return colour_t{a1.r * a2.r + a1.a, a1.g * a2.g + a1.a, a1.b * a2.b + a1.a, 0};
     }},
    {"ModulateInvAlphaAddColor", D3DTOP_MODULATEINVALPHA_ADDCOLOR, false,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         return colour_t{(1 - a1.a) * a2.r + a1.r, (1 - a1.a) * a2.g + a1.g, (1 - a1.a) * a2.b + a1.b, 0};
     }},
    {"ModulateInvColorAddAlpha", D3DTOP_MODULATEINVCOLOR_ADDALPHA, false,
     [](colour_t, colour_t a1, colour_t a2, float, float, float) {
         // The inverse is taken per colour channel of argument 1, unlike the row above, which uses
         // one inverse alpha for the three channels.
         return colour_t{(1 - a1.r) * a2.r + a1.a, (1 - a1.g) * a2.g + a1.a, (1 - a1.b) * a2.b + a1.a, 0};
     }},
    {"MultiplyAdd", D3DTOP_MULTIPLYADD, true,
     [](colour_t a0, colour_t a1, colour_t a2, float, float, float) {
         // Argument 0 is the addend. Red is 48 + 64 * 192 / 255, about 96.
         return colour_t{a0.r + a1.r * a2.r, a0.g + a1.g * a2.g, a0.b + a1.b * a2.b, a0.a + a1.a * a2.a};
     }},
    {"Lerp", D3DTOP_LERP, true,
     [](colour_t a0, colour_t a1, colour_t a2, float, float, float) {
         // Argument 0 supplies a separate weight for each channel and favours argument 1 as it
         // grows. With red at 48 / 255 the result leans to the diffuse colour: about 12 + 156 =
         // 168.
         return colour_t{a0.r * a1.r + (1 - a0.r) * a2.r, a0.g * a1.g + (1 - a0.g) * a2.g,
                         a0.b * a1.b + (1 - a0.b) * a2.b, a0.a * a1.a + (1 - a0.a) * a2.a};
     }},
};

colour_t Saturate(colour_t c)
{
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// One stage: texture as argument 1, diffuse as argument 2, factor as argument 0; the alpha
// runs the same operation where it may, else selects the texture's alpha.
pixel_case_t CombinerCase(const combiner_t& c)
{
    const colour_t t = Unpack(kTexel);
    const colour_t d = Unpack(kDiffuse);
    const colour_t f = Unpack(kFactor);
    // Worked out when the table is built, before a device is involved. The argument order must
    // match the stage states set below: ARG0 the factor, ARG1 the texture, ARG2 the diffuse
    // colour.
    colour_t expected = Saturate(c.colour(f, t, d, d.a, t.a, f.a));
    expected.a = c.alphaToo ? expected.a : t.a;
    const std::uint32_t op = c.op;
    const bool alphaToo = c.alphaToo;
    return {std::string("Combiner") + c.name,
            [op, alphaToo](IDirect3DDevice9Ex& dev) {
                BindTexture(dev, 0, 1, 1, {kTexel});
                dev.SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
                dev.SetTextureStageState(0, D3DTSS_COLOROP, op);
                dev.SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR);
                dev.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
                dev.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                // Operations that are colour-only fall back to argument 1, the texture, which is
                // why the expected alpha is t.a for them.
                dev.SetTextureStageState(0, D3DTSS_ALPHAOP, alphaToo ? op : D3DTOP_SELECTARG1);
                dev.SetTextureStageState(0, D3DTSS_ALPHAARG0, D3DTA_TFACTOR);
                dev.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                dev.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                DrawScreenQuad(dev, 16, 16, 48, 48, kDiffuse);
            },
            {{32, 32, Pack(expected)}, {8, 8, kBackground}}};
}

// A dot product is signed and scaled, and fills every channel, alpha included.
pixel_case_t DotProductCase()
{
    const colour_t t = Unpack(kTexel);
    const colour_t d = Unpack(kDiffuse);
    // Subtracting 0.5 turns 0..1 into -0.5..0.5, half the signed range. The two halvings multiply
    // to a quarter, and the factor 4 undoes that.
    const float dot = 4 * ((t.r - 0.5f) * (d.r - 0.5f) + (t.g - 0.5f) * (d.g - 0.5f) + (t.b - 0.5f) * (d.b - 0.5f));
    return {"CombinerDotProduct3",
            [](IDirect3DDevice9Ex& dev) {
                BindTexture(dev, 0, 1, 1, {kTexel});
                dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
                dev.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
                dev.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                // This would select the texel's alpha, yet the expected colour has the dot product
                // in alpha too: the colour operation's result takes precedence.
                dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                dev.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                DrawScreenQuad(dev, 16, 16, 48, 48, kDiffuse);
            },
            {{32, 32, Pack(Saturate({dot, dot, dot, dot}))}}};
}

// Argument modifiers, the constant and temporary registers, and a second stage.
std::vector<pixel_case_t> ArgumentCases()
{
    const colour_t t = Unpack(kTexel);
    const colour_t d = Unpack(kDiffuse);
    const colour_t f = Unpack(kFactor);
    const D3DCOLOR constant = 0x80204060;
    auto oneStage = [](std::uint32_t colourArg, std::uint32_t alphaArg, D3DCOLOR stageConstant) {
        // Copies the three parameters into the returned function, which outlives this call.
        // Selecting argument 1 passes the argument through unchanged, so the pixel shows the
        // argument and its modifier alone.
        return [=](IDirect3DDevice9Ex& dev) {
            BindTexture(dev, 0, 1, 1, {kTexel});
            dev.SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
            dev.SetTextureStageState(0, D3DTSS_CONSTANT, stageConstant);
            dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            dev.SetTextureStageState(0, D3DTSS_COLORARG1, colourArg);
            dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            dev.SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg);
            DrawScreenQuad(dev, 16, 16, 48, 48, kDiffuse);
        };
    };
    std::vector<pixel_case_t> cases = {
        {"ArgumentComplement", oneStage(D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0),
         {{32, 32, Pack({1 - t.r, 1 - t.g, 1 - t.b, 1 - t.a})}}},
        {"ArgumentAlphaReplicate", oneStage(D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE, 0),
         {{32, 32, Pack({d.a, d.a, d.a, d.a})}}},
        {"ArgumentTextureFactor", oneStage(D3DTA_TFACTOR, D3DTA_TFACTOR, 0), {{32, 32, kFactor}}},
        {"ArgumentStageConstant", oneStage(D3DTA_CONSTANT, D3DTA_CONSTANT, constant), {{32, 32, constant}}},
        {"ArgumentSpecular",
         [](IDirect3DDevice9Ex& dev) {
             // Without a specular colour in the vertices, the specular argument is black.
             dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
             // Adding to the diffuse colour makes a wrong specular value visible: anything but
             // black would shift the result away from kDiffuse.
             dev.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_SPECULAR);
             dev.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
             dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
             dev.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
             DrawScreenQuad(dev, 16, 16, 48, 48, kDiffuse);
         },
         {{32, 32, kDiffuse}}},
        {"TemporaryResultAndSecondStage",
         [](IDirect3DDevice9Ex& dev) {
             // Stage 0 keeps the texel in the temporary register, so stage 1 still sees the
             // diffuse colour as current and multiplies it by the texel.
             BindTexture(dev, 0, 1, 1, {kTexel});
             dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
             dev.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
             dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
             dev.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
             dev.SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
             // Stages after the first are disabled by default; setting a colour operation is what
             // turns this one on.
             dev.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
             dev.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
             dev.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEMP);
             dev.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
             // Alpha takes the same route as colour, so the temporary register is checked in all
             // four channels: 0x60 times 0xC0 gives about 72.
             dev.SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
             dev.SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEMP);
             DrawScreenQuad(dev, 16, 16, 48, 48, kDiffuse);
         },
         {{32, 32, Pack({d.r * t.r, d.g * t.g, d.b * t.b, d.a * t.a})}}},
        {"SecondStageAddsTheFactor",
         [](IDirect3DDevice9Ex& dev) {
             BindTexture(dev, 0, 1, 1, {kTexel});
             dev.SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
             // The stage's arguments are left at their defaults, texture and current, and current
             // is the diffuse colour at the first stage. The product cannot leave 0..1, so the
             // expected value needs no clamp between the stages.
             dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
             dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
             dev.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSIGNED);
             dev.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
             dev.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
             // Passes on stage 0's alpha product, about 72, unaffected by the factor. In colour,
             // green is 48 + 144 - 127.5, about 65, and red falls below zero and saturates to 0.
             dev.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
             dev.SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
             DrawScreenQuad(dev, 16, 16, 48, 48, kDiffuse);
         },
         {{32, 32, Pack(Saturate({t.r * d.r + f.r - 0.5f, t.g * d.g + f.g - 0.5f, t.b * d.b + f.b - 0.5f,
                                  t.a * d.a}))}}},
    };
    return cases;
}

// ---- Alpha test ----

// Blending stays off, so a fragment that passed would show in colour and alpha.
pixel_case_t AlphaTestCase(const char* name, std::uint32_t func, std::uint32_t ref, D3DCOLOR texel, bool passes)
{
    return {name,
            [=](IDirect3DDevice9Ex& dev) {
                BindTexture(dev, 0, 1, 1, {texel});
                dev.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
                dev.SetRenderState(D3DRS_ALPHAFUNC, func);
                dev.SetRenderState(D3DRS_ALPHAREF, ref);
                // Argument 1 is left at its default, the texture, so the tested alpha is the
                // texel's and the white vertex colour plays no part.
                dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                DrawScreenQuad(dev, 16, 16, 48, 48, 0xFFFFFFFF);
            },
            {{32, 32, passes ? texel : kBackground}}};
}

// ---- Clip planes ----

pixel_case_t ClipPlaneCase(const char* name, std::uint32_t enabled, std::vector<probe_t> probes)
{
    return {name,
            [enabled](IDirect3DDevice9Ex& dev) {
                SetIdentityTransforms(dev);
                // A point is kept where its dot product with the plane is not negative. This plane
                // keeps x >= 0, the right half of the target; the next keeps y >= 0, the upper
                // half, because y points up.
                const float keepRight[4] = {1, 0, 0, 0};
                const float keepTop[4] = {0, 1, 0, 0};
                dev.SetClipPlane(0, keepRight);
                dev.SetClipPlane(1, keepTop);
                dev.SetRenderState(D3DRS_CLIPPLANEENABLE, enabled);
                // Fills the whole target under the identity transforms; depth 0.5 keeps it between
                // the near and far limits.
                DrawWorldQuad(dev, -1, -1, 1, 1, 0.5f, 0xFF00FF00);
            },
            std::move(probes)};
}

// ---- Texture transforms ----

// A 2x2 texture (red, green / blue, white) over pixels 16..48, one texel per 16 pixels.
const std::vector<D3DCOLOR> kQuadTexels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

pixel_case_t TextureTransformCase(const char* name, std::uint32_t flags, D3DMATRIX matrix, std::vector<probe_t> probes)
{
    return {name,
            [=](IDirect3DDevice9Ex& dev) {
                BindTexture(dev, 0, 2, 2, kQuadTexels);
                // The matrix is set even when flags disable the transform, which lets
                // TextureTransformOff show that it is then ignored.
                dev.SetTransform(D3DTS_TEXTURE0, &matrix);
                dev.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, flags);
                dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                DrawScreenQuad(dev, 16, 16, 48, 48, 0xFFFFFFFF);
            },
            std::move(probes)};
}

// Starts from the identity and overwrites single entries given as {row, column, value}. The
// indices travel as floats and must be 0 to 3; if an entry is repeated, the last one wins.
D3DMATRIX Matrix(std::initializer_list<std::array<float, 3>> entries)
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    for (const auto& e : entries) {
        m.m[static_cast<int>(e[0])][static_cast<int>(e[1])] = e[2];
    }
    return m;
}

// ---- Table fog ----

// White fog over a red quad; `factor` is the share of the quad's colour left.
D3DCOLOR Fogged(float factor)
{
    // Red is full in both the quad and the fog, so it stays at 1 and green and blue carry the fog
    // share. A factor of 0.25 gives 0.75 in each, the colour 0xFFFFBFBF.
    return Pack({factor + (1 - factor), (1 - factor), (1 - factor), 1});
}

pixel_case_t ScreenTableFogCase()
{
    return {"TableFogLinearOnScreenDepth",
            [](IDirect3DDevice9Ex& dev) {
                dev.SetRenderState(D3DRS_FOGENABLE, 1);
                dev.SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
                dev.SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
                // The fog distances are floats handed over through integer render states, hence
                // FloatState. The linear factor is (end - depth) / (end - start): depth 0.5 gives
                // 0.25 / 0.5 = 0.5, and depth 0.625 gives 0.25.
                dev.SetRenderState(D3DRS_FOGSTART, gfx::FloatState(0.25f));
                dev.SetRenderState(D3DRS_FOGEND, gfx::FloatState(0.75f));
                DrawScreenQuad(dev, 0, 0, 32, 64, 0xFFFF0000, 0.5f);
                DrawScreenQuad(dev, 32, 0, 64, 64, 0xFFFF0000, 0.625f);
            },
            {{16, 32, Fogged(0.5f)}, {48, 32, Fogged(0.25f)}}};
}

pixel_case_t WorldTableFogCase(const char* name, std::uint32_t mode, float start, float end, float density,
                               float factor)
{
    return {name,
            [=](IDirect3DDevice9Ex& dev) {
                // Fog is expected by eye depth, 5, rather than by the projected depth of about
                // 0.81. With the linear range 4..6 the latter would leave the quad without fog, so
                // the case tells the two apart.
                SetCamera(dev);
                dev.SetRenderState(D3DRS_FOGENABLE, 1);
                dev.SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
                dev.SetRenderState(D3DRS_FOGTABLEMODE, mode);
                dev.SetRenderState(D3DRS_FOGSTART, gfx::FloatState(start));
                dev.SetRenderState(D3DRS_FOGEND, gfx::FloatState(end));
                dev.SetRenderState(D3DRS_FOGDENSITY, gfx::FloatState(density));
                // The quad lies 5 units in front of the eye.
                DrawWorldQuad(dev, -2, -2, 2, 2, 0.0f, 0xFFFF0000);
            },
            {{32, 32, Fogged(factor)}, {2, 2, kBackground}}};
}

// ---- Point lights ----

struct point_light_t {
    float range;
    // The constant, linear and quadratic coefficients, in that order. Their sum must not be zero
    // at a probed distance, since the expected value divides by it.
    float attenuation[3];
};

// Small quads facing a white point light one unit in front of the plane z = 0, lit per vertex;
// each is small enough to be nearly uniform, so its centre shows the light at that spot.
pixel_case_t PointLightCase(const char* name, point_light_t p)
{
    auto expected = [p](float x, float y) {
        const float distance = std::sqrt(x * x + y * y + 1.0f);
        // Past its range the light adds nothing, and without ambient light the result is opaque
        // black. With range 2 the centre spot at distance 1 is lit, while the others, at about
        // 2.69 and 3.88, are not.
        if (distance > p.range) {
            return Pack({0, 0, 0, 1});
        }
        const float attenuation =
            1.0f / (p.attenuation[0] + p.attenuation[1] * distance + p.attenuation[2] * distance * distance);
        const float lit = attenuation / distance; // N.L = 1 / distance
        // The halves and quarters are the material's diffuse colour. With coefficients 1, 1, 0 the
        // centre has attenuation 1 / 2 at distance 1, giving 0.5, 0.25 and 0.125, or 0xFF804020.
        // Values above 1 are clamped by Pack.
        return Pack({lit, lit * 0.5f, lit * 0.25f, 1});
    };
    // Quad centres in world units and the pixel whose centre each lies on: the plane is 5 units
    // from the eye, so a world unit spans 32 / 5 pixels, and pixel centres sit on integers.
    struct spot_t {
        float x, y;
        int px, py;
    };
    // For x = 2.5 the offset is 2.5 * 32 / 5 = 16 pixels, hence column 48. For y = -3.75 it is 24
    // pixels, downwards because screen y is flipped, hence row 56.
    const spot_t spots[] = {{0.0f, 0.0f, 32, 32}, {2.5f, 0.0f, 48, 32}, {0.0f, -3.75f, 32, 56}};
    std::vector<probe_t> probes;
    for (const spot_t& s : spots) {
        probes.push_back({s.px, s.py, expected(s.x, s.y)});
    }
    return {name,
            [=](IDirect3DDevice9Ex& dev) {
                SetCamera(dev);
                D3DLIGHT9 light{};
                light.Type = D3DLIGHT_POINT;
                light.Diffuse = {1, 1, 1, 1};
                light.Position = {0, 0, -1};
                light.Range = p.range;
                light.Attenuation0 = p.attenuation[0];
                light.Attenuation1 = p.attenuation[1];
                light.Attenuation2 = p.attenuation[2];
                dev.SetLight(0, &light);
                dev.LightEnable(0, true);
                D3DMATERIAL9 material{};
                material.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
                dev.SetMaterial(&material);
                // The test body turns lighting off before calling the case, so it has to be turned
                // on here.
                dev.SetRenderState(D3DRS_LIGHTING, 1);
                dev.SetRenderState(D3DRS_AMBIENT, 0);
                // Makes lighting use the material instead of the vertex colours, which are black
                // and would hide the light if they were used.
                dev.SetRenderState(D3DRS_COLORVERTEX, 0);
                for (const spot_t& s : spots) {
                    // The quad is 0.2 units wide, about 1.3 pixels, so it covers the centre of its
                    // probed pixel while its corners are lit almost alike.
                    DrawWorldQuad(dev, s.x - 0.1f, s.y - 0.1f, s.x + 0.1f, s.y + 0.1f, 0.0f, 0xFF000000);
                }
            },
            std::move(probes)};
}

std::vector<pixel_case_t> AllCases()
{
    std::vector<pixel_case_t> cases;
    for (const combiner_t& c : kCombiners) {
        cases.push_back(CombinerCase(c));
    }
    cases.push_back(DotProductCase());
    // The temporary vector lives until the loop ends, so its cases can be moved out instead of
    // copied.
    for (pixel_case_t& c : ArgumentCases()) {
        cases.push_back(std::move(c));
    }
    cases.push_back(AlphaTestCase("AlphaTestGreaterDropsAlphaBelowTheReference", D3DCMP_GREATER, 0x30, 0x20FF8040, false));
    cases.push_back(AlphaTestCase("AlphaTestGreaterKeepsAlphaAboveTheReference", D3DCMP_GREATER, 0x30, 0x40FF8040, true));
    // The texel is one step off the reference, so a comparison that lost precision would let it
    // through. The Less case below sits one step under its reference in the same way.
    cases.push_back(AlphaTestCase("AlphaTestEqualDropsOtherAlpha", D3DCMP_EQUAL, 0x80, 0x81FF8040, false));
    cases.push_back(AlphaTestCase("AlphaTestLessKeepsAlphaBelowTheReference", D3DCMP_LESS, 0x80, 0x7FFF8040, true));
    cases.push_back(ClipPlaneCase("ClipPlaneKeepsThePositiveSide", 1, {{48, 32, 0xFF00FF00}, {16, 32, kBackground}}));
    cases.push_back(ClipPlaneCase("TwoClipPlanesKeepOneQuarter", 3,
                                  {{48, 16, 0xFF00FF00}, {48, 48, kBackground}, {16, 16, kBackground}}));
    cases.push_back(ClipPlaneCase("DisabledClipPlanesClipNothing", 0, {{16, 48, 0xFF00FF00}, {48, 16, 0xFF00FF00}}));
    // Two-component coordinates enter the matrix as (u, v, 1), so row 2 holds the translation.
    // Pixel 24 goes from u = 0.266 to 0.766, the second column; pixel 40 goes from 0.766 to 1.266
    // and wraps round to the first.
    cases.push_back(TextureTransformCase("TextureTransformMovesU", D3DTTFF_COUNT2, Matrix({{2, 0, 0.5f}}),
                                         {{24, 24, kQuadTexels[1]}, {40, 24, kQuadTexels[0]}, {24, 40, kQuadTexels[3]}}));
    // At pixel 40 both coordinates shrink from 0.766 to 0.383, so the first texel covers the spot
    // where the last one would be without the transform.
    cases.push_back(TextureTransformCase("TextureTransformScales", D3DTTFF_COUNT2, Matrix({{0, 0, 0.5f}, {1, 1, 0.5f}}),
                                         {{40, 40, kQuadTexels[0]}, {24, 24, kQuadTexels[0]}}));
    // The third coordinate becomes 2 and the projected flag divides by it, so pixel 40 samples
    // 0.383 and finds the first texel. Without the division it would find the last one.
    cases.push_back(TextureTransformCase("TextureTransformProjected", D3DTTFF_COUNT3 | D3DTTFF_PROJECTED,
                                         Matrix({{2, 2, 2.0f}}), {{40, 40, kQuadTexels[0]}}));
    cases.push_back(TextureTransformCase("TextureTransformOff", D3DTTFF_DISABLE, Matrix({{2, 0, 0.5f}}),
                                         {{24, 24, kQuadTexels[0]}, {40, 40, kQuadTexels[3]}}));
    cases.push_back(ScreenTableFogCase());
    cases.push_back(WorldTableFogCase("TableFogLinearOnEyeDepth", D3DFOG_LINEAR, 4.0f, 6.0f, 0.0f, 0.5f));
    // The exponential factor is exp(-density * depth), here exp(-0.2 * 5). The squared form
    // squares the product first: (0.1 * 5)^2 = 0.25. Start and end do not enter either one.
    cases.push_back(WorldTableFogCase("TableFogExponential", D3DFOG_EXP, 0.0f, 1.0f, 0.2f, std::exp(-1.0f)));
    cases.push_back(WorldTableFogCase("TableFogExponentialSquared", D3DFOG_EXP2, 0.0f, 1.0f, 0.1f, std::exp(-0.25f)));
    cases.push_back(PointLightCase("PointLightFallsOffWithDistance", {100.0f, {1.0f, 1.0f, 0.0f}}));
    cases.push_back(PointLightCase("PointLightQuadraticAttenuation", {100.0f, {0.5f, 0.0f, 0.25f}}));
    cases.push_back(PointLightCase("PointLightEndsAtItsRange", {2.0f, {0.5f, 0.0f, 0.0f}}));
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const pixel_case_t& c, std::ostream* out) { *out << c.name; }

class fixed_function_pixels_test : public gl_device_test, public ::testing::WithParamInterface<pixel_case_t> {};

// Runs one row of the table: it creates and clears a target, sets the common states, lets the case
// draw, then reads the pixels back and compares the probes. The common states come before the draw
// so that a case can override them, as the lit ones do.
TEST_P(fixed_function_pixels_test, MatchesTheDefinition)
{
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(kTargetSize, kTargetSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, true, &target,
                                          nullptr),
              D3D_OK);
    // Binding a render target also resets the viewport to its full size, which the coordinates in
    // the cases depend on.
    ASSERT_EQ(device_->SetRenderTarget(0, target), D3D_OK);
    // Depth plays no part in visibility here: with no depth buffer and the test switched off,
    // later draws simply cover earlier ones.
    device_->SetDepthStencilSurface(nullptr);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // Lets the quads be drawn whichever way their strips wind.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
    GetParam().draw(*device_);
    const std::vector<D3DCOLOR> pixels = ReadPixels(target);
    // Has to stop the test on a mismatch, because the probes below index the vector without a
    // bounds check.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kTargetSize * kTargetSize));
    for (const probe_t& p : GetParam().probes) {
        // Pixels are stored row by row, so (48, 16) is at 16 * 64 + 48 = 1072.
        const D3DCOLOR got = pixels[static_cast<std::size_t>(p.y) * kTargetSize + p.x];
        // The tolerance of 3 leaves room for rounding in the pipeline. std::hex stays in force on
        // the stream, so the expected colour is printed in hexadecimal too, while the coordinates
        // before it are decimal.
        EXPECT_TRUE(Near(got, p.colour, 3)) << "pixel " << p.x << "," << p.y << " is " << std::hex << got
                                            << ", expected " << p.colour;
    }
    // Unbinding drops the device's references to the case's textures, which BindTexture left as
    // their last owner. The loop covers stages 0 and 1; a case that binds a texture to a later
    // stage needs a higher bound.
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        device_->SetTexture(stage, nullptr);
    }
    // Gives up the reference CreateRenderTarget returned; the device holds its own while the
    // surface remains bound as its target.
    target->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, fixed_function_pixels_test, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<pixel_case_t>& info) { return info.param.name; });

} // namespace
} // namespace rothmel::test
