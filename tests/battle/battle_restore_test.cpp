/*
 * Restores a battle from a saved document that holds no settings and checks where its turn-end
 * settings come from instead. The mode and the drain flag follow the global floor mode values, and
 * the two option bytes follow word 49 of the dungeon record, so both must be set before the
 * restore runs.
 */
#include "battle/unit/battle_restore.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::unit {
namespace {

class BattleRestore : public test::unit_fixture {
protected:
    void TearDown() override
    {
        // The mode values are global and would carry the last case into the next test.
        set_floor_mode_values(0, 0, 0, false);
        test::unit_fixture::TearDown();
    }
};

TEST_F(BattleRestore, TheTurnEndsReadTheFloorHeaderAndTheFloorFlags)
{
    struct settings_case_t {
        std::int32_t dungeon_mode;
        bool floor_flag;
        std::uint32_t flag_word;
        std::uint8_t mode;
        std::uint8_t options[2];
    };
    // The options are the low byte and the one above it: 0x0403 gives 3 and 4. The upper half of
    // 0xFFFF0400 must not show up in them.
    const std::vector<settings_case_t> cases{
        {0, false, 0, 0, {0, 0}},
        {2, true, 0x0403, 2, {0x03, 0x04}},
        {1, false, 0xFFFF0400, 1, {0x00, 0x04}},
    };
    for (const settings_case_t& c : cases) {
        set_floor_mode_values(c.dungeon_mode, 0, 0, c.floor_flag);
        dungeon_instance().for_update().words[49] = c.flag_word;
        tagged_writer_t root = tagged_writer_t::begin_root_array();
        root.begin_array();
        root.begin_array();
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        document_value_t saved;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(saved, cursor, bytes.data() + bytes.size(), false);

        system_t battle;
        restore_battle(battle, saved);
        EXPECT_EQ(battle.turn_end.floor_mode, c.mode) << c.dungeon_mode;
        EXPECT_EQ(battle.turn_end.drain, c.floor_flag) << c.dungeon_mode;
        EXPECT_EQ(battle.turn_end.option_bytes[0], c.options[0]) << c.dungeon_mode;
        EXPECT_EQ(battle.turn_end.option_bytes[1], c.options[1]) << c.dungeon_mode;
    }
}

}  // namespace
}  // namespace rothmel::battle::unit
