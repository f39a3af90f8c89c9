#include "battle/text/text_table.h"

#include <algorithm>
#include <limits>
#include <string>

#include "zentlib/data/log_lines.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kTextTablePath = "battle/text/text_table";

// Equal texts of one load share one string block.
class text_pool_t {
public:
    basic_string_t<char8_t> intern(std::string_view bytes)
    {
        const std::u8string_view key(reinterpret_cast<const char8_t*>(bytes.data()), bytes.size());
        const auto found = pooled_.find(key);
        if (found != pooled_.end())
            return found->second;
        basic_string_t<char8_t> text(key);
        pooled_.emplace(text.view(), text);
        return text;
    }

private:
    std::unordered_map<std::u8string_view, basic_string_t<char8_t>> pooled_;
};

bool is_key_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text form of a list element or a string; null and containers give the empty text, so that a
// list's first element reads the same as the entry and as its variant 0.
std::string element_text(const document_value_t& value)
{
    if (!value.is_scalar() || value.scalar_type() == tagged_null)
        return {};
    auto text = tagged_value_to_text(value.tag(), value.buffer_end(), value.strings().get());
    return text.converted ? std::move(text.value) : std::string();
}

void assign_text(bttext_entry_t& entry, basic_string_t<char8_t> text)
{
    entry.text = std::move(text);
    entry.narrow.reset();
    entry.wide.reset();
}

void read_list(bttext_groups_t& groups, std::int32_t group, std::int32_t id, const document_value_t::array_t& list,
               text_pool_t& pool)
{
    bttext_group_t& slot = groups[group];
    assign_text(slot.entries[id], pool.intern(element_text(list.front())));
    if (list.size() < 2)
        return;
    std::vector<bttext_entry_t>& variants = slot.variants[id];
    variants.reserve(variants.size() + list.size());
    for (const document_value_t& element : list)
        variants.push_back({pool.intern(element_text(element)), nullptr, nullptr});
}

void read_group(bttext_groups_t& groups, std::int32_t group, const document_object_t& members, text_pool_t& pool)
{
    for (const auto& [key, value] : members) {
        const std::int32_t id = read_text_key(key);
        if (value.is_string()) {
            assign_text(groups[group].entries[id], pool.intern(element_text(value)));
        } else if (const document_value_t::array_t* list = value.as_array()) {
            if (!list->empty())
                read_list(groups, group, id, *list, pool);
        } else {
            log_line_t(kTextTablePath, __LINE__, log_line_t::warning) << "btText unknown value type. " << key;
        }
    }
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
    text_pool_t pool;
    for (const auto& [key, value] : *members) {
        const document_object_t* entries = value.as_object();
        if (entries == nullptr) {
            log_line_t(kTextTablePath, __LINE__, log_line_t::warning) << "btText unknown group type.";
            continue;
        }
        read_group(groups, read_text_key(key), *entries, pool);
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
