/*
 * Looks up values by key in a saved record and converts them to the type asked for. Each typed
 * read goes through find and gives nullopt when the key is missing or its value does not convert,
 * so the caller picks the default, as saved_serial_of and saved_race_of do.
 */
#include "battle/unit/saved_record.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/stored_values.h"
#include "zentlib/data/tagged_value_utilities.h"

namespace rothmel::battle::unit {

namespace {

bool is_key(const document_value_t& element, std::string_view key)
{
    if (!element.is_string())
        return false;
    // Compared where the bytes lie: a restore asks every record for each of its keys.
    const StoredValueView view = stored_view(element);
    return tagged_string_bytes(view.tag, view.end, view.strings).value == key;
}

template <class T>
std::optional<T> converted(const tagged_result_t<T>& result)
{
    return result.converted ? std::optional<T>(result.value) : std::nullopt;
}

}  // namespace

const document_value_t* saved_record_t::find(std::string_view key) const
{
    if (elements_ == nullptr)
        return nullptr;
    // Steps over pairs, so a string value that equals the key is not taken for one. A last key
    // without a value is ignored, and the first of duplicate keys wins.
    for (std::size_t i = 0; i + 1 < elements_->size(); i += 2)
        if (is_key((*elements_)[i], key))
            return &(*elements_)[i + 1];
    return nullptr;
}

std::optional<std::int32_t> read_int(const document_value_t& value)
{
    const auto [number, ok] = tagged_value_try_int(value);
    if (ok)
        return number;
    if (!value.is_string())
        return std::nullopt;
    // A decimal text, read as the C library reads one.
    const StoredValueView view = stored_view(value);
    const std::string text = tagged_value_to_text(view.tag, view.end, view.strings).value;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // No digits at the start means no number: "abc" gives nullopt, while "12abc" gives 12.
    if (end == text.c_str())
        return std::nullopt;
    // long may be wider than 32 bits, so "3000000000" is held at 2147483647 and does not wrap.
    return static_cast<std::int32_t>(std::clamp<long>(parsed, INT32_MIN, INT32_MAX));
}

std::optional<std::int32_t> saved_record_t::read_int(std::string_view key) const
{
    const document_value_t* value = find(key);
    // The qualifier is needed because the member of the same name hides the free function.
    return value != nullptr ? unit::read_int(*value) : std::nullopt;
}

std::optional<std::uint32_t> saved_record_t::read_uint(std::string_view key) const
{
    const document_value_t* value = find(key);
    return value != nullptr ? converted(tagged_value_try_uint(*value)) : std::nullopt;
}

std::optional<std::uint64_t> saved_record_t::read_uint64(std::string_view key) const
{
    const document_value_t* value = find(key);
    return value != nullptr ? converted(tagged_value_try_uint64(*value)) : std::nullopt;
}

std::optional<bool> saved_record_t::read_bool(std::string_view key) const
{
    const document_value_t* value = find(key);
    return value != nullptr ? converted(tagged_value_try_bool(*value)) : std::nullopt;
}

std::int32_t saved_serial_of(const saved_record_t& record, std::int32_t fallback)
{
    return record.read_int(saved_keys::unit).value_or(fallback);
}

std::int32_t saved_race_of(const saved_record_t& record, std::int32_t fallback)
{
    return record.read_int(saved_keys::race).value_or(fallback);
}

}  // namespace rothmel::battle::unit
