// A JSON source written in a test or read from a file, parsed; a parse error fails the test.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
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

inline picojson::value LoadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value json;
    EXPECT_EQ(ParseJsonText(path.string(), text.str(), json), "");
    return json;
}
