// The lower menu (command 36): what to do with what lies on the player's cell during an
// expedition. For the first item there: use or equip it, the battle's three item actions, take
// it into the bag, swap it for a carried one; without an item, for the first floor object (the
// stairs, a trap shown): act on it. The battle's interface decides which commands are open and
// carries them out; a grey command buzzes and explains its refusal.
#pragma once
#include <cstdint>
#include <memory>

#include "camp/facilities.h"
#include "camp/menu_node.h"

namespace rothmel::camp {

class lower_menu_t final : public menu_node_t {
public:
    // lists: the facility's underfoot lists (the item entries and the floor objects there).
    lower_menu_t(const pre_shared::self_t<lower_menu_t>& self, system_t& system, const lineage_t& lineage,
                 const io_t::surroundings_t& lists);

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;
    // An item's equip command depends on who is shown: listed again for the new member.
    void on_switch_player(std::int32_t member) override;

    D3DXVECTOR2 origin;
    // A copy of the first item entry, or empty.
    std::shared_ptr<const item_t> entry;
    // The first floor object's record, only when there is no item.
    const info::unitinf_t* object = nullptr;
    // The balloon shown and dimmed while the item's description is in it.
    holders_t balloon_hold;
    std::shared_ptr<void> description;
    bool member_independent = true;

private:
    void populate(widget::menu::menu_t& widget);
    // The interface's answer to the command (-1: nothing happened); keep_open is cleared by an
    // action that gave its own feedback.
    std::int32_t carry_out(text_id command, bool& keep_open);
};

// Fills the camp's opener of command 36: the lower menu of the facility's underfoot lists.
void InstallLowerMenu();

}  // namespace rothmel::camp
