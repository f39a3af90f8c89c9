// The back buffer and the automatic depth buffer in the window's own buffers: drawn into
// directly, so that presenting is a swap and nothing is copied. Their rows run bottom up.
// A target set that mixes them with textures cannot be one framebuffer: the window surfaces
// of such a set move into textures of their own for good (Present then copies, turned upright).
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/gl/gl_objects.h"

namespace rothmel::gfx::gl {
namespace {

bool IsWindow(IDirect3DSurface9* surface)
{
    if (surface == nullptr || surface->store().native == nullptr) {
        return false;
    }
    return static_cast<const gl_texture_t&>(*surface->store().native).window;
}

void FlipRows(pixel_bytes_t& bytes, std::size_t rowBytes, std::uint32_t rows)
{
    for (std::uint32_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         bytes.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         bytes.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    }
}

} // namespace

void gl_backend_t::BackBuffersMade(IDirect3DSurface9& backBuffer, IDirect3DSurface9* autoDepth)
{
    if (!OnGlThread()) {
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const gl_format_t* colour = FindGlFormat(backBuffer.format(), s3tc_);
    const gl_format_t* depth = autoDepth != nullptr ? FindGlFormat(autoDepth->format(), s3tc_) : nullptr;
    const bool fits = static_cast<int>(backBuffer.width()) == w && static_cast<int>(backBuffer.height()) == h &&
                      params_.MultiSampleType == D3DMULTISAMPLE_NONE && colour != nullptr && !colour->compressed &&
                      colour->staging == D3DFMT_UNKNOWN;
    const bool depthFits = autoDepth == nullptr ||
                           (depth != nullptr && windowDepthBits_ >= 16 && (!depth->stencil || windowStencilBits_ >= 8));
    if (!fits || !depthFits || backBuffer.store().native != nullptr) {
        LogLine("OpenGL device: the back buffer is kept in a texture (%s)",
                !fits ? "its size, format or multisampling differs from the window's"
                      : "the window has no depth and stencil buffer for the automatic one");
        return;
    }
    auto adopt = [](pixel_store_t& store, const gl_format_t* format) {
        auto native = std::make_unique<gl_texture_t>();
        native->format = format;
        native->window = true;
        store.native = std::move(native);
    };
    adopt(backBuffer.store(), colour);
    if (autoDepth != nullptr) {
        adopt(autoDepth->store(), depth);
    }
}

bool gl_backend_t::WindowTargets(const std::array<IDirect3DSurface9*, kRenderTargetCount>& targets,
                                 IDirect3DSurface9* depth)
{
    const bool windowColour = IsWindow(targets[0]);
    const bool windowDepth = IsWindow(depth);
    if (!windowColour && !windowDepth) {
        return false;
    }
    const bool onlyWindow = windowColour && (depth == nullptr || windowDepth) &&
                            std::all_of(targets.begin() + 1, targets.end(), [](auto* t) { return t == nullptr; });
    if (onlyWindow) {
        return MakeGpuCurrent(targets[0]->store(), targets[0]->sub()) &&
               (depth == nullptr || MakeGpuCurrent(depth->store(), depth->sub()));
    }
    if (windowColour) {
        LeaveWindow(targets[0]->store());
    }
    if (windowDepth) {
        LeaveWindow(depth->store());
    }
    return false;
}

void gl_backend_t::LeaveWindow(pixel_store_t& store)
{
    auto& texture = static_cast<gl_texture_t&>(*store.native);
    MakeStorage(store, texture);
    texture.window = false;
    if (!leftWindowLogged_) {
        LogLine("OpenGL device: a %s surface of the window is used with other targets; it is kept in a texture "
                "from now on",
                texture.format->depth ? "depth" : "colour");
        leftWindowLogged_ = true;
    }
    // Colour moves with it; depth is cleared by its next user in practice and starts empty.
    if (!texture.format->depth && store.Sub(0).gpuValid) {
        const GLuint fbo = SingleFramebuffer(store, 0);
        const auto w = static_cast<GLint>(store.width());
        const auto h = static_cast<GLint>(store.height());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glDisable(GL_SCISSOR_TEST);
        cache_.scissor = false;
        glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFramebuffer_ = 0;
    // The orientation of draws into it changes with the state unchanged.
    fixedStateSerial_ = 0;
    uniformSerial_ = 0;
}

// Between frames this reads the presented frame: swapping leaves the back buffer as it was on
// the software renderer the checks run on (a driver that hands out a new buffer would need a
// copy of the frame kept at present).
void gl_backend_t::ReadWindow(const gl_texture_t& texture, std::uint32_t width, std::uint32_t height,
                              pixel_bytes_t& bytes)
{
    const gl_format_t& format = *texture.format;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFramebuffer_ = 0;
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), format.transfer, format.type,
                 bytes.data());
    FlipRows(bytes, bytes.size() / std::max(height, 1u), height);
}

void gl_backend_t::UploadToWindow(const pixel_store_t& store, const gl_texture_t& texture, const std::uint8_t* data)
{
    const gl_format_t& format = *texture.format;
    if (format.depth) {
        LogLine("OpenGL device: depth written by the CPU does not reach the window's depth buffer");
        return;
    }
    // Through a texture of its own, blitted in turned over.
    gl_texture_t staging;
    staging.format = texture.format;
    MakeStorage(store, staging);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(store.width()), static_cast<GLsizei>(store.height()),
                    format.transfer, format.type, data);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, staging.name, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    cache_.scissor = false;
    const auto w = static_cast<GLint>(store.width());
    const auto h = static_cast<GLint>(store.height());
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    boundFramebuffer_ = 0;
}

} // namespace rothmel::gfx::gl
