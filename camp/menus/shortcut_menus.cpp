/*
 * Reads, names and stores shortcut keys, polls the slot keys, and runs the menu that registers a
 * key in a slot or clears it. take_slot_key() is the way in from a list: it either picks the row
 * at the pressed slot or opens the register menu for the row under the cursor. That menu's open()
 * settles which action is allowed, on_cursor() shows the outcome on the slot's line in the viewer,
 * and on_decide() writes it through store_shortcut(). Pressing another slot's key replaces the
 * menu with one for that slot.
 */
#include "camp/menus/shortcut_menus.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "battle/keys/binding_queries.h"
#include "battle/keys/key_bindings.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/menu_rows.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "framework/frame.h"
#include "input/input_devices.h"
#include "ui/frame_widgets.h"
#include "ui/text_widgets.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"

namespace rothmel::camp {
namespace {

constexpr text_id kViewerHeader = 196;
// This and kClearRow are text ids and at the same time the action values that travel in the rows'
// records to action_of() and preview().
constexpr text_id kRegisterRow = 78;
constexpr text_id kClearRow = 79;
constexpr std::uint32_t kItemKind = 0x02;
// These pass shortcut_registrable() without a look at the master record.
constexpr std::int32_t kAlwaysRegistrable[] = {kBasicAttackSkill, 0x10000050, 0x10000051, 0x10000052};
constexpr std::uint32_t kFirstPadModifier = 0x10000;
constexpr std::uint32_t kSecondPadModifier = 0x20000;
constexpr std::int32_t kModifierButtons = 6;
constexpr float kViewerWidth = 240.0f;
constexpr float kViewerHeight = 260.0f;
constexpr std::int32_t kViewerLineHeight = 24;
constexpr std::int32_t kViewerFirstLine = 20;
constexpr std::int32_t kViewerFontSize = 20;
constexpr std::int32_t kRegisterFontSize = 25;
const D3DXVECTOR2 kRegisterMenuPosition{272.0f, 240.0f};
const D3DXVECTOR2 kViewerPosition{621.0f, 360.0f};
// The viewer's box stands this far above its position.
constexpr float kViewerRise = 143.0f;

using action_row_t = std::pair<std::int32_t, std::int32_t>;  // (text, unit 10)

// Answers a mask: 0 for none or no pad, 1 for the first modifier, 2 for the second, 3 for both.
std::int32_t pad_modifiers()
{
    if (diApplication == nullptr || !diApplication->xinput_pad) return 0;
    const std::uint32_t flags = diApplication->xinput_pad->flags;
    return ((flags & kFirstPadModifier) != 0 ? 1 : 0) + ((flags & kSecondPadModifier) != 0 ? 2 : 0);
}

bool pad_button_newly_pressed(std::int32_t button)
{
    // Buttons count from 0 here and from 1 in the descriptor, so button 0 is asked for as 1.
    return battle::pair_pad_pressed(battle::binding_descriptor_t{0, static_cast<std::int8_t>(button + 1), 0});
}

bool master_lists_skill(std::int32_t skill)
{
    const std::int32_t unit = kShortcutUnit;
    const info::masterinf_t* master = find_masterinf(&unit);
    // With no master record to check against, the skill is let through.
    if (master == nullptr) return true;
    return std::any_of(std::begin(master->entries), std::end(master->entries),
                       [&](const masterinf_entry_t& entry) { return entry.id == skill; });
}

std::u16string slot_line(std::int32_t slot, const std::u16string& name)
{
    return format_checked(u"%d %s", {shortcut_number(slot), name});
}

}  // namespace

shortcut_key_t shortcut_slot_key(std::int32_t slot)
{
    if (slot < 0 || slot >= kShortcutSlots) return {0, 0};
    // The low 32 bits hold the id and the high 32 the second half: 0x0000000710000050 reads as
    // {0x10000050, 7}. The unsigned type keeps the right shift from dragging in a sign bit.
    const auto packed = static_cast<std::uint64_t>(shortcut_section()[static_cast<std::size_t>(slot)]);
    return {static_cast<std::int32_t>(packed & 0xffffffffu), static_cast<std::int32_t>(packed >> 32)};
}

bool store_shortcut(std::int32_t slot, shortcut_key_t key)
{
    // Each half goes through uint32 before it is widened. Widened directly, a negative id would
    // fill the upper 32 bits with ones and overwrite the second half.
    const std::uint64_t packed = static_cast<std::uint32_t>(key.first) | std::uint64_t{static_cast<std::uint32_t>(key.second)} << 32;
    return set_shortcut_slot(static_cast<std::int64_t>(packed), false, 0, slot);
}

// Id 0 alone marks an empty slot. The second half is not shown, so two enhancements of one piece
// read the same here.
std::u16string shortcut_key_name(shortcut_key_t key) { return key.first == 0 ? CampText(0, kEmptySlot) : CampText(1, key.first); }

std::int32_t shortcut_key_pressed()
{
    const std::int32_t modifiers = pad_modifiers();
    // The second permission is withdrawn while a pad modifier is held, which leaves modified pad
    // buttons to the loop below.
    const battle::device_permissions_t permissions{true, modifiers == 0};
    auto& slots = battle::key_bindings_instance().slots;
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        if (battle::query_binding(slots[slot], permissions, false).pressed) return static_cast<std::int32_t>(slot);
    // Both modifiers together select no group of slots, just like none at all.
    if (modifiers != 1 && modifiers != 2) return -1;
    for (std::int32_t button = 0; button < kModifierButtons; ++button)
        if (pad_button_newly_pressed(button)) return (modifiers == 2 ? 5 : 0) + std::min(button, 4);
    return -1;
}

// Limits just items and skills of kSkillKind; other kinds pass. Id 0 is not refused here, so
// open() tests for it first.
bool shortcut_registrable(shortcut_key_t key)
{
    const std::uint32_t kind = key_kind(key.first);
    if (kind == kItemKind) {
        if (find_unitinf(key.first) == nullptr) return true;
        // An item found in the table may be registered only when its equip state for the unit is
        // 0.
        return make_item_ref(key.first, 0).equip_state(kShortcutUnit) == 0;
    }
    if (kind == kSkillKind) {
        if (std::find(std::begin(kAlwaysRegistrable), std::end(kAlwaysRegistrable), key.first) != std::end(kAlwaysRegistrable))
            return true;
        return master_lists_skill(key.first);
    }
    return true;
}

// --- viewer -----------------------------------------------------------------------------------

shortcut_viewer_t::shortcut_viewer_t(const pre_shared::self_t<base_viewer_t>& self, core::core_t& core, D3DXVECTOR2 position,
                                     std::int32_t count, std::int32_t skip_slot, shortcut_key_t key)
    : base_viewer_t(self, core, kDrawOrder), count(count), skip_slot(skip_slot), key(key), lines_(kShortcutSlots + 1)
{
    root->bone = make_translation_bone(position.x, position.y - kViewerRise);
    auto box = std::make_shared<widget::balloon_box_t>(widget::rect_t{0.0f, 0.0f, kViewerWidth, kViewerHeight}, 1.0);
    root->children.enter(std::shared_ptr<draw::node_t>(box));
    held.push_back(box);
    held.push_back(add_line(0, CampText(0, kViewerHeader), kLabelColour));
    // With any other count the box shows its heading alone, and preview() adds nothing either.
    if (count != kShortcutSlots) return;
    std::u16string shown;
    for (std::int32_t slot = 0; slot < kShortcutSlots; ++slot) {
        // This slot's line is left out because preview() draws it anew for each cursor position; a
        // fixed line would lie underneath.
        if (slot == skip_slot) continue;
        const std::u16string line = slot_line(slot, shortcut_key_name(shortcut_slot_key(slot)));
        held.push_back(add_line(slot + 1, line, kLineColour));
        shown += (shown.empty() ? u"" : u", ") + line;
    }
    DebugPrintf("Camp: shortcut viewer: %s", CampLogText(shown).c_str());
}

std::shared_ptr<widget::font_text_t> shortcut_viewer_t::add_line(std::int32_t line, const std::u16string& text, std::uint32_t colour)
{
    const auto y = static_cast<float>(kViewerLineHeight * line + kViewerFirstLine);
    auto widget = std::make_shared<widget::font_text_t>(kViewerFontSize, 0.0f, y, colour, 1.0);
    widget->set_text(text);
    root->children.enter(std::shared_ptr<draw::node_t>(widget));
    // A weak reference, so a preview line counts as shown only while someone holds the returned
    // pointer. The index is unchecked and must lie between 0 and kShortcutSlots.
    lines_[static_cast<std::size_t>(line)] = widget;
    return widget;
}

std::shared_ptr<void> shortcut_viewer_t::preview(std::int32_t action)
{
    if (count != kShortcutSlots) return {};
    if (action == kRegisterRow) return add_line(skip_slot + 1, slot_line(skip_slot, shortcut_key_name(key)), kPreviewColour);
    if (action == kClearRow) return add_line(skip_slot + 1, slot_line(skip_slot, shortcut_key_name({0, 0})), kPreviewColour);
    // Reached for the close row and for greyed rows, which arrive as action 0: the line goes back
    // to what the slot holds now.
    return add_line(skip_slot + 1, slot_line(skip_slot, shortcut_key_name(shortcut_slot_key(skip_slot))), kLineColour);
}

std::vector<std::u16string> shortcut_viewer_t::shown_lines() const
{
    std::vector<std::u16string> texts;
    for (const auto& line : lines_) {
        const auto widget = line.lock();
        // A line that is gone leaves an empty string, so an index in the result still equals the
        // line number.
        texts.push_back(widget ? widget->text() : std::u16string());
    }
    return texts;
}

// --- register menu ----------------------------------------------------------------------------

register_shortcut_menu_t::register_shortcut_menu_t(const pre_shared::self_t<register_shortcut_menu_t>& self,
                                                   system_t& system, const lineage_t& lineage, std::int32_t slot_index,
                                                   shortcut_key_t key, holders_t keep_alive)
    : menu_node_t(self, system, lineage), slot_index(slot_index), key(key), keep_alive(std::move(keep_alive))
{
    register_switch = false;
    // A failed open leaves the object without a menu; open_register_menu() tests for that
    // afterwards.
    open();
}

register_shortcut_menu_t::~register_shortcut_menu_t() = default;

void register_shortcut_menu_t::open()
{
    const bool empty_key = key.first == 0;
    // Clearing is offered when the slot already holds exactly this key, both halves included, and
    // registering only when it does not, so at most one of the two is allowed. The same piece with
    // another enhancement counts as a different key.
    clear_ok = !empty_key && key == shortcut_slot_key(slot_index);
    register_ok = !empty_key && !clear_ok && shortcut_registrable(key);
    const bool in_battle = io != nullptr && io->is_battle();
    const auto widget = open_menu_at(kRegisterMenuPosition, [&](widget::menu::menu_t& built) {
        const std::u16string owner = CampText(1, kShortcutUnit);
        built.add_label_row(slot_line(slot_index, CampText(1, key.first)), kHeadingColour);
        built.add_item(format_checked(CampText(0, kRegisterRow), {owner}), any::CAny::Record(action_row_t{kRegisterRow, kShortcutUnit}),
                       register_ok ? kRowColour : kGreyRowColour);
        built.add_item(format_checked(CampText(0, kClearRow), {owner}), any::CAny::Record(action_row_t{kClearRow, kShortcutUnit}),
                       clear_ok ? kRowColour : kGreyRowColour);
        // Both forms carry kCloseValue, so action_of() need not know which one was built.
        if (in_battle)
            built.add_close_button(any::CAny(kCloseValue));
        else
            built.add_item(CampText(0, kBackRow), any::CAny(kCloseValue), kRowColour);
        // The heading takes row 0, which puts registering on row 1 and clearing on row 2. If
        // neither is allowed, no cursor row is requested.
        if (register_ok) built.set_pending_cursor_row(1);
        else if (clear_ok) built.set_pending_cursor_row(2);
    }, menu_shape_t{kRegisterFontSize, false, -1, NAN});
    if (!widget) return;
    if (!viewer) viewer = make_pre_shared<shortcut_viewer_t>(*system, kViewerPosition, kShortcutSlots, slot_index, key);
    DebugPrintf("Camp: register menu for slot %d with 0x%08x/%d (register %d, clear %d)", shortcut_number(slot_index),
                static_cast<std::uint32_t>(key.first), key.second, register_ok ? 1 : 0, clear_ok ? 1 : 0);
    // The callback sits in the menu's own grid; a strong pointer there would let the two keep each
    // other alive.
    const std::weak_ptr<node_t> weak = weak_self();
    widget->grid().on_advance = [weak](menu2::CMenu2& grid, double) {
        const auto self = std::dynamic_pointer_cast<register_shortcut_menu_t>(weak.lock());
        // Slot keys count only while this grid is active and in front, so a menu covered by
        // another does not react.
        if (self && grid.IsActive() && grid.IsFront()) self->switch_slot_on_key();
    };
}

// Answers 0 for whatever must not be carried out: no value, a foreign record, or a row that open()
// greyed. on_decide() relies on this and does not test register_ok or clear_ok again.
std::int32_t register_shortcut_menu_t::action_of(const any::CAny* value) const
{
    if (value == nullptr) return 0;
    if ((value->kind() == any::CAny::kInt32 || value->kind() == any::CAny::kInt64) && value->ReadInt() == kCloseValue)
        return kCloseValue;
    const action_row_t* row = value->RecordAs<action_row_t>();
    if (row == nullptr || row->second != kShortcutUnit) return 0;
    if (row->first == kRegisterRow && register_ok) return kRegisterRow;
    if (row->first == kClearRow && clear_ok) return kClearRow;
    return 0;
}

void register_shortcut_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    const std::int32_t action = action_of(value);
    if (action == kCloseValue && system->balloon_viewer)
        if (auto page = show_command_help(*system->balloon_viewer, kCloseValue)) holders.push_back(std::move(page));
    // Runs for action 0 too, since the line has to be redrawn after the cursor leaves an allowed
    // row.
    if (viewer)
        if (auto line = viewer->preview(action)) holders.push_back(std::move(line));
}

void register_shortcut_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t action = action_of(&value);
    if (action == 0) {
        PlayCampSound(u"se003");
        return;
    }
    if (action == kCloseValue) {
        PlayCampSound(u"se002");
        handle_result(result_remove, frame);
        return;
    }
    // Clearing is a store of {0, 0}, the key that shortcut_key_name() shows as an empty slot.
    const shortcut_key_t stored = action == kRegisterRow ? key : shortcut_key_t{0, 0};
    // When the store is refused the menu stays open and the player can choose again.
    if (!store_shortcut(slot_index, stored)) {
        PlayCampSound(u"se003");
        return;
    }
    DebugPrintf("Camp: shortcut %d holds 0x%08x/%d", shortcut_number(slot_index), static_cast<std::uint32_t>(stored.first),
                stored.second);
    PlayCampSound(u"se001");
    handle_result(result_remove, frame);
}

void register_shortcut_menu_t::switch_slot_on_key()
{
    const std::int32_t slot = shortcut_key_pressed();
    if (slot < 0 || slot == slot_index) return;
    // Leaves off the last element so that the new menu hangs where this one does and not beneath
    // it. The lineage must not be empty.
    lineage_t beside(lineage.begin(), lineage.end() - 1);
    // The new menu is opened before this one goes, so a failure leaves the present menu usable.
    // keep_alive is copied, not moved, for the same reason.
    if (!open_register_menu(*system, beside, slot, key, keep_alive)) {
        PlayCampSound(u"se003");
        return;
    }
    PlayCampSound(u"se001");
    suicide();
}

namespace {

// The register menu beside the list for the row's key, when the row offers one.
void register_row(itemlike_menu_t& list, std::int32_t slot, const itemlike_data_t& row)
{
    const shortcut_key_t key = row.key();
    if (key.first == 0 || !row.can_register_shortcut()) {
        PlayCampSound(u"se003");
        return;
    }
    // Taken before the register menu opens but written to list.store only after success, so a
    // refused attempt leaves the stored position as it was.
    const store_t position = list.capture_position();
    if (!open_register_menu(*list.system, list.lineage, slot, key, list.cursor_holders)) {
        PlayCampSound(u"se003");
        return;
    }
    list.store = position;
    PlayCampSound(u"se001");
}

}  // namespace

void take_slot_key(itemlike_menu_t& list, core::frame_t& frame)
{
    if (!frame.input_enabled || !list.menu || !list.menu->grid().IsFront()) return;
    // Registering wins when a plugin answers true to both questions.
    const bool registers = list.plugin->number_keys_register();
    if (!registers && !list.plugin->number_keys_pick()) return;
    const std::int32_t slot = shortcut_key_pressed();
    if (slot < 0) return;
    // From here on the key press is used up, even if it ends in a buzz or finds no row.
    frame.input_enabled = false;
    const any::CAny* value = list.menu->value_at(list.menu->grid().GetCursor().row);
    const data_row_t* row = value != nullptr ? data_row_of(*value) : nullptr;
    // The cursor must stand on a data row in both modes, so picking by number from the close row
    // buzzes as well.
    if (row == nullptr || !row->first) {
        PlayCampSound(u"se003");
        return;
    }
    if (registers) {
        register_row(list, slot, *row->first);
        return;
    }
    // Picks by slot and not by cursor: slot 3 decides row 3, as if the player had chosen it there.
    if (const any::CAny* picked = list.menu->value_at(slot)) list.on_decide(*picked, frame);
}

std::shared_ptr<register_shortcut_menu_t> open_register_menu(system_t& system, const node_t::lineage_t& lineage,
                                                             std::int32_t slot, shortcut_key_t key, holders_t keep_alive)
{
    // Slots come straight from the key bindings, so the range is checked here before a menu is
    // built. Callers take null as a refusal and buzz.
    if (slot < 0 || slot >= kShortcutSlots) return nullptr;
    auto menu = make_pre_shared<register_shortcut_menu_t>(system, lineage, slot, key, std::move(keep_alive));
    return menu && menu->menu ? menu : nullptr;
}

}  // namespace rothmel::camp
