// A frame of 10,000 textured, alpha-blended quads on the OpenGL device, sent as user-pointer
// draws of up to 1,024 vertices with the state left unchanged between them, against the same
// frame as one plain OpenGL buffer upload and draw (both sample with point filtering); an empty
// frame presented by the device against a plain clear and swap of the same window; and the cost
// of state calls that change nothing. Frames report wall time and the CPU time of the whole
// process, which includes the software renderer's worker threads. Needs a display: run under
// tests/virtual_display.sh with LIBGL_ALWAYS_SOFTWARE=1 for llvmpipe.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gfx/d3dx_tex.h"
#include "platform/gfx/direct3d.h"
#include "platform/gfx/ref_counted.h"

namespace {

using namespace rothmel;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr std::uint32_t kQuads = 10000;
constexpr std::uint32_t kQuadSide = 8;
constexpr std::uint32_t kBatchVertices = 1020; // whole quads of six vertices, at most 1,024

struct quad_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two triangles per quad, spread over the frame in a fixed pattern.
std::vector<quad_vertex_t> FrameVertices()
{
    std::vector<quad_vertex_t> vertices;
    vertices.reserve(kQuads * 6);
    std::uint32_t state = 12345;
    for (std::uint32_t i = 0; i < kQuads; ++i) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>(state % (kWidth - kQuadSide));
        const float y = static_cast<float>((state >> 12) % (kHeight - kQuadSide));
        const float s = kQuadSide;
        const D3DCOLOR colour = 0x80000000u | (state & 0x00FFFFFFu);
        const quad_vertex_t a{x, y, 0.5f, 1.0f, colour, 0.0f, 0.0f};
        const quad_vertex_t b{x + s, y, 0.5f, 1.0f, colour, 1.0f, 0.0f};
        const quad_vertex_t c{x, y + s, 0.5f, 1.0f, colour, 0.0f, 1.0f};
        const quad_vertex_t d{x + s, y + s, 0.5f, 1.0f, colour, 1.0f, 1.0f};
        vertices.insert(vertices.end(), {a, b, c, c, b, d});
    }
    return vertices;
}

// A device on the OpenGL backend; null when no display is there.
struct gl_device_t {
    IDirect3D9Ex* d3d = nullptr;
    IDirect3DDevice9Ex* device = nullptr;
    IDirect3DTexture9* texture = nullptr;

    gl_device_t()
    {
        gfx::SetBackendFactory({});
        if (Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d) != D3D_OK)
            return;
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = kWidth;
        params.BackBufferHeight = kHeight;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.Windowed = 1;
        params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(d3d->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, nullptr, &device)))
            return;
        D3DXCreateTexture(device, 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (std::uint32_t y = 0; y < 16; ++y) {
            auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (std::uint32_t x = 0; x < 16; ++x)
                row[x] = ((x ^ y) & 4) != 0 ? 0xFFFFFFFFu : 0xC0808080u;
        }
        texture->UnlockRect(0);
    }

    ~gl_device_t()
    {
        gfx::SafeRelease(texture);
        gfx::SafeRelease(device);
        gfx::SafeRelease(d3d);
    }

    void SetQuadState() const
    {
        device->SetFVF(kQuadFvf);
        device->SetTexture(0, texture);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
};

void BM_DeviceQuadFrame(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    const std::vector<quad_vertex_t> vertices = FrameVertices();
    gl.SetQuadState();
    const auto frame = [&] {
        gl.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040u, 1.0f, 0);
        gl.device->BeginScene();
        for (std::size_t first = 0; first < vertices.size(); first += kBatchVertices) {
            const std::size_t count = std::min<std::size_t>(kBatchVertices, vertices.size() - first);
            gl.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count / 3), &vertices[first],
                                       sizeof(quad_vertex_t));
        }
        gl.device->EndScene();
        glFinish();
    };
    frame(); // the driver compiles its shaders on the first draw
    for (auto _ : state)
        frame();
    state.counters["quads/s"] = benchmark::Counter(static_cast<double>(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DeviceQuadFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

GLuint CompileProgram()
{
    const char* vertexText = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
uniform vec2 size;
out vec4 vColour;
out vec2 vUv;
void main() {
    gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, position.z, 1.0);
    vColour = colour.bgra;
    vUv = uv;
})";
    const char* fragmentText = R"(#version 330 core
in vec4 vColour;
in vec2 vUv;
uniform sampler2D image;
out vec4 colour;
void main() { colour = texture(image, vUv) * vColour; })";
    const GLuint program = glCreateProgram();
    for (const auto& [kind, text] : {std::pair{GL_VERTEX_SHADER, vertexText}, std::pair{GL_FRAGMENT_SHADER, fragmentText}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// The same frame with nothing between the program and OpenGL: its own target, program and
// buffer, all vertices uploaded and drawn at once. The device only supplies the context.
void BM_PlainGlQuadFrame(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    const std::vector<quad_vertex_t> vertices = FrameVertices();
    gl.device->BeginScene(); // makes the device's context current
    gl.device->EndScene();

    GLuint target = 0;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint array = 0;
    GLuint buffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    std::vector<std::uint32_t> checker(16 * 16);
    for (std::uint32_t i = 0; i < checker.size(); ++i)
        checker[i] = (((i % 16) ^ (i / 16)) & 4) != 0 ? 0xFFFFFFFFu : 0xC0808080u;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, checker.data());
    // Point sampling, as the device's default sampler state draws.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const GLuint program = CompileProgram();
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "size"), kWidth, kHeight);
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(quad_vertex_t));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(quad_vertex_t));
    const auto frame = [&] {
        glClearColor(0.125f, 0.1875f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["quads/s"] = benchmark::Counter(static_cast<double>(kQuads), benchmark::Counter::kIsIterationInvariantRate);

    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &array);
    glDeleteProgram(program);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
}
BENCHMARK(BM_PlainGlQuadFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// An empty frame: the device clears its back buffer and presents it to the window.
void BM_DeviceEmptyFrame(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    const auto frame = [&] {
        gl.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040u, 1.0f, 0);
        gl.device->BeginScene();
        gl.device->EndScene();
        gl.device->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
}
BENCHMARK(BM_DeviceEmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same window cleared and swapped with plain OpenGL calls.
void BM_PlainGlEmptyFrame(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    gl.device->BeginScene(); // makes the device's context current
    gl.device->EndScene();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto frame = [&] {
        glClearColor(0.125f, 0.1875f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
}
BENCHMARK(BM_PlainGlEmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A render state set to the value it already has: checked and dropped by the device.
void BM_RedundantRenderState(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    gl.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(gl.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1));
}
BENCHMARK(BM_RedundantRenderState);

// The same texture bound again to its stage.
void BM_RedundantTexture(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    gl.device->SetTexture(0, gl.texture);
    for (auto _ : state)
        benchmark::DoNotOptimize(gl.device->SetTexture(0, gl.texture));
}
BENCHMARK(BM_RedundantTexture);

// A small draw alone, after a call that sets a state to the value it has, and after one that
// really changes it. The device re-sends nothing for the unchanged state, so the first two
// should match and the third shows what a real change costs. The driver's queue is drained
// every 256 draws so that it does not grow across the run.
void BM_SmallDraw(benchmark::State& state)
{
    gl_device_t gl;
    if (gl.device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display");
        return;
    }
    const std::int64_t mode = state.range(0);
    const std::vector<quad_vertex_t> vertices = FrameVertices();
    gl.SetQuadState();
    gl.device->BeginScene();
    gl.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), sizeof(quad_vertex_t));
    std::uint32_t count = 0;
    for (auto _ : state) {
        if (mode == 1)
            gl.device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        else if (mode == 2)
            gl.device->SetRenderState(D3DRS_SRCBLEND, (count & 1) != 0 ? D3DBLEND_SRCALPHA : D3DBLEND_ONE);
        gl.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices.data(), sizeof(quad_vertex_t));
        if (++count % 256 == 0)
            glFinish();
    }
    gl.device->EndScene();
    glFinish();
}
BENCHMARK(BM_SmallDraw)->ArgName("state_call")->Arg(0)->Arg(1)->Arg(2)->UseRealTime();

} // namespace
