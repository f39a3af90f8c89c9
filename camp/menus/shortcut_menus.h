// The main character's ten shortcut slots in the camp: which slot key went down this frame, the
// register menu a list opens when a slot key is pressed on a row (register the row's key in the
// slot or clear it), the viewer beside it that lists the other slots and previews the edited
// one, and the shortcut list that shows the slots and uses them. Slots read 1 to 9 and 0.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camp/balloon/base_viewer.h"
#include "camp/lists/list_menu.h"
#include "camp/menus/skill_menus.h"

namespace rothmel::widget {
class font_text_t;
}

namespace rothmel::camp {

// {id, second}: a skill, devil skill, summon {skill, companion} or item {id, enhancement};
// {0, 0} is an empty slot.
using shortcut_key_t = std::pair<std::int32_t, std::int32_t>;

inline constexpr std::int32_t kShortcutUnit = 10;
inline constexpr std::int32_t kShortcutSlots = 10;
// The text an empty slot shows.
inline constexpr std::int32_t kEmptySlot = 106;
// A key's kind is its id's top byte; this one is a skill's.
inline constexpr std::uint32_t kSkillKind = 0x10;
constexpr std::uint32_t key_kind(std::int32_t id) { return static_cast<std::uint32_t>(id) >> 24; }

shortcut_key_t shortcut_slot_key(std::int32_t slot);
// False (logged, nothing changed) for a slot outside 0 to 9.
bool store_shortcut(std::int32_t slot, shortcut_key_t key);
// The number a slot is shown with: 1 to 9, then 0.
constexpr std::int32_t shortcut_number(std::int32_t slot) { return (slot + 1) % 10; }
// The name a slot shows: text 106 for an empty one.
std::u16string shortcut_key_name(shortcut_key_t key);

// The slot (0 to 9) whose key went down this frame, or -1: the slots' own bindings first (their
// pad buttons only while no pad modifier is held), then with one pad modifier held the first
// six pad buttons pick slots 0 to 4 (the first) or 5 to 9 (the second).
std::int32_t shortcut_key_pressed();

class shortcut_viewer_t final : public base_viewer_t {
public:
    static constexpr std::int32_t kDrawOrder = 0x7fff8014;
    static constexpr std::uint32_t kLabelColour = 0xff3f7f3f;
    static constexpr std::uint32_t kLineColour = 0xff000000;
    static constexpr std::uint32_t kPreviewColour = 0xffeb9358;

    // The header and the slots other than skip_slot (when count is 10).
    shortcut_viewer_t(const pre_shared::self_t<base_viewer_t>& self, core::core_t& core, D3DXVECTOR2 position,
                      std::int32_t count, std::int32_t skip_slot, shortcut_key_t key);

    // The edited slot's line as the action would leave it (78 or 80 register, 79 or 81 clear,
    // anything else the slot as it is), shown while the answer is held; empty unless count is 10.
    std::shared_ptr<void> preview(std::int32_t action);
    // The texts shown now by line (empty for a line without text), for the tests and the log.
    std::vector<std::u16string> shown_lines() const;

    std::int32_t count;
    std::int32_t skip_slot;
    shortcut_key_t key;

private:
    std::shared_ptr<widget::font_text_t> add_line(std::int32_t line, const std::u16string& text, std::uint32_t colour);

    // The header, then the slots 0 to 9.
    std::vector<std::weak_ptr<widget::font_text_t>> lines_;
};

class register_shortcut_menu_t final : public menu_node_t {
public:
    static constexpr std::int32_t kCloseValue = 43;
    static constexpr std::int32_t kRegister = 78;
    static constexpr std::int32_t kClear = 79;

    register_shortcut_menu_t(const pre_shared::self_t<register_shortcut_menu_t>& self, system_t& system,
                             const lineage_t& lineage, std::int32_t slot_index, shortcut_key_t key, holders_t keep_alive);
    ~register_shortcut_menu_t() override;

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::int32_t slot_index;
    shortcut_key_t key;
    // What the list that opened the menu keeps alive while it is open.
    holders_t keep_alive;
    std::shared_ptr<shortcut_viewer_t> viewer;
    bool register_ok = false;
    bool clear_ok = false;

private:
    // The row's action: 43 close, 78 register, 79 clear; 0 when the row offers none now.
    std::int32_t action_of(const any::CAny* value) const;
    void switch_slot_on_key();
};

// A list's slot key, in the camp's input pass: while the list is in front and its plug-in takes
// number keys, a slot key pressed on a data row opens the register menu for the row's key (a
// list that registers) or chooses the row of that slot (a list that picks); on any other row it
// buzzes. The pass ends either way.
void take_slot_key(itemlike_menu_t& list, core::frame_t& frame);

// Whether the key may go into a slot of the main character (a wearable item, a skill the main
// character's mastery lists, any devil skill or other key).
bool shortcut_registrable(shortcut_key_t key);
// A register menu in the list's lineage for (slot, key); null (nothing opened) for a slot
// outside 0 to 9 or when its widget cannot be made.
std::shared_ptr<register_shortcut_menu_t> open_register_menu(system_t& system, const node_t::lineage_t& lineage,
                                                             std::int32_t slot, shortcut_key_t key, holders_t keep_alive);

}  // namespace rothmel::camp
