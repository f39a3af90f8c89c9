// A JSON source written in a test, parsed; a parse error fails the test that wrote it.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "base/json.h"

inline picojson::value Json(const std::string& text)
{
    picojson::value value;
    const std::string error = picojson::parse(value, text);
    EXPECT_EQ(error, "") << text;
    return value;
}
