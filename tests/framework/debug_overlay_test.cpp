#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input_devices.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "framework/debug_overlay.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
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

struct drawn_line_t {
    std::u16string text;
    float x, y;
};

struct recording_font_t : framework::text_font_t {
    explicit recording_font_t(std::vector<drawn_line_t>& out) : out(out) {}
    void draw(std::u16string_view text, float x, float y) override { out.push_back({std::u16string(text), x, y}); }
    std::vector<drawn_line_t>& out;
};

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
    std::vector<drawn_line_t> drawn;
    framework::GraphicsLink().create_font = [&](const LOGFONTW& font, std::uint32_t colour, std::uint32_t second) {
        EXPECT_EQ(font.lfHeight, 13);
        EXPECT_EQ(colour, 0xFF00FF00u);
        EXPECT_EQ(second, 0u);
        return std::make_unique<recording_font_t>(drawn);
    };
    auto two = std::make_shared<line_supplier_t>(std::vector<std::u16string>{u"a", u"b"});
    auto none = std::make_shared<line_supplier_t>(std::vector<std::u16string>{});
    auto blankThenText = std::make_shared<line_supplier_t>(std::vector<std::u16string>{u"", u"c"});
    debugdraw::add_supplier(*implement->text, two);
    debugdraw::add_supplier(*implement->text, none);
    debugdraw::add_supplier(*implement->text, blankThenText);
    type(debugdraw::kOverlayKeyword);
    draw::context_t context;
    drawers.visit_sorted(context);
    framework::GraphicsLink().create_font = nullptr;

    const float bottom = static_cast<float>(letterboxRect.bottom);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, u"a");
    EXPECT_EQ(drawn[0].y, bottom - 14);
    EXPECT_EQ(drawn[1].y, bottom - 28);
    EXPECT_EQ(drawn[2].text, u"c");
    EXPECT_EQ(drawn[2].y, bottom - 42);
    EXPECT_EQ(drawn[0].x, static_cast<float>(letterboxRect.left) + 1.0f);
    EXPECT_EQ(implement->text->height, 42);
    EXPECT_EQ(implement->text->band[0].y, bottom - 43.5f);
    EXPECT_EQ(implement->text->band[2].y, bottom - 0.5f);
    ASSERT_EQ(rec.log().draws.size(), 1u);
    EXPECT_EQ(rec.log().draws[0].call.primitive, D3DPT_TRIANGLEFAN);
    EXPECT_EQ(rec.log().draws[0].fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE);

    // Hiding forgets the font and the height.
    type(debugdraw::kOverlayKeyword);
    EXPECT_EQ(implement->text->height, 0);
    EXPECT_FALSE(implement->text->font);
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
