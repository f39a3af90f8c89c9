// The drawing widgets on the recording device: gauge fill rules, gradient bands, colour scaling,
// layout only after a change, and image boxes from the picture table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/string_cast.h"
#include "ui/box_widgets.h"
#include "ui/image_box.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

// Checks widgets in two stages: prepare turns a widget's rectangle, value and scale into corners
// and texture coordinates, and draw sends them to the device as vertices. The layout tests stop
// after prepare and compare corners, while the fixture tests go on to read the recorded draw. Both
// stages take the same drawing context, which one helper hands out and resets. A changed value or
// scale reaches the corners at the next prepare, so the tests call it again after such a change.
template <class Vertex>
std::vector<Vertex> drawn_vertices(const gfx::recorded_draw_t& draw)
{
    std::vector<Vertex> out(draw.vertices.size() / sizeof(Vertex));
    std::memcpy(static_cast<void*>(out.data()), draw.vertices.data(), out.size() * sizeof(Vertex));
    return out;
}

// One static context serves all callers, and each call puts its fields back to these values. A
// test that changes the opacity must keep the reference and finish drawing before it calls this
// again.
draw::context_t& screen_context()
{
    static draw::context_t context;
    context.bone = GetIdentityBone();
    context.opacity = 1.0;
    context.point_sampling = false;
    return context;
}

// Corners 0 and 2 are diagonally opposite, which is enough to describe a rectangle that isn't
// rotated.
widget::rect_t placed(const std::array<D3DXVECTOR2, 4>& c)
{
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

TEST(gauge, FillsTowardsItsEdgeByTheValuesRatio)
{
    const widget::rect_t full{10, 20, 110, 60};
    // The filled length is (value - low) / (high - low) of the side, measured from the edge the
    // gauge starts at. For 3 in 2..6 that is a quarter of 40, so rows 20 to 30. Ratios are limited
    // to 0..1, and an empty range counts as full instead of dividing by zero. At ratio 0 the
    // rectangle shrinks to a point, losing its height too.
    const struct {
        widget::directional_t dir;
        double value, low, high;
        widget::rect_t shown;
    } cases[] = {
        {widget::kRight, 0.5, 0, 1, {10, 20, 60, 60}},
        {widget::kLeft, 0.25, 0, 1, {85, 20, 110, 60}},
        {widget::kUp, 0.5, 0, 1, {10, 40, 110, 60}},
        {widget::kDown, 3, 2, 6, {10, 20, 110, 30}},
        {widget::kRight, 5, 5, 5, full},
        {widget::kRight, -1, 0, 1, {10, 20, 10, 20}},
        {widget::kDown, 7, 0, 1, full},
    };
    for (const auto& c : cases) {
        widget::solid_gauge_t gauge(full, c.dir, 0xFF00FF00, 1.0);
        gauge.set_range(c.low, c.high).set_value(c.value);
        gauge.prepare(screen_context());
        EXPECT_EQ(placed(gauge.corners()), c.shown) << c.dir << " " << c.value;
    }
}

TEST(gauge, AChangedValueLaysOutAgainButTheSameValueDoesNot)
{
    widget::solid_gauge_t gauge({0, 0, 100, 10}, widget::kRight, 0xFF00FF00, 1.0);
    gauge.prepare(screen_context());
    const std::uint32_t content = gauge.content_revision;
    // These repeat the values a new gauge already has, so no setter may mark it as changed.
    gauge.set_value(0).set_range(0, 1).set_rect({0, 0, 100, 10});
    EXPECT_EQ(gauge.content_revision, content);
    EXPECT_EQ(gauge.shape_revision, 0u);
    gauge.set_value(0.3);
    gauge.prepare(screen_context());
    EXPECT_FLOAT_EQ(gauge.corners()[1].x, 30.0f);
}

TEST(gradation_box, TheSecondColourFadesInOverTheBand)
{
    const widget::rect_t box{0, 0, 100, 40};
    // Corner 0 lies on the line where the fade begins, one band away from the edge the direction
    // names: 100 - 30 = 70 for right, 40 - 10 = 30 for down. A NaN band means the whole side, and
    // a band longer than the side is cut to it, so 400 gives 40.
    const struct {
        widget::directional_t dir;
        float band;
        D3DXVECTOR2 p0;
    } cases[] = {
        {widget::kUp, NAN, {100, 40}},
        {widget::kUp, 10, {100, 10}},
        {widget::kUp, 400, {100, 40}},
        {widget::kRight, 30, {70, 40}},
        {widget::kDown, 10, {0, 30}},
        {widget::kLeft, NAN, {100, 0}},
        {widget::kLeft, 30, {30, 0}},
    };
    for (const auto& c : cases) {
        widget::gradation_box_t gradient(box, c.dir, 0xFF000000, 0xFFFFFFFF, 1.0, c.band);
        gradient.prepare(screen_context());
        EXPECT_EQ(gradient.corners()[0], c.p0) << c.dir << " " << c.band;
    }
}

class drawing_widget_test : public widget_fixture_t {};

TEST_F(drawing_widget_test, HalfAlphaUnderHalfOpacityGivesAlpha63AndNoneDrawsNothing)
{
    // 255 * 0.5 * 0.5 = 63.75 is cut to 63, which is 0x3F. The colour bytes are left alone.
    EXPECT_EQ(widget::scale_color(0xFF123456, 0.5, 0.5), 0x3F123456u);
    EXPECT_EQ(widget::scale_color(0x80123456, 1.0, 1.0), 0x80123456u);
    widget::solid_box_t box({10, 10, 20, 20}, 0xFF123456, 0.5);
    draw::context_t& context = screen_context();
    // Set after the helper call, which would have put it back to 1.
    context.opacity = 0.5;
    box.prepare(context);
    box.draw(context);
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    const auto& draw = rec_.log().draws[0];
    EXPECT_EQ(draw.fvf, 0x44u);
    EXPECT_EQ(draw.textures[0], nullptr);
    const auto vertices = drawn_vertices<widget::screen_vertex_t>(draw);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].color, 0x3F123456u);
    EXPECT_EQ(vertices[0].x, 9.5f);
    EXPECT_EQ(vertices[2].y, 19.5f);
    // Still one draw in the log: a fully transparent box returns before reaching the device.
    box.set_alpha(0.0);
    box.draw(context);
    EXPECT_EQ(rec_.log().draws.size(), 1u);
}

TEST_F(drawing_widget_test, AGradientDrawsSixVerticesWithColourBOnTheLastTwo)
{
    widget::gradation_box_t gradient({0, 0, 100, 40}, widget::kDown, 0xFF000000, 0x00FFFFFF, 1.0, 10);
    gradient.prepare(screen_context());
    gradient.draw(screen_context());
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    // Six vertices give four triangles because neighbours share them; a plain list would give two.
    // The first four carry the first colour, so the part before the band stays even.
    EXPECT_EQ(rec_.log().draws[0].call.primitiveCount, 4u);
    const auto vertices = drawn_vertices<widget::screen_vertex_t>(rec_.log().draws[0]);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[3].color, 0xFF000000u);
    EXPECT_EQ(vertices[4].color, 0x00FFFFFFu);
}

TEST_F(drawing_widget_test, AnImageRecordWithNanOriginIsCentredOnThePosition)
{
    write_picture("panel", 64, 32, 0xFFFF0000);
    // The source spans columns 16 to 48 of a picture 64 wide, so u runs from 0.25 to 0.75. The
    // bottom is NaN and is taken from the picture's height, 32. That makes a 32 by 32 box, 16 to
    // each side of the position.
    data_.write("btImage", fld1_of(std::vector{image_record(7, "panel", 16, 0, 48, NAN)}));
    widget::image_box_t box(7, 200, 100, 1.0f, 1.0);
    ASSERT_TRUE(box.has_texture());
    EXPECT_EQ(box.local_rect(), (widget::rect_t{-16, -16, 16, 16}));
    box.prepare(screen_context());
    EXPECT_EQ(placed(box.corners()), (widget::rect_t{184, 84, 216, 116}));
    EXPECT_FLOAT_EQ(box.texture_coords()[0].x, 0.25f);
    EXPECT_FLOAT_EQ(box.texture_coords()[2].x, 0.75f);
    EXPECT_FLOAT_EQ(box.texture_coords()[2].y, 1.0f);
    // Scaling works around the position: half of 64 is 32, so 200 - 32 = 168 and 200 + 32 = 232.
    box.set_scale(2.0f, 2.0f);
    box.prepare(screen_context());
    EXPECT_EQ(placed(box.corners()), (widget::rect_t{168, 68, 232, 132}));
    box.draw(screen_context());
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    EXPECT_EQ(rec_.log().draws[0].fvf, 0x144u);
    EXPECT_NE(rec_.log().draws[0].textures[0], nullptr);
    EXPECT_EQ(rec_.log().draws[0].sampler[0][D3DSAMP_MAGFILTER], static_cast<std::uint32_t>(D3DTEXF_LINEAR))
        << "scaled pictures are filtered";
}

TEST_F(drawing_widget_test, AnImageGaugeCropsThePictureInsteadOfSqueezingIt)
{
    write_picture("bar", 64, 8, 0xFF00FF00);
    data_.write("btImage", fld1_of(std::vector{image_record(8, "bar", 0, 0, 64, 8, 0, 0)}));
    widget::image_gauge_t gauge(8, widget::kRight, 10, 10, 1.0f, 1.0);
    gauge.set_value(0.5);
    gauge.prepare(screen_context());
    // With origin 0,0 the position is the top left corner. Half of 64 is 32, so the right edge is
    // 42 and u stops at 0.5, keeping the picture's proportions.
    EXPECT_EQ(placed(gauge.corners()), (widget::rect_t{10, 10, 42, 18}));
    EXPECT_FLOAT_EQ(gauge.texture_coords()[1].x, 0.5f);
}

TEST_F(drawing_widget_test, MissingPicturesAndRecordsDrawNothingWithOneLogLine)
{
    ResetDebugLog();
    data_.write("btImage", fld1_of(std::vector{image_record(9, "nowhere", 0, 0, 8, 8)}));
    // Record 9 exists but its picture doesn't; number 10 has no record at all.
    widget::image_box_t missingPicture(9, 0, 0, 1.0f, 1.0);
    widget::image_box_t missingRecord(10, 0, 0, 1.0f, 1.0);
    for (widget::image_box_t* box : {&missingPicture, &missingRecord}) {
        EXPECT_FALSE(box->has_texture());
        EXPECT_EQ(box->local_rect(), widget::rect_t{});
        box->prepare(screen_context());
        box->draw(screen_context());
    }
    EXPECT_TRUE(rec_.log().draws.empty());
    const std::string log = DebugLogText();
    EXPECT_NE(log.find("image 9: picture"), std::string::npos);
    // The first and last match are at the same place, so the line was written once.
    EXPECT_EQ(log.find("image 9: picture"), log.rfind("image 9: picture"));
}

TEST_F(drawing_widget_test, FileNamesAreReadWithinTheirFieldAndSpriteNamesUseTheSpriteFolder)
{
    imageinf_t records[2] = {image_record(1, std::string(32, 'a'), 0, 0, 1, 1), image_record(2, "b", 0, 0, 1, 1)};
    // The first name fills its 32 bytes with no terminator. Filling the record behind it with z
    // makes a read past the field visible in the file name.
    std::memset(&records[1], 'z', sizeof records[1]);
    const std::u16string path = widget::image_file_path(records[0]);
    const std::u16string file = path.substr(path.rfind(u'\\') + 1);
    EXPECT_EQ(file.substr(0, file.find(u'.')), std::u16string(32, u'a'))
        << "the next record is not part of the name: " << string_cast<char, std::string>(path.c_str());
    // The folder prefix is matched in any letter case and then removed, leaving the bare name for
    // the sprite folder.
    for (const char* name : {"..\\sprite\\hero", "..\\SPRITE\\hero", "..\\Sprite\\hero"}) {
        const std::u16string sprite = widget::image_file_path(image_record(3, name, 0, 0, 1, 1));
        EXPECT_EQ(sprite, CreateFileName(5, u"hero")) << name;
    }
    EXPECT_EQ(widget::image_file_path(image_record(4, "", 0, 0, 1, 1)), u"");
}

}  // namespace
}  // namespace rothmel::test
