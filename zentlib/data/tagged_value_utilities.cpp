/*
 * Adapts the tag-level readers to document nodes and computes the sampled string hash. The numeric
 * and bool functions pass through read_scalar, which turns containers away before a tag is fetched
 * and hands the node's tag, buffer end and string table to the reader.
 */
#include "zentlib/data/tagged_value_utilities.h"

#include "base/trans_code.h"

namespace rothmel {

namespace {

template <class T, class Read>
tagged_result_t<T> read_scalar(const document_value_t& node, Read read)
{
    if (!node.is_scalar())
        return {};
    return read(node.tag(), node.buffer_end(), node.strings().get());
}

// Strings that differ only at skipped positions hash alike, so equal hashes do not prove equal
// text.
template <class C>
std::uint32_t sampled_hash(const basic_string_t<C>& text)
{
    constexpr std::uint32_t basis = 2166136261u;
    if (text.empty())
        return basis;
    if (const std::uint32_t cached = text.cached_hash())
        return cached;
    const std::int32_t length = text.length();
    // Length 9 gives step 1 and 9 samples; length 25 gives step 3 and samples 0, 3, up to 24,
    // again 9. The count never exceeds 10.
    const std::int32_t step = length / 10 + 1;
    const C* characters = text.c_str();
    std::uint32_t h = basis;
    for (std::int32_t i = 0; i < length; i += step) {
        std::uint32_t c;
        // Narrow characters are sign-extended and wide ones zero-extended: E9 enters as FFFFFFE9
        // or as 000000E9. ASCII text therefore hashes the same in both widths, other text need
        // not.
        if constexpr (sizeof(C) == 1)
            c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(characters[i])));
        else
            c = static_cast<std::uint16_t>(characters[i]);
        h = (h * 16777619u) ^ c;
    }
    // Zero in the cache means not yet computed, so a real hash of 0 is moved to 1.
    if (h == 0)
        h = 1;
    text.store_cached_hash(h);
    return h;
}

}  // namespace

std::pair<std::int32_t, bool> tagged_value_try_int(const document_value_t& node)
{
    const auto result = read_scalar<std::int32_t>(node, read_tagged_int);
    return {result.converted ? result.value : 0, result.converted};
}

tagged_result_t<std::uint32_t> tagged_value_try_uint(const document_value_t& node)
{
    // The lambda supplies the default for raw, because default arguments are lost when a function
    // is passed as a pointer.
    return read_scalar<std::uint32_t>(node, [](const std::uint8_t* tag, const std::uint8_t* end,
                                               const tagged_string_table_t* strings) {
        return read_tagged_uint(tag, end, strings);
    });
}

tagged_result_t<std::uint64_t> tagged_value_try_uint64(const document_value_t& node)
{
    return read_scalar<std::uint64_t>(node, read_tagged_uint64);
}

tagged_result_t<double> tagged_value_try_real(const document_value_t& node)
{
    return read_scalar<double>(node, read_tagged_double);
}

tagged_result_t<bool> tagged_value_try_bool(const document_value_t& node)
{
    return read_scalar<bool>(node, tagged_value_to_bool);
}

// The pointers refer to the node's own buffer and last no longer than it. An empty block gives two
// equal non-null pointers, which sets it apart from the null pair of a failure.
std::pair<const std::uint8_t*, const std::uint8_t*> tagged_value_binary_span(const document_value_t& node)
{
    if (node.scalar_type() != tagged_binary)
        return {nullptr, nullptr};
    const auto range = tagged_value_binary_range(node.tag(), node.buffer_end(), node.strings().get());
    if (!range.converted)
        return {nullptr, nullptr};
    return range.value;
}

std::uint32_t ref_string_hash(const basic_string_t<char>& text) { return sampled_hash(text); }

std::uint32_t ref_string_hash_2(const basic_string_t<char16_t>& text) { return sampled_hash(text); }

std::u16string widen_cstring(const char* text)
{
    if (text == nullptr)
        return {};
    const auto wide = TRANS_CODE::ToWideWork(CP_THREAD_ACP, text, -1);
    // The text is copied into the returned string, exactly wide.count units of it.
    return std::u16string(wide.text, static_cast<std::size_t>(wide.count));
}

}  // namespace rothmel
