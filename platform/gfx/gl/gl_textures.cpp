// Textures and surfaces on the GPU: creation, transfers both ways, fills and copies,
// framebuffers, texture binding and sampler state.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/gl/gl_objects.h"
#include "platform/gfx/pixel_codec.h"

namespace rothmel::gfx::gl {
namespace {

// Uploads, read-backs and storage creation bind here without updating boundTextures_, so this unit
// must stay outside those that BindTextures serves.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 31;

// Clears and blits bypass the sampling swizzle and work on the stored channels, so Fill and Copy
// accept only formats whose red, green and blue are stored in place. Alpha is not compared:
// GL_RED, GL_GREEN, GL_BLUE, GL_ONE passes.
bool IdentitySwizzle(const gl_format_t& format)
{
    return format.swizzle[0] == GL_RED && format.swizzle[1] == GL_GREEN && format.swizzle[2] == GL_BLUE;
}

// Converts between the device format and the staging format of a staged GL format.
std::vector<std::uint8_t> Convert(D3DFORMAT from, D3DFORMAT to, const std::uint8_t* bytes, std::uint32_t width,
                                  std::uint32_t height)
{
    std::vector<rgba_t> pixels;
    DecodePixels(from, bytes, FormatRowPitch(from, width), width, height, pixels);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(FormatImageSize(to, width, height)));
    EncodePixels(to, pixels.data(), width, height, out.data(), FormatRowPitch(to, width));
    return out;
}

// In the GL names the first filter works within a level and the second between levels: min LINEAR
// with mip POINT gives GL_LINEAR_MIPMAP_NEAREST. A texture with one level, or mip NONE, gets a
// filter that reads the base level only.
GLenum MinFilter(std::uint32_t min, std::uint32_t mip, bool mipmapped)
{
    const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
    if (!mipmapped || mip == D3DTEXF_NONE) {
        return linear ? GL_LINEAR : GL_NEAREST;
    }
    if (mip == D3DTEXF_POINT) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLenum Wrap(std::uint32_t address, bool mirrorClamp)
{
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        // Without mirrorClamp, mirrored repeat mirrors the same way for coordinates from -1 to 1
        // and differs only beyond, where the device would clamp.
        return mirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

} // namespace

// Makes the GL texture on first use and keeps it in the store; later calls return that object,
// including the window surfaces adopted by BackBuffersMade. Null means the format has no GL form,
// and the store then stays without a native object.
gl_texture_t* gl_backend_t::Native(pixel_store_t& store)
{
    if (store.native != nullptr) {
        return static_cast<gl_texture_t*>(store.native.get());
    }
    const gl_format_t* format = FindGlFormat(store.format(), s3tc_);
    if (format == nullptr) {
        return nullptr;
    }
    auto texture = std::make_unique<gl_texture_t>();
    texture->format = format;
    texture->target = store.faces() == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    MakeStorage(store, *texture);
    store.native = std::move(texture);
    return static_cast<gl_texture_t*>(store.native.get());
}

// Overwrites texture.name without deleting an earlier one, so the texture must have no name yet: a
// new object, or a window surface that LeaveWindow is moving out. The texture stays bound on the
// scratch unit, and UploadToWindow relies on that to fill its staging texture.
void gl_backend_t::MakeStorage(const pixel_store_t& store, gl_texture_t& texture)
{
    const gl_format_t* format = texture.format;
    glGenTextures(1, &texture.name);
    glActiveTexture(kScratchUnit);
    glBindTexture(texture.target, texture.name);
    glTexParameteri(texture.target, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default top level is 1000, so without this limit a short mip chain would count as
    // incomplete under a mipmap filter. With 3 levels the limit is 2.
    glTexParameteri(texture.target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(store.levels() - 1));
    glTexParameteriv(texture.target, GL_TEXTURE_SWIZZLE_RGBA, format->swizzle.data());
    for (std::uint32_t face = 0; face < store.faces(); ++face) {
        for (std::uint32_t level = 0; level < store.levels(); ++level) {
            const auto w = static_cast<GLsizei>(store.LevelWidth(level));
            const auto h = static_cast<GLsizei>(store.LevelHeight(level));
            if (format->compressed) {
                // Real zero blocks give a new compressed texture defined contents; the null
                // pointer in the other branch only reserves memory.
                const std::vector<std::uint8_t> zeros(
                    static_cast<std::size_t>(FormatImageSize(store.format(), store.LevelWidth(level),
                                                             store.LevelHeight(level))));
                glCompressedTexImage2D(texture.FaceTarget(face), static_cast<GLint>(level), format->internal, w, h,
                                       0, static_cast<GLsizei>(zeros.size()), zeros.data());
            } else {
                glTexImage2D(texture.FaceTarget(face), static_cast<GLint>(level),
                             static_cast<GLint>(format->internal), w, h, 0, format->transfer, format->type, nullptr);
            }
        }
    }
}

// Sends the whole subresource, however little of it changed. The memory copy must hold content,
// which MakeGpuCurrent checks through cpuValid; it is left in place here, and ReleaseUploadedCopy
// decides whether it goes.
void gl_backend_t::Upload(pixel_store_t& store, gl_texture_t& texture, std::uint32_t sub)
{
    subresource_t& s = store.Sub(sub);
    const std::uint32_t level = store.SubLevel(sub);
    // Subresources are numbered face by face: with 4 levels, sub 9 lies in face 9 / 4 = 2, which
    // FaceTarget turns into GL_TEXTURE_CUBE_MAP_POSITIVE_X + 2, the +Y face.
    const std::uint32_t face = sub / store.levels();
    const std::uint32_t w = store.LevelWidth(level);
    const std::uint32_t h = store.LevelHeight(level);
    const gl_format_t& format = *texture.format;
    // Declared at this level because data may point into it until the transfer below has run.
    std::vector<std::uint8_t> staged;
    const std::uint8_t* data = s.bytes.data();
    if (format.staging != D3DFMT_UNKNOWN) {
        staged = Convert(store.format(), format.staging, data, w, h);
        data = staged.data();
    }
    if (texture.window) {
        UploadToWindow(store, texture, data);
        s.gpuValid = true;
        return;
    }
    glActiveTexture(kScratchUnit);
    glBindTexture(texture.target, texture.name);
    if (format.compressed) {
        glCompressedTexSubImage2D(texture.FaceTarget(face), static_cast<GLint>(level), 0, 0,
                                  static_cast<GLsizei>(w), static_cast<GLsizei>(h), format.internal,
                                  static_cast<GLsizei>(s.bytes.size()), data);
    } else {
        glTexSubImage2D(texture.FaceTarget(face), static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h), format.transfer, format.type, data);
    }
    s.gpuValid = true;
}

// Fill, Copy, TextureFramebuffer and BindTextures pass through here before they use a subresource
// on the GPU. It creates the texture if needed and uploads only when the GPU copy is stale; false
// means the format has no GL form.
bool gl_backend_t::MakeGpuCurrent(pixel_store_t& store, std::uint32_t sub)
{
    gl_texture_t* texture = Native(store);
    if (texture == nullptr) {
        return false;
    }
    subresource_t& s = store.Sub(sub);
    if (!s.gpuValid) {
        if (s.cpuValid) {
            Upload(store, *texture, sub);
            // Has to follow the upload, since it may free the bytes just sent.
            ReleaseUploadedCopy(store, sub, *texture);
        }
        // Without any content yet, the fresh GPU copy is the content.
        s.gpuValid = true;
    }
    return true;
}

// The context is never lost, so a reset keeps every texture and no managed texture (the device
// keeps those in the default pool) needs its memory copy to be restored. Where the GPU copy
// gives the same bytes back, the memory copy goes once uploaded and a lock reads it back. Kept:
// dynamic textures, which are locked again and again; formats converted on the way up (DXT
// without the extension); memory-pool resources, whose home the memory copy is.
void gl_backend_t::ReleaseUploadedCopy(pixel_store_t& store, std::uint32_t sub, const gl_texture_t& texture)
{
    subresource_t& s = store.Sub(sub);
    // Window surfaces and locked subresources keep their memory copy too: whoever holds the lock
    // may still be using those bytes.
    if (store.pool() != D3DPOOL_DEFAULT || (store.usage() & D3DUSAGE_DYNAMIC) != 0 ||
        texture.format->staging != D3DFMT_UNKNOWN || texture.window || s.locked) {
        return;
    }
    store.DropMemoryCopy(sub);
}

// Refills the memory copy from the GPU, for instance after ReleaseUploadedCopy dropped it. False
// means nothing was read: wrong thread, no GL texture, or no valid GPU copy. On success both
// copies are valid.
bool gl_backend_t::Download(pixel_store_t& store, std::uint32_t sub)
{
    subresource_t& s = store.Sub(sub);
    if (!OnGlThread() || store.native == nullptr || !s.gpuValid) {
        return false;
    }
    MakeCurrent();
    auto& texture = static_cast<gl_texture_t&>(*store.native);
    const gl_format_t& format = *texture.format;
    const std::uint32_t level = store.SubLevel(sub);
    const std::uint32_t face = sub / store.levels();
    const std::uint32_t w = store.LevelWidth(level);
    const std::uint32_t h = store.LevelHeight(level);
    // GL hands back the staging format when there is one, so the buffer is sized for that: a 64x64
    // DXT1 image staged as A8R8G8B8 needs 16384 bytes here and shrinks to 2048 when converted back
    // below.
    const D3DFORMAT transferFormat = format.staging != D3DFMT_UNKNOWN ? format.staging : store.format();
    pixel_bytes_t bytes(static_cast<std::size_t>(FormatImageSize(transferFormat, w, h)));
    if (texture.window) {
        // ReadWindow turns the rows over, so these bytes are top row first like those of a
        // texture.
        ReadWindow(texture, w, h, bytes);
    } else if (format.compressed) {
        glActiveTexture(kScratchUnit);
        glBindTexture(texture.target, texture.name);
        glGetCompressedTexImage(texture.FaceTarget(face), static_cast<GLint>(level), bytes.data());
    } else {
        glActiveTexture(kScratchUnit);
        glBindTexture(texture.target, texture.name);
        glGetTexImage(texture.FaceTarget(face), static_cast<GLint>(level), format.transfer, format.type,
                      bytes.data());
    }
    if (format.staging != D3DFMT_UNKNOWN) {
        const std::vector<std::uint8_t> converted = Convert(transferFormat, store.format(), bytes.data(), w, h);
        s.bytes.assign(converted.begin(), converted.end());
    } else {
        s.bytes = std::move(bytes);
    }
    s.cpuValid = true;
    return true;
}

// Fills by a scissored clear. False means no pixel was filled, though the surface may already have
// been uploaded by then.
bool gl_backend_t::Fill(pixel_store_t& store, std::uint32_t sub, const RECT& rect, D3DCOLOR colour)
{
    if (!OnGlThread()) {
        return false;
    }
    MakeCurrent();
    const gl_format_t* format = FindGlFormat(store.format(), s3tc_);
    // MakeGpuCurrent stands last so that a rejected format costs no upload. It is needed although
    // pixels get overwritten: the rectangle may cover only part of the surface, and the rest must
    // hold its content.
    if (format == nullptr || format->compressed || format->depth || format->staging != D3DFMT_UNKNOWN ||
        !IdentitySwizzle(*format) || !MakeGpuCurrent(store, sub)) {
        return false;
    }
    GLuint fbo = 0;
    if (!SurfaceFramebuffer(store, sub, fbo)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    boundFramebuffer_ = fbo;
    glEnable(GL_SCISSOR_TEST);
    const std::uint32_t height = store.LevelHeight(store.SubLevel(sub));
    // The clear obeys the scissor box and the colour mask, so the box limits it and the mask has
    // to be opened. In a window buffer 600 rows high, device rows 100 to 150 start at GL row 600 -
    // 150 = 450; the height stays 50.
    glScissor(rect.left, GlBottom(fbo == 0, height, rect), rect.right - rect.left, rect.bottom - rect.top);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const rgba_t c = ColorToRgba(colour);
    const GLfloat value[4] = {c.r, c.g, c.b, c.a};
    glClearBufferfv(GL_COLOR, 0, value);
    // The scissor and colour mask were changed behind the cached state, so it is marked stale.
    cache_.valid = false;
    fixedStateSerial_ = 0;
    return true;
}

bool gl_backend_t::Copy(pixel_store_t& source, std::uint32_t sourceSub, const RECT& sourceRect,
                        pixel_store_t& target, std::uint32_t targetSub, const RECT& targetRect,
                        D3DTEXTUREFILTERTYPE filter)
{
    if (!OnGlThread()) {
        return false;
    }
    MakeCurrent();
    const gl_format_t* from = FindGlFormat(source.format(), s3tc_);
    const gl_format_t* to = FindGlFormat(target.format(), s3tc_);
    auto blittable = [](const gl_format_t* f) {
        return f != nullptr && !f->compressed && !f->depth && f->staging == D3DFMT_UNKNOWN && IdentitySwizzle(*f);
    };
    if (!blittable(from) || !blittable(to) || !MakeGpuCurrent(source, sourceSub) || !MakeGpuCurrent(target, targetSub)) {
        return false;
    }
    GLuint read = 0;
    GLuint draw = 0;
    // Both framebuffers are obtained before either is bound for the blit: creating one binds it to
    // GL_FRAMEBUFFER, which replaces the read and the draw binding at once.
    if (!SurfaceFramebuffer(source, sourceSub, read) || !SurfaceFramebuffer(target, targetSub, draw)) {
        return false;
    }
    // Rows of the window run bottom up: its rectangles are turned, and the blit flips where the
    // two sides differ.
    const std::uint32_t sourceHeight = source.LevelHeight(source.SubLevel(sourceSub));
    const std::uint32_t targetHeight = target.LevelHeight(target.SubLevel(targetSub));
    // Rows 100 to 150 of a window 600 high become 500 and 450, while a texture keeps 100 and 150;
    // the opposite directions make the blit flip. From window to window both sides are reversed
    // and nothing flips.
    const GLint sourceY0 = GlEdge(read == 0, sourceHeight, sourceRect.top);
    const GLint sourceY1 = GlEdge(read == 0, sourceHeight, sourceRect.bottom);
    const GLint targetY0 = GlEdge(draw == 0, targetHeight, targetRect.top);
    const GLint targetY1 = GlEdge(draw == 0, targetHeight, targetRect.bottom);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    // A blit is clipped by the scissor box, so one left over from drawing would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    const bool scaled = (sourceRect.right - sourceRect.left) != (targetRect.right - targetRect.left) ||
                        (sourceRect.bottom - sourceRect.top) != (targetRect.bottom - targetRect.top);
    const bool linear = scaled && (filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC);
    glBlitFramebuffer(sourceRect.left, sourceY0, sourceRect.right, sourceY1, targetRect.left, targetY0,
                      targetRect.right, targetY1, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFramebuffer_ = 0;
    cache_.valid = false;
    fixedStateSerial_ = 0;
    return true;
}

// Success is reported apart from the name because 0 is a valid result here, the window's own
// framebuffer, whereas SingleFramebuffer returns 0 for failure.
bool gl_backend_t::SurfaceFramebuffer(pixel_store_t& store, std::uint32_t sub, GLuint& fbo)
{
    const gl_texture_t* texture = Native(store);
    if (texture != nullptr && texture->window) {
        fbo = 0;
        return true;
    }
    fbo = SingleFramebuffer(store, sub);
    return fbo != 0;
}

GLuint gl_backend_t::SingleFramebuffer(pixel_store_t& store, std::uint32_t sub)
{
    gl_texture_t* texture = Native(store);
    if (texture == nullptr || texture->window) {
        return 0;
    }
    // Unused slots stay zero. TextureFramebuffer builds its keys the same way, so a set of one
    // first target without depth shares this entry.
    fbo_key_t key{};
    const std::uint32_t face = sub / store.levels();
    key.attachments[0][0] = texture->name;
    key.attachments[0][1] = texture->FaceTarget(face);
    key.attachments[0][2] = store.SubLevel(sub);
    auto found = framebuffers_.find(key);
    if (found != framebuffers_.end()) {
        return found->second;
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, key.attachments[0][1], texture->name,
                           static_cast<GLint>(key.attachments[0][2]));
    boundFramebuffer_ = fbo;
    // An incomplete framebuffer is deleted and not cached, so the next call tries again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        boundFramebuffer_ = 0;
        return 0;
    }
    framebuffers_.emplace(key, fbo);
    return fbo;
}

bool gl_backend_t::Framebuffer(const std::array<IDirect3DSurface9*, kRenderTargetCount>& targets,
                               IDirect3DSurface9* depth, GLuint& fbo)
{
    // Has to come first: in a set that mixes window and texture surfaces it moves the window ones
    // into textures, which TextureFramebuffer can then attach by name.
    if (WindowTargets(targets, depth)) {
        fbo = 0;
        return true;
    }
    fbo = TextureFramebuffer(targets, depth);
    return fbo != 0;
}

GLuint gl_backend_t::TextureFramebuffer(const std::array<IDirect3DSurface9*, kRenderTargetCount>& targets,
                                        IDirect3DSurface9* depth)
{
    fbo_key_t key{};
    std::array<IDirect3DSurface9*, kRenderTargetCount + 1> surfaces{};
    std::copy(targets.begin(), targets.end(), surfaces.begin());
    surfaces[kRenderTargetCount] = depth;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        IDirect3DSurface9* surface = surfaces[i];
        if (surface == nullptr) {
            continue;
        }
        pixel_store_t& store = surface->store();
        // Runs before the lookup, and so on a cache hit too, because a cached framebuffer says
        // nothing about whether its surfaces hold current content. It also creates the native
        // object that the cast below needs.
        if (!MakeGpuCurrent(store, surface->sub())) {
            return 0;
        }
        const auto& texture = static_cast<const gl_texture_t&>(*store.native);
        key.attachments[i][0] = texture.name;
        key.attachments[i][1] = texture.FaceTarget(surface->sub() / store.levels());
        key.attachments[i][2] = surface->level();
    }
    auto found = framebuffers_.find(key);
    if (found != framebuffers_.end()) {
        return found->second;
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    boundFramebuffer_ = fbo;
    // Shader output i goes to attachment i, gaps included: targets 0 and 2 alone give attachment
    // 0, none, attachment 2, none. GL stores this list in the framebuffer object, so a cache hit
    // need not set it again.
    GLenum buffers[kRenderTargetCount] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    for (std::size_t i = 0; i < kRenderTargetCount; ++i) {
        if (key.attachments[i][0] != 0) {
            buffers[i] = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
            glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], key.attachments[i][1], key.attachments[i][0],
                                   static_cast<GLint>(key.attachments[i][2]));
        }
    }
    if (depth != nullptr) {
        const auto& texture = static_cast<const gl_texture_t&>(*depth->store().native);
        glFramebufferTexture2D(GL_FRAMEBUFFER,
                               texture.format->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                               GL_TEXTURE_2D, texture.name, 0);
    }
    glDrawBuffers(static_cast<GLsizei>(kRenderTargetCount), buffers);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        LogLine("OpenGL device: render target set incomplete (0x%x)", status);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        boundFramebuffer_ = 0;
        return 0;
    }
    framebuffers_.emplace(key, fbo);
    return fbo;
}

// GL may give a deleted texture's name to a new one, and a key left behind would then find a
// framebuffer built on the old texture. Unused slots hold 0, so the name 0 matches every set with
// an empty slot.
void gl_backend_t::ForgetFramebuffers(GLuint texture)
{
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        bool uses = false;
        for (const auto& attachment : it->first.attachments) {
            uses = uses || attachment[0] == texture;
        }
        if (uses) {
            // Unbinding first keeps boundFramebuffer_ from naming a deleted object.
            if (boundFramebuffer_ == it->second) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                boundFramebuffer_ = 0;
            }
            glDeleteFramebuffers(1, &it->second);
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Bit n of stages selects unit n: 5 serves units 0 and 2. Units left out, or without a texture,
// keep their earlier binding.
void gl_backend_t::BindTextures(const device_state_t& state, std::uint32_t stages)
{
    for (std::uint32_t unit = 0; unit < kStageCount; ++unit) {
        if (((stages >> unit) & 1u) == 0) {
            continue;
        }
        IDirect3DBaseTexture9* texture = state.textures[unit];
        if (texture == nullptr) {
            continue;
        }
        pixel_store_t& store = texture->store();
        // Sampling may reach any face and level, so all are brought up to date. This comes before
        // native is read, as the first call may create it, and before the unit is chosen, as an
        // upload switches to the scratch unit.
        for (std::uint32_t sub = 0; sub < store.SubCount(); ++sub) {
            MakeGpuCurrent(store, sub);
        }
        const auto* native = static_cast<const gl_texture_t*>(store.native.get());
        if (native == nullptr) {
            continue;
        }
        if (boundTextures_[unit] != native->name) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(native->target, native->name);
            boundTextures_[unit] = native->name;
        }
        ApplySampler(unit, state.sampler[unit], texture);
    }
}

// Writes the states into the unit's sampler object, whose filter and wrap settings override those
// of the bound texture, so one texture can be sampled differently on two units.
void gl_backend_t::ApplySampler(std::uint32_t unit, const std::array<std::uint32_t, kSamplerStateCount>& states,
                                const IDirect3DBaseTexture9* texture)
{
    const std::uint32_t levels = texture->store().levels();
    // The level count is compared too because the min filter depends on it: with equal states,
    // going from 1 level to 8 can turn GL_LINEAR into a mipmap filter. A stored count of 0 forces
    // the full path.
    if (samplerCache_[unit] == states && samplerLevels_[unit] == levels && samplers_[unit] != 0 &&
        samplerLevels_[unit] != 0) {
        return;
    }
    samplerCache_[unit] = states;
    samplerLevels_[unit] = levels;
    const GLuint sampler = samplers_[unit];
    glBindSampler(unit, sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        static_cast<GLint>(MinFilter(states[D3DSAMP_MINFILTER], states[D3DSAMP_MIPFILTER], levels > 1)));
    const bool magLinear =
        states[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR || states[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(Wrap(states[D3DSAMP_ADDRESSU], mirrorClamp_)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(Wrap(states[D3DSAMP_ADDRESSV], mirrorClamp_)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(Wrap(states[D3DSAMP_ADDRESSW], mirrorClamp_)));
    const rgba_t border = ColorToRgba(states[D3DSAMP_BORDERCOLOR]);
    const GLfloat borderColour[4] = {border.r, border.g, border.b, border.a};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColour);
    // Direct3D 9 passes the bias as the bits of a float in an integer state, so a plain numeric
    // conversion would give a wrong value.
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, StateFloat(states[D3DSAMP_MIPMAPLODBIAS]));
    // The device state names the finest level allowed, counted from 0 for the largest, which makes
    // it GL's lower limit: 2 keeps levels 0 and 1 out.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<GLfloat>(states[D3DSAMP_MAXMIPLEVEL]));
    if (anisotropy_) {
        const bool anisotropic =
            states[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || states[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
        // The sampler object remembers its last amount, so 1.0 has to be written to turn
        // anisotropy off. When it is on, a state of 0 becomes 1 and 40 becomes 16.
        const float amount = anisotropic ? static_cast<float>(std::clamp(states[D3DSAMP_MAXANISOTROPY], 1u, 16u)) : 1.0f;
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
    }
}

} // namespace rothmel::gfx::gl
