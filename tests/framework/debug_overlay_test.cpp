#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/window_procedure.h"
#include "framework/debug_overlay.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "graphics/text/font_services.h"
#include "input/input_devices.h"
#include "recording_device.h"

using namespace rothmel;
using test::recording_device_t;

namespace {

struct overlay_fixture : ::testing::Test {
    overlay_fixture()
    {
        input.keyboard_record = std::make_unique<keyboard_record_t>();
        diApplication = &input;
        implement = std::make_shared<debugdraw::implement_t>(&drawers);
        frame.active = true;
    }
    ~overlay_fixture() override
    {
        diApplication = nullptr;
        typedKeys[0] = '\0';
    }
    void type(const char* text, bool apps = true)
    {
        input.keys[debugdraw::kAppsKey] = apps ? 0x80 : 0;
        std::strncat(typedKeys, text, sizeof typedKeys - std::strlen(typedKeys) - 1);
        implement->input(frame);
    }
    bool text_shown() const { return implement->text->shown; }

    DIApplication input;
    draw::container_t drawers;
    std::shared_ptr<debugdraw::implement_t> implement;
    core::frame_t frame;
};

struct line_supplier_t : debugdraw::supplier_t {
    explicit line_supplier_t(std::vector<std::u16string> lines) : lines(std::move(lines)) {}
    const char16_t* line(std::int32_t index) override
    {
        return index < static_cast<std::int32_t>(lines.size()) ? lines[static_cast<std::size_t>(index)].c_str() : nullptr;
    }
    std::vector<std::u16string> lines;
};

// The top edge and the colours of a recorded draw of screen vertices with colour and texture.
struct drawn_text_t {
    float top = 1e9f;
    std::vector<std::uint32_t> colours;
};

drawn_text_t text_draw(const gfx::recorded_draw_t& draw)
{
    drawn_text_t out;
    constexpr std::size_t stride = 28;
    for (std::size_t at = 0; at + stride <= draw.vertices.size(); at += stride) {
        float y = 0;
        std::uint32_t colour = 0;
        std::memcpy(&y, &draw.vertices[at + 4], 4);
        std::memcpy(&colour, &draw.vertices[at + 16], 4);
        out.top = std::min(out.top, y);
        out.colours.push_back(colour);
    }
    return out;
}

}  // namespace

TEST_F(overlay_fixture, TheKeywordSwitchesOnlyWithTheApplicationsKeyInAnActiveWindow)
{
    type(debugdraw::kOverlayKeyword, false);
    EXPECT_FALSE(implement->on);
    typedKeys[0] = '\0';
    frame.active = false;
    type(debugdraw::kOverlayKeyword);
    EXPECT_FALSE(implement->on);
    typedKeys[0] = '\0';
    frame.active = true;
    type("xx");
    type(debugdraw::kOverlayKeyword);
    EXPECT_TRUE(implement->on);
    EXPECT_TRUE(text_shown());
    EXPECT_EQ(typedKeys[0], '\0');
    type(debugdraw::kOverlayKeyword);
    EXPECT_FALSE(implement->on);
    EXPECT_FALSE(text_shown());
}

TEST_F(overlay_fixture, ANodeIsSwitchedByItsKeyAndTheNodeWordAndKeepsItsSwitch)
{
    type(debugdraw::kOverlayKeyword);
    ASSERT_TRUE(text_shown());
    type((std::string("t") + debugdraw::kNodeWord).c_str());
    EXPECT_FALSE(implement->text->enabled);
    EXPECT_FALSE(text_shown());
    EXPECT_EQ(typedKeys[0], '\0');
    type(debugdraw::kOverlayKeyword);
    type(debugdraw::kOverlayKeyword);
    EXPECT_TRUE(implement->on);
    EXPECT_FALSE(text_shown());
    type((std::string("t") + debugdraw::kNodeWord).c_str());
    EXPECT_TRUE(text_shown());

    // The node word alone only clears the typed text.
    type("q");
    type(debugdraw::kNodeWord);
    EXPECT_EQ(typedKeys[0], '\0');
    EXPECT_TRUE(text_shown());
}

TEST_F(overlay_fixture, IsTextShownNeedsTheApplicationsKeyHeld)
{
    debugdraw::debug_t debug(implement);
    type(debugdraw::kOverlayKeyword);
    EXPECT_TRUE(debugdraw::is_text_shown(debug));
    input.keys[debugdraw::kAppsKey] = 0;
    EXPECT_FALSE(debugdraw::is_text_shown(debug));
}

TEST_F(overlay_fixture, LinesOfAllSuppliersStackUpFromTheBottomOverABand)
{
    recording_device_t rec;
    ASSERT_TRUE(GDIPLUS::Initialize());
    auto two = std::make_shared<line_supplier_t>(std::vector<std::u16string>{u"a", u"b"});
    auto none = std::make_shared<line_supplier_t>(std::vector<std::u16string>{});
    auto blankThenText = std::make_shared<line_supplier_t>(std::vector<std::u16string>{u"", u"c"});
    debugdraw::add_supplier(*implement->text, two);
    debugdraw::add_supplier(*implement->text, none);
    debugdraw::add_supplier(*implement->text, blankThenText);
    type(debugdraw::kOverlayKeyword);
    draw::context_t context;
    drawers.visit_sorted(context);

    const float bottom = static_cast<float>(letterboxRect.bottom);
    EXPECT_EQ(implement->text->height, 42);
    EXPECT_EQ(implement->text->band[0].y, bottom - 43.5f);
    EXPECT_EQ(implement->text->band[2].y, bottom - 0.5f);
    const auto& draws = rec.log().draws;
    ASSERT_EQ(draws.size(), 4u) << "the band, then one line of one letter each";
    EXPECT_EQ(draws[0].call.primitive, D3DPT_TRIANGLEFAN);
    EXPECT_EQ(draws[0].fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // Lines are 14 pixels apart, the first at the bottom; a glyph cell reaches a little above the
    // pen position by its padding.
    const float firstTop = text_draw(draws[1]).top;
    EXPECT_GT(firstTop, bottom - 14.0f - 4.0f);
    EXPECT_LT(firstTop, bottom);
    for (std::size_t line = 0; line < 3; ++line) {
        const drawn_text_t text = text_draw(draws[line + 1]);
        EXPECT_EQ(text.top, firstTop - 14.0f * static_cast<float>(line)) << line;
        for (std::uint32_t colour : text.colours) EXPECT_EQ(colour, 0xFF00FF00u) << line;
    }
    ASSERT_TRUE(implement->text->font);
    EXPECT_EQ(implement->text->font->shared->description.logfont.lfHeight, 13);

    // Hiding forgets the font and the height.
    type(debugdraw::kOverlayKeyword);
    EXPECT_EQ(implement->text->height, 0);
    EXPECT_FALSE(implement->text->font);
    ReleaseAllFonts();
    GDIPLUS::Shutdown();
}

TEST_F(overlay_fixture, PushedLinesLiveWhileTheirReferenceIsHeld)
{
    debugdraw::debug_t debug(implement);
    int calls = 0;
    auto held = debug.raw_push([&](basic_string_t<char16_t>& buffer) {
        ++calls;
        buffer = basic_string_t<char16_t>(u"pushed");
    });
    auto nothing = debug.raw_push({});
    ASSERT_TRUE(nothing);
    EXPECT_EQ(implement->text->suppliers.size(), 1u);
    auto supplier = implement->text->suppliers[0].lock();
    ASSERT_TRUE(supplier);
    EXPECT_EQ(std::u16string(supplier->line(0)), u"pushed");
    EXPECT_EQ(supplier->line(1), nullptr);
    EXPECT_EQ(calls, 1);
    supplier.reset();
    held.reset();
    EXPECT_TRUE(implement->text->suppliers[0].expired());
}
