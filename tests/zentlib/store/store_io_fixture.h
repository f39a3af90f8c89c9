// The data interface's shared bodies alone, for tests: every slot an implementation must give
// answers as the camp would.
#pragma once
#include <string>
#include <vector>

#include "zentlib/store/data_io.h"
#include "zentlib/store/game_store.h"

namespace rothmel::test {

// Gives tests an object on which the bodies inherited from io_t can run. The getters overwrite
// their output with an empty value, so nothing from an earlier call survives in the caller's
// variable, and the item actions report nothing and change nothing.
class store_io_t : public data::io_t {
public:
    bool is_battle() const override { return false; }
    void get_player_surroundings(surroundings_t& out) override { out = {}; }
    bool is_ready() override { return true; }
    void get_hp(hp_t& out) override { out = {}; }
    void get_mp(gauge_t& out) override { out = {}; }
    void get_tp(gauge_t& out) override { out = {}; }
    // The one getter with a real answer: the character is the one whose id is in integer value 0,
    // so a test picks it with set_ivalue(0, id).
    void get_current_character_stats(stat_block_t& out) override { get_character_stats(out, get_ivalue(0)); }
    void get_master_list(std::vector<entry_element_t>& out) override { out.clear(); }
    void get_skill_text(std::u16string& out, std::int32_t, std::int32_t) override { out.clear(); }
    bool has_player() override { return false; }
    std::int32_t item_skill_usability(std::int32_t) override { return 0; }
    result_id use_item(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return nothing; }
    result_id equip_item(const item_ref_t&, std::int32_t) override { return nothing; }
    result_id unequip_item(const item_ref_t&) override { return nothing; }
};

}  // namespace rothmel::test
