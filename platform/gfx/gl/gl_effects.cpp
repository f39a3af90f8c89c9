// Effect passes as GL programs: the effect's GLSL wrapped with the vertex inputs, the fragment
// outputs and the conversion from the device's clip space.
#include <algorithm>

#include "platform/gfx/effect_source.h"
#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/gl/gl_objects.h"

namespace rothmel::gfx::gl {
namespace {

// Each vertex input has a fixed location, so vertex arrays can be set up by number without asking
// each program. The #version line has to stay the first text of the assembled shader, so the
// string opens with it and has no leading newline.
const char* kVertexPrelude = R"(#version 330 core
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColor0;
layout(location = 3) in vec4 inColor1;
layout(location = 4) in vec4 inTexCoord0;
layout(location = 5) in vec4 inTexCoord1;
layout(location = 6) in vec4 inTexCoord2;
layout(location = 7) in vec4 inTexCoord3;
layout(location = 8) in vec4 inTexCoord4;
layout(location = 9) in vec4 inTexCoord5;
layout(location = 10) in vec4 inTexCoord6;
layout(location = 11) in vec4 inTexCoord7;
layout(location = 12) in vec3 inTangent;
layout(location = 13) in vec3 inBinormal;
layout(location = 14) in vec4 inBlendWeight;
layout(location = 15) in vec4 inBlendIndices;
uniform vec4 rothmelPixelFix;
)";

// The effect's main runs first; its device clip position is then turned into GL's, with the
// half-pixel shift of the device's pixel centres and y turned for targets kept top row first.
const char* kVertexEpilogue = R"(
#undef main
void main() {
    effect_main();
    vec4 p = gl_Position;
    gl_Position = vec4(p.x + rothmelPixelFix.x * p.w,
                       rothmelPixelFix.z * (-p.y + 2.0 * rothmelPixelFix.w * rothmelPixelFix.y * p.w),
                       2.0 * p.z - p.w, p.w);
}
)";

// Unlike the vertex side there is no epilogue: the effect's fragment body supplies main itself and
// writes to these outputs, whose locations 0 to 3 select the draw buffer.
const char* kFragmentPrelude = R"(#version 330 core
layout(location = 0) out vec4 outColor;
layout(location = 1) out vec4 outColor1;
layout(location = 2) out vec4 outColor2;
layout(location = 3) out vec4 outColor3;
)";

} // namespace

// Builds and links the pass's two shaders, then records where each parameter lives so that
// CommitPass can upload values without name lookups. Must run on the GL thread, with the pass's
// source and params pointers set. On failure pass.program keeps its earlier value.
HRESULT gl_backend_t::PreparePass(effect_pass_t& pass, std::string& errors)
{
    if (!OnGlThread()) {
        errors += "effects are made on the rendering thread\n";
        return D3DERR_INVALIDCALL;
    }
    MakeCurrent();
    // Defines come before the common code so that its conditionals see them. Renaming main starts
    // after the common code and covers only the vertex body, which lets the epilogue define the
    // real main and call effect_main. The #line directive restarts numbering so compile messages
    // refer to the body, not to the assembled text.
    const std::string vertex = std::string(kVertexPrelude) + pass.defines + *pass.common +
                               "\n#line 1\n#define main effect_main\n" + *pass.vertexBody + kVertexEpilogue;
    const std::string fragment =
        std::string(kFragmentPrelude) + pass.defines + *pass.common + "\n#line 1\n" + *pass.fragmentBody;
    const GLuint program = Link(vertex, fragment, pass.effectName + "/" + pass.name, errors);
    if (program == 0) {
        return D3DXERR_INVALIDDATA;
    }
    auto native = std::make_unique<gl_pass_program_t>();
    native->program = program;
    // The epilogue scales the x and y shifts by p.w so they survive the perspective divide. Its
    // depth step maps 0..w to -w..w: with w = 2, z = 0 gives -2 and z = 2 gives 2.
    native->pixelFix = glGetUniformLocation(program, "rothmelPixelFix");
    // glUniform1i below writes to the program in use, so this one is bound first; currentProgram_
    // must follow, or CommitPass would wrongly skip a later bind.
    glUseProgram(program);
    currentProgram_ = program;
    const std::vector<effect_param_t>& params = *pass.params;
    // Both arrays run parallel to params. A location of -1 marks a parameter the linked program
    // doesn't use, and CommitPass skips it.
    native->locations.assign(params.size(), -1);
    native->blockBuffers.assign(params.size(), 0);
    GLuint binding = 1; // 0 is the fixed-function block
    for (std::size_t i = 0; i < params.size(); ++i) {
        const effect_param_t& p = params[i];
        if (p.type == param_type::block) {
            const GLuint index = glGetUniformBlockIndex(program, p.name.c_str());
            if (index == GL_INVALID_INDEX) {
                continue;
            }
            glUniformBlockBinding(program, index, binding);
            // For a block, the location slot holds its binding point instead of a uniform
            // location. Blocks absent from the program take no number: with params float, block,
            // sampler, block, the two blocks get 1 and 2 if both are active.
            native->locations[i] = static_cast<GLint>(binding++);
            glGenBuffers(1, &native->blockBuffers[i]);
            continue;
        }
        native->locations[i] = glGetUniformLocation(program, p.name.c_str());
        // Sampler units are program state that persists, so they are set once here and CommitPass
        // leaves samplers out.
        if (p.IsSampler() && native->locations[i] >= 0) {
            glUniform1i(native->locations[i], static_cast<GLint>(p.unit));
        }
    }
    pass.program = std::move(native);
    return D3D_OK;
}

// Uploads the current value of every non-sampler parameter the program uses, with no check for
// changes. Does nothing for an unprepared pass or off the GL thread. The params list must keep the
// size and order it had in PreparePass, because locations are matched by index.
void gl_backend_t::CommitPass(effect_pass_t& pass)
{
    auto* native = static_cast<gl_pass_program_t*>(pass.program.get());
    if (native == nullptr || !OnGlThread()) {
        return;
    }
    MakeCurrent();
    if (currentProgram_ != native->program) {
        glUseProgram(native->program);
        currentProgram_ = native->program;
    }
    const std::vector<effect_param_t>& params = *pass.params;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const effect_param_t& p = params[i];
        const GLint location = native->locations[i];
        if (location < 0 || p.IsSampler()) {
            continue;
        }
        // The value bytes are read as tightly packed 4-byte numbers: count 2 with 3 components
        // reads 24 bytes, and a matrix takes 64 bytes per element.
        const auto count = static_cast<GLsizei>(p.count);
        const auto* floats = reinterpret_cast<const GLfloat*>(p.value.data());
        const auto* ints = reinterpret_cast<const GLint*>(p.value.data());
        switch (p.type) {
        case param_type::block:
            // glBufferData replaces the whole store, so a block's size may change between commits.
            // The binding is renewed each time because binding points belong to the context and
            // every pass numbers its blocks from 1.
            if (!p.value.empty()) {
                glBindBuffer(GL_UNIFORM_BUFFER, native->blockBuffers[i]);
                glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(p.value.size()), p.value.data(),
                             GL_DYNAMIC_DRAW);
                glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(location), native->blockBuffers[i]);
            }
            break;
        case param_type::matrix:
            glUniformMatrix4fv(location, count, GL_FALSE, floats);
            break;
        case param_type::floats:
            switch (p.components) {
            case 1:
                glUniform1fv(location, count, floats);
                break;
            case 2:
                glUniform2fv(location, count, floats);
                break;
            case 3:
                glUniform3fv(location, count, floats);
                break;
            default:
                glUniform4fv(location, count, floats);
                break;
            }
            break;
        // Types other than blocks, matrices and floats are sent as 32-bit integers; samplers never
        // get this far.
        default:
            switch (p.components) {
            case 1:
                glUniform1iv(location, count, ints);
                break;
            case 2:
                glUniform2iv(location, count, ints);
                break;
            case 3:
                glUniform3iv(location, count, ints);
                break;
            default:
                glUniform4iv(location, count, ints);
                break;
            }
            break;
        }
    }
}

} // namespace rothmel::gfx::gl
