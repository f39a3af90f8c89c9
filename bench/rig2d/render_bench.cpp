// A frame of the demo's guide through the model renderer (masks first, one draw per drawable,
// state cache, save and restore) against the same triangles sent as one DrawIndexedPrimitiveUP
// with the same effect, on the OpenGL device. Aim: the renderer's frame at most 3 times the one
// draw in wall time (its masks and per-drawable state are what it adds). Needs a display: run
// under tests/virtual_display.sh with LIBGL_ALWAYS_SOFTWARE=1 for llvmpipe.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/fs.h"
#include "rig2d/framework/facet_framework.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_renderer_d3d9.h"
#include "rig2d/framework/facet_shader.h"
#include "tools/rigtool/rig_build.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

using namespace Rig2D::Facet::Framework;

// Back buffer, BeginFrame and the transform's scale all take their size from these two, so a
// change here keeps them in step.
constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

// The guide on a 1280 x 720 device, drawn at the middle of the screen.
struct GuideScene {
    // Named after the process id, so two runs at once do not write into each other's model files.
    std::filesystem::path folder;
    std::vector<std::uint8_t> moldBytes;
    FacetMold* mold = nullptr;
    FacetModel* model = nullptr;
    D3DTexture* texture = nullptr;
    FacetRenderer_D3D9* renderer = nullptr;
    // Borrowed from d3dApplication: the destructor does not release it, and it is not to be used
    // after D3D_DestroyApplication.
    IDirect3DDevice9Ex* device = nullptr;

    // Stops at the first failure and returns false without cleaning up; whatever was made by then
    // is left to the destructor.
    bool Open()
    {
        StartFrameworkOnHeap(nullptr);
        if (D3D_CreateApplication(false) != 1)
            return false;
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL)))
            return false;
        device = d3dApplication->device;
        folder = std::filesystem::temp_directory_path() / ("rig2d_render_bench_" + std::to_string(::getpid()));
        const std::string source = std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json";
        // Writes the mold and texture files that the next steps read back from the folder.
        if (rigtool::BuildFolder({source, folder.string()}) != 0)
            return false;
        std::ifstream in(folder / "guide.mold3", std::ios::binary);
        moldBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        mold = FacetMold::Create(moldBytes.data(), moldBytes.size(), true);
        // A null mold becomes a null model, so the one test of model below covers both and also
        // keeps the texture from being loaded for nothing.
        model = mold ? mold->CreateModel() : nullptr;
        const std::u16string path = rothmel::platform::FromHostPath((folder / "guide.1024" / "texture_00.png").string());
        if (!model || FAILED(D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT)))
            return false;
        FacetRenderer_D3D9::SetDeviceAndMaskSets(1, device);
        renderer = FrameworkNew<FacetRenderer_D3D9>();
        renderer->Prepare(model, 1);
        renderer->AttachTexture(0, texture->Texture2D());
        // Two units high on a screen 16:9: the canvas fills the height.
        renderer->Transform().SetScale(2.0f * kHeight / kWidth / 1.5f, 2.0f / 1.5f);
        return true;
    }

    ~GuideScene()
    {
        // Teardown runs against the order of Open: the renderer before the model it was prepared
        // with, the model before the mold that made it, and the device and framework after
        // everything built on them.
        FacetRenderer::Destroy(renderer);
        FacetRenderer_D3D9::ReleaseShared();
        if (texture)
            texture->Release();
        if (mold)
            mold->DiscardModel(model);
        FacetMold::Discard(mold);
        D3D_DestroyApplication();
        FacetFramework::Dispose();
        std::filesystem::remove_all(folder);
    }
};

// Direct3D 9 presents outside a scene, so the open one is ended first and a new one begun for the
// next frame. The caller therefore begins a scene before its loop and ends the last one after it.
void Present(IDirect3DDevice9Ex* device)
{
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    device->BeginScene();
}

void GuideThroughTheRenderer(benchmark::State& state)
{
    GuideScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no OpenGL display or no guide");
        return;
    }
    scene.device->BeginScene();
    for (auto _ : state) {
        // Only the colour target is cleared; the depth and stencil values passed here have no
        // effect.
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        FacetRenderer_D3D9::BeginFrame(scene.device, kWidth, kHeight);
        scene.renderer->Render();
        FacetRenderer_D3D9::FinishFrame(scene.device);
        Present(scene.device);
    }
    scene.device->EndScene();
}

// Position, then texture coordinate: 16 bytes, which is the stride given to the draw call.
struct Vertex {
    float x, y, u, v;
};

// Every visible drawable's triangles in render order, as one list.
void GuideInOneDraw(benchmark::State& state)
{
    GuideScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no OpenGL display or no guide");
        return;
    }
    FacetModel& model = *scene.model;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    // The lists are built once, before timing, from the pose the model has now; the loop sends
    // them unchanged.
    for (std::int32_t d = 0; d < model.DrawableTotal(); ++d) {
        if (!model.DrawableShown(d))
            continue;
        // Each drawable counts its indices from 0, so they are shifted by the vertices already
        // stored: after a first drawable of 4 vertices, index 2 of the second becomes 6. With
        // 16-bit indices, the whole list has to stay within 65,536 vertices.
        const auto base = static_cast<std::uint16_t>(vertices.size());
        for (std::int32_t v = 0; v < model.DrawableVertexTotal(d); ++v) {
            // Positions and coordinates are flat arrays of pairs: vertex 3 is at elements 6 and 7.
            vertices.push_back({model.DrawablePositions(d)[2 * v], model.DrawablePositions(d)[2 * v + 1],
                                model.DrawableTexCoords(d)[2 * v], model.DrawableTexCoords(d)[2 * v + 1]});
        }
        for (std::int32_t i = 0; i < model.DrawableIndexTotal(d); ++i)
            indices.push_back(static_cast<std::uint16_t>(base + model.DrawableTriangles(d)[i]));
    }
    FacetRenderer_D3D9::BeginFrame(scene.device, kWidth, kHeight);
    ID3DXEffect* effect = FacetShader_D3D9::Instance()->EffectObject();
    // Tested before BeginScene, so this early return leaves no scene open.
    if (!effect) {
        state.SkipWithError("the effect was not made");
        return;
    }
    D3DMATRIX transform;
    // Copies the scale Open gave the renderer: 2 * 720 / 1280 / 1.5 = 0.75 across and 2 / 1.5,
    // about 1.33, up. Their ratio, 9 to 16, cancels the screen's shape.
    std::copy_n(scene.renderer->Transform().Values(), 16, &transform._11);
    const D3DXMATRIX project(transform);
    D3DXVECTOR4 white;
    white.x = white.y = white.z = white.w = 1.0f;
    D3DXVECTOR4 black;
    scene.device->BeginScene();
    for (auto _ : state) {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // The same clear, BeginFrame, FinishFrame and Present as in the other benchmark, so the
        // difference between the two comes from what is drawn in between.
        FacetRenderer_D3D9::BeginFrame(scene.device, kWidth, kHeight);
        // Technique and parameters are set before BeginPass, which applies them; a change made
        // inside the pass would need CommitChanges to reach the draw.
        effect->SetTechnique("ShaderNames_Normal");
        effect->SetMatrix("projectMatrix", &project);
        effect->SetVector("baseColor", &white);
        effect->SetVector("multiplyColor", &white);
        effect->SetVector("screenColor", &black);
        effect->SetTexture("mainTexture", scene.texture->Texture2D());
        std::uint32_t passes = 0;
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        // The vertices and indices are passed from system memory at every call, so handing them
        // over is part of the measured time. Three indices make a triangle: 6 give a count of 2.
        scene.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices.size()),
                                             static_cast<std::uint32_t>(indices.size() / 3), indices.data(),
                                             D3DFMT_INDEX16, vertices.data(), sizeof(Vertex));
        effect->EndPass();
        effect->End();
        FacetRenderer_D3D9::FinishFrame(scene.device);
        Present(scene.device);
    }
    // Ends the scene that the last Present began, before the destructor takes the device down.
    scene.device->EndScene();
}

}  // namespace

// Wall time also counts work done on a software rasteriser's own threads, which the calling
// thread's CPU time would miss. Both benchmarks use the same clock and unit, so their figures can
// be divided directly.
BENCHMARK(GuideThroughTheRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(GuideInOneDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
