#include "battle/text/text_table.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#include "zentlib/data/log_lines.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kTextTablePath = "battle/text/text_table";

// Equal texts of one load share one string block. One flat table sized for every text of the
// document, so that the load leaves no freed nodes between the entries it keeps.
class text_pool_t {
public:
    explicit text_pool_t(std::size_t texts) : slots_(std::bit_ceil(2 * texts + 1)) {}

    basic_string_t<char8_t> intern(std::string_view bytes)
    {
        if (bytes.empty())
            return {};
        const std::u8string_view key(reinterpret_cast<const char8_t*>(bytes.data()), bytes.size());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::u8string_view>{}(key) & mask;; at = (at + 1) & mask) {
            basic_string_t<char8_t>& slot = slots_[at];
            if (slot.empty())
                slot = basic_string_t<char8_t>(key);
            if (slot.view() == key)
                return slot;
        }
    }

private:
    std::vector<basic_string_t<char8_t>> slots_;  // an empty text marks a free slot
};

bool is_key_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text form of a list element or a string; null and containers give the empty text, so that a
// list's first element reads the same as the entry and as its variant 0. Strings are read in
// place; only other scalars are formatted, into `formatted`.
std::string_view element_text(const document_value_t& value, std::string& formatted)
{
    if (!value.is_scalar() || value.scalar_type() == tagged_null)
        return {};
    if (value.is_string()) {
        const auto bytes = tagged_string_bytes(value.tag(), value.buffer_end(), value.strings().get());
        return bytes.converted ? bytes.value : std::string_view();
    }
    auto text = tagged_value_to_text(value.tag(), value.buffer_end(), value.strings().get());
    formatted = text.converted ? std::move(text.value) : std::string();
    return formatted;
}

void assign_text(bttext_entry_t& entry, basic_string_t<char8_t> text)
{
    entry.text = std::move(text);
    entry.narrow.reset();
    entry.wide.reset();
}

// Reads the document's texts into the table.
class text_reader_t {
public:
    text_reader_t(bttext_groups_t& groups, std::size_t texts) : groups_(groups), pool_(texts) {}

    void read_group(std::int32_t group, const document_object_t& members)
    {
        // The group is made with its first text, so that one without any stays absent.
        bttext_group_t* slot = nullptr;
        const auto group_slot = [&]() -> bttext_group_t& {
            if (slot == nullptr) {
                slot = &groups_[group];
                slot->entries.reserve(slot->entries.size() + members.size());
            }
            return *slot;
        };
        for (const auto& [key, value] : members) {
            const std::int32_t id = read_text_key(key);
            if (value.is_string()) {
                assign_text(group_slot().entries[id], text_of(value));
            } else if (const document_value_t::array_t* list = value.as_array()) {
                if (!list->empty())
                    read_list(group_slot(), id, *list);
            } else {
                log_line_t(kTextTablePath, __LINE__, log_line_t::warning) << "btText unknown value type. " << key;
            }
        }
    }

private:
    basic_string_t<char8_t> text_of(const document_value_t& value) { return pool_.intern(element_text(value, formatted_)); }

    void read_list(bttext_group_t& slot, std::int32_t id, const document_value_t::array_t& list)
    {
        assign_text(slot.entries[id], text_of(list.front()));
        if (list.size() < 2)
            return;
        std::vector<bttext_entry_t>& variants = slot.variants[id];
        variants.reserve(variants.size() + list.size());
        for (const document_value_t& element : list)
            variants.push_back({text_of(element), nullptr, nullptr});
    }

    bttext_groups_t& groups_;
    text_pool_t pool_;
    std::string formatted_;
};

// How many texts the groups of the document hold at most: every string and list element.
std::size_t count_texts(const document_object_t& groups)
{
    std::size_t texts = 0;
    for (const auto& group : groups)
        if (const document_object_t* members = group.second.as_object())
            for (const auto& member : *members) {
                const document_value_t::array_t* list = member.second.as_array();
                texts += list != nullptr ? list->size() : 1;
            }
    return texts;
}

}  // namespace

std::int32_t read_text_key(std::string_view key)
{
    constexpr std::int64_t kMagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::size_t at = 0;
    while (at < key.size() && is_key_space(key[at]))
        ++at;
    bool negative = false;
    if (at < key.size() && (key[at] == '+' || key[at] == '-')) {
        negative = key[at] == '-';
        ++at;
    }
    std::int64_t magnitude = 0;
    for (; at < key.size() && key[at] >= '0' && key[at] <= '9'; ++at)
        magnitude = std::min(magnitude * 10 + (key[at] - '0'), kMagnitudeLimit);
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, std::numeric_limits<std::int32_t>::max()));
}

void fill_text_groups(bttext_groups_t& groups, const document_value_t& root)
{
    const document_object_t* members = root.as_object();
    if (members == nullptr) {
        log_line_t(kTextTablePath, __LINE__, log_line_t::warning) << "btText unknown root type.";
        return;
    }
    text_reader_t reader(groups, count_texts(*members));
    for (const auto& [key, value] : *members) {
        const document_object_t* entries = value.as_object();
        if (entries == nullptr) {
            log_line_t(kTextTablePath, __LINE__, log_line_t::warning) << "btText unknown group type.";
            continue;
        }
        reader.read_group(read_text_key(key), *entries);
    }
}

const bttext_entry_t* find_text_entry(const bttext_group_t& group, std::int32_t id, std::int32_t index)
{
    if (index == 0) {
        const auto found = group.entries.find(id);
        return found != group.entries.end() ? &found->second : nullptr;
    }
    const auto found = group.variants.find(id);
    if (index < 0 || found == group.variants.end() || static_cast<std::size_t>(index) >= found->second.size())
        return nullptr;
    return &found->second[static_cast<std::size_t>(index)];
}

}  // namespace rothmel::battle
