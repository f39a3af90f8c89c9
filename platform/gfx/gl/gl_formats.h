// How each device format is kept in an OpenGL texture: internal format, transfer format and
// type, and the swizzle that makes sampling return what the device format promises.
#pragma once
#include <epoxy/gl.h>

#include <array>

#include "platform/gfx/d3d_formats.h"

namespace rothmel::gfx::gl {

struct gl_format_t {
    D3DFORMAT format;
    GLenum internal;
    GLenum transfer;     // pixel transfer format (GL_BGRA ...), or 0 when compressed
    GLenum type;         // pixel transfer type
    std::array<GLint, 4> swizzle;
    D3DFORMAT staging;   // D3DFMT_UNKNOWN: the device bytes transfer as they are; otherwise the
                         // CPU converts to and from this format around every transfer
    bool compressed;
    bool depth;
    bool stencil;
};

// Null for a format the backend cannot keep. Without the driver's S3TC support (`s3tc`)
// compressed formats are staged through A8R8G8B8.
const gl_format_t* FindGlFormat(D3DFORMAT format, bool s3tc);

} // namespace rothmel::gfx::gl
