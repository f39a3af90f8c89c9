/*
 * Checks that ParseJsonText reports a number too large for a double, such as 2e308, as an error
 * string without throwing and leaves the value null, while 1e308 still parses.
 */
#include "base/json.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonText, NumbersBeyondADoubleAreAnErrorOfTheText)
{
    for (const char* text : {R"({"a": 1e999})", R"([-1e400])", "2e308"}) {
        SCOPED_TRACE(text);
        picojson::value value;
        std::string error;
        EXPECT_NO_THROW(error = ParseJsonText("local.json", text, value));
        EXPECT_EQ(error, "local.json: error: a number is beyond the range of a double");
        EXPECT_TRUE(value.is<picojson::null>());
    }
    picojson::value value;
    EXPECT_EQ(ParseJsonText("local.json", "[1e308]", value), "");
}

}  // namespace
