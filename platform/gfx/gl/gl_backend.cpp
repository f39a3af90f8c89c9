// Context and window: opening, presenting, adapter queries, cursor, object release.
#include "platform/gfx/gl/gl_backend.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cctype>

#include "platform/clock.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/gl/gl_objects.h"
#include "platform/gfx/gl/gl_requirement.h"
#include "platform/win/sdl_window.h"

namespace rothmel::gfx {

// Runs an OpenGL 3.3 core context in an SDL window as a device backend. Open finds or makes the
// window, creates the context, records the calling thread and driver limits, and sets the fixed GL
// state that later work relies on. A frame ends in Present, which deletes queued objects, brings
// the back buffer up to date, copies it to the window if it lives in a texture, then swaps under
// the pacer. Objects may be handed over for release at other times, but are destroyed in
// DrainReleases with the context current. Adapter facts sit in one locked record shared by the
// backends, so queries also work before a device is opened.
std::unique_ptr<backend_t> MakeGlBackend() { return std::make_unique<gl::gl_backend_t>(); }

namespace gl {
namespace {

// What the last opened context reported, for adapter queries made through any backend.
struct renderer_info_t {
    std::mutex lock;
    // The zeros stand until Open fills the record; AdapterInfo takes a zero memory size as not yet
    // known.
    adapter_info_t info{"OpenGL", "OpenGL 3.3 core", 0, 0, 0, 0};
};

renderer_info_t& RendererInfo()
{
    // Built on the first call and shared by every caller; hold its lock while reading or writing
    // info.
    static renderer_info_t info;
    return info;
}

std::uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, so the result is then 0. The factors are widened before the
    // multiplication so that the product is formed in 64 bits.
    return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}

// "4.5 (Core Profile) Mesa 22.3.6" gives 22.3.6: the last dotted number, the driver's own
// version when it names one.
std::int64_t DriverVersion(const std::string& version)
{
    std::int64_t result = 0;
    std::size_t i = 0;
    while (i < version.size()) {
        if (!std::isdigit(static_cast<unsigned char>(version[i]))) {
            ++i;
            continue;
        }
        std::int64_t parts[3] = {0, 0, 0};
        int count = 0;
        while (i < version.size() && count < 3) {
            std::int64_t value = 0;
            while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) {
                value = value * 10 + (version[i++] - '0');
            }
            parts[count++] = value & 0xFFFF;
            // A dot continues the number only when a digit follows, so the full stop in "4.5."
            // ends it.
            if (i + 1 < version.size() && version[i] == '.' && std::isdigit(static_cast<unsigned char>(version[i + 1]))) {
                ++i;
            } else {
                break;
            }
        }
        // A lone number such as the 3 in "Model 3" is no version and leaves the earlier result
        // alone.
        if (count >= 2) {
            result = (parts[0] << 48) | (parts[1] << 32) | (parts[2] << 16);
        }
        // Skips whatever is left of a longer number: after 1.2.3 is taken from 1.2.3.4.5, the rest
        // must not be read as a new version 4.5.
        while (i < version.size() && (std::isdigit(static_cast<unsigned char>(version[i])) || version[i] == '.')) {
            ++i;
        }
    }
    return result;
}

std::string GlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, which std::string must not be built from.
    return text != nullptr ? text : "";
}

// The context every draw needs: OpenGL 3.3, core profile.
constexpr int kRequiredVersion = 33;

void RequestCoreContext()
{
    // SDL keeps these attributes globally and applies them to contexts created afterwards, so this
    // must run before SDL_GL_CreateContext. 33 splits into major 3 and minor 3.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kRequiredVersion / 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kRequiredVersion % 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

// Of the current context; a driver may give less than asked for.
bool CurrentContextMeetsVersion()
{
    // epoxy reports ten times the major version plus the minor, so 4.5 reads as 45 and passes,
    // while 3.2 reads as 32 and fails.
    if (epoxy_gl_version() >= kRequiredVersion) {
        return true;
    }
    LogLine("OpenGL device: version %d.%d is below 3.3", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return false;
}

// A hidden window and a context of the needed version, made and dropped again; whatever context
// was current stays current.
bool MakesRequiredContext()
{
    RequestCoreContext();
    SDL_Window* window = SDL_CreateWindow("check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        LogLine("OpenGL check: no window: %s", SDL_GetError());
        return false;
    }
    // Saved before the new context is created, because SDL makes a fresh context current.
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    bool met = false;
    if (context == nullptr) {
        LogLine("OpenGL check: no 3.3 core context: %s", SDL_GetError());
    } else {
        SDL_GL_MakeCurrent(window, context);
        met = CurrentContextMeetsVersion();
        SDL_GL_MakeCurrent(previousWindow, previousContext);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return met;
}

D3DFORMAT DisplayFormat(std::uint32_t sdlFormat)
{
    return SDL_BITSPERPIXEL(sdlFormat) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

} // namespace

bool gl_backend_t::fbo_key_t::operator<(const fbo_key_t& other) const
{
    // A bytewise order, enough for a map key; it says nothing about which attachment is larger in
    // value.
    return std::memcmp(attachments, other.attachments, sizeof attachments) < 0;
}

gl_backend_t::gl_backend_t() = default;

gl_backend_t::~gl_backend_t()
{
    // The order matters: GL deletions need the context current, queued objects go before the
    // shared ones, and the context goes before its window. The video subsystem is left last, once
    // cursor and window are gone.
    if (context_ != nullptr) {
        MakeCurrent();
        DrainReleases();
        DeleteObjects();
        SDL_GL_DeleteContext(context_);
    }
    if (cursor_ != nullptr) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    }
    if (ownWindow_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool gl_backend_t::StartVideo()
{
    // Started at most once per backend, so the destructor's single quit balances it. A failed
    // start is tried again on the next call.
    if (!videoStarted_) {
        videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return videoStarted_;
}

// Needs the backend's context current, as the destructor arranges.
void gl_backend_t::DeleteObjects()
{
    for (auto& [key, program] : ffpPrograms_) {
        glDeleteProgram(program.program);
    }
    ffpPrograms_.clear();
    for (auto& [key, fbo] : framebuffers_) {
        glDeleteFramebuffers(1, &fbo);
    }
    framebuffers_.clear();
    glDeleteSamplers(static_cast<GLsizei>(kSamplerCount), samplers_);
    uniformStream_.Delete();
    vertexStream_.Delete();
    indexStream_.Delete();
    glDeleteVertexArrays(1, &vao_);
}

void gl_backend_t::MakeCurrent()
{
    if (context_ != nullptr && SDL_GL_GetCurrentContext() != context_) {
        SDL_GL_MakeCurrent(window_, context_);
    }
}


// Each failure returns D3DERR_NOTAVAILABLE and leaves what was already made in the members, where
// the destructor frees it.
HRESULT gl_backend_t::Open(D3DPRESENT_PARAMETERS& params)
{
    if (!StartVideo()) {
        LogLine("OpenGL device: no video: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    RequestCoreContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // For a window made here; one made by the window layer keeps the visual it has.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = params.hDeviceWindow != nullptr ? win::GetSdlWindow(params.hDeviceWindow) : nullptr;
    if (window_ == nullptr) {
        window_ = SDL_CreateWindow("device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   static_cast<int>(std::max(params.BackBufferWidth, 1u)),
                                   static_cast<int>(std::max(params.BackBufferHeight, 1u)),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Only a window made here is destroyed with the backend; one found through hDeviceWindow
        // stays with its owner.
        ownWindow_ = window_ != nullptr;
    }
    if (window_ == nullptr) {
        LogLine("OpenGL device: no window: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        LogLine("OpenGL device: no 3.3 core context: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    SDL_GL_MakeCurrent(window_, context_);
    glThread_ = std::this_thread::get_id();
    if (!CurrentContextMeetsVersion()) {
        return D3DERR_NOTAVAILABLE;
    }
    s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    anisotropy_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                  epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    mirrorClamp_ = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &windowDepthBits_);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &windowStencilBits_);
    LogLine("OpenGL device: the window has %d-bit depth and %d-bit stencil", windowDepthBits_, windowStencilBits_);
    // A zero in either dimension replaces both with the drawable size, at least 1 by 1. This is
    // written back to the caller's params and must come before they are stored in params_.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        params.BackBufferWidth = static_cast<std::uint32_t>(std::max(w, 1));
        params.BackBufferHeight = static_cast<std::uint32_t>(std::max(h, 1));
    }
    params_ = params;
    SetPresentInterval(params);

    // A core profile refuses to draw without a vertex array object, so one is bound here at the
    // start.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenSamplers(static_cast<GLsizei>(kSamplerCount), samplers_);
    // Offsets into the uniform buffer must be multiples of this value. 256 stands if the query
    // writes nothing, and the floor of 1 keeps it usable as a divisor.
    GLint uniformAlignment = 256;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &uniformAlignment);
    uniformAlignment_ = static_cast<std::uint32_t>(std::max(uniformAlignment, 1));
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // Direct3D takes a flat-shaded triangle's colour from its first vertex, whereas GL defaults to
    // the last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Rows are taken as tightly packed: five 16-bit pixels fill 10 bytes, which GL's default
    // alignment of 4 would step over as 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CCW);
    BuildKnownPrograms();

    // Held to the end of the function, since the record may be read through another backend
    // meanwhile.
    std::lock_guard guard(RendererInfo().lock);
    adapter_info_t& info = RendererInfo().info;
    info.description = GlString(GL_RENDERER);
    info.driver = GlString(GL_VENDOR) + " " + GlString(GL_VERSION);
    info.driverVersion = DriverVersion(GlString(GL_VERSION));
    GLint kilobytes = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(0x9048, &kilobytes); // total available memory, in KiB
    }
    // Without a figure from the driver, half of the physical memory is reported.
    info.textureMemory = kilobytes > 0 ? static_cast<std::uint64_t>(kilobytes) * 1024 : PhysicalMemory() / 2;
    return D3D_OK;
}

HRESULT gl_backend_t::Reset(const D3DPRESENT_PARAMETERS& params)
{
    MakeCurrent();
    BuildKnownPrograms();
    params_ = params;
    SetPresentInterval(params);
    return D3D_OK;
}

HRESULT gl_backend_t::Present(IDirect3DSurface9& backBuffer)
{
    // The context belongs to the thread that opened the device, so a call from another one is
    // refused before any GL work.
    if (!OnGlThread()) {
        return D3DERR_INVALIDCALL;
    }
    MakeCurrent();
    DrainReleases();
    pixel_store_t& store = backBuffer.store();
    if (!MakeGpuCurrent(store, backBuffer.sub())) {
        return D3DERR_INVALIDCALL;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (static_cast<const gl_texture_t&>(*store.native).window &&
        (static_cast<int>(backBuffer.width()) != w || static_cast<int>(backBuffer.height()) != h)) {
        // The window changed size under the back buffer: from now on it is kept in a texture
        // and scaled into the window, until a reset fits it to the window again.
        LeaveWindow(store);
    }
    // Tested afresh, because a back buffer that has just left the window must be copied in this
    // same frame.
    if (!static_cast<const gl_texture_t&>(*store.native).window) {
        CopyToWindow(backBuffer);
    }
    SwapPaced();
    return D3D_OK;
}

void gl_backend_t::SetPresentInterval(const D3DPRESENT_PARAMETERS& params)
{
    // Every interval but IMMEDIATE, the default one included, becomes a swap interval of 1. The
    // pacer gets a refresh rate of 0 when the display or its mode cannot be found.
    const bool waitForBlank = params.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    SDL_GL_SetSwapInterval(waitForBlank ? 1 : 0);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_.Configure(refresh, waitForBlank);
}

void gl_backend_t::SwapPaced()
{
    // The clock is read again after the swap, as both the sleep and the swap itself can take time.
    const double wait = pacer_.WaitBefore(GetElapsedSeconds());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    SDL_GL_SwapWindow(window_);
    pacer_.Presented(GetElapsedSeconds());
}

void gl_backend_t::CopyToWindow(IDirect3DSurface9& backBuffer)
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, SingleFramebuffer(backBuffer.store(), backBuffer.sub()));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test also clips blits, so it would cut the copy. The cached flag is changed with
    // it, so that later state changes compare against what GL really has.
    glDisable(GL_SCISSOR_TEST);
    cache_.scissor = false;
    // The whole image is stretched to the window without keeping its proportions: 800 by 600 in a
    // 1600 by 900 window is filtered linearly, while equal sizes are copied exactly.
    const auto bw = static_cast<GLint>(backBuffer.width());
    const auto bh = static_cast<GLint>(backBuffer.height());
    // Rows are stored top row first; the window's first row is its bottom one.
    glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                      (bw == w && bh == h) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFramebuffer_ = 0;
}

void gl_backend_t::FillCaps(D3DCAPS9& caps) const
{
    FillStandardCaps(caps);
    // Whether anisotropy is supported is known only after Open, so without a context the standard
    // caps are left as they are.
    if (!anisotropy_ && context_ != nullptr) {
        caps.RasterCaps &= ~D3DPRASTERCAPS_ANISOTROPY;
        caps.TextureFilterCaps &= ~(D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC);
        caps.MaxAnisotropy = 1;
    }
    // Capped at 8192, so a driver that allows 16384 still reports 8192.
    const auto size = static_cast<std::uint32_t>(std::min<GLint>(maxTextureSize_, 8192));
    caps.MaxTextureWidth = size;
    caps.MaxTextureHeight = size;
}

adapter_info_t gl_backend_t::AdapterInfo() const
{
    std::lock_guard guard(RendererInfo().lock);
    adapter_info_t info = RendererInfo().info;
    if (info.textureMemory == 0) {
        info.textureMemory = PhysicalMemory() / 2;
    }
    return info;
}

D3DDISPLAYMODE gl_backend_t::DesktopMode() const
{
    SDL_DisplayMode mode{};
    // Starting video changes a member, hence the cast in a const query. If video or the mode query
    // fails, a fixed 1920 by 1080 at 60 Hz is returned.
    if (const_cast<gl_backend_t*>(this)->StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        return {static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                static_cast<std::uint32_t>(mode.refresh_rate), DisplayFormat(mode.format)};
    }
    return {1920, 1080, 60, D3DFMT_X8R8G8B8};
}

std::vector<D3DDISPLAYMODE> gl_backend_t::DisplayModes() const
{
    std::vector<D3DDISPLAYMODE> modes;
    if (const_cast<gl_backend_t*>(this)->StartVideo()) {
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(0, i, &mode) == 0) {
                modes.push_back({static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                                 static_cast<std::uint32_t>(mode.refresh_rate), DisplayFormat(mode.format)});
            }
        }
    }
    // Callers get at least one mode, even when SDL lists none.
    if (modes.empty()) {
        modes.push_back(DesktopMode());
    }
    return modes;
}

bool gl_backend_t::SupportsFormat(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type) const
{
    // Both the standard rules and the GL format table must accept the format; the table is asked
    // with the S3TC support found by Open.
    return StandardFormatSupport(format, usage, type) && FindGlFormat(format, s3tc_) != nullptr;
}

void gl_backend_t::SetCursor(const std::vector<std::uint32_t>& argb, std::uint32_t width, std::uint32_t height,
                             std::uint32_t hotX, std::uint32_t hotY)
{
    // SDL wants a writable pointer and the surface refers to these pixels without copying them, so
    // the copy must outlive the surface. argb has to hold width times height entries.
    std::vector<std::uint32_t> pixels = argb;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(width),
                                                              static_cast<int>(height), 32,
                                                              static_cast<int>(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, static_cast<int>(hotX), static_cast<int>(hotY));
    SDL_FreeSurface(surface);
    if (cursor != nullptr) {
        // The new cursor is set before the old one is freed, so the cursor in use is never the one
        // being freed. If creation fails, the old cursor stays.
        SDL_SetCursor(cursor);
        if (cursor_ != nullptr) {
            SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
        }
        cursor_ = cursor;
    }
}

void gl_backend_t::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

// Takes ownership and only queues the object, so the caller needs no current context;
// DrainReleases destroys it later.
void gl_backend_t::ReleaseNative(std::unique_ptr<native_object_t> native)
{
    if (native == nullptr) {
        return;
    }
    std::lock_guard guard(releaseLock_);
    pendingReleases_.push_back(std::move(native));
}

void gl_backend_t::DrainReleases()
{
    std::vector<std::unique_ptr<native_object_t>> releases;
    {
        std::lock_guard guard(releaseLock_);
        // Swapping the list out keeps the lock short: objects are destroyed without it, and a
        // ReleaseNative call meanwhile goes into the next batch.
        releases.swap(pendingReleases_);
    }
    for (std::unique_ptr<native_object_t>& native : releases) {
        // GL may hand a deleted name to a new texture. A stale framebuffer or binding entry would
        // then seem to match that texture, so both are cleared before the deletion.
        if (const auto* texture = dynamic_cast<const gl_texture_t*>(native.get()); texture != nullptr && texture->name != 0) {
            ForgetFramebuffers(texture->name);
            for (GLuint& bound : boundTextures_) {
                if (bound == texture->name) {
                    bound = 0;
                }
            }
        }
        if (const auto* pass = dynamic_cast<const gl_pass_program_t*>(native.get());
            pass != nullptr && pass->program == currentProgram_) {
            // GL keeps a deleted program alive while it is in use, so it is unbound first, and the
            // cached name is cleared along with it.
            currentProgram_ = 0;
            glUseProgram(0);
        }
        native.reset();
    }
}

} // namespace gl

bool GlRequirementMet()
{
    // SDL counts subsystem starts, so the matching quit below leaves video running for anyone who
    // had already started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogLine("OpenGL check: no video: %s", SDL_GetError());
        return false;
    }
    const bool met = gl::MakesRequiredContext();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return met;
}

} // namespace rothmel::gfx
