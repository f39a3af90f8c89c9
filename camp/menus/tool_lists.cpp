/*
 * Builds the pick lists for tools and for one skill, and carries out the choice made in them. The
 * installed openers go through make_tool_list, which turns a use state into a row maker; the
 * sweets opener builds its plugin directly. Each row's enabled() decides whether it is offered,
 * and choose() repeats the conditions it depends on, because rows are made before the choice. A
 * tool's row does its work first and spends the tool last, so refused work costs nothing. Results
 * go back through feedback(), where -1 means refused. InstallToolLists has to run before a menu
 * can open these lists.
 */
#include "camp/menus/tool_lists.h"

#include <algorithm>

#include "base/debug_log.h"
#include "battle/logic/actions/message_action.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/lists/item_rows.h"
#include "camp/lists/list_menu.h"
#include "camp/menus/shortcut_list.h"
#include "camp/menus/skill_menus.h"
#include "ui/widgets.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::camp {
namespace {

constexpr text_id kAppraiseCommand = 92;
constexpr text_id kTransferCommand = 94;
// Both references carry hint 0 and no underfoot entry, so a command's tool is looked for from the
// first entry of the bag.
const tool_ref_t kCommandAppraiser{0x6200008, 0, {}};
const tool_ref_t kCommandTransferer{0x620001f, 0, {}};
constexpr std::int32_t kAppraiseState = 2;
constexpr std::int32_t kExtraState = 4;
constexpr std::int32_t kTransferState = 11;
constexpr std::int32_t kRaisePlus = 14;
constexpr std::int32_t kGiveAttribute = 15;
constexpr std::uint32_t kNotForSale = 0x2;
// Answers of can_transfer that the transfer row tells apart; any other value is a plain refusal.
constexpr std::int32_t kTransferAccepted = 0;
constexpr std::int32_t kTransferStorageFull = 5;
constexpr std::int32_t kEntryLocked = 9;
constexpr text_id kStorageFullNotice = 176;
constexpr text_id kLockedNotice = 177;
constexpr std::int32_t kConvertibleFoodRace = 0x21000060;

// Gives 0 to 15, or -1 for a character that is no hex digit, which is how dim_colour_tags finds
// the end of a run.
std::int32_t hex_digit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Hands the result back unchanged, so that a choice can sound and return in one statement.
// Anything but -1 gets the accepting sound, including other negative values.
std::int32_t feedback(std::int32_t result)
{
    PlayCampSound(result != -1 ? u"se001" : u"se003");
    return result;
}

// Whether the tool is still at hand: in the bag (its place found anew into `at`), or lying
// underfoot and usable there.
bool tool_at_hand(io_t& io, const item_container_t& items, const tool_ref_t& tool, std::optional<std::uint32_t>& at)
{
    // `at` stays empty for a tool underfoot, so callers must test the tool's kind or `at` before
    // reading it.
    if (tool.underfoot) return io.underfoot_can_use(*tool.underfoot);
    at = find_tool(items, tool);
    return at.has_value();
}

// The tool's entry, for the message rows that name it.
const item_t& tool_entry(const item_container_t& items, const tool_ref_t& tool, std::optional<std::uint32_t> at)
{
    // Needs a filled `at` unless the tool lies underfoot. The result refers into the records, so
    // it holds only until they change.
    return tool.underfoot ? *tool.underfoot : items.records[*at];
}

// Spends the tool once its work is done: the bag's piece, or the one lying underfoot.
io_t::result_id use_tool(io_t& io, const tool_ref_t& tool, std::optional<std::uint32_t> at, std::int32_t before,
                         std::int32_t after)
{
    // `before` and `after` reach only the bag's tool; using the one underfoot takes neither.
    // Without an underfoot entry `at` must be filled and must match the bag as it is now, after
    // any move made by the caller.
    if (tool.underfoot) return io.underfoot_use(*tool.underfoot);
    return io.use_item(static_cast<std::int32_t>(*at), 0, before, after);
}

// The tool's skill value and the item type it raises.
std::int32_t skill_value(const info::skillinf_t& skill) { return skill.params[0]; }
std::int32_t skill_target_type(const info::skillinf_t& skill) { return skill.params[1]; }

}  // namespace

std::optional<std::uint32_t> find_tool(const item_container_t& items, const tool_ref_t& tool)
{
    // Id 0 stands for no tool, as in the sweets rows' empty reference, and must not match an entry
    // whose id is 0.
    if (tool.id == 0) return std::nullopt;
    const auto& records = items.records;
    const auto same = [&](const item_t& entry) { return entry.id == tool.id; };
    // The check keeps the start iterator within the records when the bag has shrunk below the
    // hint. With the id at 1 and 5, hint 3 finds 5; if only 1 is left, the search below finds it.
    if (tool.index < records.size()) {
        const auto found = std::find_if(records.begin() + tool.index, records.end(), same);
        if (found != records.end()) return static_cast<std::uint32_t>(found - records.begin());
    }
    const auto found = std::find_if(records.begin(), records.end(), same);
    if (found == records.end()) return std::nullopt;
    return static_cast<std::uint32_t>(found - records.begin());
}

void dim_colour_tags(std::u16string& text)
{
    for (std::size_t at = text.find(u'['); at != std::u16string::npos; at = text.find(u'[', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && hex_digit(text[end]) >= 0) ++end;
        // Skips an empty pair of brackets, a run cut off by the end of the text and a run that
        // does not end in a bracket. The search then goes on one character later, so a tag
        // directly after a stray bracket is still found.
        if (end == at + 1 || end >= text.size() || text[end] != u']') continue;
        // Halving rounds up: f (15) becomes 8, 4 becomes 2, 1 stays 1 and 0 stays 0. The largest
        // result is 8, so adding to '0' always gives a decimal digit and one character replaces
        // one.
        for (std::size_t digit = at + 1; digit < end; ++digit)
            text[digit] = static_cast<char16_t>(u'0' + (hex_digit(text[digit]) + 1) / 2);
        at = end;
    }
}

std::u16string tool_list_plugin_t::caption() const { return CampText(1, name_id); }

void tool_list_plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t& list)
{
    belongings_plugin_t::fill(widget, list);
    if (resets_long_cancel) menu2::ResetLongCancel();
}

// --- appraise ---------------------------------------------------------------------------------

std::int32_t appraise_data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    io_t* io = system->io_raw;
    std::optional<std::uint32_t> at;
    if (io == nullptr || !target_inside() || !tool_at_hand(*io, container->view(), tool, at)) return feedback(-1);
    // A tool its use would refuse (the camp's, one the player cannot pay for) appraises nothing.
    if (!tool.underfoot && !io->is_item_skill_usable(static_cast<std::int32_t>(*at))) return feedback(-1);
    // The writable view is taken after all the refusals above, so a refused choice leaves the bag
    // untouched.
    item_container_t& items = container->view_for_update();
    item_t& target = items.records[index];
    io->identify_item(target);
    // The tool's line names the item as it is now known.
    battle::logic::register_message_item(current_member(), tool.id, target);
    DebugPrintf("Camp: appraising 0x%08x with 0x%08x, known: %s", static_cast<std::uint32_t>(target.id),
                static_cast<std::uint32_t>(tool.id), target.is_identified() ? "yes" : "no");
    // The tool is spent after the last use of `target`, which refers into the records and could be
    // left pointing at another entry once a piece is removed.
    return feedback(use_tool(*io, tool, at, 0, 1));
}

// --- extra ------------------------------------------------------------------------------------

extra_data_t::extra_data_t(system_t& system, const item_t& entry, std::uint32_t index, const tool_ref_t& tool)
    : tool_target_data_t(system, entry, index, tool), skill(find_skillinf(tool.id))
{
}

bool extra_data_t::enabled() const
{
    // The later tests read the entry's record and the skill's parameters, so missing ones are
    // ruled out first. An unidentified item is refused for both effects.
    if (skill == nullptr || !target_inside() || entry.id == 0 || !entry.is_identified() || entry.info == nullptr) return false;
    if (skill->kind == kRaisePlus)
        return item_kind(entry) == skill_target_type(*skill) && system->io_raw != nullptr &&
               system->io_raw->can_change_plus(*container, index, skill_value(*skill));
    if (skill->kind == kGiveAttribute) return item_kind(entry) == kWeaponKind && would_add_attribute(entry, skill_value(*skill));
    return false;
}

void extra_data_t::adjust_describe_mode(std::int32_t& mode) const
{
    // Leaves the caller's mode alone for attribute tools and for entries that have no plus of
    // their own to compare.
    if (skill == nullptr || skill->kind != kRaisePlus || !target_inside() || entry.id == 0 || !entry.is_identified() ||
        !entry.individual())
        return;
    mode = 1;
    if (!enabled()) return;
    const std::int64_t limit = config::tuning_int(10, 99);
    const std::int64_t plus = entry.plus();
    // The gain is what remains after the limit: with limit 99, plus 98 and a skill value of 3, the
    // sum 101 is cut to 99 and the gain is 1. A positive gain is passed as a negative mode, here
    // -1, which keeps it apart from the plain mode 1. The 64-bit sum cannot overflow.
    const std::int64_t gain = std::clamp(plus + skill_value(*skill), -limit, limit) - plus;
    if (gain > 0) mode = static_cast<std::int32_t>(-gain);
}

std::int32_t extra_data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    io_t* io = system->io_raw;
    std::optional<std::uint32_t> at;
    if (io == nullptr || skill == nullptr || !target_inside() || !tool_at_hand(*io, container->view(), tool, at))
        return feedback(-1);
    item_container_t& items = container->view_for_update();
    // Stays false for a skill of neither kind and for a change that did nothing, so the return
    // below comes before the tool is spent.
    bool applied = false;
    if (skill->kind == kRaisePlus) {
        io_t::command_result_t raised;
        io->change_plus(raised, items, index, skill_value(*skill));
        applied = raised.result != io_t::nothing;
    } else if (skill->kind == kGiveAttribute) {
        applied = add_attribute(items.records[index], skill_value(*skill));
    }
    if (!applied) return feedback(-1);
    // Only reached once the item has really changed.
    bump_state_revision();
    battle::logic::register_message_item(current_member(), tool.id, tool_entry(items, tool, at));
    const item_t& changed = items.records[index];
    // Id and plus are copied out before the tool is used: spending it may remove an entry from the
    // records, and `changed` would then no longer refer to this item.
    const std::uint32_t changed_id = static_cast<std::uint32_t>(changed.id);
    const std::int32_t plus = changed.plus();
    // Both entries given: the change is made, the tool may be spent.
    const std::int32_t result = use_tool(*io, tool, at, 1, 1);
    DebugPrintf("Camp: tool 0x%08x changed 0x%08x to plus %d, its use answered %d", static_cast<std::uint32_t>(tool.id),
                changed_id, plus, result);
    return feedback(result);
}

// --- transfer ---------------------------------------------------------------------------------

std::u16string transfer_data_t::name() const
{
    std::u16string text = tool_target_data_t::name();
    if (!enabled()) dim_colour_tags(text);
    return text;
}

bool transfer_data_t::enabled() const
{
    // The first answer is kept, since name() and other callers ask repeatedly and the storage
    // check need not run each time. It is therefore as old as the row, and choose() asks the
    // storage again.
    if (state_ != 0) return state_ > 0;
    state_ = -1;
    if (!in_battle(*system) || !target_inside() || entry.info == nullptr || (item_table_flags(entry) & kNotForSale) != 0 ||
        !entry.is_identified())
        return false;
    // At the tool's recorded place, one piece is sent and another must remain to be spent, so a
    // stack of 2 passes while a single piece or an individual item does not.
    if (!tool.underfoot && tool.index == index && (entry.individual() || entry.stack.count < 2)) return false;
    const std::int32_t check = strage_container().view().can_transfer(container->view(), index);
    // A full storage still leaves the row enabled, so that choosing it can show the notice.
    if (check == kTransferAccepted || check == kTransferStorageFull) state_ = 1;
    return state_ > 0;
}

std::unique_ptr<itemlike_data_t> transfer_data_t::clone() const
{
    auto copy = std::make_unique<transfer_data_t>(*this);
    // The copy constructor takes the kept answer along; clearing it makes the copy judge the bag
    // and storage anew.
    copy->state_ = 0;
    return copy;
}

std::int32_t transfer_data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    io_t* io = system->io_raw;
    std::optional<std::uint32_t> at;
    if (io == nullptr || !target_inside() || !tool_at_hand(*io, container->view(), tool, at)) return feedback(-1);
    item_container_t& storage = strage_container();
    const std::int32_t check = storage.view().can_transfer(container->view(), index);
    if (check == kTransferStorageFull) {
        // Told as a refusal, though the menus close as after a transfer.
        PlayCampSound(u"se003");
        ShowCampNotice(*system, CampText(0, kStorageFullNotice));
        return result_close_all;
    }
    // Only adds the notice; the next line still refuses with the buzzer.
    if (check == kEntryLocked) ShowCampNotice(*system, CampText(0, kLockedNotice));
    if (check != kTransferAccepted) return feedback(-1);
    item_container_t& items = container->view_for_update();
    item_container_t& stored = storage.view_for_update();
    // Kept to undo the move when the tool then cannot be used.
    const std::vector<item_t> items_before = items.records;
    // Whole arrays are kept on both sides, so undoing needs no knowledge of where the insert put
    // the piece.
    const std::vector<item_t> stored_before = stored.records;
    // Must come before the insert, after which this index may hold the following entry or none.
    battle::logic::register_message_item(current_member(), tool.id, items.records[index]);
    // With row 2 gone completely, a tool at 5 is now at 4; a tool at 1, or a stack that kept
    // pieces, stays where it was. Without this step use_tool would spend the wrong entry.
    const auto moved = stored.insert(items, index, false);
    // The entry left the bag: the tool below it moved up by one.
    if (at && !moved.source_left && *at > index) --*at;
    const std::int32_t result = use_tool(*io, tool, at, 0, 1);
    if (result == io_t::nothing) {
        container->view_for_update().records = items_before;
        storage.view_for_update().records = stored_before;
        DebugPrintf("Camp: transfer of row %u undone, the tool could not be used", index);
    }
    return feedback(result);
}

// --- food to sweets ---------------------------------------------------------------------------

bool food2sweets_data_t::enabled() const
{
    if (!target_inside() || entry.info == nullptr) return false;
    const std::int32_t kind = item_kind(entry);
    // Both tests must hold: a kind from 6 to 10 inclusive and the one convertible race.
    return kind >= 6 && kind <= 10 && entry.info->race_id == kConvertibleFoodRace;
}

std::int32_t food2sweets_data_t::choose(itemlike_menu_t&, core::frame_t&) const
{
    io_t* io = system->io_raw;
    if (io == nullptr || skill == nullptr || !target_inside()) return feedback(-1);
    // No tool is searched for or spent here, as the row's tool reference is empty; the skill
    // record itself is passed on with the row's index.
    return feedback(io->use_skill_ref(skill, static_cast<std::int32_t>(index), 0, 0));
}

// --- openers ----------------------------------------------------------------------------------

std::int32_t tool_use_state(const item_t& entry, bool in_battle)
{
    // Only records of kinds 6, 10 and 11 open a tool's list.
    const std::int32_t type = entry.info != nullptr ? entry.info->type : 0;
    // An entry without a record has type 0 and leaves here, before the record is read below.
    if (type != 6 && type != 10 && type != 11) return 0;
    switch (fields::item_special_kind(*entry.info)) {
    case 1: return kAppraiseState;
    case 3: return kExtraState;
    case 4: return in_battle ? 0 : kExtraState;
    case 6: return kTransferState;
    default: return 0;
    }
}

std::unique_ptr<tool_list_plugin_t> make_tool_list(system_t& system, std::int32_t use_state, const tool_ref_t& tool)
{
    // The makers capture the tool by value, because the list calls them after this function has
    // returned.
    tool_list_plugin_t::row_maker_t make;
    switch (use_state) {
    case kAppraiseState:
        make = [tool](system_t& s, const item_t& entry, std::uint32_t index) {
            return std::make_unique<appraise_data_t>(s, entry, index, tool);
        };
        break;
    case kExtraState:
        make = [tool](system_t& s, const item_t& entry, std::uint32_t index) {
            return std::make_unique<extra_data_t>(s, entry, index, tool);
        };
        break;
    case kTransferState:
        make = [tool](system_t& s, const item_t& entry, std::uint32_t index) {
            return std::make_unique<transfer_data_t>(s, entry, index, tool);
        };
        break;
    default: return nullptr;
    }
    return std::make_unique<tool_list_plugin_t>(system, tool.id, std::move(make));
}

void InstallToolLists()
{
    auto& openers = ListOpeners();
    openers[kAppraiseCommand] = [](command_menu_t& parent) {
        // True tells the command menu that a list was made.
        return make_list(parent, make_tool_list(*parent.system, kAppraiseState, kCommandAppraiser)) != nullptr;
    };
    openers[kTransferCommand] = [](command_menu_t& parent) {
        return make_list(parent, make_tool_list(*parent.system, kTransferState, kCommandTransferer)) != nullptr;
    };
    ShortcutToolListOpener() = [](itemlike_menu_t& parent, std::int32_t use_state, std::int32_t item_id, std::int32_t index) {
        // A negative index becomes hint 0. A use state other than 2, 4 or 11 gives no plugin,
        // which is tested before a list is made from it.
        auto plugin = make_tool_list(*parent.system, use_state, {item_id, static_cast<std::uint32_t>(std::max(index, 0))});
        return plugin != nullptr && make_list(parent, std::move(plugin)) != nullptr;
    };
    SweetsListOpener() = [](itemlike_menu_t& parent, std::int32_t skill_id, const info::skillinf_t* record) {
        // Captures the pointer, not the record, so the skill record must outlive the list and its
        // rows.
        auto make = [record](system_t& s, const item_t& entry, std::uint32_t index) {
            return std::make_unique<food2sweets_data_t>(s, entry, index, record);
        };
        auto plugin = std::make_unique<tool_list_plugin_t>(*parent.system, skill_id, std::move(make));
        // Set while the plugin is still owned here; the next line moves it into the list, whose
        // fill() reads the flag.
        plugin->resets_long_cancel = false;
        return make_list(parent, std::move(plugin)) != nullptr;
    };
}

}  // namespace rothmel::camp
