/*
 * Holds the battle's key table: its defaults, its file, the names and codes of its commands, and
 * the checks for clashing keys. Loading lays the saved rows over the defaults and falls back to
 * the defaults when the file is unusable or a direction would have no key. Saving packs each
 * binding into one integer and writes three parallel arrays. Any change of bindings has to be
 * followed by link_shared_keys, which gives a field and a menu command on the same key a common
 * record. Pad buttons are stored counting from 1 and keyboard keys as virtual-key codes.
 */
#include "battle/keys/key_bindings.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "battle/text/battle_message.h"
#include "input/input_devices.h"
#include "input/key_names.h"
#include "platform/fs.h"
#include "presentation/hud/key_texts.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kSaveKind = 1;
constexpr std::int32_t kMenuSharedCommand = 6;
// The virtual keys for left, up, right and down; this order fixes what each slot of a direction
// table means.
constexpr direction_table_t kArrowKeys = {0x25, 0x26, 0x27, 0x28};

// Sorted for binary search; two input-method codes stand twice as the table was drawn up.
constexpr std::uint8_t kReservedKeys[] = {
    0x01, 0x02, 0x04, 0x05, 0x06, 0x12, 0x13, 0x14, 0x15, 0x15, 0x16, 0x17, 0x18, 0x19, 0x19, 0x1A,
    0x1B, 0x1E, 0x1F, 0x2C, 0x5B, 0x5C, 0x5D, 0x5F, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77,
    0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x90, 0x91, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA,
    0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7,
};
static_assert(std::size(kReservedKeys) == 61);

constexpr std::int32_t kBackspace = 0x08;
constexpr std::int32_t kEscape = 0x1B;
constexpr std::int32_t kSpace = 0x20;

bool is_shortcut(std::int32_t command)
{
    return command >= kFirstShortcutCommand && command <= kLastShortcutCommand;
}

bool is_direction(std::int32_t command)
{
    return command >= kFirstDirectionCommand && command <= kLastDirectionCommand;
}

// The command must be a direction: the offset is split into table and slot without a range check.
std::uint8_t direction_key(const key_bindings& table, std::int32_t command)
{
    const std::size_t index = static_cast<std::size_t>(command - kFirstDirectionCommand);
    return table.directions[index / 4][index % 4];
}

// The key fills bits 0 to 7, the pad bits 8 to 15 and the reserved part the upper half: key 0x41
// with pad 3 gives 0x0341, or 833. The casts to unsigned types keep a negative pad from spreading
// into the upper bits: -1 gives 0xFF00.
std::int32_t descriptor_word(const binding_descriptor_t& d)
{
    const std::uint32_t word = std::uint32_t{d.key} | (std::uint32_t{static_cast<std::uint8_t>(d.pad)} << 8) |
                               (std::uint32_t{static_cast<std::uint16_t>(d.reserved)} << 16);
    return static_cast<std::int32_t>(word);
}

// The exact reverse of descriptor_word: 833 gives back key 0x41 and pad 3. The two must change
// together, or saved files are read wrongly.
binding_descriptor_t descriptor_of(std::int32_t value)
{
    const auto word = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::int8_t>((word >> 8) & 0xFF),
            static_cast<std::int16_t>(word >> 16)};
}

// Slot 0 goes into the lowest byte, so the arrow keys give 0x28272625.
std::int32_t direction_word(const direction_table_t& table)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        word |= std::uint32_t{table[i]} << (8 * i);
    return static_cast<std::int32_t>(word);
}

direction_table_t direction_table_of(std::int32_t value)
{
    const auto word = static_cast<std::uint32_t>(value);
    direction_table_t table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>((word >> (8 * i)) & 0xFF);
    return table;
}

// The file's rows in their written order: command ids with the value each part stores.
std::vector<std::pair<std::int32_t, std::int32_t>> file_rows(const key_bindings& table)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    // The two direction tables are saved under -1 and -2, ids that no entry or shortcut carries.
    rows.emplace_back(-1, direction_word(table.directions[0]));
    rows.emplace_back(-2, direction_word(table.directions[1]));
    // Command 6 gets two rows, one after the other, since entries 5 and 6 both carry it.
    for (std::size_t i = 0; i < kBindingEntryCount; ++i)
        rows.emplace_back(key_bindings::entry_command(i), descriptor_word(table.entries[i].binding));
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        rows.emplace_back(kFirstShortcutCommand + static_cast<std::int32_t>(s), descriptor_word(table.slots[s].binding));
    return rows;
}

std::u16string host_text(std::u16string_view path)
{
    return platform::HostPathText(path);
}

using row_map_t = std::map<std::int32_t, std::int32_t>;

// The rows of key 0 by command (the first row of a command counts); false for a wrongly shaped
// document.
bool read_rows(const document_value_t& root, row_map_t& rows)
{
    // The root holds three parallel arrays: commands, keys and values. Further elements are
    // ignored, and the last two arrays may be longer than the first but not shorter, as the loop
    // indexes them by command.
    const document_value_t::array_t* top = root.as_array();
    if (top == nullptr || top->size() < 3)
        return false;
    const document_value_t::array_t* commands = (*top)[0].as_array();
    const document_value_t::array_t* keys = (*top)[1].as_array();
    const document_value_t::array_t* values = (*top)[2].as_array();
    if (commands == nullptr || keys == nullptr || values == nullptr || commands->size() > keys->size() ||
        commands->size() > values->size())
        return false;
    for (std::size_t i = 0; i < commands->size(); ++i) {
        const std::int32_t command = DataValueToInt(stored_view((*commands)[i]), 0);
        // Command 0 belongs to no part of the table, and a row with a key other than 0 is not part
        // of this table's data. Such rows are skipped without making the document wrong.
        if (command == 0 || tagged_value_to_uint((*keys)[i], 0) != 0)
            continue;
        // Emplacing leaves an existing row alone, which is how the first of two rows for command 6
        // wins.
        rows.emplace(command, DataValueToInt(stored_view((*values)[i]), 0));
    }
    return true;
}

// Every command id the file holds a row for, in the written order.
std::vector<std::int32_t> file_commands()
{
    std::vector<std::int32_t> commands;
    // An empty table serves here because just the ids are used. Comparing with the last id is
    // enough to drop the repeat, as the two rows of command 6 are neighbours.
    for (const auto& row : file_rows(key_bindings{}))
        if (commands.empty() || commands.back() != row.first)
            commands.push_back(row.first);
    return commands;
}

// Ids as one text, the first few of them and the count of the rest.
std::string id_list(const std::vector<std::int32_t>& ids)
{
    constexpr std::size_t kShown = 8;
    std::string text;
    for (std::size_t i = 0; i < ids.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    // Ten ids come out as the first eight followed by "and 2 more", which keeps the log line
    // short.
    if (ids.size() > kShown)
        text += " and " + std::to_string(ids.size() - kShown) + " more";
    return text;
}

// Rows of commands the table has no part for are dropped, and the parts without a row keep
// their default keys: a table saved by an older or a damaged game never leaves a command,
// the arrows above all, without a key. Each with one line.
void take_rows(key_bindings& table, const row_map_t& rows, std::u16string_view path)
{
    const std::vector<std::int32_t> known = file_commands();
    std::vector<std::int32_t> unknown;
    // Unknown rows are only reported: the lookups further down ask for known commands, so these
    // rows are never applied.
    for (const auto& [command, value] : rows)
        if (std::find(known.begin(), known.end(), command) == known.end())
            unknown.push_back(command);
    std::vector<std::int32_t> missing;
    for (const std::int32_t command : known)
        if (!rows.contains(command))
            missing.push_back(command);
    if (!unknown.empty())
        DebugPrintfW(u"KeyBindings: %s: rows of unknown commands dropped: %S", host_text(path).c_str(),
                     id_list(unknown).c_str());
    if (!missing.empty())
        DebugPrintfW(u"KeyBindings: %s: commands without a row keep their default keys: %S", host_text(path).c_str(),
                     id_list(missing).c_str());
    // The defaults must go in before the rows, since this call resets the whole table. A command
    // without a row then simply keeps what it got here.
    default_key_bindings(table);
    const auto value_of = [&](std::int32_t command, auto&& apply) {
        if (const auto row = rows.find(command); row != rows.end())
            apply(row->second);
    };
    value_of(-1, [&](std::int32_t v) { table.directions[0] = direction_table_of(v); });
    value_of(-2, [&](std::int32_t v) { table.directions[1] = direction_table_of(v); });
    // Both entries of command 6 look up the same row, so they stay equal even if the file held two
    // different ones.
    for (std::size_t i = 0; i < kBindingEntryCount; ++i)
        value_of(key_bindings::entry_command(i), [&](std::int32_t v) { table.entries[i].binding = descriptor_of(v); });
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        value_of(kFirstShortcutCommand + static_cast<std::int32_t>(s),
                 [&](std::int32_t v) { table.slots[s].binding = descriptor_of(v); });
}

// The first of the four directions that neither direction table gives a key; none when all
// have one.
std::optional<std::size_t> unbound_direction(const key_bindings& table)
{
    // One key in either table is enough. With 0 in slot 0 of the first table and 0x41 in slot 0 of
    // the second, that direction still counts as bound.
    for (std::size_t d = 0; d < 4; ++d)
        if (table.directions[0][d] == 0 && table.directions[1][d] == 0)
            return d;
    return std::nullopt;
}

// Makes one record for each pair of a field entry and a menu entry with the same code, and puts it
// in both entries' lists. Both hold the same object, so a state set through one is seen through
// the other. A field key used by two menu commands gets two records.
void link_device(binding_entry_t& field, std::int32_t field_command, key_bindings& table, bool pad)
{
    // A pad value of 0 or below is no button.
    const std::int32_t code = pad ? field.binding.pad : field.binding.key;
    // Without this, all entries that have no key would match each other on 0 and be linked.
    if (code <= 0)
        return;
    table.for_each_in_group(true, [&](binding_entry_t& menu, std::int32_t command) {
        const std::int32_t menu_code = pad ? menu.binding.pad : menu.binding.key;
        // A command found in both groups is not linked with itself, or it would have to wait for
        // its own key's release.
        if (command == field_command || menu_code != code)
            return;
        auto record = std::make_shared<shared_key_t>(shared_key_t{static_cast<std::int16_t>(code), shared_idle});
        (pad ? field.pad_shared : field.keyboard_shared).push_back(record);
        (pad ? menu.pad_shared : menu.keyboard_shared).push_back(std::move(record));
    });
}

}  // namespace

std::int32_t key_bindings::entry_command(std::size_t entry)
{
    // Entries 0 to 5 give commands 1 to 6, and from entry 6 on the number is the command itself.
    // Entries 5 and 6 therefore both give 6.
    return entry <= 5 ? static_cast<std::int32_t>(entry) + 1 : static_cast<std::int32_t>(entry);
}

std::u16string key_bindings::command_key_text(std::int32_t kind, std::int32_t command, const filter_t& filter) const
{
    if (command == 0)
        return {};
    // A direction has one slot in one table, so its key is named directly and the filter is not
    // asked.
    if (kind == kKeyboardDevice && is_direction(command)) {
        const std::uint8_t key = direction_key(*this, command);
        return key != 0 ? input_key_text(key) : std::u16string();
    }
    std::u16string text;
    const auto add = [&](const binding_entry_t& entry, std::int32_t id) {
        // An empty filter lets every entry of the command through.
        if (id != command || (filter && !filter(entry)))
            return;
        const std::u16string name =
            binding_code_name(kind, kind == kPadDevice ? entry.binding.pad : entry.binding.key);
        // An entry without a name is passed over, so no separator is left hanging beside an empty
        // part.
        if (name.empty())
            return;
        text = text.empty() ? name : text + u" / " + name;
    };
    for_each_in_group(false, add);
    for_each_in_group(true, add);
    return text;
}

std::int32_t key_bindings::command_code(std::int32_t kind, std::int32_t command) const
{
    if (is_direction(command)) {
        if (kind != kKeyboardDevice)
            return 0;
        return direction_key(*this, command);
    }
    std::int32_t code = 0;
    bool found = false;
    const auto take = [&](const binding_entry_t& entry, std::int32_t id) {
        // The first entry found settles the answer even when its code is 0. The field group is
        // searched first, so it wins over the menu group.
        if (found || id != command)
            return;
        found = true;
        // A negative pad value is raised to 0, so callers have one value for no button.
        code = kind == kPadDevice ? std::max<std::int32_t>(entry.binding.pad, 0) : entry.binding.key;
    };
    for_each_in_group(false, take);
    for_each_in_group(true, take);
    return code;
}

key_bindings_t key_bindings::scan_table() const
{
    key_bindings_t scan;
    for (std::size_t i = 0; i < kBindingEntryCount; ++i) {
        // Entries 5 and 6 both carry command 6 and always hold the same binding.
        const std::int32_t id = entry_command(i);
        const binding_descriptor_t& b = entries[i].binding;
        // The scan counts buttons from 0 and uses 0xFF for none: a stored pad of 1 becomes 0,
        // while 0 and below become 0xFF.
        scan.fixed[static_cast<std::size_t>(id)] = {b.key, static_cast<std::uint8_t>(b.pad > 0 ? b.pad - 1 : 0xFF)};
    }
    return scan;
}

// The first call loads the file; later calls return the same table, so a change through the
// reference reaches every user of it. If loading fails, the table holds the defaults.
key_bindings& key_bindings_instance()
{
    static key_bindings table = [] {
        key_bindings made;
        load_key_bindings(made);
        return made;
    }();
    return table;
}

std::u16string key_bindings_path()
{
    return CreateSaveFileName(kSaveKind, kKeyBindingsSaveNumber);
}

bool load_key_bindings(key_bindings& table)
{
    return load_key_bindings(table, key_bindings_path());
}

// Leaves a usable, linked table on both answers: true means that the file supplied it, false that
// the defaults did.
bool load_key_bindings(key_bindings& table, std::u16string_view path)
{
    row_map_t rows;
    bool read = false;
    if (!path.empty() && FileExists(path)) {
        // Read no further than the bound: a file past it is no key table.
        std::uint32_t size = 0;
        // Asking for one byte more than the limit lets a file that is too large show a size above
        // it, instead of passing as one that just fits.
        const local_bytes_t file = LoadFile(path, &size, kKeyTableFileLimit + 1);
        document_value_t root;
        if (file && size <= kKeyTableFileLimit) {
            const std::uint8_t* cursor = file.get();
            parse_tagged_document(root, cursor, cursor + size, false);
        }
        // The parse has no check of its own: a document that was not read, or has the wrong form,
        // is turned away here by its shape.
        read = read_rows(root, rows);
        if (!read)
            DebugPrintfW(u"KeyBindings: %s is no key table; the default keys apply", host_text(path).c_str());
    }
    if (read) {
        take_rows(table, rows, path);
        // Tested after the rows are merged, because a default may have filled the gap. A row for
        // -1 with value 0 and no row for -2 leaves all four directions empty, and the whole file
        // is then set aside.
        if (const std::optional<std::size_t> direction = unbound_direction(table)) {
            DebugPrintfW(u"KeyBindings: %s leaves direction %d without a key; the default keys apply",
                         host_text(path).c_str(), static_cast<int>(*direction) + 1);
            read = false;
        }
    }
    if (!read) {
        // Also wipes whatever take_rows had already put into the table, so keys from the file and
        // the defaults are not mixed after a refusal.
        default_key_bindings(table);
        return false;
    }
    // take_rows linked the default keys and then overwrote the bindings, so those links are out of
    // date by now.
    link_shared_keys(table);
    return true;
}

bool save_key_bindings(const key_bindings& table)
{
    return save_key_bindings(table, key_bindings_path());
}

bool save_key_bindings(const key_bindings& table, std::u16string_view path)
{
    const auto rows = file_rows(table);
    // The three arrays must have the same length and order, since read_rows joins them by index.
    // The braces end each child writer before the root is used for the next array.
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    {
        tagged_writer_t commands = root.begin_array();
        for (const auto& row : rows)
            commands.put_int(row.first);
    }
    {
        tagged_writer_t keys = root.begin_array();
        // Every row is written with key 0, the one value read_rows accepts.
        for (std::size_t i = 0; i < rows.size(); ++i)
            keys.put_uint(0);
    }
    {
        tagged_writer_t values = root.begin_array();
        for (const auto& row : rows)
            values.put_int(row.second);
    }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    // An empty path and a save that answers 0 both count as failure. The table in memory is not
    // touched either way.
    if (!path.empty() && SaveFile(path, bytes.data(), bytes.size(), true) != 0)
        return true;
    DebugPrintfW(u"KeyBindings: the keys could not be saved to %s; they hold until the game ends",
                 host_text(path).c_str());
    return false;
}

key_bindings& default_key_bindings(key_bindings& table)
{
    // Starting from an empty table also drops the old shared records and leaves the second
    // direction table without keys.
    table = key_bindings{};
    for (std::size_t i = 0; i < kBindingEntryCount; ++i) {
        const Interface::default_key_binding_t d = Interface::default_key_binding(key_bindings::entry_command(i));
        binding_descriptor_t& binding = table.entries[i].binding;
        // Stored folded, as assign_key stores it, so that a default key and one the player binds
        // compare equal.
        if (d.key != Interface::kNoDefaultKey)
            FoldModifierVirtualKey(binding.key, static_cast<std::uint32_t>(d.key));
        if (d.button != Interface::kNoDefaultKey)
            binding.pad = static_cast<std::int8_t>(d.button + 1);
    }
    table.directions[0] = kArrowKeys;
    // The keys run from '1' upward and the last slot takes '0', as on the number row: with ten
    // slots, slot 8 gets '9' and slot 9 gets '0'.
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        table.slots[s].binding.key = static_cast<std::uint8_t>(s + 1 < kShortcutSlotCount ? '1' + s : '0');
    link_shared_keys(table);
    return table;
}

// Call it after every change of a key or button. It replaces all records with idle ones, so a
// press that was armed or used at that moment is forgotten.
void link_shared_keys(key_bindings& table)
{
    // Both groups are cleared before any linking, because link_device appends to menu entries
    // while the field group is being walked.
    for (bool menu : {false, true})
        table.for_each_in_group(menu, [](binding_entry_t& entry, std::int32_t) {
            entry.keyboard_shared.clear();
            entry.pad_shared.clear();
        });
    table.for_each_in_group(false, [&](binding_entry_t& field, std::int32_t command) {
        link_device(field, command, table, false);
        link_device(field, command, table, true);
    });
}

// Answers true when there is no conflict, contrary to what the name suggests. It adds to the list
// it is given, then sorts the whole list and removes repeats and the command itself, including ids
// the caller had put there.
bool conflicting_commands(const key_bindings& table, std::vector<std::int32_t>& list, std::int32_t kind,
                          std::int32_t command, std::int32_t code)
{
    // Commands 1 to 5 are compared with the field group alone, and 7 to 14 and the shortcuts with
    // the menu group alone, so a field and a menu command may share a key. Directions fall in
    // neither set and are compared with both.
    const bool menu_command = (command >= 7 && command <= 14) || is_shortcut(command);
    const bool field_command = command >= 1 && command <= 5;
    const auto search = [&](bool menu) {
        table.for_each_in_group(menu, [&](const binding_entry_t& entry, std::int32_t id) {
            const std::int32_t entry_code = kind == kPadDevice ? entry.binding.pad : entry.binding.key;
            if (entry_code == code)
                list.push_back(id);
        });
    };
    // Command 6 is compared with nothing, so it may share any key; its list is still put in order
    // below.
    if (command != kMenuSharedCommand) {
        if (!menu_command)
            search(false);
        if (!field_command)
            search(true);
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (const auto own = std::find(list.begin(), list.end(), command); own != list.end())
        list.erase(own);
    return list.empty();
}

std::u16string binding_code_name(std::int32_t kind, std::int32_t code)
{
    if (kind == kKeyboardDevice && code > 0 && code <= 0xFF)
        return input_key_text(static_cast<std::uint32_t>(code));
    // Stored codes count from 1 and the name lookup from 0, so code 1 names button 0.
    if (kind == kPadDevice && code > 0)
        return GetInputKeyName(code - 1, 0);
    return {};
}

bool is_reserved_key(std::int32_t key)
{
    // The range test comes first so that negative or large numbers are simply not reserved. The
    // search needs the table to stay sorted when a key is added.
    return key >= 0 && key <= 0xFF && std::binary_search(std::begin(kReservedKeys), std::end(kReservedKeys), key);
}

// Status -1 means that no key was given, 0 that the key is refused, and 1 that it can be bound
// once the commands in others have lost it.
key_check_t check_keyboard_key(const key_bindings& table, std::int32_t command, std::int32_t key)
{
    if (key == 0)
        return {-1, {}};
    if (is_reserved_key(key))
        return {0, {}};
    key_check_t check{1, {}};
    // Direction keys clash with every command, whichever group it is in, and the group walk does
    // not cover them. Table 1, slot 2 is listed as command 56.
    for (std::size_t t = 0; t < table.directions.size(); ++t)
        for (std::size_t d = 0; d < 4; ++d)
            if (table.directions[t][d] == key)
                check.others.push_back(kFirstDirectionCommand + static_cast<std::int32_t>(4 * t + d));
    // Backspace and Space are refused to the shortcuts alone; other commands may take them. The
    // answer carries an empty list, so the directions found above are dropped.
    if (is_shortcut(command) && (key == kBackspace || key == kEscape || key == kSpace))
        return {0, {}};
    // The directions already in the list are sorted in with the rest, and the command's own id is
    // removed, so a direction given the key it already has does not clear itself.
    conflicting_commands(table, check.others, kKeyboardDevice, command, key);
    return check;
}

}  // namespace rothmel::battle
