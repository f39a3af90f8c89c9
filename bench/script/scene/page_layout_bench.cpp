// A three-line page with a reading laid out and drawn into a message window's text layers,
// against the same runs drawn straight with the font (mask pass and text pass each); both on the
// recording device, so the figures are the CPU cost of the layout over the bare font draws
// (aim: within 1.5x). Long pages of 1,000 and 45,000 characters, English in words and Japanese
// breaking anywhere, are laid out alone: the time per character stays flat (aim: the long page
// within 1.5x of the short one per character, and under 50 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_services.h"
#include "platform/gfx/recording_backend.h"
#include "script/scene/message_text_layers.h"
#include "script/scene/text_layout.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

const std::u16string kPage =
    u"So this is the entrance to the {Lantern Caves/lantern caves}, and the path goes down\n"
    u"into the dark where [ffc040]the lamps[] burn low and the air is cold and still.\n"
    u"We came back with twelve coins last time; let us do better before the night is out.";

class Device {
public:
    Device() : setup_(rothmel::gfx::UseRecordingBackend())
    {
        // The glyph rasteriser, as start-up starts it: without it no glyph is measured or drawn.
        GDIPLUS::Initialize();
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        ComputeLetterbox(1280, 720);
        FontDescription description = GetProportionalFontSpec().records[0];
        description.logfont.lfHeight = 26;
        D3D_CreateFont(&font_, description, 0);
        description.logfont.lfHeight = 13;
        D3D_CreateFont(&ruby_, description, 0);
        BeginWindowText(0, 500);
    }
    ~Device()
    {
        ReleaseWindowText(0);
        if (font_ != nullptr)
            font_->Release();
        if (ruby_ != nullptr)
            ruby_->Release();
        D3D_DestroyApplication();
        rothmel::gfx::SetBackendFactory({});
    }
    void Clear() { setup_.log->Clear(); }
    D3DFont* font() const { return font_; }
    D3DFont* ruby() const { return ruby_; }

private:
    rothmel::gfx::recording_setup_t setup_;
    D3DFont* font_ = nullptr;
    D3DFont* ruby_ = nullptr;
};

std::int32_t Width(D3DFont* font, const GRAPHEME::SEGMENT& range)
{
    TextSize size;
    font->shared->MeasureText(size, kPage.data() + range.start, kPage.data() + range.end, font->drawFlags, nullptr,
                              nullptr);
    return size.width;
}

TextLayoutResult Lay(D3DFont* font, D3DFont* ruby)
{
    TextLayoutInput input;
    input.text = kPage;
    const TextLayoutRules rules{false, u"", true};
    return LayoutText(
        input, rules, MakeTextLayoutFrame(52, 13, 24, 26, 28, 26),
        [&](const GRAPHEME::SEGMENT& r) { return Width(font, r); },
        [&](const GRAPHEME::SEGMENT& r) { return Width(ruby, r); });
}

std::u16string_view Slice(const GRAPHEME::SEGMENT& range)
{
    return std::u16string_view(kPage).substr(static_cast<std::size_t>(range.start),
                                             static_cast<std::size_t>(range.end - range.start));
}

void BM_PageLaidOutAndDrawn(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        const TextLayoutResult laid = Lay(device.font(), device.ruby());
        D3DCOLOR carried = 0;
        for (const LaidRun& run : laid.runs)
            DrawTextRun(0, run.x, run.y, device.font(), 0xFFFFFFFF, &carried, Slice(run.range));
        for (const LaidRuby& reading : laid.ruby)
            DrawTextRun(0, reading.x, reading.y, device.ruby(), 0xFFFFFFFF, nullptr, Slice(reading.range));
        device.Clear();
    }
}
BENCHMARK(BM_PageLaidOutAndDrawn);

void BM_SameRunsDrawnByTheFont(benchmark::State& state)
{
    Device device;
    const TextLayoutResult laid = Lay(device.font(), device.ruby());
    const TextOffset origin{};
    for (auto _ : state) {
        const auto draw = [&](D3DFont* font, const GRAPHEME::SEGMENT& range, std::int32_t x, std::int32_t y) {
            for (int pass = 0; pass < 2; ++pass) {
                D3DCOLOR pending = 0;
                D3DCOLOR current = 0xFFFFFFFF;
                font->shared->Draw(x, y + pass * 220, &origin, 1, kPage.data() + range.start,
                                   kPage.data() + range.end, nullptr, font, font->drawFlags, 0xFFFFFFFF, &pending,
                                   &current, nullptr);
            }
        };
        for (const LaidRun& run : laid.runs)
            draw(device.font(), run.range, run.x, run.y);
        for (const LaidRuby& reading : laid.ruby)
            draw(device.ruby(), reading.range, reading.x, reading.y);
        device.Clear();
    }
}
BENCHMARK(BM_SameRunsDrawnByTheFont);

// A page of the given length from one sentence repeated, each time with its own number so that
// no two lines say the same, without line breaks.
std::u16string LongPage(std::size_t length, bool japanese)
{
    const std::u16string sentence = japanese
        ? u"\u3053\u3053\u304c\u30e9\u30f3\u30bf\u30f3{\u6d1e\u7a9f/\u3069\u3046\u304f\u3064}\u306e\u5165\u53e3\u306a\u306e\u306d\u3002"
        : u"So this is the entrance to the {Lantern Caves/lantern caves}, and the lamps burn low. ";
    std::u16string page;
    for (int number = 1; page.size() < length; ++number) {
        const std::string digits = std::to_string(number);
        page.append(digits.begin(), digits.end());
        page += japanese ? u"\u3000" : u" ";
        page += sentence;
    }
    return page;
}

// Arguments: the page's length in characters, 1 for Japanese.
void BM_LongPageLaidOut(benchmark::State& state)
{
    Device device;
    const auto length = static_cast<std::size_t>(state.range(0));
    const bool japanese = state.range(1) != 0;
    const std::u16string page = LongPage(length, japanese);
    const TextLayoutRules rules = japanese ? TextLayoutRules{true, u"\u3001\u3002", false} : TextLayoutRules{false, u"", true};
    const auto width = [&](D3DFont* font, const GRAPHEME::SEGMENT& range) {
        TextSize size;
        font->shared->MeasureText(size, page.data() + range.start, page.data() + range.end, font->drawFlags, nullptr,
                                  nullptr);
        return size.width;
    };
    TextLayoutInput input;
    input.text = page;
    input.delay = 0.01;
    for (auto _ : state) {
        const TextLayoutResult laid = LayoutText(
            input, rules, MakeTextLayoutFrame(52, 13, 24, 26, 28, 26),
            [&](const GRAPHEME::SEGMENT& r) { return width(device.font(), r); },
            [&](const GRAPHEME::SEGMENT& r) { return width(device.ruby(), r); });
        benchmark::DoNotOptimize(laid.lines);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_LongPageLaidOut)
    ->Args({1000, 0})
    ->Args({45000, 0})
    ->Args({1000, 1})
    ->Args({45000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
