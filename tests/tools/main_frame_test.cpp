// The frame definition writer against the menus' own reader, and the sources it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tools/datatool/main_frame.h"
#include "tools/datatool/record_codec.h"
#include "ui/frame_definition.h"
#include "json_text.h"

namespace {

using namespace rothmel::datatool;

TEST(main_frame, NamedValuesLandWhereTheMenusReadThem)
{
    // 2147483647 is the largest 32-bit signed integer, the upper limit of what a value can be; one
    // more is refused in the last test.
    const auto bytes = build_main_frame(Json(R"({"corner_width": 16, "inset_bottom": -3, "right_arrow_y": 2147483647})"));
    const rothmel::menu2::frame_definition_t values = rothmel::menu2::ParseFrameDefinition(bytes);
    EXPECT_EQ(values[rothmel::menu2::kCornerWidth], 16);
    EXPECT_EQ(values[rothmel::menu2::kCornerHeight], 0) << "left out: 0";
    EXPECT_EQ(values[rothmel::menu2::kInsetBottom], -3);
    EXPECT_EQ(values[rothmel::menu2::kRightArrowY], 2147483647);
}

TEST(main_frame, TheDemoDefinitionIsComplete)
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/frame/mainFrame.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const picojson::value source = Json(text);
    // Equal counts are enough to prove completeness: an object cannot hold a name twice, and the
    // build below throws on a name it does not know, so no name can be missing.
    EXPECT_EQ(source.get<picojson::object>().size(), main_frame_names().size());
    EXPECT_EQ(build_main_frame(source).size(), rothmel::menu2::kFrameDefinitionBytes);
}

TEST(main_frame, BadSourcesAreRefused)
{
    // In order: not an object, an unknown name, a fraction, one past the 32-bit signed maximum,
    // and a boolean, which must not pass as 1.
    for (const char* source : {R"([1, 2])", R"({"corner": 1})", R"({"corner_width": 1.5})",
                               R"({"corner_width": 2147483648})", R"({"corner_width": true})"}) {
        EXPECT_THROW(build_main_frame(Json(source)), data_error) << source;
    }
}

}  // namespace
