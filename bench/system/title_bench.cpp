// Two hundred animated title items (each moving, scaling, turning and fading) updated and drawn on
// the recording device, against the same work done plainly in the same run: the same two hundred
// quads moved, scaled, turned and faded by the same curves from a plain array, and drawn with
// DrawPrimitiveUP (checked first to draw the same vertices). The aim is at most 1.3 times the
// plain figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "bench/system/bench_device.h"
#include "graphics/device/d3d_application.h"
#include "system/title/ease_curves.h"
#include "system/title/title_draw.h"
#include "system/title/title_items.h"

namespace {

constexpr int kItems = 200;
constexpr int kMoveCurve = 13, kScaleCurve = 14, kTurnCurve = 2, kFadeCurve = 3;
constexpr float kMoveX = 30.0f, kMoveY = 10.0f, kScaleTo = 1.5f, kTurnsBy = 0.25f;
constexpr std::array<float, 4> kFadeTo{1.0f, 0.5f, 0.5f, 0.8f};
constexpr int kPitch = 60;  // items stand in rows of 20, this far apart
constexpr int kSidePixels = 48;
constexpr float kSide = kSidePixels;
constexpr float kTextureSide = 64.0f;
constexpr float kTwoPi = 2.0f * 3.1415927f;
constexpr float kDuration = 1.0e9f;
constexpr double kFrameStep = 1.0 / 60.0;

TitleAnimation Looping(TitleAnimationKind kind, std::array<float, 4> parameters, int curve)
{
    return TitleAnimation{1, 3, 0.0f, kDuration, 0.0f, kind, curve, 0, parameters};
}

// Items with no picture file: a blank texture each, so the draw is the same quad either way.
std::unique_ptr<TitleItemList> AnimatedItems(D3DTexture* texture)
{
    auto list = std::make_unique<TitleItemList>();
    for (int i = 0; i < kItems; ++i) {
        auto item = std::make_unique<TitleItem>();
        const int x = (i % 20) * kPitch, y = (i / 20) * kPitch;
        item->rect = {x, y, x + kSidePixels, y + kSidePixels};
        item->sources[kTitleNormal] = {0, 0, kSidePixels, kSidePixels};
        texture->AddRef();
        item->pictures[kTitleNormal].reset(texture);
        item->left_result = i;
        item->animations = {Looping(kTitleMove, {kMoveX, kMoveY, 0, 0}, kMoveCurve),
                            Looping(kTitleScale, {kScaleTo, kScaleTo, 0, 0}, kScaleCurve),
                            Looping(kTitleRotate, {kTurnsBy, 0, 0, 0}, kTurnCurve), Looping(kTitleColour, kFadeTo, kFadeCurve)};
        list->items.push_back(std::move(item));
    }
    list->hovered = 3;
    return list;
}

D3DTexture* BlankTexture()
{
    auto* texture = new D3DTexture();
    texture->Create(static_cast<UINT>(kTextureSide), static_cast<UINT>(kTextureSide), 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    return texture;
}

struct plain_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// An animation as a plain array holds it: its own clock over its start and duration (0 once
// ended), and its curve.
struct plain_animation_t {
    float start = 0.0f;
    float duration = kDuration;
    float clock = 0.0f;
    TitleEaseCurve curve = nullptr;
};

struct plain_item_t {
    float left = 0.0f;
    float top = 0.0f;
    plain_animation_t move;
    plain_animation_t scale;
    plain_animation_t turn;
    plain_animation_t fade;
};

std::vector<plain_item_t> PlainItems()
{
    std::vector<plain_item_t> items(kItems);
    for (int i = 0; i < kItems; ++i) {
        plain_item_t& item = items[static_cast<std::size_t>(i)];
        item.left = static_cast<float>((i % 20) * kPitch);
        item.top = static_cast<float>((i / 20) * kPitch);
        item.move.curve = EaseCurveTable[kMoveCurve];
        item.scale.curve = EaseCurveTable[kScaleCurve];
        item.turn.curve = EaseCurveTable[kTurnCurve];
        item.fade.curve = EaseCurveTable[kFadeCurve];
    }
    return items;
}

void Advance(plain_animation_t& a, double step)
{
    a.clock = static_cast<float>(a.clock + step);
    if (a.clock >= a.start + a.duration) a.duration = 0.0f;
}

// The curve's factor at the animation's clock; 0, which leaves the pose as it stands, once ended.
float Factor(const plain_animation_t& a)
{
    if (a.duration == 0.0f) return 0.0f;
    return a.curve(std::clamp((static_cast<double>(a.clock) - a.start) / a.duration, 0.0, 1.0));
}

std::uint32_t PlainByte(float factor)
{
    return static_cast<std::uint32_t>(std::clamp(factor * 255.0f + 0.5f, 0.0f, 255.0f));
}

// The item's quad at its clocks: moved, scaled and turned about its centre, faded, in strip order.
std::array<plain_vertex_t, 4> AnimatedQuad(const plain_item_t& item, float uiFactor)
{
    const float move = Factor(item.move), scale = Factor(item.scale), fade = Factor(item.fade);
    const float left = item.left + kMoveX * move * uiFactor, top = item.top + kMoveY * move * uiFactor;
    const float right = item.left + kSide + kMoveX * move * uiFactor;
    const float bottom = item.top + kSide + kMoveY * move * uiFactor;
    const float grown = (kScaleTo - 1.0f) * scale + 1.0f;
    const float angle = item.turn.duration == 0.0f ? 0.0f : (kTurnsBy * Factor(item.turn) + 1.0f) * kTwoPi;
    std::array<float, 4> f{};
    for (std::size_t n = 0; n < 4; ++n) f[n] = (kFadeTo[n] - 1.0f) * fade + 1.0f;
    const D3DCOLOR colour = (PlainByte(f[3]) << 24) | (PlainByte(f[0]) << 16) | (PlainByte(f[1]) << 8) | PlainByte(f[2]);
    const float cx = (left + right) / 2.0f - 0.5f, cy = (top + bottom) / 2.0f - 0.5f;
    const float hx = (right - left) / 2.0f * grown, hy = (bottom - top) / 2.0f * grown;
    const float c = std::cos(angle), s = std::sin(angle);
    const float u1 = kSide / kTextureSide;
    const std::array<std::array<float, 4>, 4> corners{{{-hx, -hy, 0, 0}, {hx, -hy, u1, 0}, {-hx, hy, 0, u1}, {hx, hy, u1, u1}}};
    std::array<plain_vertex_t, 4> quad{};
    for (std::size_t i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        quad[i] = {cx + x * c - y * s, cy + x * s + y * c, 0, 1, colour, corners[i][2], corners[i][3]};
    }
    return quad;
}

void PlainAnimatedFrame(std::vector<plain_item_t>& items, D3DTexture* texture)
{
    IDirect3DDevice9Ex* d3d = D3D_Device();
    const auto uiFactor = static_cast<float>(uiScale);
    for (plain_item_t& item : items) {
        Advance(item.move, kFrameStep);
        Advance(item.scale, kFrameStep);
        Advance(item.turn, kFrameStep);
        Advance(item.fade, kFrameStep);
    }
    d3d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    d3d->SetTexture(0, texture->Texture2D());
    for (const plain_item_t& item : items) {
        const std::array<plain_vertex_t, 4> quad = AnimatedQuad(item, uiFactor);
        d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(plain_vertex_t));
    }
}

void TitleItemsFrame(TitleItemList& list)
{
    list.list_time += kFrameStep;
    for (const auto& item : list.items) AdvanceTitleAnimations(item->animations, kFrameStep);
    DrawTitleItems();
}

// The vertices of a frame's draws, in order.
std::vector<std::vector<std::uint8_t>> DrawnVertices(const rothmel::gfx::recording_log_t& log)
{
    std::vector<std::vector<std::uint8_t>> drawn;
    for (const rothmel::gfx::recorded_draw_t& draw : log.draws) drawn.push_back(draw.vertices);
    return drawn;
}

// Whether the first frames of both sides draw the same vertices.
bool SidesDrawAlike(rothmel::gfx::recording_log_t& log, D3DTexture* texture)
{
    constexpr int kCheckedFrames = 3;
    std::vector<std::vector<std::vector<std::uint8_t>>> title;
    SetCurrentTitleItems(AnimatedItems(texture));
    for (int i = 0; i < kCheckedFrames; ++i) {
        log.Clear();
        TitleItemsFrame(*CurrentTitleItems());
        title.push_back(DrawnVertices(log));
    }
    SetCurrentTitleItems(nullptr);
    std::vector<plain_item_t> items = PlainItems();
    bool alike = true;
    for (int i = 0; i < kCheckedFrames && alike; ++i) {
        log.Clear();
        PlainAnimatedFrame(items, texture);
        alike = DrawnVertices(log) == title[static_cast<std::size_t>(i)];
    }
    log.Clear();
    return alike;
}

void BM_TitleItemsFrame(benchmark::State& state)
{
    rothmel::gfx::recording_log_t& log = SystemBenchDevice();
    D3DTexture* texture = BlankTexture();
    SetCurrentTitleItems(AnimatedItems(texture));
    TitleItemList& list = *CurrentTitleItems();
    for (auto _ : state) {
        TitleItemsFrame(list);
        log.Clear();
    }
    SetCurrentTitleItems(nullptr);
    texture->Release();
    state.counters["items"] = kItems;
}
BENCHMARK(BM_TitleItemsFrame);

void BM_PlainAnimatedQuadsFrame(benchmark::State& state)
{
    rothmel::gfx::recording_log_t& log = SystemBenchDevice();
    D3DTexture* texture = BlankTexture();
    if (!SidesDrawAlike(log, texture)) {
        texture->Release();
        state.SkipWithError("the plain quads differ from the title items' quads");
        return;
    }
    std::vector<plain_item_t> items = PlainItems();
    for (auto _ : state) {
        PlainAnimatedFrame(items, texture);
        log.Clear();
    }
    texture->Release();
    state.counters["items"] = kItems;
}
BENCHMARK(BM_PlainAnimatedQuadsFrame);

}  // namespace
