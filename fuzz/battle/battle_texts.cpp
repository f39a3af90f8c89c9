// Battle text tables from untrusted bytes: any tagged document loaded as "btText", every group and
// id it names looked up with its variants in wide and narrow form, and each group-2 text made into
// a message whose display tags are stripped and whose placeholders and colours are filled with the
// document's own names and texts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "battle/fuzz_tables.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;

// At most this many groups and ids of each group are looked up, and this many variants of each.
constexpr std::size_t kKeysLooked = 64;
constexpr std::int32_t kVariantsLooked = 8;

std::filesystem::path text_file()
{
    // Every input rewrites the table, so the folder must be this process's alone.
    static const fuzz::own_folder_t own("rothmel_battle_texts_fuzz");
    static const std::filesystem::path path = [] {
        fuzz::use_program_folder(own.root);
        return own.root / "data" / "btText.dat";
    }();
    return path;
}

void write_text_file(const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(text_file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct looked_up_t {
    std::vector<std::int32_t> names;  // group-1 ids
    std::vector<std::int32_t> messages;  // group-2 ids
};

void look_up_group(std::int32_t group, const document_object_t& entries, looked_up_t& seen)
{
    std::size_t looked = 0;
    for (const auto& [key, value] : entries) {
        if (looked++ == kKeysLooked)
            break;
        const std::int32_t id = read_text_key(key);
        for (std::int32_t index = -1; index < kVariantsLooked; ++index) {
            const bttext_entry_t* entry = bttext_get_indexed(group, id, index);
            (void)bttext_wide_text(entry).length();
            (void)bttext_narrow_text(entry).length();
        }
        if (group == 1)
            seen.names.push_back(id);
        if (group == 2)
            seen.messages.push_back(id);
    }
}

void fill_message(std::int32_t id, std::int32_t index, const looked_up_t& seen)
{
    const std::u16string raw(bttext_wide_text(bttext_get_indexed(2, id, index)).view());
    bttext_message_t message = bttext_plain_text(id, index);
    if (message.text.size() > raw.size())
        std::abort();  // stripping tags never adds text
    const std::u16string filler = message.text.substr(0, 64);
    for (const std::int32_t name : seen.names) {
        AppendColouredIdName(message, name);
        bttext_put_unit(message, name);
        bttext_put_skill(message, name);
        bttext_put_num(message, name);
    }
    for (std::int32_t kind = -1; kind <= 9; ++kind)
        bttext_replace_tag(message, kind, filler, kind % 2 == 0 ? filler.c_str() : nullptr);
    bttext_put_col(message, kColourEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    write_text_file(data, size);
    bttext_reset();
    bttext_load();
    document_value_t root;
    const std::uint8_t* cursor = data;
    parse_tagged_document(root, cursor, data + size, false);
    looked_up_t seen;
    if (const document_object_t* groups = root.as_object()) {
        std::size_t looked = 0;
        for (const auto& [key, value] : *groups) {
            if (looked++ == kKeysLooked)
                break;
            if (const document_object_t* entries = value.as_object())
                look_up_group(read_text_key(key), *entries, seen);
        }
    }
    if (seen.names.size() > kKeysLooked / 4)
        seen.names.resize(kKeysLooked / 4);
    for (const std::int32_t id : seen.messages)
        for (std::int32_t index = 0; index < 2; ++index)
            fill_message(id, index, seen);
    (void)strip_display_tags(bttext_wide_text(bttext_get(0, 0)).view());
    bttext_reset();
    return 0;
}
