// The OpenGL 3.3 core backend on an SDL2 window. Device surfaces and textures are GL
// textures (rows kept top row first, as the device stores them, so render targets and file
// textures sample alike). The back buffer and the automatic depth buffer live in the window's
// own buffers when they fit them, so Present only swaps; draws into the window flip their
// rows (the window's run bottom up). Fixed-function drawing runs generated programs
// (ffp_program.h).
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gfx/backend.h"
#include "platform/gfx/gl/ffp_program.h"
#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/gl/gl_stream.h"
#include "platform/gfx/present_pacer.h"

// Holds one GL context with its window and mirrors in plain fields what was last given to GL, so
// that draws can skip calls. Draw and Clear run the same opening steps: check the thread, make the
// context current, drain releases, bind the target set. Draw then compares device state serials
// with the ones stored here, and only where they differ does it reach the finer value by value
// comparison in the state cache. The mirrors hold only while code that changes GL behind them also
// updates or resets them, as Clear does.
struct SDL_Window;

namespace rothmel::gfx {

std::unique_ptr<backend_t> MakeGlBackend();

namespace gl {

struct gl_texture_t;

// Fixed GL state as last set, so that unchanged device state costs no GL call.
struct gl_state_cache_t {
    // False makes ApplyFixedState call GL without trusting the values below for the states it
    // reaches; it sets the flag to true itself on entry.
    bool valid = false;
    bool blend = false;
    GLenum blendSrc = 0, blendDst = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLenum blendOp = 0, blendOpAlpha = 0;
    std::uint32_t blendFactor = 0;
    bool depthTest = false;
    GLenum depthFunc = 0;
    bool depthMask = true;
    bool stencilTest = false;
    // Index 0 is the front face and index 1 the back face, here and in stencilOps.
    GLenum stencilFunc[2] = {0, 0};
    GLint stencilRef = 0;
    GLuint stencilMask = 0, stencilWriteMask = 0;
    // Per face the order is stencil fail, depth fail, pass, which is the argument order of
    // glStencilOpSeparate.
    GLenum stencilOps[2][3] = {};
    bool cull = false;
    GLenum cullFace = 0;
    GLenum polygonMode = 0;
    bool scissor = false;
    // Clear fills this with -1. A wanted box has its width and height clamped to zero or more, so
    // the next enabled scissor differs and is sent.
    GLint scissorBox[4] = {};
    GLint viewport[4] = {};
    float depthRange[2] = {-1, -1};
    // Wanted masks are cut to four bits, so the starting 0xFF equals none of them.
    std::uint32_t colorMask = 0xFF;
    bool polygonOffset = false;
    float offsetFactor = 0, offsetUnits = 0;
    // Bit i stands for clip distance i, 0 to 5. Draw compares and updates this one, not
    // ApplyFixedState.
    std::uint32_t clipPlanes = 0;
    GLenum frontFace = 0;
};

// A name of 0 records a failed build. It stays in the map under its key, so the same broken
// program is not compiled again at each draw.
struct program_t {
    GLuint program = 0;
};

class gl_backend_t final : public backend_t {
public:
    gl_backend_t();
    ~gl_backend_t() override;

    const char* name() const override { return "OpenGL"; }
    bool HasGpu() const override { return true; }

    HRESULT Open(D3DPRESENT_PARAMETERS& params) override;
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params) override;
    HRESULT Present(IDirect3DSurface9& backBuffer) override;
    void BackBuffersMade(IDirect3DSurface9& backBuffer, IDirect3DSurface9* autoDepth) override;
    void FillCaps(D3DCAPS9& caps) const override;
    adapter_info_t AdapterInfo() const override;
    D3DDISPLAYMODE DesktopMode() const override;
    std::vector<D3DDISPLAYMODE> DisplayModes() const override;
    bool SupportsFormat(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type) const override;
    void SetCursor(const std::vector<std::uint32_t>& argb, std::uint32_t width, std::uint32_t height,
                   std::uint32_t hotX, std::uint32_t hotY) override;
    void ShowCursor(bool show) override;

    bool Download(pixel_store_t& store, std::uint32_t sub) override;
    bool Fill(pixel_store_t& store, std::uint32_t sub, const RECT& rect, D3DCOLOR colour) override;
    bool Copy(pixel_store_t& source, std::uint32_t sourceSub, const RECT& sourceRect, pixel_store_t& target,
              std::uint32_t targetSub, const RECT& targetRect, D3DTEXTUREFILTERTYPE filter) override;
    void ReleaseNative(std::unique_ptr<native_object_t> native) override;

    HRESULT Clear(const device_state_t& state, const std::vector<RECT>& rects, std::uint32_t flags,
                  D3DCOLOR colour, float z, std::uint32_t stencil) override;
    HRESULT Draw(const device_state_t& state, const draw_call_t& call) override;

    HRESULT PreparePass(effect_pass_t& pass, std::string& errors) override;
    void CommitPass(effect_pass_t& pass) override;

private:
    // A GL context is current on one thread at a time, so Draw and Clear answer D3DERR_INVALIDCALL
    // on another thread before they touch GL.
    bool OnGlThread() const { return std::this_thread::get_id() == glThread_; }
    void MakeCurrent();
    void DrainReleases();
    bool StartVideo();
    void DeleteObjects();
    // Shows a back buffer kept in a texture: copied into the window, turned upright.
    void CopyToWindow(IDirect3DSurface9& backBuffer);
    void SetPresentInterval(const D3DPRESENT_PARAMETERS& params);
    void SwapPaced();

    // Textures (gl_textures.cpp).
    gl_texture_t* Native(pixel_store_t& store);
    void MakeStorage(const pixel_store_t& store, gl_texture_t& texture);
    bool MakeGpuCurrent(pixel_store_t& store, std::uint32_t sub);
    void Upload(pixel_store_t& store, gl_texture_t& texture, std::uint32_t sub);
    void ReleaseUploadedCopy(pixel_store_t& store, std::uint32_t sub, const gl_texture_t& texture);
    // The framebuffer of a target set or of one surface: 0 is the window's.
    bool Framebuffer(const std::array<IDirect3DSurface9*, kRenderTargetCount>& targets, IDirect3DSurface9* depth,
                     GLuint& fbo);
    GLuint TextureFramebuffer(const std::array<IDirect3DSurface9*, kRenderTargetCount>& targets,
                              IDirect3DSurface9* depth);
    bool SurfaceFramebuffer(pixel_store_t& store, std::uint32_t sub, GLuint& fbo);
    GLuint SingleFramebuffer(pixel_store_t& store, std::uint32_t sub);
    void ForgetFramebuffers(GLuint texture);
    // Bit s of the mask asks for stage s. Draw passes 0xFF for an effect pass and just the
    // textured stages of the key for fixed-function drawing.
    void BindTextures(const device_state_t& state, std::uint32_t stages);
    void ApplySampler(std::uint32_t unit, const std::array<std::uint32_t, kSamplerStateCount>& states,
                      const IDirect3DBaseTexture9* texture);

    // The window's buffers (gl_window_buffers.cpp).
    bool WindowTargets(const std::array<IDirect3DSurface9*, kRenderTargetCount>& targets, IDirect3DSurface9* depth);
    void LeaveWindow(pixel_store_t& store);
    void ReadWindow(const gl_texture_t& texture, std::uint32_t width, std::uint32_t height, pixel_bytes_t& bytes);
    void UploadToWindow(const pixel_store_t& store, const gl_texture_t& texture, const std::uint8_t* data);

    // Drawing (gl_draw.cpp).
    bool BindTargets(const device_state_t& state);
    // Without a depth or stencil buffer the matching test is switched off, whatever the render
    // states ask for.
    void ApplyFixedState(const device_state_t& state, bool hasDepth, bool hasStencil);
    GLuint FixedFunctionProgram(const device_state_t& state, const draw_call_t& call);
    GLuint BuildFixedFunctionProgram(const ffp_key_t& key);
    // Builds the programs of the known keys that are not built yet.
    void BuildKnownPrograms();
    // Returns 0 on failure and appends the stage or link log to errors, keeping text that was
    // there before.
    GLuint Link(const std::string& vertex, const std::string& fragment, const std::string& label,
                std::string& errors);
    void UploadFixedFunctionUniforms(const device_state_t& state, float ySign, float yShift);
    // For indexed draws indexOffset becomes a byte offset into the bound index buffer; otherwise
    // it is left as it was. The caller uses first as the first vertex, or as the base vertex with
    // user vertices.
    bool BindVertices(const device_state_t& state, const draw_call_t& call, GLint& first, GLintptr& indexOffset);
    void SetAttributes(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint32_t stream, GLuint buffer,
                       GLintptr base, std::uint32_t stride);
    void UploadBuffer(buffer_store_t& store, GLenum target);

    SDL_Window* window_ = nullptr;
    bool ownWindow_ = false;
    void* context_ = nullptr;
    std::thread::id glThread_;
    bool s3tc_ = false;
    bool anisotropy_ = false;
    bool mirrorClamp_ = false;
    bool videoStarted_ = false;
    void* cursor_ = nullptr;
    GLint maxTextureSize_ = 8192;
    D3DPRESENT_PARAMETERS params_{};
    present_pacer_t pacer_;

    std::mutex releaseLock_;
    std::vector<std::unique_ptr<native_object_t>> pendingReleases_;

    struct fbo_key_t {
        GLuint attachments[kRenderTargetCount + 1][3]; // texture, face target, level
        // std::map needs this ordering to find a framebuffer by its attachments.
        bool operator<(const fbo_key_t& other) const;
    };
    std::map<fbo_key_t, GLuint> framebuffers_;
    GLuint copyFramebuffers_[2] = {0, 0};

    GLuint vao_ = 0;
    GLuint samplers_[kSamplerCount] = {};
    std::array<std::array<std::uint32_t, kSamplerStateCount>, kSamplerCount> samplerCache_{};
    std::array<std::uint32_t, kSamplerCount> samplerLevels_{};
    std::array<GLuint, kSamplerCount> boundTextures_{};
    gl_stream_t uniformStream_;
    // Each uniform block starts at a multiple of this in the stream, because glBindBufferRange
    // refuses offsets off the driver's alignment.
    std::uint32_t uniformAlignment_ = 256;
    std::uint64_t uniformSerial_ = 0;
    // Compared beside the serial, since the same device state may be drawn into a texture and then
    // into the window, and the sign differs there.
    float uniformYSign_ = 0.0f;
    ffp_uniforms_t lastUniforms_{};
    // Until this is true, lastUniforms_ holds zeros that were never sent and must not count as a
    // match.
    bool uniformsUploaded_ = false;

    std::unordered_map<ffp_key_t, program_t, ffp_key_hash_t> ffpPrograms_;
    // The serial without transforms that the four values of the last fixed-function lookup belong
    // to; BuildKnownPrograms sets it to 0 to force a new lookup.
    std::uint64_t lastKeySerial_ = 0;
    GLuint lastFfpProgram_ = 0;
    std::uint32_t lastClipPlanes_ = 0;
    std::uint32_t lastTextureStages_ = 0;
    // Mirrors glUseProgram. Code that switches programs must store the new name here, or Draw
    // would skip a switch it needs.
    GLuint currentProgram_ = 0;

    // The two streams take vertices and indices that a draw passes by pointer; draws from device
    // buffers do not use them.
    gl_stream_t vertexStream_;
    gl_stream_t indexStream_;

    // Mirrors the attribute pointers last set, per stream, so a draw with the same layout,
    // buffers, bases and strides sets none of them again.
    struct attribute_binding_t {
        std::vector<D3DVERTEXELEMENT9> elements;
        GLuint buffers[kStreamCount] = {};
        GLintptr bases[kStreamCount] = {};
        std::uint32_t strides[kStreamCount] = {};
        // Bit n is set while attribute location n, 0 to 15, is enabled.
        std::uint32_t enabled = 0;
    } attributes_;

    gl_state_cache_t cache_;
    // The serial without transforms at the last ApplyFixedState. BindTargets and Clear write 0 to
    // make the next draw apply the states again though the device state has not moved.
    std::uint64_t fixedStateSerial_ = 0;
    GLuint boundFramebuffer_ = 0;
    bool drawingToWindow_ = false;   // the bound target set is the window's
    std::uint32_t targetHeight_ = 0; // rows of the bound target set
    int windowDepthBits_ = 0;
    int windowStencilBits_ = 0;
    bool leftWindowLogged_ = false;
};

} // namespace gl
} // namespace rothmel::gfx
