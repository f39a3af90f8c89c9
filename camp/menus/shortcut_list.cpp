/*
 * Builds the list of the ten shortcut slots and carries out what a chosen slot holds. fill() asks
 * the interface once for the skill and devil lists, then slot_row() turns each slot's key into a
 * row class by the kind of its id. A carried item's row works out its use state on first need, and
 * that one value decides whether the row is enabled, which preview it shows and which operation
 * choose() runs. InstallShortcutMenus() puts the openers for this list in place, while
 * ShortcutToolListOpener() must be given a function before appraise, extra and transfer items can
 * be chosen.
 */
#include "camp/menus/shortcut_list.h"

#include <algorithm>

#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/text/item_description.h"
#include "camp/text/wide_pattern.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {
namespace {

// Serves both as the caption's text id and as the index into ListOpeners(), so a change here moves
// both.
constexpr text_id kShortcutCommand = 50;
constexpr std::uint32_t kDevilKind = 0x12;
constexpr std::uint32_t kSkillKindB = 0x14;
// A raw byte offset into the item's info record, so it depends on that record's layout.
constexpr std::size_t kUseFlagsOffset = 71;
// A set bit keeps compute_use_state() from answering use and sends the item on to the item
// actions.
constexpr std::uint8_t kNoDirectUseFlag = 0x04;
// The skills of the three actions on a carried item (use states 8 to 10).
constexpr std::int32_t kItemActionSkills[] = {0x10000020, 0x10000029, 0x1000002a};
// The name as the shortcut rows show it: full attribute words, with the plus.
const item_name_options_t kShortcutNameOptions{0, 5, 10, 3, 8, true, true, false};

using entries_t = std::vector<entry_element_t>;

// Fetched once per fill and shared by its rows. Without an interface both stay empty, which leaves
// the rows that look themselves up here unavailable.
struct slot_sources_t {
    entries_t skills;
    entries_t devils;
};

// Skips elements without a record, so callers may read entry->id of a result. The pointer leads
// into the caller's vector and is good while that stays unchanged.
const entry_element_t* find_entry(const entries_t& entries, const std::function<bool(std::int32_t)>& wanted)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const entry_element_t& entry) { return entry.entry != nullptr && wanted(entry.entry->id); });
    return found != entries.end() ? &*found : nullptr;
}

std::unique_ptr<itemlike_data_t> skill_slot_row(system_t& system, const slot_sources_t& sources, std::int32_t number,
                                                shortcut_key_t key)
{
    using skill_row_t = shortcuts_menu_t::skill_data_t<skill_menu_t::data_t>;
    // The stored id stands for whichever basic attack is listed now: the first skill that
    // basic_attack_skill() accepts lends the row its id. With none listed the row keeps the stored
    // id and is unavailable.
    if (key.first == kBasicAttackSkill) {
        const entry_element_t* attack = find_entry(sources.skills, [](std::int32_t id) {
            const info::skillinf_t* record = find_skillinf(id);
            return record != nullptr && basic_attack_skill(*record);
        });
        return std::make_unique<skill_row_t>(number, attack != nullptr, system, attack != nullptr ? attack->entry->id : kBasicAttackSkill);
    }
    const info::skillinf_t* record = find_skillinf(key.first);
    // Availability here hangs on an active companion and not on the skill list, so this case is
    // taken before the list is searched.
    if (record != nullptr && repos_skill(*record))
        return std::make_unique<shortcuts_menu_t::skill_data_t<repos_menu_t::data_t>>(number, any_companion_active(), system, key.first);
    const bool listed = find_entry(sources.skills, [&](std::int32_t id) { return id == key.first; }) != nullptr;
    // The row is built from the second half of the key, yet its availability still follows the
    // skill id in the first half.
    if (key.second != 0 && dvalet_section().contains(key.second))
        return std::make_unique<shortcuts_menu_t::skill_data_t<summon2_menu_t::data_t>>(number, listed, system, key.second, record);
    return std::make_unique<skill_row_t>(number, listed, system, key.first);
}

std::unique_ptr<itemlike_data_t> devil_slot_row(system_t& system, const slot_sources_t& sources, std::int32_t number,
                                                shortcut_key_t key)
{
    const entry_element_t* found = find_entry(sources.devils, [&](std::int32_t id) { return id == key.first; });
    // An unlisted devil is passed on as active, but its false availability disables the row
    // whatever that flag says.
    return std::make_unique<shortcuts_menu_t::skill_data_t<devil_menu_t::data_t>>(number, found != nullptr, system, key.first,
                                                                                 found != nullptr ? found->active : true);
}

// The carried entry a key names: equipment by its enhancement (unworn first), other items the
// known stack of the id with the fewest pieces.
std::size_t carried_index(const item_container_t& items, shortcut_key_t key)
{
    if (make_item_ref(key.first, 0).individual()) return find_equipment(items, kShortcutUnit, key.first, key.second);
    std::size_t best = item_container_t::npos;
    for (std::size_t i = 0; i < items.records.size(); ++i) {
        const item_t& entry = items.records[i];
        if (entry.id != key.first || entry.individual() || !item_known(entry)) continue;
        // The strict comparison keeps the earlier entry on a tie: known stacks of 5, 2 and 2 at
        // indexes 0, 1 and 2 give index 1.
        if (best == item_container_t::npos || entry.stack.count < items.records[best].stack.count) best = i;
    }
    return best;
}

std::unique_ptr<itemlike_data_t> item_slot_row(system_t& system, std::int32_t number, shortcut_key_t key)
{
    item_container_t& items = list_container(list_t::items);
    const std::size_t index = carried_index(items.view(), key);
    if (index != item_container_t::npos)
        return std::make_unique<shortcuts_menu_t::have_data_t>(system, items.view().records[index], items,
                                                               static_cast<std::uint32_t>(index), number);
    if (find_unitinf(key.first) == nullptr) return std::make_unique<shortcuts_menu_t::empty_data_t>(system, number);
    item_t made = make_item_ref(key.first, 2);
    // make_item_ref() was not given the enhancement, so the second half of the key is written in
    // afterwards.
    if (made.individual()) made.words[1] = key.second;
    return std::make_unique<shortcuts_menu_t::devoid_data_t>(system, made, number);
}

std::unique_ptr<itemlike_data_t> slot_row(system_t& system, const slot_sources_t& sources, std::int32_t slot)
{
    const shortcut_key_t key = shortcut_slot_key(slot);
    const std::int32_t number = shortcut_number(slot);
    const std::uint32_t kind = key_kind(key.first);
    if (kind == kSkillKind || kind == kSkillKindB) return skill_slot_row(system, sources, number, key);
    if (kind == kDevilKind) return devil_slot_row(system, sources, number, key);
    return item_slot_row(system, number, key);
}

const wide_pattern_t& icon_codes()
{
    // Matches empty braces too, and turns "{0c}Sword" into "Sword". A carried row strips the codes
    // in the item's name this way before it puts the wearer's icon in front.
    static const wide_pattern_t pattern(u"\\{[0123456789abcdefABCDEF]*\\}");
    return pattern;
}

// An interface operation's answer: refused buzzes, anything else closes every menu.
std::int32_t after_operation(std::int32_t result, core::frame_t& frame)
{
    if (result == io_t::nothing) {
        PlayCampSound(u"se003");
        return -1;
    }
    // Marks the frame's input as used up; take_slot_key(), for one, returns at once on such a
    // frame.
    frame.input_enabled = false;
    PlayCampSound(u"se001");
    return result_close_all;
}

// Kind 6 gives transfer (11). A kind without a case, such as 4, gives unknown, which tells
// compute_use_state() to go on with its ordinary tests.
std::int32_t use_kind_state(std::int32_t use_kind)
{
    switch (use_kind) {
    case 1: return shortcuts_menu_t::have_data_t::appraise;
    case 2: return shortcuts_menu_t::have_data_t::refused;
    case 3: return shortcuts_menu_t::have_data_t::extra;
    case 6: return shortcuts_menu_t::have_data_t::transfer;
    default: return shortcuts_menu_t::have_data_t::unknown;
    }
}

}  // namespace

std::u16string shortcuts_menu_t::row_name(std::int32_t number, const std::u16string& name)
{
    // The {00} stands where a carried piece's row has its wearer icon: number 3 with "Potion"
    // gives "3 {00}Potion".
    return format_checked(u"%d {00}%s", {number, name});
}

shortcut_tool_opener_t& ShortcutToolListOpener()
{
    // Created at the first call, so it exists whatever the order of static initialisation. It
    // starts out empty, and choose() buzzes as long as it is.
    static shortcut_tool_opener_t opener;
    return opener;
}

// --- rows -------------------------------------------------------------------------------------

std::u16string shortcuts_menu_t::have_data_t::name() const
{
    const std::u16string item_name = icon_codes().replace_all(format_item_name(entry, kShortcutNameOptions), u"");
    return format_checked(u"%d {%02x}%s", {number, wearer_icon(entry), item_name});
}

std::int32_t shortcuts_menu_t::have_data_t::use_state() const
{
    // unknown doubles as the mark for "not computed yet", so compute_use_state() must not return
    // it. The result is kept for the life of the row and copied into its clones.
    if (use_state_ == unknown) use_state_ = compute_use_state();
    return use_state_;
}

std::int32_t shortcuts_menu_t::have_data_t::compute_use_state() const
{
    io_t* io = system->io_raw;
    if (io == nullptr) return unusable;
    const auto slot = static_cast<std::int32_t>(index);
    const io_t::item_ref_t ref{slot};
    if (entry.individual()) {
        // A piece the main character wears can be offered for removal but not for equipping. When
        // the interface forbids the change, the piece still goes through the use tests below.
        if (entry.owner() == get_ivalue(0)) {
            if (io->can_unequip(ref, false)) return unequip;
        } else if (io->can_equip(ref, false)) {
            return equip;
        }
    }
    // A negative answer rules the item out, zero skips direct use but still tries the item
    // actions, and a positive one allows both.
    const std::int32_t check = io->item_skill_usability(slot);
    if (check < 0) return unusable;
    if (check > 0 && entry.info != nullptr) {
        const std::int32_t type = entry.info->type;
        if (type == 6 || type == 10 || type == 11)
            if (const std::int32_t state = use_kind_state(fields::item_special_kind(*entry.info)); state != unknown) return state;
        if ((fields::read_at<std::uint8_t>(*entry.info, kUseFlagsOffset) & kNoDirectUseFlag) == 0) return use;
    }
    if (!io->item_action_allowed(slot, 0)) return unusable;
    // The order sets the priority. The second action is also the fallback: it is returned even
    // when tests 1 and 2 both fail.
    if (io->item_action_test(slot, 0)) return action_first;
    if (io->item_action_test_b(slot, 2)) return action_third;
    if (!io->item_action_test(slot, 1) && io->item_action_test(slot, 2)) return action_third;
    return action_second;
}

void shortcuts_menu_t::have_data_t::show_description(holders_t& holders) const
{
    io_t* io = system->io_raw;
    if (io == nullptr) return;
    io_t::preview_t preview;
    switch (const std::int32_t state = use_state()) {
    case appraise:
    case refused:
    case extra:
    case transfer: preview = io->item_preview(); break;
    case use:
        if (const info::skillinf_t* skill = find_skillinf(entry.id)) preview = io->skill_preview(skill);
        break;
    case action_first:
    case action_second:
    case action_third: {
        // State 9 minus action_first (8) picks index 1, 0x10000029. The action states must stay
        // consecutive and in the order of this table.
        const std::int32_t action = kItemActionSkills[static_cast<std::size_t>(state - action_first)];
        const info::skillinf_t* skill = find_skillinf_by_key(&action);
        if (skill == nullptr) break;
        // Individual and unidentified items pass null, so their preview is asked for with the
        // action's skill alone.
        const info::skillinf_t* own = !entry.individual() && entry.is_identified() ? find_skillinf(entry.id) : nullptr;
        preview = io->action_preview(skill, own);
        break;
    }
    // Equip, unequip and unusable end here without a preview.
    default: return;
    }
    if (preview.page) holders.push_back(std::move(preview.page));
    if (preview.dim && system->balloon_viewer) holders.push_back(system->balloon_viewer->make_sheer(1));
}

std::int32_t shortcuts_menu_t::have_data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    io_t* io = system->io_raw;
    const auto slot = static_cast<std::int32_t>(index);
    // Without an interface the state becomes unusable, so the cases that dereference io are not
    // reached.
    const std::int32_t state = io != nullptr ? use_state() : static_cast<std::int32_t>(unusable);
    switch (state) {
    case appraise:
    case extra:
    case transfer: {
        const shortcut_tool_opener_t& opener = ShortcutToolListOpener();
        // A missing opener and one that answers false are treated alike. Success returns
        // result_done and not result_close_all, unlike the direct operations below.
        if (!opener || !opener(list, state, entry.id, slot)) {
            PlayCampSound(u"se003");
            return -1;
        }
        frame.input_enabled = false;
        PlayCampSound(u"se001");
        return result_done;
    }
    case use: return after_operation(io->use_item(slot, 0, 0, 0), frame);
    case equip: return after_operation(io->equip_item(io_t::item_ref_t{slot}, 0), frame);
    case unequip: return after_operation(io->unequip_item(io_t::item_ref_t{slot}), frame);
    case action_first:
    case action_second:
    case action_third: return after_operation(io->item_action(slot, {}, state - action_first), frame);
    // refused lands here together with unusable, although enabled() is false for unusable alone.
    default: PlayCampSound(u"se003"); return -1;
    }
}

std::u16string shortcuts_menu_t::devoid_data_t::name() const
{
    std::u16string name = row_name(number, CampText(1, entry.id));
    // The sign is printed as well: number 4, "Sword" and a plus of 7 give "4 {00}Sword +7".
    if (entry.individual() && entry.plus() != 0) name += format_checked(u" %+d", {entry.plus()});
    return name;
}

void shortcuts_menu_t::devoid_data_t::show_description(holders_t& holders) const
{
    if (system->balloon_viewer && system->io_raw != nullptr)
        if (auto page = show_item_description(*system->balloon_viewer, *system->io_raw, entry, 0, 0)) holders.push_back(std::move(page));
}

std::u16string shortcuts_menu_t::empty_data_t::name() const { return row_name(number, CampText(0, kEmptySlot)); }

// --- plug-in ----------------------------------------------------------------------------------

std::u16string shortcuts_menu_t::plugin_t::caption() const { return CampText(0, kShortcutCommand); }

void shortcuts_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    const auto& values = ivalue_section();
    // The slots belong to kShortcutUnit. With another unit in front, or no values, the rows are
    // all empty and the interface is not asked.
    if (values.empty() || values.front() != kShortcutUnit) {
        for (std::int32_t slot = 0; slot < kShortcutSlots; ++slot)
            add_row(widget, std::make_unique<empty_data_t>(*system, shortcut_number(slot)));
        return;
    }
    slot_sources_t sources;
    if (system->io_raw != nullptr) {
        system->io_raw->get_master_list(sources.skills);
        system->io_raw->get_devil_list(sources.devils);
    }
    // Row n has to hold slot n, with none skipped, because take_slot_key() uses the pressed slot
    // as a row index.
    for (std::int32_t slot = 0; slot < kShortcutSlots; ++slot) add_row(widget, slot_row(*system, sources, slot));
}

void InstallShortcutMenus()
{
    ListOpeners()[kShortcutCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<shortcuts_menu_t::plugin_t>(*parent.system, -1)) != nullptr;
    };
    // Opens with an empty lineage, so under no parent, and passes the slot that initial_row()
    // hands out once. The answer is true only if the node's menu came up.
    ShortcutListOpener() = [](system_t& system, std::int32_t slot) {
        auto list = make_pre_shared<itemlike_menu_t>(system, node_t::lineage_t{},
                                                     std::make_unique<shortcuts_menu_t::plugin_t>(system, slot), choose_row);
        return list && list->menu;
    };
}

}  // namespace rothmel::camp
