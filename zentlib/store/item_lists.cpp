/*
 * Carries out the item operations of the scripts on the three lists: selecting, creating, adding,
 * erasing, storing and naming items, and managing the storage limit. Most functions act on the
 * shared selection, which is either a private copy or a container with an index, and they select
 * anew or clear it once records have moved. Functions that change a list take view_for_update
 * first so the bytes get written again, while can_store_all rehearses the moves on copies. Storage
 * settings come from an installed query and are cached until they are marked stale.
 */
#include "zentlib/store/item_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <set>
#include <vector>

#include "platform/codepage.h"
#include "platform/format.h"
#include "platform/graphemes.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/data/data_text_format.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/data/id_names.h"
#include "zentlib/store/item_names.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace {

// Bits that set_selected_item_flags keeps from the item; the bits outside it are taken from the
// script's argument.
constexpr std::uint32_t script_flag_mask = 0x0001FD5Fu;
constexpr std::uint32_t expansion_bits = 0x7FFFF000u;  // bits 12 to 30
// A feature repeats once per granting piece; a stack from a damaged save must not make it endless.
constexpr std::uint32_t max_repeats = 99;
// Moves go one piece at a time; a stack count from a damaged save must not mean billions of them.
constexpr std::int32_t max_piece_moves = 65536;

std::int32_t piece_moves(const item_t& record)
{
    // A stack with a count of 0 or less yields no moves, so the loops that use this leave it where
    // it is.
    return record.individual() ? 1 : std::min(record.stack.count, max_piece_moves);
}
// Script flag bit and attribute number. The same table reads the attributes in
// selected_item_script_flags and writes them in set_selected_item_flags, so both directions agree.
constexpr std::array<std::pair<std::uint32_t, std::int32_t>, 8> flag_attributes{
    {{0x100, 1}, {0x400, 3}, {0x800, 4}, {0x1000, 5}, {0x2000, 6}, {0x4000, 7}, {0x8000, 8}, {0x10000, 9}}};

struct storage_state_t {
    storage_settings_t settings;
    // Starts true so that the first read asks the query.
    bool stale = true;
    storage_settings_query_t query;
};
storage_state_t& storage_state()
{
    static storage_state_t state;
    return state;
}

std::uint8_t byte_at(const item_t& item, std::size_t offset)
{
    // An item without a unit record reads as having no bits set.
    return item.info != nullptr ? fields::unit_flag_byte(*item.info, offset) : 0;
}

// A container without limit for moves that have nowhere to go yet.
item_container_t scratch_list()
{
    item_container_t scratch(list_t::delivery);
    // Set by hand, since a view() on an unbuilt container would clear its records.
    scratch.view_built = true;
    scratch.limit = item_container_t::unlimited;
    return scratch;
}

bool worn_unlocked(const item_t& item)
{
    // 0x21 is the individual and the locked bit together.
    return item.individual() && item.owner() != 0 && (item.flags & 0x21) != 0x21;
}

// Where store_all sends a record of "items".
bool goes_to_scratch(const item_t& item, std::int32_t mode)
{
    // Mode 1 holds back the records whose bit 0x04 in byte 74 is clear; mode 2 holds back what is
    // worn and not locked. Everything else goes to storage.
    if (mode == 1)
        return !(byte_at(item, 74) & 0x04);
    return mode == 2 && worn_unlocked(item);
}

// Removes pieces of the record at index for erase_items_by_id; true when the record went.
bool take_pieces(std::vector<item_t>& records, std::size_t index, std::int32_t& wanted)
{
    item_t& record = records[index];
    if (!record.individual()) {
        // Takes all but the last piece first. From a stack of 5, wanting 3 leaves 2 and the record
        // stays; wanting 7 takes 4 here and the last one below, erases the record and leaves 2
        // still wanted.
        const std::int32_t spare = std::min(record.stack.count > 1 ? record.stack.count - 1 : 0, wanted);
        record.stack.count -= spare;
        wanted -= spare;
        if (record.stack.count > 1 || wanted == 0)
            return false;
        // A stack that was already empty is erased without counting as a piece taken.
        if (record.stack.count == 1)
            --wanted;
    } else {
        --wanted;
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// What identifies a worn item by value. Indices would be useless here, because the records travel
// through the scratch list and insert clears their owner.
struct reequip_t {
    std::int32_t id = 0;
    std::int32_t owner = 0;
    std::int32_t plus = 0;
    std::int32_t slot0 = 0;
    std::int32_t slot1 = 0;
};

void reequip(item_container_t& items, std::vector<reequip_t>& remembered)
{
    const auto same_slots = [](const item_t& r, const reequip_t& e) { return r.words[2] == e.slot0 && r.words[3] == e.slot1; };
    // From strict to loose: plus and slots equal, then slots only, then plus only. Every entry
    // goes through one pass before the next begins, so a loose match cannot take an item that
    // matches another entry exactly.
    const std::array<std::function<bool(const item_t&, const reequip_t&)>, 3> passes{
        [&](const item_t& r, const reequip_t& e) { return r.plus() == e.plus && same_slots(r, e); },
        [&](const item_t& r, const reequip_t& e) { return same_slots(r, e); },
        [](const item_t& r, const reequip_t& e) { return r.plus() == e.plus; }};
    equipment_t equipment(items);
    for (const auto& matches : passes)
        for (auto it = remembered.begin(); it != remembered.end();) {
            const auto found = std::find_if(items.records.begin(), items.records.end(), [&](const item_t& r) {
                // Only unworn items qualify, so an item equipped for one entry is not taken by the
                // next.
                return r.id == it->id && r.individual() && r.owner() == 0 && matches(r, *it);
            });
            if (found == items.records.end()) {
                ++it;
                continue;
            }
            equipment.equip(static_cast<std::size_t>(found - items.records.begin()), it->owner, false, {});
            // The entry is dropped once a match was tried, whatever equip answered.
            it = remembered.erase(it);
        }
}

// Moves the scratch list's records into target from the back, one piece at a time while target
// takes them; stops at a record that stays.
void drain(item_container_t& scratch, item_container_t& target)
{
    // store_all fills the scratch list from the back of "items", so emptying it from the back
    // brings the records out in their old order.
    while (!scratch.records.empty()) {
        const std::size_t last = scratch.records.size() - 1;
        const item_t& record = scratch.records[last];
        if (!record.individual() && record.stack.count < 0)
            return;
        const std::int32_t tries = piece_moves(record) + 1;
        // The record is the last one, so a smaller size shows that it is gone.
        for (std::int32_t t = 0; t < tries && scratch.records.size() == last + 1; ++t) {
            if (target.can_transfer(scratch, last) != item_allowed)
                break;
            target.insert(scratch, last, false);
        }
        // Something of the record is left, so the rest stays for the next target.
        if (scratch.records.size() == last + 1)
            return;
    }
}

std::string to_narrow(const std::u16string& text)
{
    if (text.empty())
        return {};
    const std::uint32_t page = platform::GetThreadCodePage();
    const int length = static_cast<int>(text.size());
    // The first call only asks for the size. The length is passed explicitly, so no terminator is
    // counted or written.
    const int size = platform::WideCharToMultiByte(page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    // A failed conversion gives a size of 0 and thus an empty string.
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        platform::WideCharToMultiByte(page, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::u16string first_grapheme(const std::u16string& name)
{
    std::u16string first;
    platform::WalkGraphemes(platform::IcuDefaultLocale(), name.c_str(), static_cast<std::int32_t>(name.size()),
                            [&](std::int32_t start, std::int32_t end) {
                                first = name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
                                // Ends the walk after the first cluster.
                                return false;
                            });
    // Falls back to the whole name when the walk reported no cluster.
    return first.empty() ? name : first;
}

std::u16string text_at(std::int32_t group, std::int32_t id, std::int32_t index)
{
    // An unknown text becomes an empty string, which item_feature_texts leaves out.
    const char16_t* text = battle_text(group, id, index);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

item_container_t& list_container(list_t list)
{
    switch (list) {
    case list_t::strage: return strage_container();
    case list_t::delivery: return delivery_container();
    default: return items_container();
    }
}

// -1 for the private copy, 0 for no valid selection, then 1 for "items", 2 for "strage" and 3 for
// "delivery".
std::int32_t selected_group()
{
    const item_selection_t& s = item_selection();
    if (s.copy)
        return -1;
    if (s.container == nullptr || s.index >= s.container->records.size())
        return 0;
    switch (s.container->section) {
    case list_t::items: return 1;
    case list_t::strage: return 2;
    default: return 3;
    }
}

bool select_list_item(list_t list, std::int32_t n)
{
    item_container_t& container = list_container(list).view();
    const auto size = static_cast<std::int64_t>(container.records.size());
    // Positions count from 1, negative ones from the end: in a list of 5, 1 gives index 0, -1
    // gives 4, and -6 gives -1 and is refused. The 64-bit type keeps extreme values from
    // overflowing.
    const std::int64_t index = n >= 1 ? std::int64_t{n} - 1 : size + n;
    if (n == 0 || index < 0 || index >= size) {
        clear_item_selection();
        return false;
    }
    select_item(&container, static_cast<std::uint32_t>(index));
    return true;
}

bool find_list_item(list_t list)
{
    const item_t* current = selected_item();
    if (current == nullptr) {
        clear_item_selection();
        return false;
    }
    // Copied because building the view below may replace the records that current points into.
    const item_t wanted = *current;
    item_container_t& container = list_container(list).view();
    for (std::size_t i = 0; i < container.records.size(); ++i)
        if (container.records[i].same_kind(wanted)) {
            select_item(&container, static_cast<std::uint32_t>(i));
            return true;
        }
    clear_item_selection();
    return false;
}

std::int32_t can_add_list_item(list_t list)
{
    item_selection_t& s = item_selection();
    item_container_t& target = list_container(list).view();
    // The copy is checked with its full count, while a selected record is checked for one piece
    // only, matching what add_list_item moves in each case. A copy that has an owner is refused.
    if (s.copy)
        return s.copy->individual() && s.copy->owner() != 0 ? item_unsuitable : target.check_item(*s.copy);
    if (s.container == nullptr)
        return item_none_selected;
    if (s.index >= s.container->records.size())
        return item_not_here;
    return target.can_transfer(s.container->view(), s.index);
}

bool add_list_item(list_t list)
{
    item_selection_t& s = item_selection();
    const bool current = s.copy || (s.container != nullptr && s.index < s.container->records.size());
    if (!current) {
        clear_item_selection();
        return false;
    }
    // A refusal leaves the selection and the bytes of both lists as they were.
    if (can_add_list_item(list) != item_allowed)
        return false;
    item_container_t& target = list_container(list).view_for_update();
    if (s.copy) {
        const std::size_t record = target.add(*s.copy);
        // Selecting the new record also drops the copy, so a second call acts on the record in the
        // list.
        select_item(&target, static_cast<std::uint32_t>(record));
        return true;
    }
    item_container_t& source = s.container->view_for_update();
    // Source and target differ here, since can_transfer refuses a container as its own source.
    const auto moved = target.insert(source, s.index, false);
    select_item(&target, static_cast<std::uint32_t>(moved.record));
    return true;
}

bool make_selected_item(std::int32_t id, std::int32_t count, std::int32_t level, std::uint32_t flags)
{
    clear_item_selection();
    // An unknown id leaves the selection empty.
    if (find_unitinf(id) == nullptr)
        return false;
    // Bits 3 and 4 are the identification marks: 0x08 gives mode 1, 0x10 gives 2 and both give 3,
    // which make_item_ref treats as identified.
    const std::int32_t mode = static_cast<std::int32_t>((flags >> 3) & 0x3u);
    item_t item = make_item_ref(id, mode);
    if (item.individual())
        item.words[1] = level;
    else
        item.stack.count = count;
    // The copy has to be in place before the flags are set, because set_selected_item_flags works
    // on the selected item.
    item_selection().copy = std::make_unique<item_t>(item);
    set_selected_item_flags(flags);
    if (mode == 2 && id != 0) {
        item_t& made = *item_selection().copy;
        made.flags = (made.flags & ~item_flags::unidentified) | item_flags::identified;
    }
    return true;
}

std::uint32_t selected_item_script_flags()
{
    const item_t* item = selected_item();
    if (item == nullptr)
        return 0;
    // Clears bits 8 to 16, which are then filled in from the item's attributes rather than from
    // its stored flags.
    std::uint32_t flags = item->flags & ~std::uint32_t{0x1FF00};
    if (item->individual())
        flags |= item->flags & special_flag;
    for (const auto& [bit, attribute] : flag_attributes)
        if (has_attribute(*item, attribute))
            flags |= bit;
    return flags;
}

// Marks every item as identified, removes all locks and takes items off owners outside the current
// party; items worn by party members stay on.
bool reset_items()
{
    const std::set<std::int32_t>& party = exist_section();
    for (item_t& record : items_container().view_for_update().records) {
        if (record.id != 0)
            record.flags = (record.flags & ~item_flags::unidentified) | item_flags::identified;
        if (!record.individual())
            continue;
        record.flags &= ~item_flags::locked;
        if (record.words[0] != 0 && party.count(record.words[0]) == 0)
            record.words[0] = 0;
    }
    // Existence is tested before the instance is touched, and the update access is taken only when
    // there is something to clear.
    if (dungeon_exists() && !dungeon_instance().get().flag_map.get().empty())
        dungeon_instance().for_update().flag_map.for_update().clear();
    bump_state_revision();
    return true;
}

// Takes unworn items and stacks first, from the back of the list, and turns to worn items only
// when those do not suffice.
bool erase_items_by_id(std::int32_t id, std::int32_t count)
{
    if (id == 0 || count < 1) {
        clear_item_selection();
        return false;
    }
    item_container_t& items = items_container().view_for_update();
    std::vector<item_t>& records = items.records;
    std::int32_t wanted = count;
    bool removed = false;
    // Searches from the end each time, as take_pieces may have erased a record. It ends because
    // each round either erases a record or brings wanted down to 0.
    while (wanted > 0) {
        std::size_t index = records.size();
        for (std::size_t i = records.size(); i-- > 0;)
            if (records[i].id == id && (!records[i].individual() || records[i].owner() == 0)) {
                index = i;
                break;
            }
        if (index == records.size())
            break;
        removed = take_pieces(records, index, wanted) || removed;
    }
    // Walking downwards keeps the index right when the record at i is erased.
    for (std::size_t i = records.size(); wanted > 0 && i-- > 0;) {
        if (records[i].id != id)
            continue;
        // Decides only whether the owner is cleared and the revision raised; the item is taken in
        // either case.
        if (records[i].individual() && records[i].owner() != 0 && equipment_t(items).can_unequip(i) == item_allowed) {
            records[i].words[0] = 0;
            bump_state_revision();
        }
        removed = take_pieces(records, i, wanted) || removed;
    }
    clear_item_selection();
    // True only when a whole record went; a stack that merely shrank does not count.
    return removed;
}

void erase_dungeon_items()
{
    // The ids are gathered first because erasing changes the list being read. The set also makes
    // sure that each id is erased once.
    std::set<std::int32_t> ids;
    for (const item_t& item : items_container().view().records)
        if (byte_at(item, 68) & 0x02)
            ids.insert(item.id);
    for (const std::int32_t id : ids)
        erase_items_by_id(id, INT32_MAX);
}

std::int32_t can_store_all(std::int32_t mode)
{
    // A copy, like the storage below, so the rehearsal leaves the real lists alone.
    item_container_t items = items_container().view();
    if (items.records.empty() || mode == 0)
        return 0;
    item_container_t storage = strage_container().view();
    item_container_t scratch = scratch_list();
    for (std::size_t i = items.records.size(); i-- > 0;) {
        if (i >= items.records.size())
            continue;
        const item_t& record = items.records[i];
        // Worked out before the loop, since each insert lowers the count it is read from.
        const std::int32_t moves = piece_moves(record);
        item_container_t& target = goes_to_scratch(record, mode) ? scratch : storage;
        for (std::int32_t m = 0; m < moves && i < items.records.size(); ++m) {
            // The first refusal is the answer for the whole list, whereas store_all skips the
            // refused record and goes on.
            if (const std::int32_t code = target.can_transfer(items, i))
                return code;
            target.insert(items, i, false);
        }
    }
    // -1 means that nothing was refused and yet records remain, such as stacks without pieces.
    return items.records.empty() ? 0 : -1;
}

// Moves "items" into storage and holds back what the mode exempts in a scratch list. The scratch
// list is then returned to "items" and the worn pieces are equipped again.
bool store_all(std::int32_t mode)
{
    if (mode == 0)
        return true;
    item_container_t& items = items_container().view_for_update();
    if (items.records.empty()) {
        clear_item_selection();
        return true;
    }
    item_container_t& storage = strage_container().view_for_update();
    item_container_t scratch = scratch_list();
    std::vector<reequip_t> remembered;
    for (std::size_t i = items.records.size(); i-- > 0;) {
        if (i >= items.records.size())
            continue;
        const item_t& record = items.records[i];
        const bool to_scratch = goes_to_scratch(record, mode);
        // Noted before the move, because insert clears the owner.
        if (to_scratch && (mode == 1 || mode == 2) && worn_unlocked(record))
            remembered.push_back({record.id, record.owner(), record.plus(), record.words[2], record.words[3]});
        item_container_t& target = to_scratch ? scratch : storage;
        const std::int32_t moves = piece_moves(record);
        for (std::int32_t m = 0; m < moves && i < items.records.size(); ++m) {
            // Storage takes no more than it holds; what stays is reported by the result.
            if (target.can_transfer(items, i) != item_allowed)
                break;
            target.insert(items, i, false);
        }
    }
    // Has to be read before the scratch list flows back; otherwise held-back items would make a
    // complete run look incomplete.
    const bool emptied = items.records.empty();
    // What no longer fits in "items" goes to storage, and the rest to "delivery", which has no
    // limit.
    drain(scratch, items);
    drain(scratch, storage);
    if (!scratch.records.empty())
        drain(scratch, delivery_container().view_for_update());
    // Needs the held-back items to be in "items" again, as it searches only there.
    reequip(items, remembered);
    clear_item_selection();
    return emptied;
}

// Script flags that follow from the unit record alone, without any rolled attribute, in the same
// bit layout as selected_item_script_flags.
std::uint32_t item_static_flags(const info::unitinf_t* unit)
{
    if (unit == nullptr)
        return 0;
    std::uint32_t flags = 0;
    if (unit->type >= 7 && unit->type <= 9)
        flags |= 0x01;
    const std::uint8_t byte68 = fields::unit_flag_byte(*unit, 68);
    if (byte68 & 0x01)
        flags |= 0x10;
    if (byte68 & 0x04)
        flags |= 0x20;
    if (unit->type != 7 && unit->type != 8)
        return flags;
    // Only types 7 and 8 get this far, so other units never have their passives gathered here.
    passive_map_t own;
    add_source_passives(own, unit->id, 1);
    if (passive_map_contains(own, 21))
        flags |= 0x100;
    // The position decides the bit: index 0 gives 0x200, index 1 gives 0x400, up to 0x10000 for
    // index 7. The list must not be sorted or the bits would change their meaning.
    constexpr std::array<std::int32_t, 8> conditions{0x24000014, 0x24000001, 0x24000002, 0x24000003,
                                                     0x24000004, 0x24000006, 0x24000005, 0x24000008};
    for (std::size_t i = 0; i < conditions.size(); ++i)
        if (passive_map_has_value(own, 2, conditions[i]))
            flags |= 0x200u << i;
    return flags;
}

std::int32_t item_stack_init(const info::unitinf_t* unit)
{
    // Only types 6, 10 and 11 use their table value; all others count as one piece.
    if (unit == nullptr || unit->type < 6 || unit->type > 11 || (unit->type >= 7 && unit->type <= 9))
        return 1;
    return unit->stack_init;
}

std::int32_t item_stack_limit(const info::unitinf_t* unit)
{
    // Equipment has to be excluded because equip_state uses this field of type 7 as a bit mask,
    // not as a number of pieces.
    if (unit == nullptr || unit->type < 6 || unit->type > 11 || (unit->type >= 7 && unit->type <= 9))
        return 1;
    return unit->stack_limit;
}

bool set_selected_item_flags(std::uint32_t flags)
{
    item_selection_t& s = item_selection();
    // Done before the record is looked up, so that the pointer comes from the built view and the
    // change gets written.
    if (!s.copy && s.container != nullptr)
        s.container->view_for_update();
    item_t* item = selected_item();
    if (item == nullptr)
        return false;
    if (!item->individual()) {
        // Stacks cannot be locked.
        flags &= ~item_flags::locked;
    } else {
        // Both slots are emptied first, so the attributes named in the flags replace the old ones
        // instead of adding to them.
        item->words[2] = 0;
        item->words[3] = 0;
        for (const auto& [bit, attribute] : flag_attributes)
            if (flags & bit)
                add_attribute(*item, attribute);
    }
    // Identification marks and the individual bit stay as they were, while the lock follows the
    // argument: 0x11 on the item with 0x28 passed gives 0x31, and the 0x08 is ignored.
    item->flags = (item->flags & script_flag_mask) | (flags & ~script_flag_mask);
    // Only changes to equipment in "items" raise the revision; a private copy or the other two
    // lists do not.
    if ((item->flags & item_flags::individual) && selected_group() == 1)
        bump_state_revision();
    return true;
}

bool reroll_selected_equipment(std::int32_t floor_id)
{
    item_t* item = selected_item();
    if (item == nullptr || !item->individual())
        return false;
    const std::int32_t kind = item_kind(*item);
    const info::floorinf_t* floor = find_floor_record(floor_id);
    // Tested before anything is touched, so a false result leaves the item unchanged.
    if ((kind != 7 && kind != 8) || floor == nullptr)
        return false;
    if (item_selection().container != nullptr && !item_selection().copy)
        item_selection().container->view_for_update();
    item->flags &= ~special_flag;
    // Plus and slots start from 0 for the new roll; the owner in words[0] is kept, so a worn item
    // stays worn.
    item->words[1] = item->words[2] = item->words[3] = 0;
    roll_item_attributes(*item, *floor, store_roll_context(), difficulty_record().id, 0, 0);
    return true;
}

std::string equipment_name(std::int32_t owner, std::int32_t kind, bool short_form, bool with_suffix)
{
    for (const item_t& item : items_container().view().records) {
        // Owner 0 means not worn, so it never matches.
        if (!item.individual() || item.owner() != owner || owner == 0 || item_kind(item) != kind)
            continue;
        const item_name_options_t options = short_form ? item_name_options_t{0, 3, 8, 3, 8}
                                                       : item_name_options_t{0, 5, 10, 3, 8};
        std::u16string name = format_item_name(item, options);
        if (with_suffix) {
            // The format always writes the sign, giving +3 or -1.
            if ((kind == 7 || kind == 8) && item.plus() != 0)
                name += platform::format(u"%+d", item.plus());
            // The feature texts bring their own leading comma, so they can be joined on directly.
            name += item_feature_texts(item, true);
        }
        return to_narrow(name);
    }
    return {};
}

std::u16string item_feature_texts(const item_t& item, bool owner_given)
{
    passive_map_t own;
    add_item_own_passives(own, item, item.owner(), owner_given);
    std::u16string out;
    const auto append = [&](const std::u16string& text) {
        // Skipping empty texts avoids doubled commas.
        if (!text.empty())
            out += u"," + text;
    };
    const auto rows_with = [&](std::int32_t kind, std::int32_t value, std::int32_t text, std::int32_t index) {
        for (const auto& [row, count] : collect_passive_counts(own, kind))
            if (fields::passive_param(*row, 0) == value)
                for (std::uint32_t c = 0; c < std::min(count, max_repeats); ++c)
                    append(text_at(0, text, index));
    };
    if (passive_map_contains(own, 21))
        append(text_at(0, 229, 1));
    if (passive_map_has_value(own, 2, 0x24000014))
        append(text_at(0, 279, 0));
    if (passive_map_has_value(own, 3, 0x24000014))
        append(text_at(0, 279, 1));
    constexpr std::array<std::pair<std::int32_t, std::int32_t>, 7> conditions{
        {{0x24000001, 280}, {0x24000002, 281}, {0x24000003, 282}, {0x24000004, 283}, {0x24000006, 285},
         {0x24000005, 284}, {0x24000008, 286}}};
    for (const auto& [condition, text] : conditions) {
        rows_with(2, condition, text, 0);
        rows_with(3, condition, text, 1);
    }
    if (passive_map_contains(own, 19))
        append(text_at(0, 226, 1));
    // Unlike the conditions above, a row is listed once whatever its count, and only when its
    // addend or factor is above 0. The text is filled with the first character of the name that
    // the row's first parameter refers to.
    for (const auto& [row, count] : collect_passive_counts(own, 57))
        if (fields::passive_addend(*row) > 0.0f || fields::passive_factor(*row) > 0.0f)
            append(fill_text_argument(text_at(0, 227, 1), first_grapheme(text_at(1, fields::passive_param(*row, 0), 0))));
    if (passive_map_contains(own, 20))
        append(text_at(0, 228, 1));
    if (byte_at(item, 68) & 0x04)
        append(text_at(0, 225, 1));
    if ((item.flags & 0x21) == 0x21)
        append(text_at(0, 230, 1));
    return out;
}

std::size_t find_equipment(const item_container_t& container, std::int32_t unit, std::int32_t id, std::int32_t plus)
{
    struct best_t {
        std::size_t index = item_container_t::npos;
        std::int64_t score = 0;
    };
    std::array<best_t, 3> groups;  // not worn, worn by another, worn by unit
    for (std::size_t i = 0; i < container.records.size(); ++i) {
        const item_t& r = container.records[i];
        // The same rule as item_t::is_identified: an explicit mark decides, and the table bit
        // counts only when there is none.
        const bool identified = (r.flags & item_flags::identified) ||
                                (!(r.flags & (item_flags::identified | item_flags::unidentified)) &&
                                 (item_table_flags(r) & 0x01));
        // plus() is 0 for a stack, so a search with any other plus finds individual items only.
        if (id == 0 || r.id != id || !identified || r.plus() != plus)
            continue;
        // All candidates share the plus, so the number of attributes and the special flag make the
        // difference.
        std::int64_t score = 0;
        if (r.individual())
            score = std::int64_t{r.plus()} + attribute_count(r) + ((r.flags & special_flag) ? 1 : 0);
        const std::size_t group = r.owner() == 0 ? 0 : (r.owner() != unit ? 1 : 2);
        best_t& best = groups[group];
        // Only a higher score replaces the best, so the first record wins a tie.
        if (best.index == item_container_t::npos || score > best.score)
            best = {i, score};
    }
    // The group outranks the score: an unworn item with score 3 is returned before one with score
    // 6 that unit already wears.
    for (const best_t& best : groups)
        if (best.index != item_container_t::npos)
            return best.index;
    return item_container_t::npos;
}

bool set_shortcut_slot(std::int64_t reference, bool set_given, std::int32_t set, std::int32_t slot)
{
    // Set 0 with slot 4 gives entry 4; set 1 with slot 2 gives 12 and is refused. The 64-bit
    // product cannot overflow.
    const std::int64_t index = set_given ? std::int64_t{set} * 10 + slot : slot;
    if (index < 0 || index > 9) {
        log_store_error(u"_BTL_SetShortcut", "shortcut entry " + std::to_string(index) + " is outside 0..9; refused");
        return false;
    }
    store_sections().shortcut.for_update()[static_cast<std::size_t>(index)] = reference;
    return true;
}

// Does not mark the settings stale, so settings already cached stay in use until
// mark_storage_settings_stale is called.
void install_storage_settings_query(storage_settings_query_t query) { storage_state().query = std::move(query); }

const storage_settings_t& storage_settings()
{
    storage_state_t& state = storage_state();
    if (state.stale && state.query) {
        // Cleared before the query runs, so a query that reads the settings itself does not start
        // over. A failed query is not repeated until the settings are marked stale again.
        state.stale = false;
        // Filled separately, so a failed query leaves the last good settings untouched.
        storage_settings_t answer;
        if (state.query(answer)) {
            answer.valid = true;
            state.settings = answer;
        }
    }
    return state.settings;
}

void mark_storage_settings_stale() { storage_state().stale = true; }

std::uint32_t storage_base_limit()
{
    const storage_settings_t& settings = storage_settings();
    // Without valid settings storage is unlimited; a negative base counts as 0.
    return settings.valid ? static_cast<std::uint32_t>(std::max(settings.base, 0)) : item_container_t::unlimited;
}

storage_raise_t raise_storage_limit(std::uint32_t flags)
{
    const storage_settings_t& settings = storage_settings();
    if (!settings.valid)
        return {};
    const std::uint32_t recognised = flags & expansion_bits;
    // Every recognised bit adds one step: base 100, step 50 and three bits give 250, which a
    // maximum of 200 cuts to 200.
    const std::int64_t limit = std::int64_t{settings.base} + std::int64_t{settings.step} * std::popcount(recognised);
    // Kept at 0 or more, because std::clamp needs an upper bound that is not below the lower one.
    const std::int64_t cap = std::max(settings.maximum, 0);
    const auto raised = static_cast<std::uint32_t>(std::clamp<std::int64_t>(limit, 0, cap));
    item_container_t& storage = strage_container().view_for_update();
    // The limit only ever grows here, so passing fewer bits later does not shrink the storage.
    storage.limit = std::max(storage.limit, raised);
    return {recognised, true};
}

}  // namespace rothmel
