// The GL objects the backend keeps for device resources and effect passes. They are deleted
// on the GL thread only (the backend queues releases from other threads).
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/pixel_store.h"

namespace rothmel::gfx::gl {

// The window's own buffers keep their rows bottom up, textures top row first (as the device
// does). These turn a device row edge, or the lowest row of a rectangle, into GL's.
inline GLint GlEdge(bool window, std::uint32_t height, std::int32_t edge)
{
    return window ? static_cast<GLint>(height) - edge : edge;
}

inline GLint GlBottom(bool window, std::uint32_t height, const RECT& rect)
{
    return window ? static_cast<GLint>(height) - rect.bottom : rect.top;
}

struct gl_texture_t final : native_object_t {
    ~gl_texture_t() override { glDeleteTextures(1, &name); }

    GLuint name = 0;    // none while the content lives in the window's buffers
    bool window = false; // the back buffer or the automatic depth buffer, kept in the window's buffers
    GLenum target = GL_TEXTURE_2D;
    const gl_format_t* format = nullptr;

    GLenum FaceTarget(std::uint32_t face) const
    {
        return target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    }
};

struct gl_buffer_t final : native_object_t {
    ~gl_buffer_t() override { glDeleteBuffers(1, &name); }

    GLuint name = 0;
    std::uint64_t version = 0;
};

struct gl_pass_program_t final : native_object_t {
    ~gl_pass_program_t() override
    {
        glDeleteProgram(program);
        if (!blockBuffers.empty()) {
            glDeleteBuffers(static_cast<GLsizei>(blockBuffers.size()), blockBuffers.data());
        }
    }

    GLuint program = 0;
    GLint pixelFix = -1;
    std::vector<GLint> locations;      // per parameter: uniform location or block index
    std::vector<GLuint> blockBuffers;  // per parameter: buffer of a block parameter, else 0
};

} // namespace rothmel::gfx::gl
