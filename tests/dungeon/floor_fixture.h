// Test support for the floors: a private data folder holding the demo's floor tables (built
// from demo/tables by datatool's writer, as the demo build does) or records of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/datatool/fld_commands.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::test {

inline bytes_t demo_table_image(const std::string& name)
{
    const auto path = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo" / "tables" / (name + ".json");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value json;
    EXPECT_EQ(ParseJsonText(path.string(), text.str(), json), "");
    return datatool::build_fld(json);
}

class demo_floor_tables_t : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"btRoom", "btField"})
            folder.write(name, demo_table_image(name));
    }

    data_folder_t folder;
};

inline stratum::roominf_t room_record(std::uint32_t id, std::int32_t columns, std::int32_t rows)
{
    return {id, columns, rows, 1, 1, 2, 2, 3, 3, 10, 10, 12, 12, 6, 6, 21, 15};
}

}  // namespace rothmel::test
