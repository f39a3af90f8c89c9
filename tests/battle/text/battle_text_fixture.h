// Test support for the battle text table: a data folder whose "btText" the tests write from JSON,
// the table emptied before and after each test, the readers below the battle filled from it, and
// the log lines the loader writes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "battle/text/battle_text_links.h"
#include "battle/text/battle_texts.h"
#include "presentation/hud/hud_services.h"
#include "tools/datatool/value_commands.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/id_names.h"

namespace rothmel::battle::test {

inline std::vector<std::uint8_t> text_document(const std::string& json)
{
    picojson::value source;
    const std::string error = picojson::parse(source, json);
    EXPECT_EQ("", error) << json;
    return datatool::build_value_document(source);
}

inline std::u16string wide_text(std::int32_t group, std::int32_t id, std::int32_t index = 0)
{
    return std::u16string(bttext_wide_text(bttext_get_indexed(group, id, index)).view());
}

// Holds the table's state for one test; derive, or hold one beside another fixture's folder.
class battle_text_scope_t {
public:
    battle_text_scope_t()
    {
        bttext_reset();
        install_battle_text_readers();
    }
    ~battle_text_scope_t()
    {
        install_battle_text_reader(nullptr);
        Interface::hud_services() = {};
        bttext_reset();
    }
    battle_text_scope_t(const battle_text_scope_t&) = delete;
    battle_text_scope_t& operator=(const battle_text_scope_t&) = delete;
};

class battle_text_fixture : public ::testing::Test {
protected:
    void write_texts(const std::string& json) { folder_.write("btText", text_document(json)); }

    rothmel::test::data_folder_t folder_;
    rothmel::test::log_capture_t log_;
    battle_text_scope_t texts_;
};

}  // namespace rothmel::battle::test
