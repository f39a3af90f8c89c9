// Two hundred animated title items (each moving, scaling, turning and fading, with a pulse) updated
// and drawn on the recording device, against the same two hundred quads drawn plainly with
// DrawPrimitiveUP in the same run. The aim is at most 1.3 times the plain figure.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/system/bench_device.h"
#include "graphics/device/d3d_application.h"
#include "system/title/title_draw.h"
#include "system/title/title_items.h"

namespace {

constexpr int kItems = 200;

TitleAnimation Looping(TitleAnimationKind kind, std::array<float, 4> parameters, int curve)
{
    return TitleAnimation{1, 3, 0.0f, 1.0e9f, 0.0f, kind, curve, 0, parameters};
}

// Items with no picture file: a blank texture each, so the draw is the same quad either way.
std::unique_ptr<TitleItemList> AnimatedItems(D3DTexture* texture)
{
    auto list = std::make_unique<TitleItemList>();
    for (int i = 0; i < kItems; ++i) {
        auto item = std::make_unique<TitleItem>();
        const int x = (i % 20) * 60, y = (i / 20) * 60;
        item->rect = {x, y, x + 48, y + 48};
        item->sources[kTitleNormal] = {0, 0, 48, 48};
        texture->AddRef();
        item->pictures[kTitleNormal].reset(texture);
        item->left_result = i;
        item->animations = {Looping(kTitleMove, {30, 10, 0, 0}, 13), Looping(kTitleScale, {1.5f, 1.5f, 0, 0}, 14),
                            Looping(kTitleRotate, {0.25f, 0, 0, 0}, 2), Looping(kTitleColour, {1, 0.5f, 0.5f, 0.8f}, 3)};
        list->items.push_back(std::move(item));
    }
    list->hovered = 3;
    return list;
}

D3DTexture* BlankTexture()
{
    auto* texture = new D3DTexture();
    texture->Create(64, 64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    return texture;
}

void BM_TitleItemsFrame(benchmark::State& state)
{
    rothmel::gfx::recording_log_t& log = SystemBenchDevice();
    D3DTexture* texture = BlankTexture();
    SetCurrentTitleItems(AnimatedItems(texture));
    TitleItemList& list = *CurrentTitleItems();
    for (auto _ : state) {
        list.list_time += 1.0 / 60.0;
        for (const auto& item : list.items) AdvanceTitleAnimations(item->animations, 1.0 / 60.0);
        DrawTitleItems();
        log.Clear();
    }
    SetCurrentTitleItems(nullptr);
    texture->Release();
    state.counters["items"] = kItems;
}
BENCHMARK(BM_TitleItemsFrame);

struct plain_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

void BM_PlainQuadsFrame(benchmark::State& state)
{
    rothmel::gfx::recording_log_t& log = SystemBenchDevice();
    D3DTexture* texture = BlankTexture();
    IDirect3DDevice9Ex* d3d = D3D_Device();
    for (auto _ : state) {
        d3d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        d3d->SetTexture(0, texture->Texture2D());
        for (int i = 0; i < kItems; ++i) {
            const float x = static_cast<float>((i % 20) * 60) - 0.5f, y = static_cast<float>((i / 20) * 60) - 0.5f;
            const std::array<plain_vertex_t, 4> quad{{{x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                                                      {x + 48, y, 0, 1, 0xFFFFFFFF, 1, 0},
                                                      {x, y + 48, 0, 1, 0xFFFFFFFF, 0, 1},
                                                      {x + 48, y + 48, 0, 1, 0xFFFFFFFF, 1, 1}}};
            d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(plain_vertex_t));
        }
        log.Clear();
    }
    texture->Release();
    state.counters["items"] = kItems;
}
BENCHMARK(BM_PlainQuadsFrame);

}  // namespace
