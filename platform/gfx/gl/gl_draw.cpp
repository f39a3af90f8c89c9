// Draws and clears: fixed state, programs, uniforms and vertex streams.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/effect_source.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/gl/gl_objects.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/gfx/vertex_layout.h"

namespace rothmel::gfx::gl {
namespace {

// Turns Direct3D 9 state, clears and draws into GL calls and leaves out those GL does not need.
// Draw binds the targets first, because the row direction of the window or texture decides
// viewport, scissor, winding and the vertical sign in the shader. It then chooses an effect or
// fixed-function program, uploads uniforms, binds textures, applies fixed state and clip planes,
// points the attributes at their buffers and issues the call. Serials skip whole steps, and cache_
// and attributes_ skip single calls. Clear sets masks and scissor directly, so it corrects the
// cache and forces the next draw to compare its states again.
GLenum Compare(std::uint32_t func)
{
    // Indexed by the D3DCMP value, which runs from 1 to 8, so slot 0 is only a filler.
    // D3DCMP_LESSEQUAL is 4 and picks GL_LEQUAL. Values past the table let everything pass.
    static constexpr GLenum kMap[] = {GL_ALWAYS, GL_NEVER,   GL_LESS,     GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func < 9 ? kMap[func] : GL_ALWAYS;
}

// D3DBLEND_ONE has no case of its own and reaches the default together with unknown values. The
// two BOTH factors give only their source half here; BlendPair supplies the destination half.
GLenum BlendFactor(std::uint32_t blend)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
    case D3DBLEND_BOTHSRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BOTHINVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
        // Reads the colour set by glBlendColor, which ApplyFixedState keeps equal to
        // D3DRS_BLENDFACTOR while blending is on.
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// A source factor of BOTHSRCALPHA / BOTHINVSRCALPHA also decides the destination factor.
void BlendPair(std::uint32_t src, std::uint32_t dst, GLenum& glSrc, GLenum& glDst)
{
    glSrc = BlendFactor(src);
    // The destination argument is ignored in these two cases. BOTHSRCALPHA with a destination of
    // ZERO still blends as source alpha and one minus source alpha.
    if (src == D3DBLEND_BOTHSRCALPHA) {
        glDst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        glDst = GL_SRC_ALPHA;
    } else {
        glDst = BlendFactor(dst);
    }
}

// Both interfaces subtract in the same direction: SUBTRACT is source minus destination and
// REVSUBTRACT the reverse, so the names map straight across. D3DBLENDOP_ADD and unknown values
// take the default.
GLenum BlendOp(std::uint32_t op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLenum StencilOp(std::uint32_t op)
{
    // Indexed by D3DSTENCILOP, 1 to 8. The names cross over: the device's INCRSAT (4) is GL_INCR,
    // which stops at the maximum, while the device's INCR (7) wraps and so needs GL_INCR_WRAP. The
    // decrements pair up likewise.
    static constexpr GLenum kMap[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op < 9 ? kMap[op] : GL_KEEP;
}

// D3DPT_TRIANGLELIST has no case and arrives at GL_TRIANGLES through the default.
GLenum Primitive(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Gives each vertex usage a fixed attribute location, which the vertex shaders must share. COLOR1
// lands on 3 and TEXCOORD3 on 7; TEXCOORD8 would run into the tangent's slot 12 and gets -1. A
// result of -1 means that the element is not fed to the shader. POSITION and POSITIONT share
// location 0, so a layout should carry one of them.
int Location(const D3DVERTEXELEMENT9& e)
{
    switch (e.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT:
        return e.UsageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_NORMAL:
        return e.UsageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_COLOR:
        return e.UsageIndex < 2 ? 2 + e.UsageIndex : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return e.UsageIndex < 8 ? 4 + e.UsageIndex : -1;
    case D3DDECLUSAGE_TANGENT:
        return e.UsageIndex == 0 ? 12 : -1;
    case D3DDECLUSAGE_BINORMAL:
        return e.UsageIndex == 0 ? 13 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
        return e.UsageIndex == 0 ? 14 : -1;
    case D3DDECLUSAGE_BLENDINDICES:
        return e.UsageIndex == 0 ? 15 : -1;
    default:
        return -1;
    }
}

// The pointer refers to whichever buffer is bound to GL_ARRAY_BUFFER at this moment, so
// SetAttributes binds first. With a buffer bound, GL reads the pointer argument as a byte offset,
// hence the cast.
void AttributePointer(GLuint location, std::uint8_t type, GLsizei stride, GLintptr offset)
{
    const void* pointer = reinterpret_cast<const void*>(offset);
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_FLOAT4:
        // The four float types have consecutive values, so the distance from FLOAT1 gives the
        // component count: FLOAT3 is 2 past it and yields 3.
        glVertexAttribPointer(location, type - D3DDECLTYPE_FLOAT1 + 1, GL_FLOAT, GL_FALSE, stride, pointer);
        break;
    case D3DDECLTYPE_D3DCOLOR:
        // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA in place of a count puts
        // red first for the shader, and GL accepts it with bytes only when they are normalized.
        glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
        break;
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
        // The comparison serves as the normalize flag: a byte of 255 arrives as 255.0 from UBYTE4
        // and as 1.0 from UBYTE4N. The short types below work the same way.
        glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, type == D3DDECLTYPE_UBYTE4N, stride, pointer);
        break;
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
        glVertexAttribPointer(location, 2, GL_SHORT, type == D3DDECLTYPE_SHORT2N, stride, pointer);
        break;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
        glVertexAttribPointer(location, 4, GL_SHORT, type == D3DDECLTYPE_SHORT4N, stride, pointer);
        break;
    case D3DDECLTYPE_USHORT2N:
        glVertexAttribPointer(location, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, pointer);
        break;
    case D3DDECLTYPE_USHORT4N:
        glVertexAttribPointer(location, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride, pointer);
        break;
    case D3DDECLTYPE_UDEC3:
        // GL takes the packed 10-bit types with a size of 4 or GL_BGRA, not with 3.
        glVertexAttribPointer(location, 4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, stride, pointer);
        break;
    case D3DDECLTYPE_DEC3N:
        glVertexAttribPointer(location, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, pointer);
        break;
    case D3DDECLTYPE_FLOAT16_2:
        glVertexAttribPointer(location, 2, GL_HALF_FLOAT, GL_FALSE, stride, pointer);
        break;
    case D3DDECLTYPE_FLOAT16_4:
        glVertexAttribPointer(location, 4, GL_HALF_FLOAT, GL_FALSE, stride, pointer);
        break;
    default:
        break;
    }
}

bool SameElements(const std::vector<D3DVERTEXELEMENT9>& a, const std::vector<D3DVERTEXELEMENT9>& b)
{
    // The element is two 16-bit fields followed by four bytes, without padding, so comparing bytes
    // compares fields. The sizes are checked first, so memcmp stays inside both arrays.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(D3DVERTEXELEMENT9)) == 0;
}

// Minimum resolvable depth difference of the bound depth buffer, for depth bias.
float DepthUnits(const IDirect3DSurface9* depth)
{
    if (depth == nullptr) {
        return 0.0f;
    }
    // The result is a count of depth steps, used as a multiplier: 2^16 - 1 or 2^24 - 1. The device
    // states its bias as a depth value and GL in steps, so a bias of 0.001 on D16 becomes about
    // 65.5 units.
    switch (depth->format()) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
        return 65535.0f;
    default:
        return 16777215.0f;
    }
}

} // namespace

// Must run before anything that depends on the row direction, as it sets drawingToWindow_ and
// targetHeight_. It returns false when no framebuffer can be had for the set, and Draw and Clear
// then give up with D3DERR_INVALIDCALL.
bool gl_backend_t::BindTargets(const device_state_t& state)
{
    GLuint fbo = 0;
    if (!Framebuffer(state.renderTargets, state.depthStencil, fbo)) {
        return false;
    }
    if (fbo != boundFramebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        boundFramebuffer_ = fbo;
    }
    // A depth-only pass has no first colour target, so its depth surface gives the height.
    const IDirect3DSurface9* first = state.renderTargets[0] != nullptr ? state.renderTargets[0] : state.depthStencil;
    const std::uint32_t height = first != nullptr ? first->height() : 0;
    if (drawingToWindow_ != (fbo == 0) || targetHeight_ != height) {
        // Viewport, scissor and winding depend on which way the rows run.
        drawingToWindow_ = fbo == 0;
        targetHeight_ = height;
        // The device state's serial does not change with the kind of target seen here, so without
        // this reset Draw would keep a viewport and winding made for the previous one.
        fixedStateSerial_ = 0;
    }
    return true;
}

// Each block works out the wanted GL value, compares it with the cache, and on a difference calls
// GL and records it. Parameters of a feature that is off, such as blend factors or the scissor
// box, are not sent, and their cached values remain those last sent. Code elsewhere that changes
// one of these states has to write the cache too.
void gl_backend_t::ApplyFixedState(const device_state_t& state, bool hasDepth, bool hasStencil)
{
    const auto& rs = state.render;
    gl_state_cache_t& c = cache_;
    const bool force = !c.valid;
    c.valid = true;

    const D3DVIEWPORT9& vp = state.viewport;
    const RECT area{static_cast<std::int32_t>(vp.X), static_cast<std::int32_t>(vp.Y),
                    static_cast<std::int32_t>(vp.X + vp.Width), static_cast<std::int32_t>(vp.Y + vp.Height)};
    // glViewport wants the corner with the lowest GL y. Where rows run upwards, a viewport at Y
    // 100 with 200 rows in a target of 600 therefore starts at 600 - 300 = 300.
    const GLint viewport[4] = {static_cast<GLint>(vp.X), GlBottom(drawingToWindow_, targetHeight_, area),
                               static_cast<GLint>(vp.Width), static_cast<GLint>(vp.Height)};
    if (force || std::memcmp(viewport, c.viewport, sizeof viewport) != 0) {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        std::memcpy(c.viewport, viewport, sizeof viewport);
    }
    if (force || c.depthRange[0] != vp.MinZ || c.depthRange[1] != vp.MaxZ) {
        glDepthRange(vp.MinZ, vp.MaxZ);
        c.depthRange[0] = vp.MinZ;
        c.depthRange[1] = vp.MaxZ;
    }

    const bool scissor = rs[D3DRS_SCISSORTESTENABLE] != 0;
    if (force || scissor != c.scissor) {
        scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        c.scissor = scissor;
    }
    // glScissor rejects negative sizes, so a rectangle whose right or bottom lies before its left
    // or top becomes an empty one, which lets no pixel through.
    const GLint box[4] = {state.scissor.left, GlBottom(drawingToWindow_, targetHeight_, state.scissor),
                          std::max(state.scissor.right - state.scissor.left, 0),
                          std::max(state.scissor.bottom - state.scissor.top, 0)};
    if (scissor && (force || std::memcmp(box, c.scissorBox, sizeof box) != 0)) {
        glScissor(box[0], box[1], box[2], box[3]);
        std::memcpy(c.scissorBox, box, sizeof box);
    }

    // In textures rows are kept top row first, so the device's clockwise is GL's
    // counter-clockwise there; the window's rows run as GL's, and so does its winding.
    const GLenum frontFace = drawingToWindow_ ? GL_CW : GL_CCW;
    if (force || frontFace != c.frontFace) {
        glFrontFace(frontFace);
        c.frontFace = frontFace;
    }
    const bool cull = rs[D3DRS_CULLMODE] != D3DCULL_NONE;
    if (force || cull != c.cull) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        c.cull = cull;
    }
    // The front face set above is the device's clockwise one in both kinds of target, so
    // D3DCULL_CW removes GL_FRONT and D3DCULL_CCW removes GL_BACK.
    const GLenum cullFace = rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK;
    if (cull && (force || cullFace != c.cullFace)) {
        glCullFace(cullFace);
        c.cullFace = cullFace;
    }
    const GLenum polygonMode = rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                               : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                         : GL_FILL;
    if (force || polygonMode != c.polygonMode) {
        glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
        c.polygonMode = polygonMode;
    }

    // With the depth test disabled GL writes no depth either, which matches the device when
    // D3DRS_ZENABLE is off, so the write mask needs no special case.
    const bool depthTest = hasDepth && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    if (force || depthTest != c.depthTest) {
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        c.depthTest = depthTest;
    }
    const GLenum depthFunc = Compare(rs[D3DRS_ZFUNC]);
    if (force || depthFunc != c.depthFunc) {
        glDepthFunc(depthFunc);
        c.depthFunc = depthFunc;
    }
    const bool depthMask = rs[D3DRS_ZWRITEENABLE] != 0;
    if (force || depthMask != c.depthMask) {
        glDepthMask(depthMask ? GL_TRUE : GL_FALSE);
        c.depthMask = depthMask;
    }

    const bool stencil = hasStencil && rs[D3DRS_STENCILENABLE] != 0;
    if (force || stencil != c.stencilTest) {
        stencil ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
        c.stencilTest = stencil;
    }
    if (stencil) {
        // The plain stencil states belong to clockwise faces, GL's front here, and the CCW states
        // to the back. When two-sided mode is off both faces get the plain ones. Reference and
        // masks are shared, as the device has just one of each.
        const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
        const GLenum funcs[2] = {Compare(rs[D3DRS_STENCILFUNC]),
                                 Compare(twoSided ? rs[D3DRS_CCW_STENCILFUNC] : rs[D3DRS_STENCILFUNC])};
        const auto ref = static_cast<GLint>(rs[D3DRS_STENCILREF]);
        const GLuint mask = rs[D3DRS_STENCILMASK];
        if (force || funcs[0] != c.stencilFunc[0] || funcs[1] != c.stencilFunc[1] || ref != c.stencilRef ||
            mask != c.stencilMask) {
            glStencilFuncSeparate(GL_FRONT, funcs[0], ref, mask);
            glStencilFuncSeparate(GL_BACK, funcs[1], ref, mask);
            c.stencilFunc[0] = funcs[0];
            c.stencilFunc[1] = funcs[1];
            c.stencilRef = ref;
            c.stencilMask = mask;
        }
        const GLenum ops[2][3] = {
            {StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]), StencilOp(rs[D3DRS_STENCILPASS])},
            {StencilOp(rs[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
             StencilOp(rs[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
             StencilOp(rs[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS])}};
        if (force || std::memcmp(ops, c.stencilOps, sizeof ops) != 0) {
            glStencilOpSeparate(GL_FRONT, ops[0][0], ops[0][1], ops[0][2]);
            glStencilOpSeparate(GL_BACK, ops[1][0], ops[1][1], ops[1][2]);
            std::memcpy(c.stencilOps, ops, sizeof ops);
        }
        if (force || rs[D3DRS_STENCILWRITEMASK] != c.stencilWriteMask) {
            glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
            c.stencilWriteMask = rs[D3DRS_STENCILWRITEMASK];
        }
    }

    const bool blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    if (force || blend != c.blend) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        c.blend = blend;
    }
    if (blend) {
        // Without separate alpha blending the alpha channel follows the colour factors and
        // operation, so the alpha render states are not read and may hold anything.
        const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
        GLenum src;
        GLenum dst;
        GLenum srcAlpha;
        GLenum dstAlpha;
        BlendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], src, dst);
        if (separate) {
            BlendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], srcAlpha, dstAlpha);
        } else {
            srcAlpha = src;
            dstAlpha = dst;
        }
        if (force || src != c.blendSrc || dst != c.blendDst || srcAlpha != c.blendSrcAlpha ||
            dstAlpha != c.blendDstAlpha) {
            glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
            c.blendSrc = src;
            c.blendDst = dst;
            c.blendSrcAlpha = srcAlpha;
            c.blendDstAlpha = dstAlpha;
        }
        const GLenum op = BlendOp(rs[D3DRS_BLENDOP]);
        const GLenum opAlpha = separate ? BlendOp(rs[D3DRS_BLENDOPALPHA]) : op;
        if (force || op != c.blendOp || opAlpha != c.blendOpAlpha) {
            glBlendEquationSeparate(op, opAlpha);
            c.blendOp = op;
            c.blendOpAlpha = opAlpha;
        }
        if (force || rs[D3DRS_BLENDFACTOR] != c.blendFactor) {
            const rgba_t f = ColorToRgba(rs[D3DRS_BLENDFACTOR]);
            glBlendColor(f.r, f.g, f.b, f.a);
            c.blendFactor = rs[D3DRS_BLENDFACTOR];
        }
    }

    // Bits 1, 2, 4 and 8 are red, green, blue and alpha, so 0x7 leaves the target's alpha
    // untouched. Cutting to four bits also keeps the value comparable with the 0xF that Clear
    // records.
    const std::uint32_t colorMask = rs[D3DRS_COLORWRITEENABLE] & 0xF;
    if (force || colorMask != c.colorMask) {
        glColorMask((colorMask & 1) != 0, (colorMask & 2) != 0, (colorMask & 4) != 0, (colorMask & 8) != 0);
        c.colorMask = colorMask;
    }

    // The render state array holds 32-bit integers; these two entries carry the bits of a float,
    // which StateFloat reads back.
    const float slope = StateFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    const float units = StateFloat(rs[D3DRS_DEPTHBIAS]) * DepthUnits(state.depthStencil);
    const bool offset = depthTest && (slope != 0.0f || units != 0.0f);
    if (force || offset != c.polygonOffset) {
        // GL has one switch for each polygon mode. Setting all three keeps the bias working when
        // the fill mode changes to lines or points without a change in the bias.
        for (GLenum mode : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT}) {
            offset ? glEnable(mode) : glDisable(mode);
        }
        c.polygonOffset = offset;
    }
    if (offset && (force || slope != c.offsetFactor || units != c.offsetUnits)) {
        glPolygonOffset(slope, units);
        c.offsetFactor = slope;
        c.offsetUnits = units;
    }
}

// Both stages are compiled even if the first fails, so one attempt reports the errors of both. The
// program is created only when both succeeded. The caller owns the returned program.
GLuint gl_backend_t::Link(const std::string& vertex, const std::string& fragment, const std::string& label,
                          std::string& errors)
{
    auto compile = [&](GLenum type, const std::string& source) -> GLuint {
        const GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            // A driver may report a log length of 0; the minimum of one byte keeps a valid buffer
            // to pass.
            std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
            glGetShaderInfoLog(shader, length, nullptr, log.data());
            errors += (type == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + log;
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(program, length, nullptr, log.data());
            errors += "link: " + log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting an attached shader only marks it, and GL frees it along with the program. A stage
    // that failed is 0 here, which glDeleteShader ignores.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (program == 0) {
        LogLine("shader program %s failed: %s", label.c_str(), errors.c_str());
    }
    return program;
}

// Besides the program it leaves the key's clip planes and textured stages in lastClipPlanes_ and
// lastTextureStages_, which Draw reads straight after. On the early return they still describe the
// same program.
GLuint gl_backend_t::FixedFunctionProgram(const device_state_t& state, const draw_call_t& call)
{
    // The key reads no matrix: a draw that moved only the transforms keeps the last program.
    const std::uint64_t serial = SerialBesideTransforms(state);
    // A failed program is stored as 0 and does not pass this test. The next draw then looks its
    // key up again and finds the stored 0, without another compile.
    if (serial == lastKeySerial_ && lastFfpProgram_ != 0) {
        return lastFfpProgram_;
    }
    const ffp_key_t key = MakeFfpKey(state, *call.elements, call.pretransformed);
    auto found = ffpPrograms_.find(key);
    if (found == ffpPrograms_.end()) {
        // A state the known keys lack: built now, at a cost to this frame. The line is what a
        // recorded run adds to the known keys.
        LogLine("fixed-function program built during a frame: %s", FfpKeyText(key).c_str());
        found = ffpPrograms_.emplace(key, program_t{BuildFixedFunctionProgram(key)}).first;
    }
    lastKeySerial_ = serial;
    lastFfpProgram_ = found->second.program;
    lastClipPlanes_ = key.clipPlanes;
    // One bit per stage with a texture: stages 0 and 2 give binary 101, which is 5. BindTextures
    // gets this mask and need not look at the other stages.
    lastTextureStages_ = 0;
    for (int s = 0; s < key.stageCount; ++s) {
        if (key.stages[s].texture != 0) {
            lastTextureStages_ |= 1u << s;
        }
    }
    return lastFfpProgram_;
}

GLuint gl_backend_t::BuildFixedFunctionProgram(const ffp_key_t& key)
{
    std::string errors;
    const GLuint program = Link(FfpVertexSource(key), FfpFragmentSource(key), "fixed function", errors);
    if (program != 0) {
        // glUniform1i below acts on the program in use, so the new one has to be current first.
        // The mirror is updated with it, which keeps Draw's check before glUseProgram correct.
        glUseProgram(program);
        currentProgram_ = program;
        // Binding point 0 is the one UploadFixedFunctionUniforms attaches its buffer range to; the
        // two numbers must agree.
        glUniformBlockBinding(program, glGetUniformBlockIndex(program, "FixedFunction"), 0);
        for (int s = 0; s < key.stageCount; ++s) {
            const std::string name = "uTexture" + std::to_string(s);
            // Sampler s reads texture unit s. If the linker dropped an unused sampler, its
            // location is -1 and GL ignores the call.
            glUniform1i(glGetUniformLocation(program, name.c_str()), s);
        }
    }
    return program;
}

// Compiling is slow enough to be seen as a hitch, so keys already known are built ahead of
// drawing. A text that does not parse is logged and skipped, and a key that is already in the map,
// such as a duplicate in the list, is not built twice.
void gl_backend_t::BuildKnownPrograms()
{
    int built = 0;
    for (std::string_view text : KnownFfpKeys()) {
        ffp_key_t key{};
        if (!ParseFfpKey(text, key)) {
            // The key text is a view without a promised terminator, so its length is passed for
            // printing.
            LogLine("fixed-function program key is not %zu bytes in hex: %.*s", sizeof key,
                    static_cast<int>(text.size()), text.data());
            continue;
        }
        if (ffpPrograms_.find(key) == ffpPrograms_.end()) {
            ffpPrograms_.emplace(key, program_t{BuildFixedFunctionProgram(key)});
            ++built;
        }
    }
    // Drawing picks its program again after these.
    lastKeySerial_ = 0;
    lastFfpProgram_ = 0;
    if (built > 0) {
        LogLine("fixed-function programs built before the first frame: %d", built);
    }
}

void gl_backend_t::UploadFixedFunctionUniforms(const device_state_t& state, float ySign, float yShift)
{
    // The first of two filters: an unchanged serial and sign skip even the filling of the block.
    // yShift is not compared because Draw derives it from the same flag as ySign, so they change
    // together.
    if (state.serial == uniformSerial_ && ySign == uniformYSign_) {
        return;
    }
    uniformSerial_ = state.serial;
    uniformYSign_ = ySign;
    // Starting from zeros keeps members that are not filled in equal from one call to the next, so
    // they do not upset the byte comparison below.
    ffp_uniforms_t uniforms{};
    FillFfpUniforms(state, uniforms);
    uniforms.pixelFix[2] = ySign;
    uniforms.pixelFix[3] = yShift;
    // The second filter: the serial moves with state that the block may not contain, and then the
    // bytes match and the range bound earlier is still right.
    if (uniformsUploaded_ && std::memcmp(&uniforms, &lastUniforms_, sizeof uniforms) == 0) {
        return;
    }
    // A new copy in the stream rather than a rewrite of the one queued draws still read, which
    // would make the driver wait for them.
    const GLintptr offset = uniformStream_.Write(&uniforms, sizeof uniforms, uniformAlignment_, GL_UNIFORM_BUFFER);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, uniformStream_.buffer(), offset, sizeof uniforms);
    lastUniforms_ = uniforms;
    uniformsUploaded_ = true;
}

// Creates the GL buffer on first use and sends the whole contents again when the store's version
// has moved. It leaves the buffer bound to target, which BindVertices relies on:
// glDrawElementsBaseVertex reads the indices from the buffer bound at that time.
void gl_backend_t::UploadBuffer(buffer_store_t& store, GLenum target)
{
    if (store.native == nullptr) {
        auto buffer = std::make_unique<gl_buffer_t>();
        glGenBuffers(1, &buffer->name);
        store.native = std::move(buffer);
    }
    auto& buffer = static_cast<gl_buffer_t&>(*store.native);
    glBindBuffer(target, buffer.name);
    if (buffer.version != store.version) {
        // glBufferData gives the buffer new storage, so draws already queued keep the old contents
        // and need not be waited for.
        glBufferData(target, static_cast<GLsizeiptr>(store.bytes.size()), store.bytes.data(), GL_DYNAMIC_DRAW);
        buffer.version = store.version;
    }
}

// Points the locations fed by one stream at a buffer and leaves those of other streams alone. Base
// and element offset add up: a stream offset of 128 and an element at 12 give 140. The values are
// recorded for the comparison in BindVertices.
void gl_backend_t::SetAttributes(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint32_t stream,
                                 GLuint buffer, GLintptr base, std::uint32_t stride)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (const D3DVERTEXELEMENT9& e : elements) {
        const int location = Location(e);
        if (e.Stream == stream && location >= 0) {
            AttributePointer(static_cast<GLuint>(location), e.Type, static_cast<GLsizei>(stride), base + e.Offset);
        }
    }
    attributes_.buffers[stream] = buffer;
    attributes_.bases[stream] = base;
    attributes_.strides[stream] = stride;
}

bool gl_backend_t::BindVertices(const device_state_t& state, const draw_call_t& call, GLint& first,
                                GLintptr& indexOffset)
{
    const std::vector<D3DVERTEXELEMENT9>& elements = *call.elements;
    // The same buffer and stride mean different pointers under another layout, so this flag makes
    // bind below set every stream that is used in this call again, even when its buffer has not
    // changed.
    const bool layoutChanged = !SameElements(elements, attributes_.elements);
    if (layoutChanged) {
        attributes_.elements = elements;
        std::uint32_t enabled = 0;
        for (const D3DVERTEXELEMENT9& e : elements) {
            const int location = Location(e);
            if (location >= 0) {
                enabled |= 1u << location;
            }
        }
        for (GLuint location = 0; location < 16; ++location) {
            const bool want = ((enabled >> location) & 1u) != 0;
            // Only locations whose need differs from the recorded bits are switched, so moving
            // from position and normal to position and colour touches just locations 1 and 2.
            if (want != (((attributes_.enabled >> location) & 1u) != 0)) {
                want ? glEnableVertexAttribArray(location) : glDisableVertexAttribArray(location);
            }
        }
        attributes_.enabled = enabled;
    }
    auto bind = [&](std::uint32_t stream, GLuint buffer, GLintptr base, std::uint32_t stride) {
        if (layoutChanged || attributes_.buffers[stream] != buffer || attributes_.bases[stream] != base ||
            attributes_.strides[stream] != stride) {
            SetAttributes(elements, stream, buffer, base, stride);
        }
    };
    if (call.userVertices != nullptr) {
        // In an indexed draw vertexCount counts indices, so the number of vertices to copy comes
        // from numVertices.
        const std::uint32_t count = call.indexed ? call.numVertices : call.vertexCount;
        const GLintptr offset = vertexStream_.Write(call.userVertices, static_cast<GLsizeiptr>(count) * call.userStride,
                                                    call.userStride, GL_ARRAY_BUFFER);
        // Offsets stay multiples of the stride, so the pointers stay put and `first` moves.
        bind(0, vertexStream_.buffer(), 0, call.userStride);
        // The stride was passed as the alignment, so the division leaves no remainder: an offset
        // of 480 with a stride of 24 makes first 20.
        first = static_cast<GLint>(offset / call.userStride);
        if (call.indexed) {
            // The index size also serves as the alignment, since GL expects index offsets to be
            // multiples of it.
            const std::uint32_t size = call.userIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
            indexOffset = indexStream_.Write(call.userIndices, static_cast<GLsizeiptr>(call.vertexCount) * size, size,
                                             GL_ELEMENT_ARRAY_BUFFER);
        }
        return true;
    }
    for (std::uint32_t stream = 0; stream < kStreamCount; ++stream) {
        // Streams that the layout does not read are passed over and may have no buffer. A stream
        // that it does read must have one set by now, as its store is used directly.
        if (StreamVertexSize(elements, stream) == 0) {
            continue;
        }
        const stream_source_t& source = state.streams[stream];
        UploadBuffer(source.buffer->store(), GL_ARRAY_BUFFER);
        bind(stream, static_cast<gl_buffer_t&>(*source.buffer->store().native).name, source.offset, source.stride);
    }
    first = static_cast<GLint>(call.startVertex);
    if (call.indexed) {
        UploadBuffer(state.indices->store(), GL_ELEMENT_ARRAY_BUFFER);
        // Counted in bytes: start index 6 is offset 12 with 16-bit indices and 24 with 32-bit
        // ones.
        indexOffset = static_cast<GLintptr>(call.startIndex) * (state.indices->format() == D3DFMT_INDEX32 ? 4 : 2);
    }
    return true;
}

// Clears rectangle by rectangle through the scissor test, so an empty list clears nothing and a
// full clear needs a rectangle of the whole target. The state's own scissor and write masks play
// no part here.
HRESULT gl_backend_t::Clear(const device_state_t& state, const std::vector<RECT>& rects, std::uint32_t flags,
                            D3DCOLOR colour, float z, std::uint32_t stencil)
{
    if (!OnGlThread()) {
        return D3DERR_INVALIDCALL;
    }
    MakeCurrent();
    DrainReleases();
    if (!BindTargets(state)) {
        return D3DERR_INVALIDCALL;
    }
    GLbitfield bits = 0;
    // glClear obeys the write masks, so each requested buffer has its mask opened first; otherwise
    // a draw that had turned depth writes off would leave the depth buffer uncleared. Each change
    // goes into the cache, so the next draw restores its own mask.
    if ((flags & D3DCLEAR_TARGET) != 0) {
        const rgba_t c = ColorToRgba(colour);
        glClearColor(c.r, c.g, c.b, c.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        cache_.colorMask = 0xF;
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) != 0) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        cache_.depthMask = true;
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) != 0) {
        glClearStencil(static_cast<GLint>(stencil));
        glStencilMask(0xFFFFFFFFu);
        cache_.stencilWriteMask = 0xFFFFFFFFu;
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // The viewport does not limit glClear; the scissor box does.
    glEnable(GL_SCISSOR_TEST);
    cache_.scissor = true;
    for (const RECT& r : rects) {
        glScissor(r.left, GlBottom(drawingToWindow_, targetHeight_, r), r.right - r.left, r.bottom - r.top);
        glClear(bits);
    }
    std::memset(cache_.scissorBox, -1, sizeof cache_.scissorBox);
    // The device state's serial did not change, so this is what makes the next draw run
    // ApplyFixedState and undo the masks and the scissor test set here.
    fixedStateSerial_ = 0;
    return D3D_OK;
}

// The order matters in places: BindTargets fixes the row direction used below, and
// FixedFunctionProgram must come before its clip planes and stages are read. A program of 0, from
// a failed build or an effect pass without one, ends the draw before textures and vertices are
// bound.
HRESULT gl_backend_t::Draw(const device_state_t& state, const draw_call_t& call)
{
    if (!OnGlThread()) {
        return D3DERR_INVALIDCALL;
    }
    MakeCurrent();
    DrainReleases();
    if (!BindTargets(state)) {
        return D3DERR_INVALIDCALL;
    }
    // Device rows run downwards: in textures, where rows are kept top row first, GL's y turns.
    // GL fills a pixel whose centre lies on an edge by the edge's side in its own rows, so in the
    // window, whose rows run the other way, the device's top edges would lose such pixels and
    // bottom edges gain them: a shift of half a subpixel up there settles those ties as the
    // device does.
    const float ySign = drawingToWindow_ ? -1.0f : 1.0f;
    // 1/128 is 0.0078125, so the shift is 0.4921875 in the window and 0.5 in a texture.
    const float yShift = drawingToWindow_ ? 0.5f - 1.0f / 128.0f : 0.5f;
    GLuint program;
    std::uint32_t clipPlanes = 0;
    std::uint32_t stages;
    if (call.pass != nullptr) {
        const auto* pass = static_cast<const gl_pass_program_t*>(call.pass->program.get());
        program = pass != nullptr ? pass->program : 0;
        // An effect pass brings no key that tells which stages it samples, so the first eight are
        // all asked for.
        stages = 0xFF;
        if (program != 0 && program != currentProgram_) {
            glUseProgram(program);
            currentProgram_ = program;
        }
        if (pass != nullptr && pass->pixelFix >= 0) {
            // A uniform belongs to its program, so each effect draw sets it for its own viewport
            // and target. The first two values are one over the viewport size, 0.00125 for a width
            // of 800, and the lower limit of 1 avoids a division by zero. A negative location
            // means that there is nothing to set.
            glUniform4f(pass->pixelFix, 1.0f / static_cast<float>(std::max(state.viewport.Width, 1u)),
                        1.0f / static_cast<float>(std::max(state.viewport.Height, 1u)), ySign, yShift);
        }
    } else {
        program = FixedFunctionProgram(state, call);
        clipPlanes = lastClipPlanes_;
        stages = lastTextureStages_;
        if (program != 0 && program != currentProgram_) {
            glUseProgram(program);
            currentProgram_ = program;
        }
        UploadFixedFunctionUniforms(state, ySign, yShift);
    }
    if (program == 0) {
        return D3DERR_INVALIDCALL;
    }
    BindTextures(state, stages);
    // The fixed states read no matrix either.
    if (SerialBesideTransforms(state) != fixedStateSerial_ || !cache_.valid) {
        const IDirect3DSurface9* depth = state.depthStencil;
        // The checks run left to right: a missing surface is not asked for its format, and
        // FindGlFormat's result is read only for depth formats.
        ApplyFixedState(state, depth != nullptr, depth != nullptr && IsDepthFormat(depth->format()) &&
                                                     FindGlFormat(depth->format(), s3tc_)->stencil);
        fixedStateSerial_ = SerialBesideTransforms(state);
    }
    if (clipPlanes != cache_.clipPlanes) {
        // An effect pass arrives with no planes, which switches off those of an earlier
        // fixed-function draw. GL leaves clipping undefined when a distance is enabled but the
        // shader does not write it.
        for (std::uint32_t i = 0; i < 6; ++i) {
            ((clipPlanes >> i) & 1u) != 0 ? glEnable(GL_CLIP_DISTANCE0 + i) : glDisable(GL_CLIP_DISTANCE0 + i);
        }
        cache_.clipPlanes = clipPlanes;
    }
    GLint first = 0;
    GLintptr indexOffset = 0;
    if (!BindVertices(state, call, first, indexOffset)) {
        return D3DERR_INVALIDCALL;
    }
    const GLenum mode = Primitive(call.primitive);
    if (call.indexed) {
        // The index width comes from the same source as the indices themselves: the call for user
        // indices, the device's index buffer otherwise.
        const GLenum type =
            (call.userIndices != nullptr ? call.userIndexFormat : state.indices->format()) == D3DFMT_INDEX32
                ? GL_UNSIGNED_INT
                : GL_UNSIGNED_SHORT;
        // GL adds the base to each index. User vertices count from where this call's copy begins
        // in the stream, so with first at 20, index 3 reads vertex 23.
        const GLint base = call.userVertices != nullptr ? first : static_cast<GLint>(call.startVertex);
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(call.vertexCount), type,
                                 reinterpret_cast<const void*>(indexOffset), base);
    } else {
        glDrawArrays(mode, first, static_cast<GLsizei>(call.vertexCount));
    }
    return D3D_OK;
}

} // namespace rothmel::gfx::gl
