/*
 * Brings items and companion growth from sibling titles' saves into the player's game in two
 * stages. set_import_source queues saves and sets the current source; apply_import_data then loads
 * each queued save into the store and copies what its flags ask for into one shared import state
 * before the next load replaces it. apply_imported must run once the player's own data is back in
 * the store: it writes the harvest there and empties it. The import state has no lock of its own;
 * only the folder lookup cache is guarded by a mutex.
 */
#include "zentlib/store/sibling_import.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <mutex>

#include "base/file_names.h"
#include "base/message_table.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/data/data_text_format.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/save_file.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace {

constexpr std::u16string_view maker_folder = u"QuillfenWorks";
// Bits of an entry's flags, tested in apply_import_data: 0x40000005 drops the earlier harvest,
// then takes the weapons, the other items and the companions' growth.
constexpr std::int32_t flag_weapons = 0x00000001;
constexpr std::int32_t flag_other_items = 0x00000004;
constexpr std::int32_t flag_discard = 0x40000000;
constexpr std::int32_t sibling_weapon_race = 0x21000021;
// Slots 0 to 110 become save numbers 1 to 111 in default_loader.
constexpr std::int32_t save_slot_count = 111;
constexpr std::int32_t save_number_base = 1;

// name and label are the current source, which apply_import_data moves to each entry it takes.
// harvest, builds and storage_flags are copies, as they must outlive the store contents they were
// read from.
struct import_state_t {
    std::optional<std::u16string> name;
    std::optional<std::u16string> label;
    std::vector<import_entry_t> queue;
    std::vector<item_t> harvest;
    std::map<std::int32_t, build_record_t> builds;
    std::int32_t storage_flags = 0;
    import_loader_t loader;
};
import_state_t& state()
{
    static import_state_t instance;
    return instance;
}

struct folder_cache_t {
    std::mutex lock;
    // The transparent comparison lets find_save_folder search with a string view without building
    // a string first.
    std::map<std::u16string, std::u16string, std::less<>> entries;
};
folder_cache_t& folder_cache()
{
    static folder_cache_t cache;
    return cache;
}

bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }

// The decimal digits at the start of text wrapped to 16 bits; none when there is no digit.
std::optional<std::int16_t> leading_number(std::u16string_view text)
{
    // The value wraps at every digit: 70000 gives 4464 and 40000 comes back as -25536. 65536 gives
    // 0, which harvest_companions takes as no product.
    std::uint16_t value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9'; ++digits)
        value = static_cast<std::uint16_t>(value * 10u + static_cast<std::uint16_t>(text[digits] - u'0'));
    if (digits == 0)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

void point_import_saves_at(const std::optional<std::u16string>& name)
{
    // A null name is looked up as the empty one. A title without saves sets an empty folder, so
    // the previous source's folder does not stay in force.
    SetSecondSaveFolder(find_save_folder(name.value_or(u"")));
}

void clear_harvest()
{
    // The queue, the loader and the current source are kept.
    import_state_t& s = state();
    s.harvest.clear();
    s.builds.clear();
    s.storage_flags = 0;
}

bool default_loader(std::int32_t slot)
{
    if (slot < 0 || slot >= save_slot_count) {
        log_store_error(u"import", "save slot " + std::to_string(slot) + " does not exist");
        return false;
    }
    const std::u16string path = CreateSaveFileName(2, save_number_base + slot);
    save_point_t point;
    if (path.empty() || !ReadSaveFile(path, platform::GetThreadCodePage(), point))
        return false;
    // A sibling's script variables stay with the sibling: only its game data is taken.
    return LoadSaveData(path, point, [](const std::uint8_t*, std::size_t) { return true; });
}

template <class Keep>
void harvest_lists(Keep keep)
{
    // Records are copied because the next queued load replaces the lists they sit in. One without
    // info cannot be tested by keep and is passed over.
    for (item_container_t* list : {&items_container(), &strage_container(), &delivery_container()})
        for (const item_t& record : list->view().records)
            if (record.info != nullptr && keep(*record.info))
                state().harvest.push_back(record);
}

std::int32_t race_number(product_code_t product, std::int32_t unit)
{
    // The edition fills the upper half of the first word and the code the lower: unit 5 of
    // quendari_2 gives {0x00020008, 5}. Callers take a result of 0 as no match.
    const std::uint32_t key[2] = {
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(product.edition)) << 16 |
            static_cast<std::uint16_t>(product.code),
        static_cast<std::uint32_t>(unit)};
    return find_raceno(key);
}

template <class Field>
void harvest_map(product_code_t product, const std::map<std::int32_t, std::int32_t>& map, Field field)
{
    // If two units lead to the same number, the higher unit id wins, since the map is walked in
    // ascending order.
    for (const auto& [unit, value] : map)
        if (const std::int32_t k = race_number(product, unit))
            state().builds[k].*field = value;
}

std::uint32_t party_mask()
{
    // Joins the bits of those of the three units that exist with type 1. With none of them the
    // mask is 0, and apply_imported passes over every item of type 7.
    std::uint32_t mask = 0;
    for (const std::int32_t unit : {10, 20, 30})
        if (const info::unitinf_t* record = find_unitinf(unit); record != nullptr && record->type == 1)
            mask |= fields::read_at<std::uint32_t>(*record, 20);
    return mask;
}

// The record made ready for the delivery box: identified, unlocked and unworn.
item_t prepared(item_t item)
{
    if (!item.individual())
        item.stack.extra = 0.0f;
    // Both flags change together so that the item does not carry the two marks at once; an item
    // with id 0 keeps its flags.
    if (item.id != 0)
        item.flags = (item.flags & ~item_flags::unidentified) | item_flags::identified;
    if (item.individual()) {
        item.flags &= ~item_flags::locked;
        item.words[0] = 0;
    }
    return item;
}

}  // namespace

bool is_product_folder_name(std::u16string_view name)
{
    // An empty name passes, and find_save_folder then searches the maker's folder itself.
    return std::all_of(name.begin(), name.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u' ';
    });
}

product_code_t product_code_of(std::u16string_view name)
{
    static constexpr std::array<std::pair<std::u16string_view, std::int16_t>, 5> titles{
        {{u"daskovel_", 1}, {u"pellurn_", 2}, {u"quendari_", 8}, {u"vastrimel_", 16}, {u"brenmora_", 32}}};
    std::size_t at = 0;
    // White space and then one underscore are skipped, so "_quendari_12b" gives {8, 12}. Titles
    // match in lower case only, and one with no digit after it gives {0, 0}.
    while (at < name.size() && is_space(name[at]))
        ++at;
    if (at < name.size() && name[at] == u'_')
        ++at;
    const std::u16string_view rest = name.substr(at);
    for (const auto& [word, code] : titles)
        if (rest.starts_with(word))
            if (const auto edition = leading_number(rest.substr(word.size())))
                return {code, *edition};
    return {};
}

std::u16string find_save_folder(std::u16string_view name)
{
    if (!is_product_folder_name(name)) {
        log_store_error(u"import", "refused save folder name (letters, digits, '_' and spaces only)");
        return {};
    }
    folder_cache_t& cache = folder_cache();
    // The lock is held through the disk search, so two threads asking for one name search once. An
    // empty answer is remembered too: saves that appear later are not noticed until the next run.
    std::lock_guard guard(cache.lock);
    if (const auto found = cache.entries.find(name); found != cache.entries.end())
        return found->second;
    std::u16string folder = platform::GetDocumentsFolder() + u"\\" + std::u16string(maker_folder);
    if (!name.empty())
        folder += u"\\" + std::u16string(name);
    std::vector<platform::find_data_t> found;
    platform::FindFiles(folder + u"\\save\\save???.dat", found);
    // A directory whose name fits the pattern does not count as a save.
    const bool has_save = std::any_of(found.begin(), found.end(), [](const platform::find_data_t& entry) {
        return !(entry.attributes & FILE_ATTRIBUTE_DIRECTORY);
    });
    std::u16string key = has_save ? std::u16string(maker_folder) + u"\\" + std::u16string(name) : std::u16string();
    cache.entries.emplace(std::u16string(name), key);
    return key;
}

void set_import_source(std::optional<std::u16string> name, std::optional<std::u16string> label, std::int32_t slot,
                       std::int32_t flags)
{
    if (name && !is_product_folder_name(*name)) {
        log_store_error(u"_SetImportSource", "refused product folder name (letters, digits, '_' and spaces only)");
        return;
    }
    import_state_t& s = state();
    s.name = std::move(name);
    s.label = std::move(label);
    if (!s.name || slot >= 0) {
        // The queue holds at most one entry for each flags value. Slot 5 asked for after slot 2
        // with the same flags changes that entry in place and keeps its turn; a null name removes
        // it. With a name and a negative slot the queue is left alone and only the current source
        // changes.
        const auto entry = std::find_if(s.queue.begin(), s.queue.end(),
                                        [&](const import_entry_t& e) { return e.flags == flags; });
        if (entry != s.queue.end()) {
            if (s.name)
                *entry = {*s.name, s.label.value_or(u""), slot, flags};
            else
                s.queue.erase(entry);
        } else if (slot >= 0) {
            s.queue.push_back({s.name.value_or(u""), s.label.value_or(u""), slot, flags});
        }
    }
    point_import_saves_at(s.name);
}

void point_import_saves_at_current_source() { point_import_saves_at(state().name); }

bool import_available() { return !find_save_folder(state().name.value_or(u"")).empty(); }

bool import_source_message(std::u16string* text)
{
    if (import_available()) {
        if (text != nullptr)
            text->clear();
        return true;
    }
    if (text != nullptr) {
        const char16_t* format = GetLocalText(SaveLoadMessages(), 61);
        *text = format != nullptr ? fill_text_argument(format, state().label.value_or(u"")) : std::u16string();
    }
    return false;
}

std::int32_t apply_import_data()
{
    import_state_t& s = state();
    while (!s.queue.empty()) {
        // The entry is copied and removed before the load, so a failed one is not tried again.
        // Those behind it stay queued, and what was harvested so far is kept.
        const import_entry_t entry = s.queue.front();
        s.queue.erase(s.queue.begin());
        s.name = entry.name;
        s.label = entry.label;
        point_import_saves_at(s.name);
        const import_loader_t& loader = s.loader ? s.loader : import_loader_t(default_loader);
        if (!loader(entry.slot))
            return 0;
        // Discarding comes before the harvests below, so it drops what earlier saves gave and not
        // what this one gives.
        if (entry.flags & flag_discard)
            clear_harvest();
        if (entry.flags & flag_weapons)
            harvest_lists([](const info::unitinf_t& u) { return u.type == 7 && u.race_id == sibling_weapon_race; });
        if (entry.flags & flag_other_items) {
            harvest_lists([](const info::unitinf_t& u) { return u.type != 7; });
            harvest_companions(entry.name);
        }
    }
    return 1;
}

void harvest_companions(std::u16string_view name)
{
    // Reads the store as the sibling's save left it, so it must run after that load and before the
    // next. A name without a known title and number leaves the earlier builds and storage flags as
    // they were.
    const product_code_t product = product_code_of(name);
    if (product.edition == 0)
        return;
    import_state_t& s = state();
    // The sibling's own build section is the base, and its companions' values are laid over it.
    // This replaces the builds of an earlier queued save, whereas harvested items add up.
    s.builds = build_section();
    for (const auto& [id, record] : dvalet_section())
        if (const std::int32_t k = race_number(product, record.kind_id))
            s.builds[k].youkon = record.youkon;
    harvest_map(product, store_sections().vyriki.get(), &build_record_t::youriki);
    harvest_map(product, store_sections().ryriki.get(), &build_record_t::youriki_rank);
    harvest_map(product, store_sections().bexp.get(), &build_record_t::best_exp);
    std::erase_if(s.builds, [](const auto& entry) {
        const build_record_t& b = entry.second;
        return b.best_exp == 0 && b.youriki == 0 && b.youriki_rank == 0 && b.youkon[1] == 0 && b.youkon[2] == 0 &&
               b.youkon[3] == 0;
    });
    const std::vector<std::int32_t>& ivalue = ivalue_section();
    // daskovel_1 keeps the value at index 16, other titles at 17; a list too short for it gives 0.
    // apply_imported writes to 17 whichever was read.
    const std::size_t index = product.code == 1 && product.edition == 1 ? 16 : 17;
    s.storage_flags = ivalue.size() > index ? ivalue[index] : 0;
}

bool apply_imported()
{
    import_state_t& s = state();
    const storage_raise_t raised = raise_storage_limit(static_cast<std::uint32_t>(s.storage_flags));
    if (raised.valid)
        set_ivalue(17, static_cast<std::int32_t>(raised.recognised));
    // The harvest replaces the whole section and is not merged into it. It is emptied at the end,
    // so a second call without a new harvest would store an empty section.
    store_sections().build.for_update() = s.builds;
    for (auto& [id, record] : dvalet_section_for_update())
        inherit_from_build(record);
    item_container_t& delivery = delivery_container().view_for_update();
    auto& notimport = store_sections().notimport.for_update();
    const std::uint32_t mask = party_mask();
    bool added = false;
    for (const item_t& harvested : s.harvest) {
        item_t item = harvested;
        // The record is looked up again by id, so the pointer copied at harvest time is not relied
        // on.
        item.info = find_unitinf(item.id);
        if (item.info == nullptr || item.info->type < 6 || item.info->type > 11)
            continue;
        // For type 7 stack_limit is read as a set of bits: 6 against a mask of 4 shares a bit and
        // passes, 1 does not.
        if (item.info->type == 7 && (static_cast<std::uint32_t>(item.info->stack_limit) & mask) == 0)
            continue;
        if (fields::unit_flag_byte(*item.info, 68) & 0x02) {
            // The id is kept for cannot_import_items. Items dropped by the checks above are not
            // noted there.
            notimport.insert(item.id);
            continue;
        }
        item = prepared(item);
        // The check sees the item in the form in which it would be stored. One it turns down is
        // gone once the harvest is cleared below.
        if (delivery.check_item(item) == item_allowed) {
            delivery.add(item);
            added = true;
        }
    }
    delivery.compact_stacks();
    clear_harvest();
    return added;
}

std::vector<std::int32_t> cannot_import_items()
{
    std::vector<std::int32_t> ids(store_sections().notimport.get().begin(), store_sections().notimport.get().end());
    const auto order = [](std::int32_t id) {
        const info::unitinf_t* record = find_unitinf(id);
        // Ids without a record sort last, and the stable sort keeps their order among themselves.
        return record != nullptr ? record->file_order : INT32_MAX;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](std::int32_t a, std::int32_t b) { return order(a) < order(b); });
    return ids;
}

// Installing an empty function brings default_loader back into use.
void install_import_loader(import_loader_t loader) { state().loader = std::move(loader); }

std::u16string import_source_title()
{
    const import_state_t& s = state();
    // A label that is set but empty still wins over the name.
    return s.label.value_or(s.name.value_or(u""));
}

void reset_import_data() { state().queue.clear(); }

const std::vector<import_entry_t>& import_queue() { return state().queue; }

const std::vector<item_t>& harvested_items() { return state().harvest; }

}  // namespace rothmel
