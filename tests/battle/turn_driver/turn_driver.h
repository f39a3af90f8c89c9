// A battle that runs whole turns headless: a saved battle restored onto the open field of a
// floor layout of the demo's tables, then turns through advance_turn with no core, actor or
// device. Every turn's order list is kept, with the store's and the battle's saved bytes after
// it. The player's commands go through the battle driver's command steps (the turn logic's step
// runs them while the caller has it installed). The caller provides the tables (a program
// folder holding them).
#pragma once
#include <cstdint>
#include <vector>

#include "battle/battle_system.h"
#include "battle/support/battle_main.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/battle_restore.h"
#include "battle/unit/turn_advance.h"
#include "dungeon/floor.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {

// The demo's first layout: an open field of 17 x 13 cells.
inline constexpr std::uint32_t kDriverLayout = 1;

struct driven_turn_t {
    act::order_list_t orders;
    std::vector<std::uint8_t> store;   // the game data sections
    std::vector<std::uint8_t> battle;  // the battle's saved objects
};

// An empty store with fresh status, dungeon and floor records, no latest result, and the order
// stamp back at 0: where every driven battle starts.
inline void reset_driver_store()
{
    clear_all_sections();
    install_status(std::make_unique<status_section_t>());
    install_dungeon(std::make_unique<dungeon_section_t>());
    destroy_dung2();
    reset_latest_result();
    order_stamp() = 0;
}

class turn_driver_t {
public:
    // The restored objects take serials from first_serial on, as a new battle's may.
    explicit turn_driver_t(const std::vector<std::uint8_t>& saved, std::uint32_t first_serial = 0)
    {
        battle.object_counter = first_serial;
        stratum::build_floor(battle.floor_holder, {}, nullptr, nullptr, 1, kDriverLayout, nullptr);
        document_value_t root;
        const std::uint8_t* cursor = saved.data();
        parse_tagged_document(root, cursor, saved.data() + saved.size(), false);
        unit::restore_battle(battle, root);
    }

    void run(std::int32_t count, const unit::player_part_t& player_part = {})
    {
        for (std::int32_t turn = 0; turn < count; ++turn) {
            driven_turn_t driven;
            unit::advance_turn(battle, driven.orders, player_part);
            WriteGameDataSections(driven.store);
            driven.battle = saved_battle();
            turns.push_back(std::move(driven));
        }
    }

    // One command of the player as the game takes it; its turn is recorded like run's.
    void command(const battlesim::scenario_command_t& command)
    {
        if (!driver)
            driver = battlesim::make_command_driver(battle);
        driven_turn_t driven;
        if (const std::shared_ptr<unit::player_unit_t> player = battle.active_player())
            driven.orders = battlesim::run_player_command(*driver, *player, command);
        WriteGameDataSections(driven.store);
        driven.battle = saved_battle();
        turns.push_back(std::move(driven));
    }

    std::vector<std::uint8_t> saved_battle() const
    {
        tagged_writer_t root = tagged_writer_t::begin_root_array();
        unit::save_objects(battle, root);
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        return bytes;
    }

    system_t battle;
    std::shared_ptr<main_t> driver;
    std::vector<driven_turn_t> turns;
};

}  // namespace rothmel::battle::test
