// A grid menu item of 400 characters drawn with its eight-way outline on the OpenGL device at
// 1280x720, shrunk to fit a 1200-pixel cell (range 1) or at the font's size and clipped by the
// screen (range 0), against the same number of plain textured quads from the same glyph atlas in
// one draw: as many as the fitted item draws, nine for each of its glyphs. Aim: the fitted item
// at most twice its quads' CPU. Frames report wall time and the CPU time of the whole process,
// the software renderer's threads included. Needs a display: run under tests/virtual_display.sh
// with LIBGL_ALWAYS_SOFTWARE=1 for llvmpipe.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_services.h"
#include "platform/gfx/windowed_parameters.h"
#include "ui/grid_menu.h"

namespace {

using namespace rothmel;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr std::size_t kCharacters = 400;
constexpr std::uint32_t kCopiesPerGlyph = 9; // eight outline offsets and the text itself
constexpr float kCellWidth = 1200.0f;
constexpr D3DCOLOR kTextColour = 0xFFFFFFFFu;
constexpr D3DCOLOR kOutlineColour = 0xFF202020u;

std::u16string ItemText()
{
    const std::u16string sentence = u"The lantern burns low in the cave, and the path goes down into the dark. ";
    std::u16string text;
    while (text.size() < kCharacters)
        text += sentence;
    text.resize(kCharacters);
    return text;
}

// The application on the OpenGL device with a menu font; font() is null without a display.
class menu_device_t {
public:
    menu_device_t()
    {
        gfx::SetBackendFactory({});
        GDIPLUS::Initialize();
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL)))
            return;
        FontDescription description = GetProportionalFontSpec().records[0];
        description.logfont.lfHeight = 24;
        D3D_CreateFont(&font_, description, 0);
    }
    ~menu_device_t()
    {
        if (font_ != nullptr)
            font_->Release();
        D3D_DestroyApplication();
        GDIPLUS::Shutdown();
    }
    menu_device_t(const menu_device_t&) = delete;
    menu_device_t& operator=(const menu_device_t&) = delete;

    D3DFont* font() const { return font_ != nullptr && font_->shared ? font_ : nullptr; }

    // Blended, unlit, untextured-depth drawing of screen quads, as menus draw.
    void MenuStates() const
    {
        IDirect3DDevice9Ex* device = d3dApplication->device;
        const std::pair<D3DRENDERSTATETYPE, std::uint32_t> states[] = {
            {D3DRS_ZENABLE, 0},          {D3DRS_LIGHTING, 0},           {D3DRS_CULLMODE, D3DCULL_NONE},
            {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
        for (const auto& [kind, value] : states)
            device->SetRenderState(kind, value);
        for (const D3DTEXTURESTAGESTATETYPE op : {D3DTSS_COLOROP, D3DTSS_ALPHAOP})
            device->SetTextureStageState(0, op, D3DTOP_MODULATE);
    }

    // One frame around the drawing, finished by the driver.
    template <class Draw>
    void Frame(Draw&& draw) const
    {
        IDirect3DDevice9Ex* device = d3dApplication->device;
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040u, 1.0f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        glFinish();
    }

private:
    D3DFont* font_ = nullptr;
};

// Range 1: the item shrinks to fit its cell; 0: it keeps the font's size and runs off the screen.
void BM_MenuItemTextWithOutline(benchmark::State& state)
{
    menu_device_t device;
    if (device.font() == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display or no font");
        return;
    }
    const bool fitted = state.range(0) != 0;
    menu2::CMenu2Item item(fitted ? menu2::CMenu2Item::kShrinkX : menu2::CMenu2Item::kTop, ItemText());
    item.shadow_colour = kOutlineColour;
    menu2::CMenu2Item::SDrawParam param;
    param.font = device.font();
    param.item = &item;
    param.x = 40.0f;
    param.y = 300.0f;
    param.width = kCellWidth;
    param.height = 40.0f;
    device.MenuStates();
    const auto frame = [&] {
        device.Frame([&] {
            menu2::DrawItemText(param, device.font(), kTextColour, item.shadow_colour, nullptr, item.text.data(),
                                static_cast<std::int32_t>(item.text.size()));
        });
    };
    frame(); // glyphs are laid into the atlas and the driver compiles its shaders
    for (auto _ : state)
        frame();
}
BENCHMARK(BM_MenuItemTextWithOutline)->ArgName("fitted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

struct quad_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// The fitted item's quads as one indexed list: a glyph cell of the font's texture at each
// glyph's place, nine times over.
void BM_SameQuadsInOneDraw(benchmark::State& state)
{
    menu_device_t device;
    if (device.font() == nullptr) {
        state.SkipWithError("no OpenGL 3.3 display or no font");
        return;
    }
    D3DFont::SSharedObject& shared = *device.font()->shared;
    const std::u16string text = ItemText();
    DrawTextWithStyle(device.font(), 0, 0, text.data(), text.data() + text.size(), 0); // fills the glyph cells
    const bool atlas = shared.asciiTexture != nullptr && shared.asciiRects.size() >= 95;
    D3DTexture* texture = atlas ? shared.asciiTexture : shared.glyphTexture;
    if (texture == nullptr || (!atlas && shared.cells.empty())) {
        state.SkipWithError("the font has no glyph texture");
        return;
    }
    const RECT cell = atlas ? shared.asciiRects['a' - 32] : shared.cells[0].rect;
    const float cellWidth = static_cast<float>(cell.right - cell.left);
    const float cellHeight = static_cast<float>(cell.bottom - cell.top);
    const float scale = kCellWidth / (cellWidth * static_cast<float>(kCharacters));
    const float u0 = static_cast<float>(cell.left) / static_cast<float>(texture->surfaceWidth);
    const float u1 = static_cast<float>(cell.right) / static_cast<float>(texture->surfaceWidth);
    const float v0 = static_cast<float>(cell.top) / static_cast<float>(texture->surfaceHeight);
    const float v1 = static_cast<float>(cell.bottom) / static_cast<float>(texture->surfaceHeight);
    std::vector<quad_vertex_t> vertices;
    std::vector<std::uint16_t> indices;
    for (std::uint32_t copy = 0; copy < kCopiesPerGlyph; ++copy) {
        for (std::size_t i = 0; i < kCharacters; ++i) {
            const float x = 40.0f + static_cast<float>(i) * cellWidth * scale + static_cast<float>(copy % 3);
            const float y = 300.0f + static_cast<float>(copy / 3);
            const auto base = static_cast<std::uint16_t>(vertices.size());
            const D3DCOLOR colour = copy + 1 < kCopiesPerGlyph ? kOutlineColour : kTextColour;
            vertices.push_back({x, y, 0.0f, 1.0f, colour, u0, v0});
            vertices.push_back({x + cellWidth * scale, y, 0.0f, 1.0f, colour, u1, v0});
            vertices.push_back({x, y + cellHeight, 0.0f, 1.0f, colour, u0, v1});
            vertices.push_back({x + cellWidth * scale, y + cellHeight, 0.0f, 1.0f, colour, u1, v1});
            indices.insert(indices.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                           static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 3)});
        }
    }
    IDirect3DDevice9Ex* gl = d3dApplication->device;
    device.MenuStates();
    const auto frame = [&] {
        device.Frame([&] {
            gl->SetTexture(0, texture->texture);
            gl->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            gl->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            gl->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            gl->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices.size()),
                                       static_cast<std::uint32_t>(indices.size() / 3), indices.data(), D3DFMT_INDEX16,
                                       vertices.data(), sizeof(quad_vertex_t));
        });
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["quads"] = static_cast<double>(vertices.size() / 4);
}
BENCHMARK(BM_SameQuadsInOneDraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
