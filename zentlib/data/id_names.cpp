/*
 * Turns ids into names through a battle text reader held in one shared atomic pointer. A lookup
 * loads the pointer once and tests that copy, so a reader swapped in meanwhile cannot come between
 * the test and the call. Names that the reader cannot give fall back to the id in hexadecimal.
 */
#include "zentlib/data/id_names.h"

#include <atomic>
#include <cstdio>

namespace rothmel {

namespace {

constinit std::atomic<const battle_text_reader_t*> installed_reader{nullptr};

std::u16string text_or_hex(const char16_t* text, std::int32_t id)
{
    return text != nullptr ? std::u16string(text) : id_hex_text(id);
}

const char16_t* indexed_text(std::int32_t entry, std::int32_t index)
{
    const battle_text_reader_t* reader = installed_reader.load();
    return reader != nullptr ? reader->get_indexed(0, entry, index) : nullptr;
}

// The battle text (entry, element) of a restriction code, {0, 0} when it has none.
std::pair<std::int32_t, std::int32_t> restriction_text_entry(std::int32_t code)
{
    if (code == 1)
        return {265, 5};
    // Codes 3 to 9 and 23 to 29 share entries 267 to 273 and differ in the element: 4 gives {268,
    // 5}, 24 gives {268, 10}.
    if (code >= 3 && code <= 9)
        return {code + 264, 5};
    if (code == 19)
        return {266, 5};
    if (code == 21)
        return {265, 10};
    if (code >= 23 && code <= 29)
        return {code + 244, 10};
    if (code == 39)
        return {266, 10};
    if (code == 41)
        return {277, 0};
    return {0, 0};
}

}  // namespace

// Just the pointer is stored: the reader must outlive its last use here, and null removes it.
void install_battle_text_reader(const battle_text_reader_t* reader) { installed_reader.store(reader); }

const char16_t* battle_text(std::int32_t group, std::int32_t id, std::int32_t index)
{
    const battle_text_reader_t* reader = installed_reader.load();
    return reader != nullptr ? reader->get_indexed(group, id, index) : nullptr;
}

std::u16string id_hex_text(std::int32_t id)
{
    char text[16];
    const int n = std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(id));
    return std::u16string(text, text + n);
}

std::u16string id_name_text(std::int32_t id)
{
    const battle_text_reader_t* reader = installed_reader.load();
    if (reader == nullptr)
        return id_hex_text(id);
    const std::uint32_t id_class = static_cast<std::uint32_t>(id) >> 24;
    // 0x26000005 is looked up as 5 but 0x21000060 as the whole id; the fallback shows the full id
    // in both cases.
    const bool by_low_bits = id_class == 0x26 || id_class == 0x29 || id_class == 0x2A;
    const std::int32_t key = by_low_bits ? id & 0xFFFFFF : id;
    return text_or_hex(reader->get(1, key), id);
}

std::u16string restriction_name_text(std::int32_t code)
{
    switch (code) {
    case -1: return u"seal";
    case 0: return u"none";
    case 2: return u"weapon_not_use";
    case 22: return u"protect_not_use";
    default: break;
    }
    const auto [entry, element] = restriction_text_entry(code);
    // Entry 0 means no text; element 0 is valid, as code 41 gives {277, 0}.
    if (entry == 0)
        return id_hex_text(code);
    return text_or_hex(indexed_text(entry, element), code);
}

}  // namespace rothmel
