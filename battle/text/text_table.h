// The groups of the battle text table and how a parsed "btText" document fills them: groups of
// entries by number, each entry a UTF-8 text with its wide and code-page forms made on first
// request, and for list values one entry per element as the entry's variants.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/basic_string.h"
#include "zentlib/data/document.h"

namespace rothmel::battle {

struct bttext_entry_t {
    basic_string_t<char8_t> text;
    // Made from `text` on first request and kept while the entry lives.
    mutable std::unique_ptr<basic_string_t<char>> narrow;
    mutable std::unique_ptr<basic_string_t<char16_t>> wide;
};

struct bttext_group_t {
    std::unordered_map<std::int32_t, bttext_entry_t> entries;
    // Only ids whose value is a list of two or more elements; element 0 repeats the entry's text.
    std::unordered_map<std::int32_t, std::vector<bttext_entry_t>> variants;
};

using bttext_groups_t = std::unordered_map<std::int32_t, bttext_group_t>;

// A group or entry key as a signed decimal: leading white space and a sign, digits up to the first
// other character, 0 without digits; values past the 32-bit range give its nearest limit.
std::int32_t read_text_key(std::string_view key);

// Adds every group and entry of a parsed document. A root that is not an object, groups that are
// not objects and entries of other types are logged and add nothing.
void fill_text_groups(bttext_groups_t& groups, const document_value_t& root);

// The entry (index 0) or variant `index` of a group; null when absent.
const bttext_entry_t* find_text_entry(const bttext_group_t& group, std::int32_t id, std::int32_t index);

}  // namespace rothmel::battle
