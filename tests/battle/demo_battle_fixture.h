// Test support for battle units over the demo's own data: the tables the demo_data target builds
// into build/<preset>/demo/stage/data, and the demo's saved battle (stage/battle.json, the data
// tool's JSON form of the saved objects) read as the game reads it. No core, actor or device.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/object_restore.h"
#include "dungeon/floor_geometry.h"
#include "tools/datatool/value_commands.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {

// Races of the demo's unit table.
inline constexpr std::int32_t kDemoHero = 0x01000001;
inline constexpr std::int32_t kDemoCompanion = 0x01000010;
inline constexpr std::int32_t kDemoSlime = 0x01000101;
inline constexpr std::int32_t kDemoThief = 0x010001a0;
inline constexpr std::int32_t kDemoBoss = 0x01000180;

inline std::filesystem::path demo_stage() { return std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage"; }

inline std::vector<std::uint8_t> demo_file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class demo_battle_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path data = demo_stage() / "data";
        ASSERT_TRUE(std::filesystem::exists(data / "btUnit.dat")) << "the demo data is not built (demo_data)";
        for (const char* table : {"btUnit", "btGrow", "btMaster", "btSkill", "btPassive", "btCondition", "btLevel",
                                  "btDifficulty", "btCapture", "btDeviltry", "btConfig", "btFloorBrenmora"})
            folder_.write(table, demo_file_bytes(data / (std::string(table) + ".dat")));
        reset_demo_store();
        bt_config_t::instance().unload();
        // Wide enough for every saved position of the demo battle.
        stratum::set_current_floor_size(64, 64);
    }
    void TearDown() override
    {
        stratum::set_current_floor_size(0, 0);
        // The collected deviltry skills point into this test's tables.
        unit::drop_deviltry_collection();
        reset_demo_store();
        bt_config_t::instance().unload();
    }

    static void reset_demo_store()
    {
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        destroy_dung2();
        reset_latest_result();
        valet_roster_version() = 0;
    }

    // The demo's saved battle in the data tool's JSON form: two lists, the units and the floor objects.
    static picojson::value demo_battle_source()
    {
        std::ifstream in(demo_stage() / "battle.json");
        picojson::value source;
        const std::string error = picojson::parse(source, in);
        EXPECT_EQ("", error) << "stage/battle.json";
        return source;
    }

    // The demo's saved battle as the tagged document the game writes.
    static std::vector<std::uint8_t> demo_battle() { return datatool::build_value_document(demo_battle_source()); }

    static unit::serial_map_t restore(system_t& into, const std::vector<std::uint8_t>& bytes)
    {
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
        return unit::restore_objects(into, root);
    }

    static std::vector<std::uint8_t> save(const system_t& system)
    {
        tagged_writer_t root = tagged_writer_t::begin_root_array();
        unit::save_objects(system, root);
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        return bytes;
    }

    rothmel::test::data_folder_t folder_;
};

}  // namespace rothmel::battle::test
